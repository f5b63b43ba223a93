// The background pass end to end (support/watermark_scenario.h): alone, on an AVI, blurred, with
// the cut, on a source without sound, with the picture watermark, on an odd-sized source, and
// with both watermarks at once.

#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/watermark_scenario.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::FileHash;
using test::kBlue;
using test::kMagenta;
using test::RowStatusOf;
using test::SourceFrame;
using test::WatermarkClips;

class BackgroundScenarioTest : public test::WatermarkScenario {};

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

TEST_F(BackgroundScenarioTest, BackgroundAloneReducesAnMp4AndKeepsTheSound)
{
    const QString back = Picture("back.png", 640, 360, kBlue);
    const QByteArray backBefore = FileHash(back);
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4, Background(back));
    ASSERT_FALSE(frame.isNull());
    // The foreground, reduced to 256x192, sits at 32,24: a margin of background on every side.
    for (const QPoint p : {QPoint(5, 5), QPoint(314, 234), QPoint(160, 10), QPoint(300, 120)})
        EXPECT_TRUE(ColoursNear(frame.pixelColor(p), kBlue)) << p.x() << "," << p.y();
    // The centre stays where it was: the reduction is centred on it.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(160, 120), SourceFrame().pixelColor(160, 120), 90));
    EXPECT_TRUE(ProbeMedia(Output(WatermarkClips::Get().mp4)).hasAudio());
    EXPECT_EQ(FileHash(back), backBefore);
}

TEST_F(BackgroundScenarioTest, BackgroundOnAnAviHoldsTheWholeVideo)
{
    const QImage frame = RunAccepted(WatermarkClips::Get().avi, Background(Picture("back.png", 64, 48, kBlue)));
    ASSERT_FALSE(frame.isNull());
    ExpectForegroundInside(frame);
}

TEST_F(BackgroundScenarioTest, BackgroundWithBlurSoftensThePicture)
{
    const QImage sharp = RunAccepted(WatermarkClips::Get().mp4, Background(HalvesPicture(), false));
    const QImage blurred = RunAccepted(WatermarkClips::Get().mp4, Background(HalvesPicture(), true));
    ASSERT_FALSE(sharp.isNull() || blurred.isNull());
    // In the top margin, just left of the edge between the halves.
    EXPECT_LT(qGray(sharp.pixel(150, 8)), 40);
    EXPECT_GT(qGray(blurred.pixel(150, 8)), 60);
}

TEST_F(BackgroundScenarioTest, BackgroundWithTheCutAndOnASourceWithoutSound)
{
    const QString back = Picture("back.png", 320, 240, kBlue);
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4,
                                     Background(back) + QStringList{Cmd({"set", "ChCutTime", "1"})}, 2);
    ASSERT_FALSE(frame.isNull());
    ExpectForegroundInside(frame);

    const QImage silent = RunAccepted(WatermarkClips::Get().silent, Background(back));
    ASSERT_FALSE(silent.isNull());
    EXPECT_TRUE(ColoursNear(silent.pixelColor(5, 5), kBlue));
    EXPECT_FALSE(ProbeMedia(Output(WatermarkClips::Get().silent)).hasAudio());
}

TEST_F(BackgroundScenarioTest, BackgroundWithThePictureWatermark)
{
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4, Background(Picture("back.png", 320, 240, kBlue))
                                                           + PictureWatermark(Picture("wm.png", 40, 40, kMagenta)));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(314, 234), kBlue)); // reduced by the watermark pass
    // 40x40 is below a tenth of the 256x192 foreground: 26x26 at 10,10 of the foreground,
    // reduced by 0.8 and placed at 32,24.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(32 + 8 + 10, 24 + 8 + 10), kMagenta));
    EXPECT_FALSE(ColoursNear(frame.pixelColor(32 + 8 + 30, 24 + 8 + 30), kMagenta));
}

TEST_F(BackgroundScenarioTest, AnOddSizedSourceIsCroppedToEvenSides)
{
    ClipSpec spec;
    spec.width = 481;
    spec.height = 361;
    spec.seconds = 2;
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

TEST_F(BackgroundScenarioTest, ThreeOptionsAtOnce)
{
    const QImage frame =
        RunAccepted(WatermarkClips::Get().mp4, Background(Picture("back.png", 320, 240, kBlue))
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
