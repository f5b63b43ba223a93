// Media from camcorders, broadcasts and films, through the scenario driver with the real FFmpeg:
// an MPEG-TS with AC-3 sound whose time stamps start at 10 s, 23.976 and 29.97 fps clips, and
// sound that starts a second after the picture. Results are judged by probing them, by their
// decoded sound and by decoded pixels.

#include "support/media_fixtures.h"
#include "support/media_scenario.h"
#include "support/qt_printers.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::kNtsc;
using test::RowStatusOf;
using test::SubtitleOptions;

class BroadcastMediaScenarioTest : public test::MediaScenarioTest {};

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
        {"subtitles", "ts/news.ts", SubtitleOptions(), "OptZimu", 10.01, 0},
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

} // namespace
} // namespace vantrel
