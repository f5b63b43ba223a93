// Subtitle mode end to end: the scenario driver collects copies of a short clip, each with its
// subtitle file beside it (or in another folder), and presses the start button; the real FFmpeg
// burns the subtitles in. Results are judged by probing them and by their decoded frames.

#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::FileHash;
using test::LinesOf;

// Two cues on frame boundaries of the 25 fps clip: a gap from 0 to 0.4, text to 2, a gap to 3,
// text to 4.2, and the rest of the clip: the result keeps the video after the last cue.
constexpr double kClipSeconds = 10;
const QString kFirstText = QStringLiteral("你好，世界");
const QString kSecondText = QStringLiteral("Second 第二");
const QString kCues = QStringLiteral("1\r\n00:00:00,400 --> 00:00:02,000\r\n%1\r\n\r\n"
                                     "2\r\n00:00:03,000 --> 00:00:04,200\r\n%2\r\n\r\n");
// Times in the results: inside the first cue, and in the gap after it.
constexpr double kInCue = 1.2;
constexpr double kInGap = 2.5;

// Near-white pixels in the lower two thirds of a frame, where subtitles are drawn (the gap
// parts' mark sits in the top left corner).
int BrightPixelsBelow(const QImage& frame)
{
    int count = 0;
    for (int y = frame.height() / 3; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 200)
                ++count;
    return count;
}

class SubtitleScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        for (const char* folder : {"in", "subs", "out", "data"})
            ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
        ClipSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.seconds = kClipSeconds; // the last cue starts more than five seconds before the end
        // Black: no pixel is near white unless a subtitle is drawn on it.
        spec.pattern = QStringLiteral("color");
        ASSERT_TRUE(MakeClip(Path("clip.mp4"), spec));
    }

    QString Path(const QString& relative) const { return work.path() + QLatin1Char('/') + relative; }

    // A copy of the clip in "in", and its subtitle file when bytes are given.
    QString AddVideo(const QString& name, const QString& subtitleFile = QString(), const QByteArray& bytes = {})
    {
        const QString video = Path(QStringLiteral("in/") + name + QStringLiteral(".mp4"));
        EXPECT_TRUE(QFile::copy(Path("clip.mp4"), video));
        if (!subtitleFile.isEmpty()) {
            QFile file(Path(subtitleFile));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        videos << video;
        return video;
    }

    test::ScenarioResult Start(const QStringList& options)
    {
        QStringList commands = {Cmd({"set", "OptZimu", "1"})};
        commands << (QStringList{QStringLiteral("files")} + videos).join(QLatin1Char('\t'))
                 << Cmd({"click", "CmdAdd"}) << Cmd({"set", "LOutDir", Path("out/")}) << Cmd({"set", "ChBat", "1"})
                 << Cmd({"set", "ChPaire", "1"}) << options << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"})
                 << Cmd({"dump"});
        return test::RunScenario(commands, {QString(), Path("data/"), work.path() + QLatin1Char('/')});
    }


    QString Output(const QString& name) const { return Path(QStringLiteral("out/") + name + QStringLiteral(".mp4")); }

    QTemporaryDir work;
    QStringList videos;
};

