// Media from camcorders, broadcasts and editors, through the scenario driver with the real FFmpeg:
// an MPEG-TS with AC-3 sound whose time stamps start at 10 s, 23.976 and 29.97 fps clips, sound
// that starts a second after the picture, a 720x576 picture of 64:45 pixels shown 16:9, sound
// that outlasts its picture, a clip without sound in a merge group, a portrait intro in front of
// a landscape clip, and a subtitle file with a hundred cues. Results are judged by probing them,
// by their decoded sound and by decoded pixels.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::Cmd;
using test::RowStatusOf;
using test::ValueOf;

constexpr double kNtsc = 30000.0 / 1001;

ClipSpec Spec(int width, int height, double seconds, const char* rate = "25")
{
    ClipSpec spec = SizedClip(width, height, seconds, QString::fromUtf8(rate));
    spec.pattern = QStringLiteral("testsrc"); // prints the frame number: a frame off shows
    spec.videoFilter = QStringLiteral("noise=alls=12:allf=t");
    return spec;
}

// "00:01:02,500" for 62.5 seconds.
QString SrtTime(double seconds)
{
    const auto ms = static_cast<qint64>(std::llround(seconds * 1000));
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// The cue starts of a subtitle file: `count` cues of 0.3 s, evenly spread over the seconds at
// times that fall between frames.
QList<double> CueStarts(int count, double seconds)
{
    QList<double> starts;
    for (int i = 0; i < count; ++i)
        starts << 0.2 + i * (seconds - 1) / count + 0.013 * (i % 3);
    return starts;
}

bool WriteSubtitles(const QString& path, const QList<double>& starts)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (qsizetype i = 0; i < starts.size(); ++i)
        text += QString::number(i + 1) + QStringLiteral("\r\n") + SrtTime(starts[i]) + QStringLiteral(" --> ")
                + SrtTime(starts[i] + 0.3) + QStringLiteral("\r\nW\r\n\r\n");
    return file.write(text.toUtf8()) > 0;
}

// A result of that size in square pixels: no pixel shape written, or 1:1.
void ExpectShownInSquarePixels(const ProbedMedia& media, QSize size)
{
    EXPECT_EQ(QSize(media.width, media.height), size);
    EXPECT_TRUE(media.sampleAspectRatio.isEmpty() || media.sampleAspectRatio == QStringLiteral("1:1"))
        << media.sampleAspectRatio.toStdString();
}

// A stream copy into an MP4: the reference pictures of an MPEG-TS, in which FFmpeg cannot seek.
bool CopyToMp4(const QString& source, const QString& target)
{
    return QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                         QStringLiteral("-y"), QStringLiteral("-i"), source,
                                                         QStringLiteral("-c"), QStringLiteral("copy"), target})
           == 0;
}

