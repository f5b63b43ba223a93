// Media whose jobs used to come out wrong, through the scenario driver with the real FFmpeg: a DV
// AVI and a DVD VOB of 720x576 at 64:45 pixels in the random series, clips of 5 and 1 frames per
// second with a speed change, an MP4 cut by stream copy at a frame that is no key frame (its edit
// list hides the frames before the cut) in a fast merge, and a screen recording of four frames
// over six seconds in every mode. Each result is judged by probing it: its length, its sound and
// the shape it is shown in.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;

// A stream copy from `start` on, as users trim without re-encoding: cut at a frame that is no key
// frame, the MP4 keeps the frames from the key frame before and hides them with its edit list.
bool TrimByCopy(const QString& source, double start, const QString& target)
{
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-ss"),
                              QString::number(start), QStringLiteral("-i"), source, QStringLiteral("-c"),
                              QStringLiteral("copy"), target})
           == 0;
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The clips, made once for this program.
class UncommonClips {
public:
    static const UncommonClips& Get()
    {
        static const UncommonClips clips;
        return clips;
    }

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    bool made = true;
    QTemporaryDir dir;

private:
    UncommonClips()
    {
        ClipSpec dv = SizedClip(720, 576, 1.5, QStringLiteral("25"), QString());
        dv.codec = QStringLiteral("dvvideo");
        dv.audioCodec = QStringLiteral("pcm_s16le");
        dv.sampleAspectRatio = QStringLiteral("64/45");
        made = MakeClip(Path("dv.avi"), dv) && made;
        ClipSpec dvd = SizedClip(720, 576, 2, QStringLiteral("25"), QStringLiteral("600k"));
        dvd.codec = QStringLiteral("mpeg2video");
        dvd.audioCodec = QStringLiteral("mp2");
        dvd.sampleAspectRatio = QStringLiteral("64/45");
        made = MakeClip(Path("dvd.vob"), dvd) && made;

        made = MakeClip(Path("five.mp4"), SizedClip(160, 90, 6, QStringLiteral("5"))) && made;
        made = MakeClip(Path("one.mp4"), SizedClip(160, 90, 6, QStringLiteral("1"))) && made;

        // Cut at 1.3 s of a clip whose only key frame is its first: 2.7 s shown, 1.3 s hidden.
        made = MakeClip(Path("whole.mp4"), SizedClip(160, 90, 4)) && TrimByCopy(Path("whole.mp4"), 1.3, Path("trimmed.mp4"))
               && made;
        made = MakeClip(Path("other.mp4"), SizedClip(160, 90, 2)) && made;

        ClipSpec screen = SizedClip(160, 90, 6);
        screen.keptFrames = QStringLiteral("eq(n,0)+eq(n,1)+eq(n,75)+eq(n,149)");
        made = QDir().mkpath(Path("screen")) && MakeClip(Path("screen/screen.mp4"), screen)
               && MakeClip(Path("screen/again.mp4"), screen) && MakeClip(Path("screen/clip.mp4"), SizedClip(160, 90, 2))
               && WriteFile(Path("screen/screen.srt"), "1\r\n00:00:00,500 --> 00:00:01,500\r\nW\r\n\r\n") && made;

        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        made = picture.save(Path("picture.png")) && made;
    }
};

QString Clip(const char* relative)
{
    return UncommonClips::Get().Path(QString::fromUtf8(relative));
}

// Edit or subtitle mode with the clip collected, then the options.
QStringList Edit(const char* clip, const QStringList& options, const char* mode = "OptEdit")
{
    return QStringList{Cmd({"set", QString::fromUtf8(mode), "1"}), Cmd({"files", Clip(clip)}), Cmd({"click", "CmdAdd"})}
           + options;
}

