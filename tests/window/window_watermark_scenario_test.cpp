// The background and watermark passes end to end: the scenario driver collects a clip, picks
// the pictures through the window's own pickers, ticks the options and presses CmdDo; the real
// FFmpeg makes the result, which is judged by probing it and by pixels of a decoded frame.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::LinesOf;
using test::RowStatusOf;
using test::RunScenario;

const QColor kBlue(0, 0, 255);
const QColor kMagenta(255, 0, 255);
constexpr int kMagentaIndex = 20; // in CmbColor
constexpr int kTopLeft = 2;       // in CmbSYPic and CmbPosSY
constexpr int kBottomCentre = 4;

QByteArray Hash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A 4-second 320x240 clip with sound as MP4, the same as AVI, and the same MP4 without sound.
class Clips {
public:
    static const Clips& Get()
    {
        static const Clips clips;
        return clips;
    }
    QString mp4;
    QString avi;
    QString silent;
    bool made = true;
    QTemporaryDir dir;

private:
    Clips()
    {
        ClipSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.videoBitRate = QStringLiteral("1500k");
        spec.seconds = 4;
        mp4 = dir.filePath(QStringLiteral("clip 'one'.mp4"));
        made = MakeClip(mp4, spec) && made;
        silent = dir.filePath(QStringLiteral("silent.mp4"));
        spec.audio = false;
        made = MakeClip(silent, spec) && made;
        avi = dir.filePath(QStringLiteral("片段.avi"));
        spec.audio = true;
        spec.codec = QStringLiteral("mpeg4");
        made = MakeClip(avi, spec) && made;
    }
};

// Pixels of the area that stand out from the source's frame (coding noise stays below).
int CountChanged(const QImage& frame, const QImage& source, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += ColoursNear(frame.pixelColor(x, y), source.pixelColor(x, y), 150) ? 0 : 1;
    return count;
}

QImage SourceFrame()
{
    static const QImage frame = DecodeFrame(Clips::Get().mp4, 1);
    return frame;
}

class WatermarkScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Clips::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out 输出/");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // A picture file of one colour (transparent where alpha < 255).
    QString Picture(const QString& name, int width, int height, const QColor& colour)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = work.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Black on the left half, white on the right: a blur shows at the edge.
    QString HalvesPicture()
    {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter(&image).fillRect(160, 0, 160, 240, Qt::white);
        const QString path = work.filePath(QStringLiteral("halves.png"));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static QStringList Background(const QString& picture, bool blur = false)
    {
        return {Cmd({"files", picture}), Cmd({"set", "ChAddBack", "1"}), Cmd({"set", "ChBlur", blur ? "1" : "0"})};
    }

    static QStringList PictureWatermark(const QString& picture, bool zoom = true)
    {
        return {Cmd({"files", picture}), Cmd({"set", "ChAddTokens", "1"}), Cmd({"set", "ChZoom", zoom ? "1" : "0"}),
                Cmd({"set", "CmbSYPic", QString::number(kTopLeft)})};
    }

    static QStringList TextWatermark(const QString& text, int position = kBottomCentre)
    {
        // Two or more options tick frame mode again; the colour list shows only without it.
        return {Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", text}),
                Cmd({"set", "CmbPosSY", QString::number(position)}), Cmd({"set", "ChFrames", "0"}),
                Cmd({"set", "CmbColor", QString::number(kMagentaIndex)})};
    }

    // Collects the source, sets the options, presses the start button and declines the closing
    // question. Frame mode goes off last: two or more options tick it.
    test::ScenarioResult Start(const QString& source, const QStringList& options)
    {
        QStringList commands = {Cmd({"set", "OptEdit", "1"}), Cmd({"files", source}), Cmd({"click", "CmdAdd"}),
                                Cmd({"set", "LOutDir", out}), Cmd({"set", "ChFrames", "0"})};
        commands << options << Cmd({"set", "ChFrames", "0"}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"),
                                      work.path() + QStringLiteral("/")},
                           120000);
    }

    QString Output(const QString& source) const { return out + QFileInfo(source).completeBaseName() + ".mp4"; }

    // Runs one row and checks that it was accepted; returns the result's frame at 1 s.
    QImage RunAccepted(const QString& source, const QStringList& options, double duration = 4)
    {
        const QByteArray before = Hash(source);
        const auto result = Start(source, options);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!")))
            << result.lines.join("\n").toStdString() << result.errors.toStdString();
        const ProbedMedia media = ProbeMedia(Output(source));
        EXPECT_EQ(media.width, 320);
        EXPECT_EQ(media.height, 240);
        EXPECT_NEAR(media.duration, duration, 0.6);
        EXPECT_EQ(Hash(source), before) << "the source never changes";
        const QImage frame = DecodeFrame(Output(source), 1);
        if (qEnvironmentVariableIsSet("KEEP_FRAMES"))
            frame.save(QStringLiteral("/tmp/i14/frame-%1.png").arg(++kept_));
        return frame;
    }

    QTemporaryDir work;
    QString out;
    int kept_ = 0;
};