// The clips, made once for this program.
class BroadcastClips {
public:
    static const BroadcastClips& Get()
    {
        static const BroadcastClips clips;
        return clips;
    }

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    bool made = true;
    QTemporaryDir dir;

private:
    BroadcastClips()
    {
        ClipSpec camcorder = Spec(320, 240, 6, "30000/1001");
        camcorder.audioCodec = QStringLiteral("ac3");
        camcorder.timeOffset = 10;
        made = MakeClip(Path("cam.mts"), camcorder) && CopyToMp4(Path("cam.mts"), Path("cam reference.mp4")) && made;
        ClipSpec broadcast = Spec(320, 240, 10, "30000/1001");
        broadcast.timeOffset = 10;
        made = QDir().mkpath(Path("ts")) && MakeClip(Path("ts/news.ts"), broadcast)
               && WriteSubtitles(Path("ts/news.srt"), {2, 4.1, 7.05})
               && CopyToMp4(Path("ts/news.ts"), Path("news reference.mp4")) && made;

        made = MakeClip(Path("film.mp4"), Spec(320, 240, 4, "24000/1001")) && made;
        made = MakeClip(Path("ntsc.mp4"), Spec(320, 240, 4, "30000/1001")) && made;

        ClipSpec late = Spec(320, 240, 4);
        late.soundDelay = 1;
        late.soundSeconds = 3;
        made = MakeClip(Path("late.mp4"), late) && made;

        ClipSpec wide = Spec(720, 576, 2);
        wide.sampleAspectRatio = QStringLiteral("64/45");
        made = MakeClip(Path("wide.mp4"), wide) && made;

        // Subtitled: a cue must start before the last five seconds.
        ClipSpec subtitledWide = Spec(720, 576, 7);
        subtitledWide.sampleAspectRatio = QStringLiteral("64/45");
        made = QDir().mkpath(Path("pal")) && MakeClip(Path("pal/wide.mp4"), subtitledWide)
               && WriteSubtitles(Path("pal/wide.srt"), {1}) && made;

        ClipSpec longSound = Spec(320, 240, 2);
        longSound.soundSeconds = 3;
        made = MakeClip(Path("long sound.mp4"), longSound) && made;
        ClipSpec silent = Spec(320, 240, 2);
        silent.audio = false;
        made = MakeClip(Path("silent.mp4"), silent) && made;
        made = MakeClip(Path("portrait.mp4"), Spec(90, 160, 2)) && made;

        ClipSpec talk = Spec(160, 96, 60, "30000/1001");
        talk.videoBitRate = QStringLiteral("100k");
        talk.videoFilter.clear();
        made = QDir().mkpath(Path("talk")) && MakeClip(Path("talk/talk.mp4"), talk)
               && WriteSubtitles(Path("talk/talk.srt"), CueStarts(100, 60)) && made;

        QImage back(64, 64, QImage::Format_RGB32);
        back.fill(Qt::darkGreen);
        made = back.save(Path("back.png")) && made;
        QImage mark(64, 48, QImage::Format_RGB32);
        mark.fill(Qt::magenta);
        made = mark.save(Path("mark.png")) && made;
    }
};

class BroadcastMediaScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BroadcastClips::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out/");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    static QString Clip(const QString& name) { return BroadcastClips::Get().Path(name); }

    test::ScenarioResult Run(const QStringList& commands)
    {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QStringList all = commands;
        all << Cmd({"set", "LOutDir", out}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"})
            << Cmd({"get", "TCutNum"});
        return test::RunScenario(all, {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")},
                                 300000);
    }

    // Edit or subtitle mode with one clip collected and the options set.
    test::ScenarioResult Edit(const QString& clip, const QStringList& options, const char* mode = "OptEdit")
    {
        return Run(QStringList{Cmd({"set", QString::fromUtf8(mode), "1"}), Cmd({"files", Clip(clip)}),
                               Cmd({"click", "CmdAdd"})}
                   + options);
    }

    // One merge group of the clips, re-encoded at 320x180.
    test::ScenarioResult Merge(const QStringList& clips)
    {
        QStringList files{"files"};
        QStringList select{"select", "List2"};
        for (const QString& clip : clips) {
            files << Clip(clip);
            select << QString::number(select.size() - 2);
        }
        return Run({Cmd({"set", "OptMerger", "1"}), files.join('\t'), Cmd({"click", "CmdAdd"}), select.join('\t'),
                    Cmd({"click", "CmdAddTo"}), Cmd({"set", "ChFast", "0"}), Cmd({"set", "TW", "320"}),
                    Cmd({"set", "TH", "180"}), Cmd({"set", "TBit", "600"})});
    }

    QTemporaryDir work;
    QString out;
};

const QStringList kSubtitles = {Cmd({"set", "ChBat", "1"}), Cmd({"set", "ChPaire", "1"})};

// A camcorder's or a broadcast's MPEG-TS: MediaInfo gives no frame rate for it, its time stamps
// start at 10 s, and FFmpeg cannot seek in it. Cut, cut in frame mode and subtitled, the result
// holds the stretch asked for, from the frame asked for, with its sound.
TEST_F(BroadcastMediaScenarioTest, TransportStreamsAreCutWhereAsked)
{
    const struct {
        const char* name;
        const char* clip;
        QStringList options;
        const char* mode;
        double seconds;     // the result's length
        double firstFrame;  // the source's time shown first; -1: not judged
    } cases[] = {
        {"precise cut", "cam.mts",
         {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"}), Cmd({"set", "THead", "1.5"}),
          Cmd({"set", "TEnd", "1"})},
         "OptEdit", 3.506, 1.5},
        {"frame mode, percent cut", "cam.mts",
         {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPercent", "1"}),
          Cmd({"set", "THead", "25"}), Cmd({"set", "TEnd", "10"}), Cmd({"set", "ChAddTxt", "1"}),
          Cmd({"set", "TSY", "."})},
         "OptEdit", 3.9, -1},
        {"subtitles", "ts/news.ts", kSubtitles, "OptZimu", 10.01, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Edit(c.clip, c.options, c.mode);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        const QString output = out + QFileInfo(Clip(c.clip)).completeBaseName() + QStringLiteral(".mp4");
        const ProbedMedia media = ProbeMedia(output);
        EXPECT_TRUE(media.hasAudio());
        EXPECT_NEAR(media.duration, c.seconds, 0.12);
        EXPECT_NEAR(DecodedSoundSeconds(output), c.seconds, 0.12);
        if (c.firstFrame >= 0) {
            const QImage expected = DecodeFrame(Clip("cam reference.mp4"), c.firstFrame + 0.01);
            EXPECT_LT(MeanGreyDifference(DecodeFrame(output, 0), expected), 8);
        }
    }
}

// Subtitles burnt into an MPEG-TS whose time stamps start at 10 s: the parts hold every frame
// of the source once, and each part begins with its own first frame (a frame doubled at a
// part's start shows as the next frame's picture one frame late).
TEST_F(BroadcastMediaScenarioTest, TransportStreamSubtitlePartsHoldEveryFrameOnce)
{
    const auto result = Edit("ts/news.ts", kSubtitles, "OptZimu");
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    const QString output = out + "news.mp4";
    const QString reference = Clip("news reference.mp4");
    EXPECT_EQ(CountVideoFrames(output), CountVideoFrames(reference));
    // The parts of cues at 2 s and 4.1 s: gap 0-59, text 60-68, gap 69-122, text 123-131, the
    // rest from 132. The scrolling gradient's left end, clear of the text and the gap's mark.
    const auto gradient = [](const QImage& frame) { return frame.copy(0, 182, 100, 26); };
    for (const int number : {61, 70, 124, 133, 299}) {
        SCOPED_TRACE(number);
        const QImage shown = gradient(DecodeFrameNumber(output, number));
        const double same = MeanGreyDifference(shown, gradient(DecodeFrameNumber(reference, number)));
        EXPECT_LT(same, MeanGreyDifference(shown, gradient(DecodeFrameNumber(reference, number - 1))));
        EXPECT_LT(same, MeanGreyDifference(shown, gradient(DecodeFrameNumber(reference, number + 1))));
    }
}

// The precise cut writes the source's own rate: 23.976 and 29.97 stay as they are, and the cut
// holds as many frames as its length at that rate.
TEST_F(BroadcastMediaScenarioTest, ThePreciseCutKeepsExactFrameRates)
{
    const struct { const char* clip; double rate; } cases[] = {{"film.mp4", 24000.0 / 1001}, {"ntsc.mp4", kNtsc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto result = Edit(c.clip, {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"}),
                                          Cmd({"set", "THead", "0.5"}), Cmd({"set", "TEnd", "0.5"})});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
        const QString output = out + QFileInfo(Clip(c.clip)).completeBaseName() + QStringLiteral(".mp4");
        EXPECT_NEAR(ProbeMedia(output).frameRate, c.rate, 0.0005);
        const double length = ProbeMedia(Clip(c.clip)).duration - 1;
        EXPECT_NEAR(CountVideoFrames(output), length * c.rate, 1.5);
    }
}

// Sound that starts a second after the picture starts a second after it in the result (scaled
// with a speed change) in every job that writes the sound apart from the picture.
TEST_F(BroadcastMediaScenarioTest, LateSoundStaysInStepWithThePicture)
{
    const struct { const char* name; QStringList options; } cases[] = {
        {"slower", {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"}), Cmd({"set", "ChSpeed", "1"}),
                    Cmd({"set", "TRateV", "-50"})}},
        {"faster", {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"}), Cmd({"set", "ChSpeed", "1"}),
                    Cmd({"set", "TRateV", "50"})}},
        {"background", {Cmd({"files", Clip("back.png")}), Cmd({"set", "ChAddBack", "1"})}},
        {"frame mode", {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "5"}),
                        Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Edit("late.mp4", c.options);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        const double stretch = ProbeMedia(out + "late.mp4").duration / 4;
        EXPECT_NEAR(SoundOnsetSeconds(out + "late.mp4"), 1 * stretch, 0.06) << "stretch " << stretch;
    }
}

// 720x576 of 64:45 pixels is shown 1024x576. The background pass, the text watermark pass and
// frame mode write it at that size in square pixels, so the picture keeps its 16:9 shape (and the
// text, placed in displayed pixels, its own).
TEST_F(BroadcastMediaScenarioTest, NonSquarePixelsKeepTheirShape)
{
    const QImage shown = DecodeFrame(Clip("wide.mp4"), 1).scaled(1024, 576);
    const struct { const char* name; QStringList options; QRect picture; bool mirrored; } cases[] = {
        {"background", {Cmd({"files", Clip("back.png")}), Cmd({"set", "ChAddBack", "1"})}, {102, 58, 820, 460}, false},
        {"text watermark", {Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})}, {0, 0, 1024, 576}, false},
        {"frame mode", {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "5"}),
                        Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})}, {0, 0, 1024, 576}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Edit("wide.mp4", c.options);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        const ProbedMedia media = ProbeMedia(out + "wide.mp4");
        ExpectShownInSquarePixels(media, {1024, 576});
        const QImage frame = DecodeFrame(out + "wide.mp4", 1).copy(c.picture);
        const QImage expected = shown.scaled(c.picture.size());
        EXPECT_LT(MeanGreyDifference(c.mirrored ? frame.mirrored(false, true) : frame, expected), 20);
    }
}