// One merge group of the clips, fast or re-encoded at 160x90.
QStringList Merge(const QList<const char*>& clips, bool fast)
{
    QStringList files{QStringLiteral("files")};
    QStringList select{QStringLiteral("select"), QStringLiteral("List2")};
    for (const char* clip : clips) {
        files << Clip(clip);
        select << QString::number(select.size() - 2);
    }
    return {Cmd({"set", "OptMerger", "1"}), files.join(QLatin1Char('\t')), Cmd({"click", "CmdAdd"}),
            select.join(QLatin1Char('\t')), Cmd({"click", "CmdAddTo"}), Cmd({"set", "ChFast", fast ? "1" : "0"}),
            Cmd({"set", "TW", "160"}), Cmd({"set", "TH", "90"}), Cmd({"set", "TBit", "300"})};
}

// One copy of the clip with a clip of 0.5 s inserted, cropped and scaled back or not.
QStringList Series(const char* clip, bool crop)
{
    return {Cmd({"set", "OptGen", "1"}), Cmd({"files", Clip(clip)}), Cmd({"click", "CmdAdd"}),
            Cmd({"set", "TNewMax", "1"}), Cmd({"set", "ChFix", "1"}), Cmd({"set", "TL", "500"}),
            Cmd({"set", "ChCut", crop ? "1" : "0"})};
}

QStringList Speed(const char* value)
{
    return {Cmd({"set", "ChSpeed", "1"}), Cmd({"set", "TRateV", value})};
}

const QStringList kFlip = {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"})};
// The last second cut off, by stream copy.
const QStringList kCut = {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "0"}), Cmd({"set", "TEnd", "1"})};
const QStringList kText = {Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})};

// Up to about a frame per piece of a series copy at 25 frames per second.
constexpr double kSeriesCuts = 0.15;

struct Case {
    const char* name;
    QStringList commands;
    const char* output;  // the result's name in the output folder
    double seconds;      // its length, and its sound's
    QSize shown;         // its picture, in square pixels
    // More length allowed: a series copy's cuts carry the frame that straddles each cut, and their
    // sound, copied, the sound frame.
    double longerBy = 0;
};

// A length within 0.1 s of the case's, or longer by as much as the case allows more.
void ExpectLength(double seconds, const Case& c)
{
    EXPECT_GE(seconds, c.seconds - 0.1);
    EXPECT_LE(seconds, c.seconds + 0.1 + c.longerBy);
}

class UncommonMediaScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UncommonClips::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out/");
    }

    // Runs every case into an empty output folder and judges its one result.
    void RunCases(const QList<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QDir(out).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(out));
            const test::ScenarioResult result = test::RunScenario(
                QStringList(c.commands) << Cmd({"set", "LOutDir", out}) << Cmd({"answer", "no"})
                                        << Cmd({"click", "CmdDo"}) << Cmd({"dump"}),
                {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")}, 180000);
            ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
            const QStringList texts = test::LinesOf(result, QStringLiteral("status")) + test::LinesOf(result, QStringLiteral("grid"));
            EXPECT_TRUE(texts.filter(QStringLiteral("失败")).isEmpty()) << texts.join(QLatin1Char('\n')).toStdString();
            const QString output = out + QString::fromUtf8(c.output);
            const ProbedMedia media = ProbeMedia(output);
            if (!media.hasVideo()) {
                ADD_FAILURE() << "no result: " << QDir(out).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
                continue;
            }
            ExpectLength(media.duration, c);
            ExpectLength(DecodedSoundSeconds(output), c);
            EXPECT_EQ(QSize(media.width, media.height), c.shown);
            EXPECT_TRUE(media.sampleAspectRatio.isEmpty() || media.sampleAspectRatio == QStringLiteral("1:1"))
                << media.sampleAspectRatio.toStdString();
        }
    }

    QTemporaryDir work;
    QString out;
};

// 720x576 at 64:45 is shown 1024x576, the size the grid holds and the crop draws in: the series
// works on that picture in square pixels.
TEST_F(UncommonMediaScenarioTest, TheSeriesWorksOnNonSquarePixelsAsShown)
{
    RunCases({
        {"DV AVI, cropped", Series("dv.avi", true), "dv_1.mp4", 2, {1024, 576}, kSeriesCuts},
        {"DVD VOB, cropped", Series("dvd.vob", true), "dvd_1.mp4", 2.5, {1024, 576}, kSeriesCuts},
        {"DVD VOB, not cropped", Series("dvd.vob", false), "dvd_1.mp4", 2.5, {1024, 576}, kSeriesCuts},
    });
}