// Bad pictures and texts: every row ends with a verdict, the next row runs, and no user file
// changes.
TEST_F(WatermarkScenarioTest, BadPicturesAndTextsEndEachRowWithAVerdict)
{
    const QString good = Picture("good.png", 40, 40, kMagenta);
    const QString notAPicture = work.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString missing = work.filePath(QStringLiteral("gone.png"));
    const QString huge = Picture("huge.png", 8000, 8000, kMagenta);
    const QString transparentLarge = Picture("large.png", 400, 300, QColor(255, 0, 255, 128));
    const struct {
        const char* name;
        QStringList options;
        bool accepted;
    } cases[] = {
        {"background missing", Background(good) + QStringList{Cmd({"set", "LBack", missing})}, false},
        {"background not a picture", Background(notAPicture), false},
        {"background 8000x8000", Background(huge), true},
        {"watermark missing", PictureWatermark(good) + QStringList{Cmd({"set", "LSYPic", missing})}, false},
        {"watermark not a picture", PictureWatermark(notAPicture), false},
        {"watermark 8000x8000", PictureWatermark(huge), true},
        {"watermark larger than the video", PictureWatermark(transparentLarge, false), true},
        {"empty text", TextWatermark(QString()), true},
        {"thirty Chinese characters", TextWatermark(QString(30, QChar(0x6C34))), true},
    };
    const QStringList sources = {Clips::Get().mp4, Clips::Get().silent};
    QList<QByteArray> before;
    for (const QString& file : sources + QStringList{good, notAPicture, huge, transparentLarge})
        before << Hash(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList commands = {Cmd({"set", "OptEdit", "1"}), Cmd({"files", sources[0], sources[1]}),
                                Cmd({"click", "CmdAdd"}), Cmd({"set", "LOutDir", out}), Cmd({"set", "ChBat", "1"})};
        commands << c.options << Cmd({"set", "ChFrames", "0"}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"})
                 << Cmd({"dump"});
        const auto result = RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"),
                                                   work.path() + QStringLiteral("/")},
                                        120000);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        for (int row = 1; row <= 2; ++row) {
            const QString status = RowStatusOf(result, row);
            EXPECT_TRUE(status.startsWith(c.accepted ? QStringLiteral("Ok!") : QStringLiteral("失败!")))
                << row << ": " << status.toStdString();
            EXPECT_EQ(QFileInfo::exists(Output(sources[row - 1])), c.accepted) << row;
        }
    }
    QList<QByteArray> after;
    for (const QString& file : sources + QStringList{good, notAPicture, huge, transparentLarge})
        after << Hash(file);
    EXPECT_EQ(after, before);
}

TEST_F(WatermarkScenarioTest, BackgroundAloneReducesAnMp4AndKeepsTheSound)
{
    const QString back = Picture("back.png", 640, 360, kBlue);
    const QByteArray backBefore = Hash(back);
    const QImage frame = RunAccepted(Clips::Get().mp4, Background(back));
    ASSERT_FALSE(frame.isNull());
    // The foreground, reduced to 256x192, sits at 32,24: a margin of background on every side.
    for (const QPoint p : {QPoint(5, 5), QPoint(314, 234), QPoint(160, 10), QPoint(300, 120)})
        EXPECT_TRUE(ColoursNear(frame.pixelColor(p), kBlue)) << p.x() << "," << p.y();
    // The centre stays where it was: the reduction is centred on it.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(160, 120), SourceFrame().pixelColor(160, 120), 90));
    EXPECT_TRUE(ProbeMedia(Output(Clips::Get().mp4)).hasAudio());
    EXPECT_EQ(Hash(back), backBefore);
}

// The whole video sits inside the background in every case, also where the main command kept
// it at full size (an AVI source, or the cut as the second option).
void ExpectForegroundInside(const QImage& frame)
{
    // The reduced foreground covers 32..287 x 24..215: background on every side of it.
    for (const QPoint p : {QPoint(5, 5), QPoint(314, 234), QPoint(292, 120), QPoint(160, 220)})
        EXPECT_TRUE(ColoursNear(frame.pixelColor(p), kBlue)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(40, 30), QPoint(280, 208)})
        EXPECT_FALSE(ColoursNear(frame.pixelColor(p), kBlue)) << p.x() << "," << p.y();
}

