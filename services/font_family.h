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

// The font file handed to the media tool's text filter for an entry of the font list. An entry
// whose file exists is used as it is. The fixed entries name Windows font files
// ("/Windows/Fonts/msyh.ttc"); when such a file is missing, the file of the entry's family is
// used, else the font that fontconfig finds best for the family and for the characters of
// `text`, so that a Chinese text gets a font that holds its glyphs. When fontconfig offers no
// file at all, the entry's file is returned unchanged.
QString ResolveFontFile(const QString& entryFile, const QString& entryFamily, const QString& text);

} // namespace vantrel
