#pragma once
// Reading subtitle files whatever their text encoding: the byte-order mark decides, and a file
// without one is UTF-8 when its bytes are valid UTF-8, GB2312 otherwise. Traditional Chinese
// can be turned into simplified Chinese. Every conversion is ICU's.

#include <QString>

namespace vantrel {

// What DetectTextEncoding returns for a file's first two bytes, with its tag.
enum class TextEncodingCode : int {
    NoMark = 0,            // "aisn"
    Utf16LittleEndian = 1, // "uni", FF FE
    Utf16BigEndian = 2,    // "ube", FE FF
    Utf8 = 3,              // "utf", EF BB (the third byte is not looked at)
};

// The character set names that ReadTextWithCharset knows.
inline const QString kCharsetUtf16LittleEndian = QStringLiteral("Unicode");
inline const QString kCharsetUtf16BigEndian = QStringLiteral("UnicodeBigEndian");
inline const QString kCharsetUtf8 = QStringLiteral("UTF-8");
inline const QString kCharsetGb2312 = QStringLiteral("GB2312");

// The code of a file's first two bytes (missing bytes read as 0); the tag is set to the code's
// tag. A file that cannot be opened gives NoMark and leaves the tag as it was.
TextEncodingCode DetectTextEncoding(const QString& path, QString& tag);

// The character set that reads the file of a tag: "uni" Unicode, "ube" UnicodeBigEndian, "utf"
// UTF-8, "aisn" GB2312, unless the whole file is valid UTF-8 (editors on this platform write
// UTF-8 without a mark; an ASCII file reads the same either way). Any other tag reads as UTF-8.
QString CharsetForTag(const QString& tag, const QString& path);

// The whole file as text in the character set. GB2312 is read through its superset GB18030, so
// that no valid file reads worse. A leading byte-order mark is not part of the text; bytes that
// are not valid in the character set become U+FFFD. A file that cannot be read gives "".
QString ReadTextWithCharset(const QString& path, const QString& charset);

// Traditional Chinese characters mapped to simplified ones; every other character stays.
QString ToSimplifiedChinese(const QString& text);

} // namespace vantrel