TEST_F(WatermarkScenarioTest, BackgroundOnAnAviHoldsTheWholeVideo)
{
    const QImage frame = RunAccepted(Clips::Get().avi, Background(Picture("back.png", 64, 48, kBlue)));
    ASSERT_FALSE(frame.isNull());
    ExpectForegroundInside(frame);
}

TEST_F(WatermarkScenarioTest, BackgroundWithBlurSoftensThePicture)
{
    const QImage sharp = RunAccepted(Clips::Get().mp4, Background(HalvesPicture(), false));
    const QImage blurred = RunAccepted(Clips::Get().mp4, Background(HalvesPicture(), true));
    ASSERT_FALSE(sharp.isNull() || blurred.isNull());
    // In the top margin, just left of the edge between the halves.
    EXPECT_LT(qGray(sharp.pixel(150, 8)), 40);
    EXPECT_GT(qGray(blurred.pixel(150, 8)), 60);
}

TEST_F(WatermarkScenarioTest, BackgroundWithTheCutAndOnASourceWithoutSound)
{
    const QString back = Picture("back.png", 320, 240, kBlue);
    const QImage frame = RunAccepted(Clips::Get().mp4,
                                     Background(back) + QStringList{Cmd({"set", "ChCutTime", "1"})}, 2);
    ASSERT_FALSE(frame.isNull());
    ExpectForegroundInside(frame);

    const QImage silent = RunAccepted(Clips::Get().silent, Background(back));
    ASSERT_FALSE(silent.isNull());
    EXPECT_TRUE(ColoursNear(silent.pixelColor(5, 5), kBlue));
    EXPECT_FALSE(ProbeMedia(Output(Clips::Get().silent)).hasAudio());
}

TEST_F(WatermarkScenarioTest, BackgroundWithThePictureWatermark)
{
    const QImage frame = RunAccepted(Clips::Get().mp4, Background(Picture("back.png", 320, 240, kBlue))
                                                           + PictureWatermark(Picture("wm.png", 40, 40, kMagenta)));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(314, 234), kBlue)); // reduced by the watermark pass
    // 40x40 is below a tenth of the 256x192 foreground: 26x26 at 10,10 of the foreground,
    // reduced by 0.8 and placed at 32,24.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(32 + 8 + 10, 24 + 8 + 10), kMagenta));
    EXPECT_FALSE(ColoursNear(frame.pixelColor(32 + 8 + 30, 24 + 8 + 30), kMagenta));
}

TEST_F(WatermarkScenarioTest, PictureWatermarkSizedByTheVideosArea)
{
    const struct {
        const char* name;
        int width, height;
        bool zoom;
        int shownWidth; // 320x240 video: 7680 and 23040 pixels bound the two rules
    } cases[] = {
        {"small: a tenth of the width", 40, 40, true, 32},
        {"large: three tenths of the width", 200, 150, true, 96},
        {"between: unscaled", 120, 100, true, 120},
        {"zoom off: unscaled", 200, 150, false, 200},
        {"tiny", 1, 1, true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString picture = Picture(QStringLiteral("wm %1.png").arg(c.width), c.width, c.height, kMagenta);
        const QImage frame = RunAccepted(Clips::Get().mp4, PictureWatermark(picture, c.zoom));
        ASSERT_FALSE(frame.isNull());
        const int right = std::min(10 + c.shownWidth, 320);
        EXPECT_TRUE(ColoursNear(frame.pixelColor(right - 3, 12), kMagenta));
        if (right + 4 < 320) {
            EXPECT_FALSE(ColoursNear(frame.pixelColor(right + 4, 12), kMagenta));
        }
    }
}

TEST_F(WatermarkScenarioTest, JpegWatermarkIsTheOneDrawn)
{
    // An earlier run's working copy of another picture must not stand in for the JPEG's.
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("data"))));
    QImage stale(40, 40, QImage::Format_RGB32);
    stale.fill(Qt::green);
    ASSERT_TRUE(stale.save(work.filePath(QStringLiteral("data/png.png"))));
    QImage logo(120, 100, QImage::Format_RGB32);
    logo.fill(kMagenta);
    const QString picture = work.filePath(QStringLiteral("Logo.JPG"));
    ASSERT_TRUE(logo.save(picture, "JPEG"));
    const QImage frame = RunAccepted(Clips::Get().mp4, PictureWatermark(picture, false));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(20, 20), kMagenta));
    EXPECT_TRUE(ColoursNear(frame.pixelColor(125, 105), kMagenta));
    EXPECT_FALSE(ColoursNear(frame.pixelColor(140, 20), kMagenta));
}

