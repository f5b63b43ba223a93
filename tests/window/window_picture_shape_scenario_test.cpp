// Pictures of other shapes, through the scenario driver with the real FFmpeg: a 720x576 picture
// of 64:45 pixels shown 16:9, a portrait intro in front of a landscape clip, and clips of other
// shapes, without sound, with late sound or with sound that outlasts the picture, in one merge
// group. Results are judged by probing them, by their decoded sound and by decoded pixels.

#include "support/media_fixtures.h"
#include "support/media_scenario.h"
#include "support/qt_printers.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace vantrel {
namespace {

using test::Cmd;
using test::RowStatusOf;
using test::SubtitleOptions;
using test::ValueOf;

// A result of that size in square pixels: no pixel shape written, or 1:1.
void ExpectShownInSquarePixels(const ProbedMedia& media, QSize size)
{
    EXPECT_EQ(QSize(media.width, media.height), size);
    EXPECT_TRUE(media.sampleAspectRatio.isEmpty() || media.sampleAspectRatio == QStringLiteral("1:1"))
        << media.sampleAspectRatio.toStdString();
}

class PictureShapeScenarioTest : public test::MediaScenarioTest {
protected:
    // Edits the 720x576 clip of 64:45 pixels with the options: the row says Ok (after "仅视频画面裁剪"
    // where the crop alone runs) and the result is 1024x576 in square pixels. Returns the run and
    // the result's first frame.
    std::pair<test::ScenarioResult, QImage> EditWide(const QStringList& options)
    {
        auto result = Edit("wide.mp4", options);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).contains(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
        ExpectShownInSquarePixels(ProbeMedia(out + "wide.mp4"), {1024, 576});
        return {std::move(result), DecodeFrame(out + "wide.mp4", 1)};
    }
};

// 720x576 of 64:45 pixels is shown 1024x576. The background pass, the text watermark pass and
// frame mode write it at that size in square pixels, so the picture keeps its 16:9 shape (and the
// text, placed in displayed pixels, its own).
TEST_F(PictureShapeScenarioTest, NonSquarePixelsKeepTheirShape)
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
        const QImage frame = EditWide(c.options).second.copy(c.picture);
        const QImage expected = shown.scaled(c.picture.size());
        EXPECT_LT(MeanGreyDifference(c.mirrored ? frame.mirrored(false, true) : frame, expected), 20);
    }
}

// Subtitles are placed in displayed pixels too: the parts are written 1024x576 in square pixels.
TEST_F(PictureShapeScenarioTest, NonSquarePixelsAreSubtitledAsShown)
{
    const auto result = Edit("pal/wide.mp4", SubtitleOptions(), "OptZimu");
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    const ProbedMedia media = ProbeMedia(out + "wide.mp4");
    ExpectShownInSquarePixels(media, {1024, 576});
    EXPECT_NEAR(media.duration, 7, 0.1);
}

// The random crop and the picture watermark of frame mode work in displayed pixels: the crop
// takes the same share of each side of the 1024x576 picture, and the watermark keeps its own
// 64x48 shape at its place.
TEST_F(PictureShapeScenarioTest, NonSquarePixelsAreCroppedAndMarkedAsShown)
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
        const auto [result, frame] = EditWide(c.options);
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
TEST_F(PictureShapeScenarioTest, APortraitIntroKeepsItsShapeInFrontOfTheClip)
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
TEST_F(PictureShapeScenarioTest, AReencodingMergeKeepsEveryClipsSoundAndShape)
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

} // namespace
} // namespace vantrel
