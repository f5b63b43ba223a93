// The subtitle file reader: encodings by byte-order mark (and UTF-8 without one), the ASS and
// SubRip rules, the entries near the video's end, traditional to simplified Chinese, and files that
// are broken in the ways users' files are.

#include "runs/direct/subtitle_reader.h"
#include "runs/direct/subtitle_text_encoding.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The default duration puts the cut-off for late entries at 3595 s, beyond the times most tests
// use, so an entry is only dropped where a test passes a short duration. No pump callback is
// given.
QStringList ParseSrt(const QString& text, std::int32_t duration = 3600, bool toSimplified = false)
{
    return ParseSubtitleText(text, SubtitleFormat::SubRip, duration, toSimplified);
}

// Two hours by default, because one ASS event below starts at 3723.04 s and a 3600 s video would
// drop it.
QStringList ParseAss(const QString& text, std::int32_t duration = 7200)
{
    return ParseSubtitleText(text, SubtitleFormat::Ass, duration, false);
}

// Ten fields are declared, so an event line needs nine commas before its text. The closing line
// end lets tests append event lines directly.
const QString kAssHeader = QStringLiteral(
    "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n");

TEST(SubtitleReaderTest, AssEventsTakeStartEndAndTheWholeTextField)
{
    // Besides the plain event, this holds a Comment line, which gives no entry, a lower-case
    // "dialogue:", which does, and a line of six fields, which is dropped. The comma in "Hello,
    // world" belongs to the text, since only the first nine commas separate fields. 1:02:03.04
    // becomes 3600 + 120 + 3.04 = 3723.04.
    const QString text = kAssHeader
                         + QStringLiteral("Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,Hello\r\n"
                                          "Comment: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,not shown\r\n"
                                          "dialogue: 0,1:02:03.04,1:02:05.00,Default,,0,0,0,,Hello, world 逗号\r\n"
                                          "Dialogue: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,中文行\\N{\\fs12}English\r\n"
                                          "Dialogue: 0,0:00:11.00,0:00:12.00,too,few,fields\r\n");
    // A bilingual line keeps its first language.
    EXPECT_EQ(ParseAss(text), (QStringList{"1.5\t3\tHello", "3723.04\t3725\tHello, world 逗号", "9\t10\t中文行"}));
}

TEST(SubtitleReaderTest, TextsAreCleanedOfTheirFormatting)
{
    // Blocks in braces vanish, \N becomes a line break, and \n and \h become spaces. A break
    // followed directly by a brace block ends the text instead, which is how the second language
    // of a bilingual line is cut. A backslash before another letter, as in "C:\path", stays.
    const struct {
        const char* raw;
        const char* drawn;
    } assCases[] = {
        {"{\\b1}Bold{\\b0} text", "Bold text"},
        {"{\\an8\\pos(10,20)}Top, left", "Top, left"},
        {"one\\Ntwo\\Nthree", "one\ntwo\nthree"},
        {"{\\an8}中文\\N{\\fs12\\c&HFFFFFF&}English", "中文"},
        {"中文\\n{\\i1}soft", "中文"},
        {"one\\N{\\i1}", "one"},
        {"soft\\nbreak\\hhere", "soft break here"},
        {"{a comment}kept {\\i1}italic", "kept italic"},
        {"C:\\path stays", "C:\\path stays"},
    };
    for (const auto& c : assCases)
        EXPECT_EQ(AssDialogueText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.drawn)) << c.raw;
    // Tag names match as a whole and in either case: <FONT> goes, while <br> and <in> stay
    // although they begin like <b> and <i>. Brace blocks in the ASS manner are removed here too.
    const struct {
        const char* raw;
        const char* drawn;
    } subRipCases[] = {
        {"<i>italic</i> and <b>bold</b>", "italic and bold"},
        {"<font color=\"#ff0000\">红色</font>, <FONT face='x'>F</FONT>", "红色, F"},
        {"<u>u</u><s>s</s>", "us"},
        {"{\\an8}top", "top"},
        {"a < b > c, <br> <in>", "a < b > c, <br> <in>"},
    };
    for (const auto& c : subRipCases)
        EXPECT_EQ(SubRipCueText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.drawn)) << c.raw;
    // The same cleaning has to happen inside a full parse, and the comma in the text must not be
    // taken for a separator.
    EXPECT_EQ(ParseSrt(QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Hi, you</i>\r\n")),
              QStringList{"1\t2\tHi, you"});
}

