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

// Whether the font file (its first face) has a glyph for every character of the text that is
// drawn from glyphs (blanks, tabs and line breaks are not); false for a file that is no font.
bool FontFileHoldsText(const QString& fontFile, const QString& text);

// The font file handed to the media tool's text filter for an entry of the font list: the
// entry's file when it exists, else the file of the entry's family (the fixed entries name
// Windows font files, "/Windows/Fonts/msyh.ttc"). When that file lacks characters of `text` (a
// Latin font and a Chinese text) or there is none, the font that fontconfig finds best for the
// family and for the text's characters, as the window's own drawing falls back, so that the
// filter never draws boxes. When fontconfig offers no file at all, the entry's file is returned
// unchanged.
QString ResolveFontFile(const QString& entryFile, const QString& entryFamily, const QString& text);

} // namespace vantrel