// At 5 and 1 frames per second every frame is shown for the changed time: picture and sound last
// the clip's length times the speed factor (0.975 for 10, 0.5 for 200).
TEST_F(UncommonMediaScenarioTest, ASpeedChangeOfFewFramesPerSecondKeepsPictureAndSoundTogether)
{
    RunCases({
        {"5 fps, 10, flipped", Edit("five.mp4", kFlip + Speed("10")), "five.mp4", 5.85, {160, 90}},
        {"1 fps, 10, flipped", Edit("one.mp4", kFlip + Speed("10")), "one.mp4", 5.85, {160, 90}},
        {"1 fps, 200, stream copy of a cut", Edit("one.mp4", kCut + Speed("200")), "one.mp4", 2.5, {160, 90}},
    });
}

// The frames an edit list hides are not shown by a join of stream copies: such a clip is
// re-encoded with its group, which lasts what its clips show.
TEST_F(UncommonMediaScenarioTest, AFastMergeShowsOnlyWhatAnEditListShows)
{
    RunCases({{"trimmed first", Merge({"trimmed.mp4", "other.mp4"}, true), "0000.mp4", 4.7, {160, 90}}});
}

// Four frames over six seconds: every mode's result lasts six seconds (or its cut, its speed
// change, its merge group), its last frame as short as the source's.
TEST_F(UncommonMediaScenarioTest, AScreenRecordingLastsWhatItsFramesLastInEveryMode)
{
    RunCases({
        {"flip", Edit("screen/screen.mp4", kFlip), "screen.mp4", 6, {160, 90}},
        {"precise cut", Edit("screen/screen.mp4", {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"}),
                                                   Cmd({"set", "THead", "0.5"}), Cmd({"set", "TEnd", "0.5"})}),
         "screen.mp4", 5, {160, 90}},
        {"text watermark", Edit("screen/screen.mp4", kText), "screen.mp4", 6, {160, 90}},
        {"picture watermark", Edit("screen/screen.mp4", {Cmd({"files", Clip("picture.png")}), Cmd({"set", "ChAddTokens", "1"})}),
         "screen.mp4", 6, {160, 90}},
        {"background", Edit("screen/screen.mp4", {Cmd({"files", Clip("picture.png")}), Cmd({"set", "ChAddBack", "1"})}),
         "screen.mp4", 6, {160, 90}},
        {"speed", Edit("screen/screen.mp4", kFlip + Speed("200")), "screen.mp4", 3, {160, 90}},
        {"speed, frame mode", Edit("screen/screen.mp4", Speed("200")), "screen.mp4", 3, {160, 90}},
        {"subtitles", Edit("screen/screen.mp4", {Cmd({"set", "ChBat", "1"}), Cmd({"set", "ChPaire", "1"})}, "OptZimu"),
         "screen.mp4", 6, {160, 90}},
        {"frame mode", Edit("screen/screen.mp4", QStringList{Cmd({"set", "ChFrames", "1"})} + kFlip + kText), "screen.mp4", 6,
         {160, 90}},
        {"merge", Merge({"screen/screen.mp4", "screen/clip.mp4"}, false), "0000.mp4", 8, {160, 90}},
        {"fast merge", Merge({"screen/screen.mp4", "screen/again.mp4"}, true), "0000.mp4", 12, {160, 90}},
        {"series", Series("screen/screen.mp4", false), "screen_1.mp4", 6.5, {160, 90}, kSeriesCuts},
        {"series, cropped", Series("screen/screen.mp4", true), "screen_1.mp4", 6.5, {160, 90}, kSeriesCuts},
    });
}

} // namespace
} // namespace vantrel