TEST(SubtitleReaderTest, SubRipCuesTakeTheirFirstTextLineOnly)
{
    // The second cue carries coordinates after its end time, which must not disturb the reading of
    // 1 s. The percent sign and quotes must come through unchanged.
    const QString text = QStringLiteral(
        "1\r\n00:01:02,500 --> 00:01:04,000\r\nfirst line\r\nsecond line\r\n\r\n"
        "2\r\n00:00:00,250 --> 00:00:01,000 X1:10 X2:20\r\n'quoted': 100%\r\n\r\n");
    // 00:01:02,500 is 60 + 2.5 = 62.5 s. It stays ahead of 0.25 because entries keep the order of
    // the file.
    EXPECT_EQ(ParseSrt(text), (QStringList{"62.5\t64\tfirst line", "0.25\t1\t'quoted': 100%"}));
}

TEST(SubtitleReaderTest, EntriesStartingWithinFiveSecondsOfTheEndAreLeftOut)
{
    // The file is not in time order: an entry after the late one is kept.
    const QString srt = QStringLiteral("1\r\n00:00:54,900 --> 00:00:56,000\r\nkept\r\n\r\n"
                                       "2\r\n00:00:55,000 --> 00:00:57,000\r\ndropped\r\n\r\n"
                                       "3\r\n00:00:10,000 --> 00:00:11,000\r\nearlier\r\n\r\n");
    // With 60 s the limit is 55 s and only the start counts: 54.9 is kept although its end, 56,
    // lies past the limit, while a start of exactly 55 is dropped.
    EXPECT_EQ(ParseSrt(srt, 60), (QStringList{"54.9\t56\tkept", "10\t11\tearlier"}));
    // ASS events obey the same limit, again tested at exactly 55 s.
    const QString ass = kAssHeader + QStringLiteral("Dialogue: 0,0:00:55.00,0:00:56.00,Default,,0,0,0,,dropped\r\n");
    EXPECT_TRUE(ParseAss(ass, 60).isEmpty());
    // A video shorter than five seconds takes no entry at all.
    EXPECT_TRUE(ParseSrt(QStringLiteral("00:00:00,000 --> 00:00:01,000\r\nx\r\n"), 4).isEmpty());
}

TEST(SubtitleReaderTest, LineEndsOfEveryPlatformAndAMissingFinalLineEnd)
{
    const QStringList expected{"1\t2\tA", "3\t4\tB"};
    // A lone carriage return has to work as a line end too, not only as half of a pair.
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        const QString end = QString::fromLatin1(lineEnd);
        // Two line ends in a row make the blank line between the cues, and "B" ends the text with
        // nothing after it.
        const QString srt = QStringLiteral("1") + end + "00:00:01,000 --> 00:00:02,000" + end + "A" + end + end
                            + "2" + end + "00:00:03,000 --> 00:00:04,000" + end + "B";
        // The line end is printed as hex, since the raw characters would be invisible in a failure
        // message; "\r\n" shows as 0d0a.
        EXPECT_EQ(ParseSrt(srt), expected) << "SubRip with " << QString(end).toUtf8().toHex().toStdString();
        // Format names only five fields here, yet the events carry ten and "A" is still expected.
        // The text is therefore found by its fixed place after nine commas, not by the Format
        // line.
        const QString ass = QStringLiteral("[Events]") + end + "Format: Layer, Start, End, Style, Text" + end
                            + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,A" + end
                            + "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,B";
        EXPECT_EQ(ParseAss(ass), expected) << "ASS with " << QString(end).toUtf8().toHex().toStdString();
    }
}

