// The start button end to end: the scenario driver collects tiny clips, ticks options and
// presses CmdDo; the real FFmpeg makes the results, which are judged by probing them.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::LinesOf;
using test::RowStatusOf;
using test::RunScenario;

// Three 4-second clips with awkward names, made once for this program.
class Clips {
public:
    // The clips are encoded on the first call and shared by the tests that follow, so a test must
    // leave them unchanged. The folder and its clips go when the static object is destroyed at
    // program exit.
    static const Clips& Get()
    {
        static const Clips clips;
        return clips;
    }
    QString Path(int i) const { return dir.filePath(names[i]); }
    // Drops the folder and only the last suffix, so "clip one.mp4" gives "clip one", the stem that
    // Output() builds the result's name from.
    QString Name(int i) const { return QFileInfo(names[i]).completeBaseName(); }
    // Turns false when a clip fails and stays false. The constructor calls MakeClip on the left of
    // the &&, so the remaining clips are still attempted after a failure.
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
        // Given as a fraction because PreciseCutTakesTheProbedFrameRate compares the result with
        // 30000/1001.
        spec.frameRate = QStringLiteral("30000/1001");
        for (int i = 0; i < 3; ++i)
            made = MakeClip(Path(i), spec) && made;
    }
    // Spaces, an apostrophe, double quotes and Chinese characters each have to survive the way
    // through the window and the FFmpeg call. The list is initialised before the constructor body
    // runs, which already needs it through Path().
    const QStringList names = {QStringLiteral("clip one.mp4"), QStringLiteral("it's \"two\".mp4"),
                               QStringLiteral("片段 三.mp4")};
};

// Each test gets its own work folder, passes its option commands to Start() and then judges the
// dumped window and the file at Output().
class BatchScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on missing
        // clips.
        ASSERT_TRUE(Clips::Get().made);
        ASSERT_TRUE(work.isValid());
        // The trailing slash is needed: Output() and the Tmp.mp4 check append file names directly.
        out = work.path() + QStringLiteral("/out 输出/");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // Collects the clips, sets the options, presses the start button, declines the closing
    // question and dumps the window.
    test::ScenarioResult Start(const QStringList& options, int clipCount = 1)
    {
        QStringList commands = {Cmd({"set", "OptEdit", "1"})};
        // The fields are joined with tabs, since the clip names themselves contain spaces.
        QStringList files{QStringLiteral("files")};
        for (int i = 0; i < clipCount; ++i)
            files << Clips::Get().Path(i);
        commands << files.join(QLatin1Char('\t')) << Cmd({"click", "CmdAdd"}) << Cmd({"set", "LOutDir", out});
        // The answer has to be queued before the click, because the closing question comes up
        // during the run. The dump comes last so that it shows the finished state.
        commands << options << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        const QString data = work.path() + QStringLiteral("/data/");
        return RunScenario(commands, {QString(), data, work.path() + QStringLiteral("/")});
    }

    QString Output(int i) const { return out + Clips::Get().Name(i) + QStringLiteral(".mp4"); }

    QTemporaryDir work;
    QString out;
};

TEST_F(BatchScenarioTest, OneRowCutInSecondsByStreamCopy)
{
    // One second off each end of the 4-second clip leaves 2 s.
    const auto result = Start({Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "1"}), Cmd({"set", "TEnd", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    // The dump writes the message's line break as the visible characters \r\n, hence the doubled
    // backslashes here.
    EXPECT_TRUE(LinesOf(result, "message").contains(
        QStringLiteral("message\tinformation\tyesno\t处理完毕！\\r\\n要打开输出文件夹吗？")));
    EXPECT_TRUE(LinesOf(result, "status").contains(QStringLiteral("status\t状态：处理完毕！")));
    const ProbedMedia media = ProbeMedia(Output(0));
    EXPECT_NEAR(media.duration, 2, 0.5); // a stream copy cuts at key frames
    EXPECT_TRUE(media.hasVideo() && media.hasAudio());
}

TEST_F(BatchScenarioTest, BatchOfThreeCutInPercentAndCompressed)
{
    // 25 percent of 4 s is 1 s off each end, which again leaves 2 s.
    const auto result = Start({Cmd({"set", "ChFrames", "0"}), Cmd({"set", "ChBat", "1"}),
                               Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPercent", "1"}),
                               Cmd({"set", "THead", "25"}), Cmd({"set", "TEnd", "25"}),
                               Cmd({"set", "ChComp", "1"}), Cmd({"set", "TComp", "20"})},
                              3);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (int i = 0; i < 3; ++i) {
        // Grid rows count from 1, clips from 0.
        EXPECT_TRUE(RowStatusOf(result, i + 1).startsWith(QStringLiteral("Ok!"))) << i;
        const ProbedMedia media = ProbeMedia(Output(i));
        EXPECT_NEAR(media.duration, 2, 0.15) << i; // re-encoded: the cut is exact
        EXPECT_EQ(media.width, 320) << i;
        EXPECT_TRUE(media.hasAudio()) << i;
        EXPECT_EQ(QFileInfo(Clips::Get().Path(i)).exists(), true);
    }
    EXPECT_TRUE(LinesOf(result, "pb").contains(QStringLiteral("pb\t0")));
}

TEST_F(BatchScenarioTest, FlipKeepsSizeAndLength)
{
    // A flip leaves 320x240 as it is, whereas a quarter turn would swap the sides to 240x320.
    const auto result = Start({Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "5"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!")));
    const ProbedMedia media = ProbeMedia(Output(0));
    EXPECT_EQ(media.width, 320);
    EXPECT_EQ(media.height, 240);
    EXPECT_NEAR(media.duration, 4, 0.15);
}

TEST_F(BatchScenarioTest, PreciseCutTakesTheProbedFrameRate)
{
    const auto result = Start({Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"}),
                               Cmd({"set", "THead", "1"}), Cmd({"set", "TEnd", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << LinesOf(result, "grid").join("\n").toStdString();
    const ProbedMedia media = ProbeMedia(Output(0));
    EXPECT_NEAR(media.duration, 2, 0.15);
    EXPECT_NEAR(media.frameRate, 30000.0 / 1001, 0.001); // the source's exact 29.97, not rounded
}

TEST_F(BatchScenarioTest, SpeedPassDoublesTheSpeed)
{
    // The cut leaves 2 s, which the speed pass then halves to 1 s.
    const auto result = Start({Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "1"}),
                               Cmd({"set", "TEnd", "1"}), Cmd({"set", "ChSpeed", "1"}),
                               Cmd({"set", "TRateV", "200"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).contains(QStringLiteral("Mb；")));
    const ProbedMedia media = ProbeMedia(Output(0));
    EXPECT_NEAR(media.duration, 1, 0.3);
    // The intermediate file must not stay behind in the output folder.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("Tmp.mp4")));
}

TEST_F(BatchScenarioTest, NegativeCutLeavesTheRowUnprocessed)
{
    // Taking 3 s off both ends of a 4-second clip would leave -2 s. The scenario still exits with
    // 0, as the refusal shows only in the row's status.
    const auto result = Start({Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "3"}), Cmd({"set", "TEnd", "3"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // Compared as a whole, not by its start: the refused row carries no further text.
    EXPECT_EQ(RowStatusOf(result, 1), QStringLiteral("裁剪参数异常，忽略处理！"));
    EXPECT_FALSE(QFileInfo::exists(Output(0)));
}

} // namespace
} // namespace vantrel
