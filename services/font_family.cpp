#include "services/font_family.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <optional>

namespace vantrel {

namespace {

// Reads big-endian fields at chosen positions; any read past the end of the file is a failure.
class BigEndianReader {
public:
    explicit BigEndianReader(QFile& file) : file_(file) {}

    std::optional<QByteArray> Bytes(qint64 position, qint64 count)
    {
        if (position < 0 || !file_.seek(position))
            return std::nullopt;
        QByteArray bytes = file_.read(count);
        if (bytes.size() != count)
            return std::nullopt;
        return bytes;
    }

    std::optional<quint16> U16(qint64 position)
    {
        const auto bytes = Bytes(position, 2);
        if (!bytes)
            return std::nullopt;
        return static_cast<quint16>((static_cast<quint8>(bytes->at(0)) << 8)
                                    | static_cast<quint8>(bytes->at(1)));
    }

    std::optional<quint32> U32(qint64 position)
    {
        const auto high = U16(position);
        const auto low = U16(position + 2);
        if (!high || !low)
            return std::nullopt;
        return (static_cast<quint32>(*high) << 16) | *low;
    }

private:
    QFile& file_;
};

constexpr qint64 kOffsetTableSize = 12;
constexpr qint64 kTableRecordSize = 16;
constexpr qint64 kNameHeaderSize = 6;
constexpr qint64 kNameRecordSize = 12;
constexpr quint16 kFamilyNameId = 1;
// String lengths are read as signed 16-bit values: 32768 and above cannot be read.
constexpr quint16 kFirstUnreadableLength = 32768;

// The family name in the name table at `tableOffset`: the first family record that is not empty.
QString FamilyInNameTable(BigEndianReader& reader, qint64 tableOffset)
{
    const auto recordCount = reader.U16(tableOffset + 2);
    const auto storageOffset = reader.U16(tableOffset + 4);
    if (!recordCount || !storageOffset)
        return {};
    for (qint64 i = 0; i < *recordCount; ++i) {
        const qint64 record = tableOffset + kNameHeaderSize + i * kNameRecordSize;
        const auto nameId = reader.U16(record + 6);
        const auto length = reader.U16(record + 8);
        const auto stringOffset = reader.U16(record + 10);
        if (!nameId || !length || !stringOffset || *length >= kFirstUnreadableLength)
            return {};
        if (*nameId != kFamilyNameId || *length == 0)
            continue;
        // Platform and encoding are not looked at: a Windows record's UTF-16 text reads as
        // single bytes with a zero before each letter, which is still not empty.
        const auto text = reader.Bytes(tableOffset + *storageOffset + *stringOffset, *length);
        return text ? QString::fromUtf8(*text) : QString();
    }
    return {};
}

} // namespace

QString GetFontFamilyName(const QString& fontFilePath)
{
    QFile file(fontFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    BigEndianReader reader(file);
    const auto major = reader.U16(0);
    const auto minor = reader.U16(2);
    const auto tableCount = reader.U16(4);
    // Only sfnt 1.0 (TrueType outlines): OpenType with CFF outlines ("OTTO") and collections
    // ("ttcf") give no name. The table count is a signed field.
    if (!major || !minor || !tableCount || *major != 1 || *minor != 0
        || static_cast<qint16>(*tableCount) <= 0)
        return {};
    for (qint64 i = 0; i < static_cast<qint16>(*tableCount); ++i) {
        const qint64 record = kOffsetTableSize + i * kTableRecordSize;
        const auto tag = reader.Bytes(record, 4);
        const auto offset = reader.U32(record + 8);
        if (!tag || !offset)
            return {};
        if (tag->toLower() == "name" && *offset != 0)
            return FamilyInNameTable(reader, *offset);
    }
    return {};
}

namespace {

enum class MatchRule { FamilyOnly, BestForText };

// fontconfig answers every request with some font: with FamilyOnly only a face of the family
// itself counts; with BestForText the closest font wins, one that holds the most of the text's
// characters first.
QString MatchFontFile(const QString& family, const QString& text, MatchRule rule)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcCharSet* characters = nullptr;
    if (rule == MatchRule::BestForText && !text.isEmpty()) {
        characters = FcCharSetCreate();
        for (const char32_t c : text.toUcs4())
            FcCharSetAddChar(characters, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8* matchedFile = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
        bool accepted = rule == MatchRule::BestForText;
        for (int i = 0; !accepted && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
            accepted = QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily))
                           .compare(family, Qt::CaseInsensitive) == 0;
        if (accepted)
            file = QFile::decodeName(reinterpret_cast<const char*>(matchedFile));
    }
    if (match)
        FcPatternDestroy(match);
    if (characters)
        FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

QString FontFileOfFamily(const QString& family)
{
    return MatchFontFile(family, QString(), MatchRule::FamilyOnly);
}

bool FontFileHoldsText(const QString& fontFile, const QString& text)
{
    int faces = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(QFile::encodeName(fontFile).constData()), 0,
                                      nullptr, &faces);
    if (!face)
        return false;
    FcCharSet* characters = nullptr;
    bool holds = FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) == FcResultMatch;
    for (const char32_t c : text.toUcs4()) {
        // Line breaks, tabs and blanks are not drawn from the font's glyphs.
        if (!holds || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            continue;
        holds = FcCharSetHasChar(characters, c);
    }
    FcPatternDestroy(face);
    return holds;
}

QString ResolveFontFile(const QString& entryFile, const QString& entryFamily, const QString& text)
{
    const QString chosen = QFileInfo(entryFile).isFile() ? entryFile : FontFileOfFamily(entryFamily);
    if (!chosen.isEmpty() && FontFileHoldsText(chosen, text))
        return chosen;
    // The text filter draws with one font: one that lacks the text's characters draws boxes.
    if (QString best = MatchFontFile(entryFamily, text, MatchRule::BestForText); !best.isEmpty())
        return best;
    return chosen.isEmpty() ? entryFile : chosen;
}

} // namespace vantrel
