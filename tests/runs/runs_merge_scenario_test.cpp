// The merge run through the window: the scenario driver collects clips, builds a merge group
// from the file list, ticks fast merge and presses the start button; the real FFmpeg joins.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;

class MergeScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        out = work.filePath("out 输出") + '/';
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // Collects clips of the given length, makes them one merge group, sets the options and
    // presses the start button.
    test::ScenarioResult Merge(const QStringList& names, double seconds, const QStringList& options)
    {
        QStringList files{"files"};
        QStringList select{"select", "List2"};
        for (const QString& name : names) {
            ClipSpec spec;
            spec.seconds = seconds;
            EXPECT_TRUE(MakeClip(work.filePath(name), spec));
            files << work.filePath(name);
            select << QString::number(select.size() - 2);
        }
        QStringList commands{Cmd({"set", "OptMerger", "1"}), files.join('\t'), Cmd({"click", "CmdAdd"}),
                             select.join('\t'), Cmd({"click", "CmdAddTo"})};
        commands << options << Cmd({"set", "LOutDir", out}) << Cmd({"answer", "no"})
                 << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return test::RunScenario(commands, {QString(), work.filePath("data") + '/', work.path() + '/'});
    }

    QTemporaryDir work;
    QString out;
};

TEST_F(MergeScenario, AGroupOfThreeBecomesTheFirstNumberedOutput)
{
    const auto result = Merge({"a 1.mp4", "it's.mp4", "三.mp4"}, 1, {Cmd({"set", "ChFast", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(test::LinesOf(result, "pb").contains("pb\t0"));
    EXPECT_NEAR(ProbeMedia(out + "0000.mp4").duration, 3.0, 0.2);
}

TEST_F(MergeScenario, AReencodingMergeKeepsItsSoundAt192Kilobits)
{
    const auto result = Merge({"a.mp4", "b.mp4"}, 2, {Cmd({"set", "ChFast", "0"}), Cmd({"set", "TBit", "600"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const ProbedMedia merged = ProbeMedia(out + "0000.mp4");
    EXPECT_NEAR(merged.duration, 4.0, 0.2);
    // "-b:a 192" would be 192 bit/s: the encoder then falls to about 30 kbit/s.
    EXPECT_GT(merged.audioBitRate, 64'000);
}

} // namespace
} // namespace vantrel
