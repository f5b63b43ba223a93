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

TEST(MergeScenario, AGroupOfThreeBecomesTheFirstNumberedOutput)
{
    QTemporaryDir work;
    const QString out = work.filePath("out 输出") + '/';
    ASSERT_TRUE(QDir().mkpath(out));
    QStringList files{"files"};
    for (const char* name : {"a 1.mp4", "it's.mp4", "三.mp4"}) {
        ClipSpec spec;
        spec.seconds = 1;
        ASSERT_TRUE(MakeClip(work.filePath(name), spec));
        files << work.filePath(name);
    }
    const auto result = test::RunScenario(
        {Cmd({"set", "OptMerger", "1"}), files.join('\t'), Cmd({"click", "CmdAdd"}),
         Cmd({"select", "List2", "0", "1", "2"}), Cmd({"click", "CmdAddTo"}),
         Cmd({"set", "ChFast", "1"}), Cmd({"set", "LOutDir", out}), Cmd({"answer", "no"}),
         Cmd({"click", "CmdDo"}), Cmd({"dump"})},
        {QString(), work.filePath("data") + '/', work.path() + '/'});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(test::LinesOf(result, "pb").contains("pb\t0"));
    EXPECT_NEAR(ProbeMedia(out + "0000.mp4").duration, 3.0, 0.2);
}

TEST(MergeScenario, AReencodingMergeKeepsItsSoundAt192Kilobits)
{
    QTemporaryDir work;
    const QString out = work.filePath("out") + '/';
    ASSERT_TRUE(QDir().mkpath(out));
    QStringList files{"files"};
    for (const char* name : {"a.mp4", "b.mp4"}) {
        ClipSpec spec;
        spec.seconds = 2;
        ASSERT_TRUE(MakeClip(work.filePath(name), spec));
        files << work.filePath(name);
    }
    const auto result = test::RunScenario(
        {Cmd({"set", "OptMerger", "1"}), files.join('\t'), Cmd({"click", "CmdAdd"}),
         Cmd({"select", "List2", "0", "1"}), Cmd({"click", "CmdAddTo"}), Cmd({"set", "ChFast", "0"}),
         Cmd({"set", "TBit", "600"}), Cmd({"set", "LOutDir", out}), Cmd({"answer", "no"}),
         Cmd({"click", "CmdDo"}), Cmd({"dump"})},
        {QString(), work.filePath("data") + '/', work.path() + '/'});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const ProbedMedia merged = ProbeMedia(out + "0000.mp4");
    EXPECT_NEAR(merged.duration, 4.0, 0.2);
    // "-b:a 192" would be 192 bit/s: the encoder then falls to about 30 kbit/s.
    EXPECT_GT(merged.audioBitRate, 64'000);
}

} // namespace
} // namespace vantrel
