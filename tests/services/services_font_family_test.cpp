// The TrueType family-name reader, on small sfnt files that the tests build byte by byte, and on
// one installed font.

#include "services/font_family.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One entry for NameTable to write. The text holds raw bytes, so each test chooses its own
// encoding, and claimedLength writes a false length field without moving the strings of later
// records.
struct NameRecord {
    quint16 platform;
    quint16 nameId;
    QByteArray text;
    int claimedLength = -1; // the length field when it differs from the text's size
};

void Put16(QByteArray& bytes, quint16 value)
{
    // High byte first, since sfnt numbers are big-endian: 0x0102 becomes the bytes 01 02.
    bytes.append(static_cast<char>(value >> 8)).append(static_cast<char>(value & 0xff));
}

void Put32(QByteArray& bytes, quint32 value)
{
    Put16(bytes, static_cast<quint16>(value >> 16));
    Put16(bytes, static_cast<quint16>(value & 0xffff));
}

// A name table: header, records, then the strings in record order.
QByteArray NameTable(const QList<NameRecord>& records)
{
    QByteArray table;
    QByteArray strings;
    Put16(table, 0);
    Put16(table, static_cast<quint16>(records.size()));
    // Where the strings start, counted from the start of the table: 6 header bytes plus 12 for
    // each record, so 30 for two records.
    Put16(table, static_cast<quint16>(6 + 12 * records.size()));
    for (const NameRecord& record : records) {
        Put16(table, record.platform);
        // Platform 3 records get encoding 1 and language 0x409, as Windows fonts have them; other
        // platforms get zeros.
        Put16(table, record.platform == 3 ? 1 : 0);
        Put16(table, record.platform == 3 ? 0x409 : 0);
        Put16(table, record.nameId);
        Put16(table, static_cast<quint16>(record.claimedLength >= 0 ? record.claimedLength
                                                                    : record.text.size()));
        // The offset counts the real bytes stored so far, never the claimed length, so one false
        // length leaves the following records correct.
        Put16(table, static_cast<quint16>(strings.size()));
        strings += record.text;
    }
    return table + strings;
}

// An sfnt file with a dummy "head" table record first and the name table after the records.
QByteArray FontFile(const QList<NameRecord>& records, const QByteArray& nameTag = "name",
                    quint32 version = 0x00010000)
{
    QByteArray bytes;
    Put32(bytes, version);
    Put16(bytes, 2);
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put16(bytes, 0);
    // The 12-byte header and two 16-byte table records put the name table at byte 44.
    const quint32 nameOffset = 12 + 2 * 16;
    bytes += "head";
    Put32(bytes, 0);
    Put32(bytes, 0); // a record without a table: offset 0
    Put32(bytes, 0);
    bytes += nameTag;
    Put32(bytes, 0);
    Put32(bytes, nameOffset);
    const QByteArray table = NameTable(records);
    Put32(bytes, static_cast<quint32>(table.size()));
    return bytes + table;
}

QByteArray Utf16Be(const QString& text)
{
    QByteArray bytes;
    // Works on UTF-16 code units, so a character outside the basic plane would be written as its
    // two surrogates.
    for (const QChar c : text)
        Put16(bytes, c.unicode());
    return bytes;
}

class FontFamily : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes)
    {
        // A new number for each call keeps the files of one test apart. The QFile closes on
        // return, so the bytes are on disk before the reader opens the path.
        const QString path = dir.filePath(QStringLiteral("font%1.ttf").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(FontFamily, ReadsTheFirstFamilyRecordThatIsNotEmpty)
{
    const NameRecord copyright{1, 0, "(c) Someone"};
    const NameRecord macFamily{1, 1, "Arial"};
    const NameRecord windowsFamily{3, 1, Utf16Be(QStringLiteral("Verdana"))};
    // The reader is expected to turn each byte into one character and not to decode UTF-16, so
    // "Verdana" comes back as 14 characters, with a zero character before each letter.
    QString windowsText;
    for (const QChar c : QStringLiteral("Verdana"))
        windowsText += QChar(0) + QString(c);
    struct Case {
        const char* name;
        QByteArray file;
        QString expected;
    };
    // A length of 32768 is the first that turns negative as a signed 16-bit number, and it must
    // end the reading even in a record that is not a family name. In the last case the records
    // start at byte 44 + 6 = 50, so a cut at 60 falls inside the first one.
    const Case cases[] = {
        {"Macintosh record first", FontFile({copyright, macFamily, windowsFamily}), u"Arial"_qs},
        {"Windows record only", FontFile({copyright, windowsFamily}), windowsText},
        {"the first family record wins", FontFile({windowsFamily, macFamily}), windowsText},
        {"empty family records are passed over", FontFile({{1, 1, ""}, macFamily}), u"Arial"_qs},
        {"only empty family records", FontFile({copyright, {1, 1, ""}, {3, 1, ""}}), QString()},
        {"no family record", FontFile({copyright}), QString()},
        {"the tag in capitals", FontFile({macFamily}, "NAME"), u"Arial"_qs},
        {"no name table", FontFile({macFamily}, "post"), QString()},
        {"OpenType with CFF outlines", FontFile({macFamily}, "name", 0x4f54544f), QString()},
        {"font collection", FontFile({macFamily}, "name", 0x74746366), QString()},
        {"sfnt version 1.1", FontFile({macFamily}, "name", 0x00010001), QString()},
        {"zero-length file", QByteArray(), QString()},
        {"length 32768", FontFile({{1, 1, "Arial", 32768}}), QString()},
        {"a length of 32768 before the family", FontFile({{1, 0, "x", 32768}, macFamily}),
         QString()},
        {"string beyond the end", FontFile({{1, 1, "Arial", 40}}), QString()},
        {"file cut inside the records", FontFile({copyright, macFamily}).left(60), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFontFamilyName(Write(c.file)), c.expected) << c.name;
}

TEST_F(FontFamily, NegativeTableCountGivesNothing)
{
    QByteArray file = FontFile({{1, 1, "Arial"}});
    // Byte 4 is the high byte of the table count, which was 2. As a signed number 0x8002 is
    // -32766, so the reader must find no table even though a valid one follows.
    file[4] = static_cast<char>(0x80); // 0x8002 read as a signed count
    EXPECT_EQ(GetFontFamilyName(Write(file)), QString());
}

TEST_F(FontFamily, MissingFileGivesNothingAndCreatesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("missing.ttf"));
    EXPECT_EQ(GetFontFamilyName(missing), QString());
    // The folder was empty before the call, so a file here could only come from opening the
    // missing path in a mode that creates it.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(FontFamilyInstalled, ReadsAnInstalledTrueTypeFont)
{
    // Needs DejaVu Sans and WenQuanYi Micro Hei installed on the machine; the suffix checks stop
    // the test when a lookup gives another kind of file.
    const QString file = FontFileOfFamily(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(file.endsWith(QStringLiteral(".ttf"))) << file.toStdString();
    EXPECT_EQ(GetFontFamilyName(file), QStringLiteral("DejaVu Sans"));
    // The CJK font comes as a collection, which the reader does not open.
    const QString collection = FontFileOfFamily(QStringLiteral("WenQuanYi Micro Hei"));
    ASSERT_TRUE(collection.endsWith(QStringLiteral(".ttc"))) << collection.toStdString();
    EXPECT_EQ(GetFontFamilyName(collection), QString());
}

} // namespace
} // namespace vantrel