TEST(SubtitleReaderTest, BrokenAndUnusualCuesGiveABestEffortList)
{
    struct Case {
        const char* what;
        const char* text;
        QStringList expected;
    };
    // A cue is kept wherever a timing line exists: a missing text gives an empty third part with
    // both tabs in place, and times without digits count as 0. A leading minus applies to the
    // whole time, so -00:00:01,500 is -1.5. A hundred hours are 100 * 3600 = 360000 s.
    const Case cases[] = {
        {"no cue", "just some text\r\nand more\r\n", {}},
        {"empty", "", {}},
        {"timing without a text line", "00:00:01,000 --> 00:00:02,000", {"1\t2\t"}},
        {"unreadable times read as 0", "aa:bb:cc,dd --> ??,:\r\ntext\r\n", {"0\t0\ttext"}},
        {"a time shifted before the start is negative", "-00:00:01,500 --> 00:00:02,000\r\nx\r\n", {"-1.5\t2\tx"}},
        {"hours past 99", "100:00:00,000 --> 100:00:01,500\r\nlate\r\n", {"360000\t360001.5\tlate"}},
        {"out of order and overlapping stay as they are",
         "00:00:05,000 --> 00:00:06,000\r\nB\r\n\r\n00:00:01,000 --> 00:00:09,000\r\nA\r\n",
         {"5\t6\tB", "1\t9\tA"}},
        {"a TAB in a text stays in the text", "00:00:01,000 --> 00:00:02,000\r\na\tb\r\n", {"1\t2\ta\tb"}},
    };
    // The long duration is needed for the cue at 360000 s, which must start before 400000 - 5.
    for (const Case& c : cases)
        EXPECT_EQ(ParseSrt(QString::fromUtf8(c.text), 400000), c.expected) << c.what;
    // Only the first two tabs separate start, end and text; a third one is part of the text.
    EXPECT_EQ(SplitSubtitleEntry(QStringLiteral("1\t2\ta\tb")).text, QStringLiteral("a\tb"));
}

TEST(SubtitleReaderTest, ManyCuesAndLongTextsAreReadWhileTheWindowIsPumped)
{
    QString srt;
    // Cue i starts at second i and ends half a second later. For i = 4999 the parts are 1, 83 % 60
    // = 23 and 19, giving 01:23:19. Each time marker occurs twice in the pattern, and one arg()
    // call fills both places.
    for (int i = 0; i < 5000; ++i)
        srt += QStringLiteral("%1\r\n%2:%3:%4,000 --> %2:%3:%4,500\r\ncue %1\r\n\r\n")
                   .arg(i + 1)
                   .arg(i / 3600, 2, 10, QLatin1Char('0'))
                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'));
    // This last cue starts at 1 s, out of order, and must still come last, as entry 5001, with its
    // 2000 characters uncut.
    srt += QStringLiteral("00:00:01,000 --> 00:00:02,000\r\n") + QString(2000, QChar(0x5B57)) + QStringLiteral("\r\n");
    int pumps = 0;
    const QStringList entries = ParseSubtitleText(srt, SubtitleFormat::SubRip, 7200, false, [&] { ++pumps; });
    ASSERT_EQ(entries.size(), 5001);
    EXPECT_EQ(entries[4999], QStringLiteral("4999\t4999.5\tcue 5000"));
    EXPECT_EQ(SplitSubtitleEntry(entries[5000]).text.size(), 2000);
    // At least 15003 calls, an average of three per cue, so a reader that pumps only once per
    // entry fails.
    EXPECT_GE(pumps, 5001 * 3);
}

TEST(SubtitleReaderTest, TraditionalChineseBecomesSimplifiedOnRequest)
{
    // One text is read with the conversion on and off, which shows that only the flag changes it
    // and that ASCII passes through.
    const QString srt = QStringLiteral("00:00:01,000 --> 00:00:02,000\r\n電視節目 and ASCII\r\n");
    EXPECT_EQ(ParseSrt(srt, 3600, true), QStringList{"1\t2\t电视节目 and ASCII"});
    EXPECT_EQ(ParseSrt(srt, 3600, false), QStringList{"1\t2\t電視節目 and ASCII"});
    EXPECT_EQ(ToSimplifiedChinese(QStringLiteral("這是繁體中文。")), QStringLiteral("这是繁体中文。"));
}

TEST(SubtitleReaderTest, FormatFollowsTheLastThreeCharactersOfThePath)
{
    // Upper case and "ssa" count as ASS, and other endings fall back to SubRip. "ass.txt" shows
    // that "ass" elsewhere in the name has no effect.
    EXPECT_EQ(SubtitleFormatOf(QStringLiteral("/a/b.ASS")), SubtitleFormat::Ass);
    EXPECT_EQ(SubtitleFormatOf(QStringLiteral("/a/b.ssa")), SubtitleFormat::Ass);
    EXPECT_EQ(SubtitleFormatOf(QStringLiteral("/a/b.srt")), SubtitleFormat::SubRip);
    EXPECT_EQ(SubtitleFormatOf(QStringLiteral("/a/ass.txt")), SubtitleFormat::SubRip);
}