// Subtitles are placed in displayed pixels too: the parts are written 1024x576 in square pixels.
TEST_F(BroadcastMediaScenarioTest, NonSquarePixelsAreSubtitledAsShown)
{
    const auto result = Edit("pal/wide.mp4", kSubtitles, "OptZimu");
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    const ProbedMedia media = ProbeMedia(out + "wide.mp4");
    ExpectShownInSquarePixels(media, {1024, 576});
    EXPECT_NEAR(media.duration, 7, 0.1);
}

// The random crop and the picture watermark of frame mode work in displayed pixels: the crop
// takes the same share of each side of the 1024x576 picture, and the watermark keeps its own
// 64x48 shape at its place.
TEST_F(BroadcastMediaScenarioTest, NonSquarePixelsAreCroppedAndMarkedAsShown)
{
    const QImage shown = DecodeFrame(Clip("wide.mp4"), 1).scaled(1024, 576);
    const QStringList frames{Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})};
    const QStringList crop{Cmd({"set", "ChSHOp", "1"}), Cmd({"set", "ChSizeCut", "1"})};
    const struct { const char* name; QStringList options; bool cropped; bool marked; } cases[] = {
        {"random crop", frames + crop, true, false},
        {"crop only", crop + QStringList{Cmd({"set", "ChCutOnly", "1"})}, true, false},
        {"picture watermark", frames + QStringList{Cmd({"files", Clip("mark.png")}), Cmd({"set", "ChAddTokens", "1"}),
                                                   Cmd({"set", "ChZoom", "0"}), Cmd({"set", "CmbSYPic", "2"})},
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Edit("wide.mp4", c.options);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).contains(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        const ProbedMedia media = ProbeMedia(out + "wide.mp4");
        ExpectShownInSquarePixels(media, {1024, 576});
        const QImage frame = DecodeFrame(out + "wide.mp4", 1);
        QImage expected = shown;
        if (c.cropped) {
            const int side = ValueOf(result, "TCutNum").toInt();
            const int top = static_cast<int>(std::lround(side * 576.0 / 1024));
            ASSERT_GE(side, 5);
            expected = shown.copy(side, top, 1024 - 2 * side, 576 - 2 * top).scaled(1024, 576);
        }
        // Below the watermark and clear of the text watermark's dot.
        EXPECT_LT(MeanGreyDifference(frame.copy(0, 80, 1024, 400), expected.copy(0, 80, 1024, 400)), 20);
        if (c.marked) {
            EXPECT_TRUE(ColoursNear(frame.pixelColor(42, 34), Qt::magenta)) << frame.pixelColor(42, 34).name().toStdString();
            EXPECT_TRUE(ColoursNear(frame.pixelColor(70, 54), Qt::magenta));
            // Drawn on the stored 720 pixels and widened with them, it reached 91 pixels wide.
            EXPECT_FALSE(ColoursNear(frame.pixelColor(84, 34), Qt::magenta)) << frame.pixelColor(84, 34).name().toStdString();
        }
    }
}

