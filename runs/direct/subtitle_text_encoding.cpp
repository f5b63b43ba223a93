/*
 * Turns a subtitle file's bytes into UTF-16 text and can map that text to simplified Chinese.
 * DetectTextEncoding yields a tag, CharsetForTag turns it into a character set name, and
 * ReadTextWithCharset decodes with that name, so they are called in this order. No state passes
 * between them but these strings, and each opens the file anew by its path. The ICU converters
 * live for a single call.
 */
#include "runs/direct/subtitle_text_encoding.h"

#include <QFile>

#include <memory>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace vantrel {

namespace {

// Lets unique_ptr close the converter on every return path; a failed ucnv_open gives null, for
// which unique_ptr skips the deleter.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

const char* IcuConverterName(const QString& charset)
{
    if (charset == kCharsetUtf16LittleEndian)
        return "UTF-16LE";
    if (charset == kCharsetUtf16BigEndian)
        return "UTF-16BE";
    if (charset == kCharsetGb2312)
        return "GB18030";
    return "UTF-8";
}

// Both libraries hold UTF-16, so the units are copied as they are, with the length given
// explicitly.
QString ToQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString ToIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// A file that cannot be opened looks the same to callers as an empty one.
QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool IsValidUtf8(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status))
        return false;
    // ICU's default callback replaces bad bytes and still reports success, so without the stop
    // every file would pass as valid.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const icu::UnicodeString text(bytes.constData(), static_cast<int32_t>(bytes.size()), converter.get(), status);
    return U_SUCCESS(status);
}

} // namespace

TextEncodingCode DetectTextEncoding(const QString& path, QString& tag)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TextEncodingCode::NoMark;
    QByteArray start = file.read(2);
    // Pads an empty or one-byte file, so that reading both indexes below stays in range.
    start.resize(2, '\0');
    // Plain char may be signed, and 0xFF would then compare as -1.
    const auto first = static_cast<unsigned char>(start[0]);
    const auto second = static_cast<unsigned char>(start[1]);
    TextEncodingCode code = TextEncodingCode::NoMark;
    if (first == 0xFF && second == 0xFE)
        code = TextEncodingCode::Utf16LittleEndian;
    else if (first == 0xFE && second == 0xFF)
        code = TextEncodingCode::Utf16BigEndian;
    else if (first == 0xEF && second == 0xBB)
        code = TextEncodingCode::Utf8;
    switch (code) {
    case TextEncodingCode::NoMark: tag = QStringLiteral("aisn"); break;
    case TextEncodingCode::Utf16LittleEndian: tag = QStringLiteral("uni"); break;
    case TextEncodingCode::Utf16BigEndian: tag = QStringLiteral("ube"); break;
    case TextEncodingCode::Utf8: tag = QStringLiteral("utf"); break;
    }
    return code;
}

QString CharsetForTag(const QString& tag, const QString& path)
{
    if (tag == QLatin1String("uni"))
        return kCharsetUtf16LittleEndian;
    if (tag == QLatin1String("ube"))
        return kCharsetUtf16BigEndian;
    // For example, the GB2312 bytes D6 D0 fail here: D6 opens a two-byte UTF-8 sequence, but D0
    // cannot continue it. An empty file passes and reads as UTF-8.
    if (tag == QLatin1String("aisn") && !IsValidUtf8(ReadWholeFile(path)))
        return kCharsetGb2312;
    return kCharsetUtf8;
}

QString ReadTextWithCharset(const QString& path, const QString& charset)
{
    const QByteArray bytes = ReadWholeFile(path);
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(IcuConverterName(charset), &status));
    if (U_FAILURE(status))
        return QString();
    const icu::UnicodeString text(bytes.constData(), static_cast<int32_t>(bytes.size()), converter.get(), status);
    if (U_FAILURE(status))
        return QString();
    QString result = ToQString(text);
    // These converters keep the mark as U+FEFF, which would otherwise stick to the first line.
    if (result.startsWith(QChar(0xFEFF)))
        result.remove(0, 1);
    return result;
}

QString ToSimplifiedChinese(const QString& text)
{
    // Building the transliterator parses its rules: done once per program.
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString("Traditional-Simplified"), UTRANS_FORWARD, status));
        // A failure is kept as null for the whole run: it is not tried again, and texts come back
        // unchanged.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!transliterator)
        return text;
    icu::UnicodeString converted = ToIcu(text);
    transliterator->transliterate(converted);
    return ToQString(converted);
}

} // namespace vantrel
