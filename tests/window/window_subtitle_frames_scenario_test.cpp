// Subtitle parts on the frame grid, through the scenario driver with the real FFmpeg: an MPEG-TS
// whose time stamps start at 10 s, and a subtitle file with a hundred cues over a minute. Results
// are judged by counting their frames, by their decoded sound and by decoded pixels.

#include "support/media_fixtures.h"
#include "support/media_scenario.h"
#include "support/qt_printers.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::CueStarts;
using test::kNtsc;
using test::RowStatusOf;
using test::SubtitleOptions;

class SubtitleFramesScenarioTest : public test::MediaScenarioTest {};

// Subtitles burnt into an MPEG-TS whose time stamps start at 10 s: the parts hold every frame
// of the source once, and each part begins with its own first frame (a frame doubled at a
// part's start shows as the next frame's picture one frame late).
TEST_F(SubtitleFramesScenarioTest, TransportStreamSubtitlePartsHoldEveryFrameOnce)
{
    const auto result = Edit("ts/news.ts", SubtitleOptions(), "OptZimu");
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

// A hundred cues over a minute: the parts are cut on the frame grid, so the result holds every
// frame of the source once, ends with its sound, and shows each cue from its own frame.
TEST_F(SubtitleFramesScenarioTest, AHundredCuesStayOnTheirFrames)
{
    const auto result = Edit("talk/talk.mp4", SubtitleOptions(), "OptZimu");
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