// A portrait intro in front of a 320x240 clip, in frame mode, alone and through the AVI
// assembly: the result keeps the clip's size and square pixels, the intro stands 135 pixels wide
// in the middle, black on both sides, and the clip fills the frame after it.
TEST_F(BroadcastMediaScenarioTest, APortraitIntroKeepsItsShapeInFrontOfTheClip)
{
    const QImage intro = DecodeFrame(Clip("portrait.mp4"), 1).scaled(135, 240);
    const QImage clip = DecodeFrame(Clip("ntsc.mp4"), 2);
    QImage black(88, 240, QImage::Format_RGB32);
    black.fill(Qt::black);
    const struct { const char* name; QStringList options; bool flipped; } cases[] = {
        {"frame mode", {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "5"}),
                        Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})}, true},
        {"intro alone", {}, false},
        {"through the AVI", {Cmd({"set", "ChBackup", "1"})}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Edit("ntsc.mp4", QStringList{Cmd({"set", "ChSHOp", "1"}), Cmd({"files", Clip("portrait.mp4")}),
                                                         Cmd({"set", "ChHead", "1"})}
                                                 + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        const QString output = out + "ntsc.mp4";
        const ProbedMedia media = ProbeMedia(output);
        ExpectShownInSquarePixels(media, {320, 240});
        EXPECT_NEAR(media.duration, 6, 0.15);
        const QImage introFrame = DecodeFrame(output, 1);
        EXPECT_LT(MeanGreyDifference(introFrame.copy(0, 0, 88, 240), black), 3);
        EXPECT_LT(MeanGreyDifference(introFrame.copy(232, 0, 88, 240), black), 3);
        EXPECT_LT(MeanGreyDifference(introFrame.copy(96, 0, 126, 240), intro.copy(4, 0, 126, 240)), 25);
        const QImage clipFrame = DecodeFrame(output, 4);
        EXPECT_LT(MeanGreyDifference(c.flipped ? clipFrame.mirrored(false, true) : clipFrame, clip), 20);
    }
}