// Gives each test its own temporary folder, which is deleted together with the fixture.
class SubtitleFileTest : public ::testing::Test {
protected:
    // Stores the bytes exactly as given, replacing an earlier file of that name. The local QFile
    // closes on return, so the content is flushed before a reader opens the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(SubtitleFileTest, EveryEncodingGivesTheSameEntries)
{
    const QString cue = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,500\r\n你好，世界\r\n\r\n");
    // Written as hex because this source is UTF-8 itself; the ten bytes are the five characters of
    // the cue's text, two bytes each.
    const QByteArray gb2312 = QByteArray("1\r\n00:00:01,000 --> 00:00:02,500\r\n")
                              + QByteArray::fromHex("c4e3bac3a3accac0bde7") + QByteArray("\r\n\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* tag;
        QString charset;
    };
    // Files without a mark get the tag "aisn" whether they hold UTF-8 or GB2312, so the tag alone
    // cannot settle the charset and CharsetForTag also needs the path.
    const Case cases[] = {
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + cue.toUtf8(), "utf", kCharsetUtf8},
        {"UTF-8 without a mark", cue.toUtf8(), "aisn", kCharsetUtf8},
        {"UTF-16 LE", QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(cue)), "uni", kCharsetUtf16LittleEndian},
        {"UTF-16 BE", QByteArray(QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(cue)), "ube", kCharsetUtf16BigEndian},
        {"GB2312", gb2312, "aisn", kCharsetGb2312},
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("cue.srt"), c.bytes);
        // A value that no case expects, so a tag left untouched would be noticed.
        QString tag = QStringLiteral("before");
        EXPECT_EQ(ParseSubtitleFile(path, 60, false, tag), QStringList{"1\t2.5\t你好，世界"}) << c.what;
        EXPECT_EQ(tag, QString::fromLatin1(c.tag)) << c.what;
        EXPECT_EQ(CharsetForTag(tag, path), c.charset) << c.what;
    }
}

TEST_F(SubtitleFileTest, MarksAreReadFromTheFirstTwoBytesOnly)
{
    struct Case {
        QByteArray bytes;
        TextEncodingCode code;
        const char* tag;
    };
    // Two bytes decide: EF BB counts as UTF-8 even without the third byte of the mark. A single FF
    // or an empty file is too short for a mark.
    const Case cases[] = {
        {QByteArray("\xFF\xFE", 2), TextEncodingCode::Utf16LittleEndian, "uni"},
        {QByteArray("\xFE\xFF", 2), TextEncodingCode::Utf16BigEndian, "ube"},
        {QByteArray("\xEF\xBB", 2), TextEncodingCode::Utf8, "utf"},
        {QByteArray("\xFF", 1), TextEncodingCode::NoMark, "aisn"},
        {QByteArray(), TextEncodingCode::NoMark, "aisn"},
    };
    for (const Case& c : cases) {
        QString tag;
        EXPECT_EQ(DetectTextEncoding(Write(QStringLiteral("m.srt"), c.bytes), tag), c.code) << c.tag;
        EXPECT_EQ(tag, QString::fromLatin1(c.tag));
    }
    // An unknown tag falls back to UTF-8, here even with no path to look at.
    EXPECT_EQ(CharsetForTag(QStringLiteral("other"), QString()), kCharsetUtf8);
}

TEST_F(SubtitleFileTest, UnreadableAndBinaryFilesGiveNoEntries)
{
    QString tag = QStringLiteral("uni");
    EXPECT_TRUE(ParseSubtitleFile(dir.filePath(QStringLiteral("missing.srt")), 60, false, tag).isEmpty());
    // A file that cannot be opened leaves the caller's tag as it was.
    EXPECT_EQ(tag, QStringLiteral("uni"));

    // 7919 is odd, so the values run through all 256 bytes before repeating. The first two are 00
    // and EF, which form no mark. The largest product, 69999 * 7919, still fits an int.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    EXPECT_TRUE(ParseSubtitleFile(Write(QStringLiteral("noise.srt"), binary), 60, true, tag).isEmpty());
    EXPECT_TRUE(ParseSubtitleFile(Write(QStringLiteral("noise.ass"), binary), 60, true, tag).isEmpty());
}

TEST_F(SubtitleFileTest, AnSsaFileIsReadAsAss)
{
    // Here "Marked=0" stands where ASS has the layer, but times and text keep their places, so the
    // same rules apply. The upper-case ending must be recognised as well.
    const QString path = Write(QStringLiteral("old.SSA"),
                               "[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                               "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,Old style\r\n");
    QString tag;
    EXPECT_EQ(ParseSubtitleFile(path, 60, false, tag), QStringList{"1\t2\tOld style"});
}

} // namespace
} // namespace vantrel
