#pragma once
// Font files and the families they hold. The font list of the text watermark pairs every font
// name with the file that the media tool's text filter receives.

#include <QString>

namespace vantrel {

// The family name stored in a TrueType font file: the text of the first family-name record of its
// "name" table that is not empty, whatever its platform (a Windows-only record gives its UTF-16
// bytes with a zero character before each letter). "" for a missing or unreadable file, for
// OpenType with CFF outlines and for font collections, and for a file shorter than its tables
// claim. The file is only read.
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