// A re-encoding merge: a clip without sound first, a clip whose sound starts late, one whose sound
// outlasts its picture, and clips of other shapes. The group's file has sound throughout, as long
// as its pictures, and shows every clip in its own shape inside 320x180.
TEST_F(BroadcastMediaScenarioTest, AReencodingMergeKeepsEveryClipsSoundAndShape)
{
    auto result = Merge({"silent.mp4", "late.mp4", "long sound.mp4"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    QString merged = out + "0000.mp4";
    ProbedMedia media = ProbeMedia(merged);
    EXPECT_TRUE(media.hasAudio());
    EXPECT_NEAR(media.duration, 8, 0.15);
    EXPECT_NEAR(DecodedSoundSeconds(merged), 8, 0.15);
    // Silence for the silent clip, then the late clip's own second of silence.
    EXPECT_NEAR(SoundOnsetSeconds(merged), 3, 0.1);

    result = Merge({"portrait.mp4", "wide.mp4"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    media = ProbeMedia(merged);
    ExpectShownInSquarePixels(media, {320, 180});
    // The portrait clip stands 101 pixels wide in the middle, black on both sides.
    const QImage portrait = DecodeFrame(merged, 1);
    const QImage black = DecodeFrame(merged, 1).copy(0, 0, 100, 180);
    QImage dark(100, 180, QImage::Format_RGB32);
    dark.fill(Qt::black);
    EXPECT_LT(MeanGreyDifference(black, dark), 3);
    EXPECT_LT(MeanGreyDifference(portrait.copy(110, 0, 100, 180),
                                 DecodeFrame(Clip("portrait.mp4"), 1).scaled(101, 180).copy(0, 0, 100, 180)),
              25);
    // The 16:9 clip fills the frame.
    EXPECT_LT(MeanGreyDifference(DecodeFrame(merged, 3), DecodeFrame(Clip("wide.mp4"), 1).scaled(320, 180)), 20);
}

// A series copy whose inserted clip lies before the source's sound begins keeps its sound.
TEST_F(BroadcastMediaScenarioTest, SeriesCopiesOfLateSoundKeepTheirSound)
{
    const auto result = Run({Cmd({"set", "OptGen", "1"}), Cmd({"files", Clip("late.mp4")}), Cmd({"click", "CmdAdd"}),
                             Cmd({"set", "TNewMax", "2"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const char* copy : {"late_1.mp4", "late_2.mp4"}) {
        SCOPED_TRACE(copy);
        const ProbedMedia media = ProbeMedia(out + copy);
        EXPECT_TRUE(media.hasAudio());
        EXPECT_NEAR(DecodedSoundSeconds(out + copy), media.duration, 0.15);
    }
}

// A hundred cues over a minute: the parts are cut on the frame grid, so the result holds every
// frame of the source once, ends with its sound, and shows each cue from its own frame.
TEST_F(BroadcastMediaScenarioTest, AHundredCuesStayOnTheirFrames)
{
    const auto result = Edit("talk/talk.mp4", kSubtitles, "OptZimu");
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    const QString output = out + "talk.mp4";
    EXPECT_NEAR(CountVideoFrames(output), CountVideoFrames(Clip("talk/talk.mp4")), 1);
    EXPECT_NEAR(ProbeMedia(output).duration, DecodedSoundSeconds(output), 1 / kNtsc);
    // The cue's text shows from the frame after the cue's on, and not two frames before it (the
    // reader leaves out cues that start in the last five seconds, as it always has).
    const QList<double> starts = CueStarts(100, 60);
    for (const qsizetype cue : {qsizetype(0), qsizetype(25), qsizetype(50)}) {
        SCOPED_TRACE(cue);
        // The cue's "W", drawn bottom centre.
        const auto bottom = [](const QImage& frame) { return frame.copy(64, 72, 32, 24); };
        const double at = std::round(starts[cue] * kNtsc) / kNtsc;
        const double before = at - 2 / kNtsc;
        const double shown = at + 1 / kNtsc;
        EXPECT_LT(MeanGreyDifference(bottom(DecodeFrame(output, before)),
                                     bottom(DecodeFrame(Clip("talk/talk.mp4"), before))),
                  6);
        EXPECT_GT(MeanGreyDifference(bottom(DecodeFrame(output, shown)), bottom(DecodeFrame(Clip("talk/talk.mp4"), shown))),
                  12);
    }
}

} // namespace
} // namespace vantrel