TEST_F(WatermarkScenarioTest, TransparentPartsOfAWatermarkShowTheVideo)
{
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(0, 0, 40, 80, kMagenta);
    const QString picture = work.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(image.save(picture));
    const QImage frame = RunAccepted(Clips::Get().mp4, PictureWatermark(picture, false));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(20, 40), kMagenta));
    EXPECT_TRUE(ColoursNear(frame.pixelColor(75, 40), SourceFrame().pixelColor(75, 40), 90));
}

TEST_F(WatermarkScenarioTest, TextWatermarkAloneAndWithThePreciseCut)
{
    const QRect bottom(0, 160, 320, 80);
    ASSERT_FALSE(SourceFrame().isNull());
    const QImage alone = RunAccepted(Clips::Get().mp4, TextWatermark(QStringLiteral("it's 50%: 水印,[x];\\")));
    ASSERT_FALSE(alone.isNull());
    EXPECT_GT(CountChanged(alone, SourceFrame(), bottom), 300);
    EXPECT_LT(CountChanged(alone, SourceFrame(), QRect(0, 0, 320, 150)), 50);

    const QImage cut = RunAccepted(Clips::Get().mp4,
                                   QStringList{Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"})}
                                       + TextWatermark(QStringLiteral("水印")),
                                   2);
    ASSERT_FALSE(cut.isNull());
    // One second into the cut result is two seconds into the source.
    const QImage sourceLater = DecodeFrame(Clips::Get().mp4, 2);
    EXPECT_GT(CountChanged(cut, sourceLater, bottom), 300);
    EXPECT_LT(CountChanged(cut, sourceLater, QRect(0, 0, 320, 150)), 50);
}

TEST_F(WatermarkScenarioTest, TextWatermarkKeepsTheOtherOptionsWork)
{
    // The flip and the text: the text is drawn onto the flipped video, not onto the source.
    const QImage frame = RunAccepted(Clips::Get().mp4, QStringList{Cmd({"set", "ChRotate", "1"}),
                                                                   Cmd({"set", "CmbRotate", "5"})}
                                                           + TextWatermark(QStringLiteral("水印"), kTopLeft));
    ASSERT_FALSE(frame.isNull());
    const QImage flipped = SourceFrame().mirrored(false, true);
    EXPECT_LT(CountChanged(frame, flipped, QRect(0, 100, 320, 140)), 50);
    EXPECT_GT(CountChanged(frame, flipped, QRect(0, 0, 320, 80)), 300);
}

TEST_F(WatermarkScenarioTest, AnOddSizedSourceIsCroppedToEvenSides)
{
    ClipSpec spec;
    spec.width = 481;
    spec.height = 361;
    spec.seconds = 4;
    spec.codec = QStringLiteral("ffv1");
    spec.pixelFormat = QStringLiteral("yuv444p");
    const QString source = work.filePath(QStringLiteral("odd.mkv"));
    ASSERT_TRUE(MakeClip(source, spec));
    for (const QStringList& options : {PictureWatermark(Picture("wm.png", 40, 40, kMagenta)),
                                       Background(Picture("back.png", 320, 240, kBlue))
                                           + PictureWatermark(Picture("wm.png", 40, 40, kMagenta))}) {
        const auto result = Start(source, options);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
        const ProbedMedia media = ProbeMedia(Output(source));
        EXPECT_EQ(media.width, 480);
        EXPECT_EQ(media.height, 360);
    }
}

TEST_F(WatermarkScenarioTest, ThreeOptionsAtOnce)
{
    const QImage frame =
        RunAccepted(Clips::Get().mp4, Background(Picture("back.png", 320, 240, kBlue))
                                          + PictureWatermark(Picture("wm.png", 40, 40, kMagenta))
                                          + TextWatermark(QStringLiteral("三个选项")));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(5, 5), kBlue));
    EXPECT_TRUE(ColoursNear(frame.pixelColor(50, 42), kMagenta));
    // The text is drawn over the whole frame, background margin included.
    int magenta = 0;
    for (int x = 0; x < 320; ++x)
        for (int y = 160; y < 240; ++y)
            magenta += ColoursNear(frame.pixelColor(x, y), kMagenta) ? 1 : 0;
    EXPECT_GT(magenta, 300);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("Tmp.mp4")));
}

} // namespace
} // namespace vantrel