TEST_F(SubtitleScenarioTest, EveryEncodingAndFormatBurnsTheSameSubtitles)
{
    const QString cues = kCues.arg(kFirstText, kSecondText);
    const QByteArray gb2312Cues = kCues.arg(QStringLiteral("%1"), kSecondText).toUtf8()
                                      .replace("%1", QByteArray::fromHex("c4e3bac3a3accac0bde7"))
                                      .replace(kSecondText.toUtf8(), QByteArray("Second ") + QByteArray::fromHex("b5dab6fe"));
    const QString ass = QStringLiteral(
        "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,0:00:00.40,0:00:02.00,Default,,0,0,0,,%1\n"
        "Dialogue: 0,0:00:03.00,0:00:04.20,Default,,0,0,0,,%2\\N{\\fs8}dropped\n").arg(kFirstText, kSecondText);
    struct Row {
        const char* name;
        const char* subtitleFile;
        QByteArray bytes;
    };
    const QList<Row> rows = {
        {"utf8 mark", "in/utf8 mark.srt", QByteArray("\xEF\xBB\xBF") + cues.toUtf8()},
        {"utf8", "in/utf8.srt", cues.toUtf8()},
        {"utf16 le", "in/utf16 le.srt", QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(cues))},
        {"utf16 be", "in/utf16 be.srt", QByteArray(QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(cues))},
        {"gb2312", "in/gb2312.srt", gb2312Cues},
        {"ass", "in/ass.ass", ass.toUtf8()},
        {"traditional", "in/traditional.srt", kCues.arg(QStringLiteral("電視節目"), kSecondText).toUtf8()},
        {"simplified", "in/simplified.srt", kCues.arg(QStringLiteral("电视节目"), kSecondText).toUtf8()},
        {"it's \"hostile\"", "in/it's \"hostile\".srt",
         kCues.arg(QStringLiteral("It's \"100%\": a\\b, c;d [e] %{pts}"), QStringLiteral("'")).toUtf8()},
        {"no subtitle", nullptr, {}},
        {"binary", "in/binary.srt", QByteArray::fromHex("00ff10fe7f80c0de00000000deadbeef")},
    };
    for (const Row& row : rows)
        AddVideo(QString::fromUtf8(row.name), QString::fromUtf8(row.subtitleFile), row.bytes);
    QList<QByteArray> hashes;
    for (const QString& video : videos)
        hashes << FileHash(video);

    const auto result = Start({Cmd({"set", "ChFtoJ", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The two rows that made nothing, the last one named.
    EXPECT_TRUE(LinesOf(result, "status").contains(
        QStringLiteral("status\t状态：处理完毕！第11行失败：字幕文件中没有可用的字幕（共2项失败）")));

    const QImage reference = DecodeFrame(Output("utf8 mark"), kInCue);
    ASSERT_FALSE(reference.isNull());
    EXPECT_GT(BrightPixelsBelow(reference), 100);
    for (int i = 0; i < 9; ++i) {
        const QString name = QString::fromUtf8(rows[i].name);
        EXPECT_TRUE(test::RowStatusOf(result, i + 1).startsWith(QStringLiteral("Ok!"))) << name.toStdString();
        const ProbedMedia media = ProbeMedia(Output(name));
        EXPECT_NEAR(media.duration, kClipSeconds, 0.1) << name.toStdString();
        // The sound is the source's, whole and beside its picture, not a piece per part.
        EXPECT_NEAR(DecodedSoundSeconds(Output(name)), kClipSeconds, 0.1) << name.toStdString();
        EXPECT_TRUE(media.hasVideo() && media.hasAudio()) << name.toStdString();
        EXPECT_GT(BrightPixelsBelow(DecodeFrame(Output(name), kInCue)), 100) << name.toStdString();
        EXPECT_EQ(BrightPixelsBelow(DecodeFrame(Output(name), kInGap)), 0) << name.toStdString();
        if (i < 6) { // every encoding and the ASS file read the same texts
            EXPECT_LT(MeanGreyDifference(DecodeFrame(Output(name), kInCue), reference), 1) << name.toStdString();
        }
    }
    // ChFtoJ: the traditional text is drawn as its simplified form.
    EXPECT_LT(MeanGreyDifference(DecodeFrame(Output("traditional"), kInCue), DecodeFrame(Output("simplified"), kInCue)), 1);

    EXPECT_EQ(test::RowStatusOf(result, 10), QStringLiteral("状态：失败，无对应的字幕文件"));
    EXPECT_EQ(test::RowStatusOf(result, 11), QStringLiteral("状态：失败，字幕文件中没有可用的字幕"));
    EXPECT_FALSE(QFile::exists(Output("no subtitle")));
    EXPECT_FALSE(QFile::exists(Output("binary")));
    for (int i = 0; i < videos.size(); ++i)
        EXPECT_EQ(FileHash(videos[i]), hashes[i]) << videos[i].toStdString();
}

TEST_F(SubtitleScenarioTest, SubtitlesFromAnotherFolder)
{
    AddVideo(QStringLiteral("elsewhere"), QStringLiteral("subs/elsewhere.srt"), kCues.arg(kFirstText, kSecondText).toUtf8());
    const auto result = Start({Cmd({"set", "ChFromSub", "1"}), Cmd({"set", "LZimu", Path("subs/")})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(test::RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << test::RowStatusOf(result, 1).toStdString();
    EXPECT_NEAR(ProbeMedia(Output("elsewhere")).duration, kClipSeconds, 0.1);
    EXPECT_GT(BrightPixelsBelow(DecodeFrame(Output("elsewhere"), kInCue)), 100);
}

// Rows that make nothing say why in the status bar, as failed edit rows do: the last one, with
// the number of failed rows; the status cells keep their reasons.
TEST_F(SubtitleScenarioTest, RowsThatMakeNothingNameTheirRowInTheStatusBar)
{
    const QString lateCues = QStringLiteral("1\r\n00:00:20,000 --> 00:00:22,000\r\n太晚\r\n\r\n");
    AddVideo(QStringLiteral("short"), QStringLiteral("in/short.srt"), lateCues.toUtf8()); // cues after its end
    AddVideo(QStringLiteral("bare"));                                                       // no subtitle file
    const auto result = Start({});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(test::RowStatusOf(result, 1), QStringLiteral("状态：失败，字幕文件中没有可用的字幕"));
    EXPECT_EQ(test::RowStatusOf(result, 2), QStringLiteral("状态：失败，无对应的字幕文件"));
    EXPECT_EQ(test::LinesOf(result, QStringLiteral("status")),
              QStringList{QStringLiteral("status\t状态：处理完毕！第2行失败：无对应的字幕文件（共2项失败）")});
    EXPECT_FALSE(QFileInfo::exists(Output("short")));
    EXPECT_FALSE(QFileInfo::exists(Output("bare")));
}

} // namespace
} // namespace vantrel
