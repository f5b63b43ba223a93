#pragma once
// Font files and the families they hold. The font list of the text watermark pairs every font
// name with the file that the media tool's text filter receives.
//
// GetFontFamilyName reads the family through Qt's font loader for now; a reader of its own for
// TrueType name tables is to replace it with the same contract.

#include <QString>

namespace vantrel {

// The family name stored in a font file (the first face of a collection); "" when the file is
// missing or holds no readable font.
QString GetFontFamilyName(const QString& fontFilePath);

// The file that fontconfig uses for the regular face of an installed family; "" when fontconfig
// knows no file for it.
QString FontFileOfFamily(const QString& family);

} // namespace vantrel
