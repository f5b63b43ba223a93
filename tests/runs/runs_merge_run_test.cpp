#include "platform/numbers.h"
#include "runs/direct/merge_commands.h"
#include "runs/direct/merge_run.h"
#include "runs/fitted_picture.h"
#include "runs/result_file.h"
#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

// A host whose merge list has a selection, as the window's has.
class MergeHost : public RecordingRunHost {
public:
    using RecordingRunHost::RecordingRunHost;
    // Answers with the test's value whatever the run selects meanwhile, so the run's own
    // selections cannot alter which group it is told to merge.
    int MergeListIndex() const override { return selectedItem; }
    void SelectMergeListItem(int index) override { selectedItems << index; }

    // -1 is Qt's usual index for no selection; a test without batch has to set a real one.
    int selectedItem = -1;
    QList<int> selectedItems;
};

// Each path is followed by a tab, the last one too, which is the form MergeGroupSources splits:
// two paths give "/a\t/b\t".
QString Group(const QStringList& paths)
{
    QString item;
    for (const QString& path : paths)
        item += path + QLatin1Char('\t');
    return item;
}

class MergeRunTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    QString Record() const { return Path("calls.jsonl"); }

    // batch stands for merging every group in the list; without it only the selected one is
    // merged. Size, bit rate and compression stay at their defaults unless a test sets them.
    RunSettings Options(const QList<QStringList>& groups, bool batch, bool fast) const
    {
        RunSettings options;
        options.scope.mode = RunMode::Merge;
        options.scope.allRows = batch;
        options.merge.fast = fast;
        // Output names are appended directly to this text, so the slash has to be part of it.
        options.scope.outputFolder = Path("out") + '/';
        for (const QStringList& group : groups)
            options.merge.groups << Group(group);
        return options;
    }

    // The derived fixtures' hosts call Path() in their initializers. Being a base class member,
    // the folder exists before them and is removed after them.
    QTemporaryDir dir;
};

class MergeRunRecordedTest : public MergeRunTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(Path("out"));
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Record(), "2000"));
    }

    // Numbering starts again at 0 in every group, so the parts of a later group take the same
    // paths as those of an earlier one.
    QString Part(int j) const { return Path("scratch/Merg/") + WholeText(j) + ".mp4"; }
    QString List() const { return Path("scratch/Merg/List.txt"); }

    MergeHost host{Path("program"), Path("data"), Path("scratch")};
};

TEST_F(MergeRunRecordedTest, BatchOfTwoGroupsMakesPartsSideBySideThenJoinsEach)
{
    RunSettings options = Options({{"/in/a 1.mp4", "/in/it's.mp4", "/in/c.mov"}, {"/in/d.mp4", "/in/e.mp4"}},
                                  true, false);
    options.compression.crf = ReadCompressionCrf(true, "20");
    options.size.width = ReadTypedNumber("640");
    options.size.height = ReadTypedNumber("360");
    options.merge.bitRateTyped = "900";
    // The stand-in writes its output as it ends, so the waits see every file still empty. It runs
    // for a second: a wait shows its text only while a job runs, and a loaded machine may take a
    // good part of a second between the last start and the wait.
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Record(), "2000", 1000));
    RunMerge(host, options);

    const QList<QStringList> calls = RecordedCalls(Record());
    // Three parts and a join, then two parts and a join: the joins are calls 3 and 6. A group's
    // join starts only after all its parts, and the next group only after that join.
    ASSERT_EQ(calls.size(), 7);
    const auto part = [&](const QString& source, int j) {
        // The stand-in sources have no sound (nor a length): each part gets silence.
        return QStringList{"-i", source, "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-filter_complex",
                           "[0:v]" + FittedPictureFilter("640", "360") + ",fps=25[v];[1:a]anull[a]", "-map", "[v]", "-map",
                           "[a]", "-y", "-q:v", "0", "-b:v", "900k", "-b:a", "192k", "-ar", "44100", "-ac", "2",
                           "-r", "25", "-pix_fmt", "yuv420p", Part(j)};
    };
    const auto join = [&](const QString& output) {
        return QStringList{"-f", "concat", "-safe", "0", "-i", List(), "-y", "-q:v", "0", "-q:a", "0",
                           "-preset", "fast", "-crf:v", "20", output};
    };
    // The parts of a group run side by side, so their records may come in any order.
    QList<QStringList> firstParts = calls.mid(0, 3);
    // Both sides are sorted so that the comparison ignores the order in which the parts ended, yet
    // still ties each source to its part number.
    std::sort(firstParts.begin(), firstParts.end());
    QList<QStringList> expectedFirst{part("/in/a 1.mp4", 0), part("/in/it's.mp4", 1), part("/in/c.mov", 2)};
    std::sort(expectedFirst.begin(), expectedFirst.end());
    EXPECT_EQ(firstParts, expectedFirst);
    // The join writes to a work path derived from the output path, not to the output path itself.
    EXPECT_EQ(calls[3], join(FirstWorkPath(Path("out/0000.mp4"))));
    QList<QStringList> secondParts = calls.mid(4, 2);
    std::sort(secondParts.begin(), secondParts.end());
    EXPECT_EQ(secondParts, (QList<QStringList>{part("/in/d.mp4", 0), part("/in/e.mp4", 1)}));
    EXPECT_EQ(calls[6], join(FirstWorkPath(Path("out/0001.mp4"))));

    QFile list(List());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The list left behind is the second group's alone, so it is written anew for each group. Its
    // entries name the numbered parts, which keeps the apostrophe of "it's.mp4" out of the quoted
    // names.
    EXPECT_EQ(QString::fromUtf8(list.readAll()),
              "file '" + Part(0) + "'\r\nfile '" + Part(1) + "'\r\n\r\n");

    EXPECT_EQ(host.selectedItems, (QList<int>{0, 1}));
    // The first pair counts parts, the second groups: 3/3 with 1/2 is the last part of the first
    // of two groups.
    for (const char* text : {"状态：视频合并预处理中...1/3之1/2", "状态：视频合并预处理中...3/3之1/2",
                             "状态：视频合并预处理中...0Mb之1/2", "状态：视频合并中...0Mb之1/2",
                             "状态：视频合并预处理中...2/2之2/2", "状态：视频合并中...0Mb之2/2"})
        EXPECT_TRUE(host.statusHistory.contains(text)) << text;
    // One finished group of two gives 50, both give 100, and the end of the run sets 0 again.
    EXPECT_EQ(host.progressHistory, (QList<float>{50, 100, 0}));
}

TEST_F(MergeRunRecordedTest, WithoutBatchOnlyTheSelectedGroupIsMergedAsTheFirstOutput)
{
    const RunSettings options = Options({{"/in/a.mp4", "/in/b.mp4"}, {"/in/c.mp4", "/in/d.mp4"},
                                         {"/in/e.mp4", "/in/f.mp4"}},
                                        false, true);
    // The third group is picked, but its output is still 0000.mp4: outputs are numbered by their
    // turn in the run, not by their place in the list. The status text says 1/3, its total being
    // the whole list.
    host.selectedItem = 2;
    RunMerge(host, options);

    const QList<QStringList> calls = RecordedCalls(Record());
    ASSERT_EQ(calls.size(), 3);
    // Sources that cannot be probed are never joined by stream copy: a fast merge re-encodes them.
    EXPECT_TRUE(calls.contains(MergePartArguments(options, false, "/in/e.mp4", Part(0), {true, false, 0})));
    EXPECT_EQ(calls[2], MergeJoinArguments(options, false, List(), FirstWorkPath(Path("out/0000.mp4"))));
    EXPECT_EQ(host.selectedItems, QList<int>{2});
    EXPECT_TRUE(host.statusHistory.contains("状态：视频合并预处理中...2/2之1/3"));
    EXPECT_EQ(host.progressHistory, (QList<float>{100, 0}));
}

TEST_F(MergeRunRecordedTest, AStopDuringAGroupStillJoinsItButStartsNoFurtherGroup)
{
    // Each job lasts long enough for the host to be pumped while it runs, and the first pump
    // already asks for the stop.
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Record(), "2000", 300));
    host.onPump = [](RecordingRunHost& h) { h.stopRequested = true; };
    RunMerge(host, Options({{"/in/a.mp4", "/in/b.mp4"}, {"/in/c.mp4", "/in/d.mp4"}}, true, true));

    const QList<QStringList> calls = RecordedCalls(Record());
    // Two parts and their join; a second group would have made it six.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[2].last(), FirstWorkPath(Path("out/0000.mp4")));
    // The joined group was judged: the stand-in's bytes are no video, and its sources no files.
    EXPECT_FALSE(QFile::exists(Path("out/0000.mp4")));
    // The failure of a group is carried into the closing text with the group's number and the
    // source concerned.
    EXPECT_EQ(host.statusText, QStringLiteral("状态：视频合并完毕！第1组失败：源视频无法读取：/in/a.mp4"));
    EXPECT_EQ(host.selectedItems, QList<int>{0});
    // The stopped group reports no progress of its own; only the final reset appears.
    EXPECT_EQ(host.progressHistory, QList<float>{0});
}

TEST_F(MergeRunRecordedTest, AnEmptyListInBatchOnlyRenewsTheScratchFolder)
{
    // Stands for the leftovers of an earlier run. They must go even when there is nothing to
    // merge, or a later merge could find old parts.
    QDir().mkpath(Path("scratch/Merg/old"));
    RunMerge(host, Options({}, true, false));
    EXPECT_TRUE(RecordedCalls(Record()).isEmpty());
    EXPECT_TRUE(QDir(Path("scratch/Merg")).exists());
    EXPECT_FALSE(QDir(Path("scratch/Merg/old")).exists());
    EXPECT_EQ(host.progressHistory, QList<float>{0});
}

TEST_F(MergeRunRecordedTest, AResultNeverLandsOnAFileThatIsToBeMerged)
{
    // The file belongs to the second group but has the name the first group's result would take,
    // so the check has to look at the sources of all groups, not just of the one being joined.
    const QString source = Path("out/0000.mp4");
    ASSERT_TRUE(QFile(source).open(QIODevice::WriteOnly));
    const QByteArray before = test::FileHash(source);
    RunMerge(host, Options({{"/in/a.mp4", "/in/b.mp4"}, {source, "/in/c.mp4"}}, true, true));

    const QList<QStringList> calls = RecordedCalls(Record());
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls[2].last(), FirstWorkPath(Path("out/0000(1).mp4")));
    // Stepping aside to 0000(1).mp4 does not shift the numbering: the second group keeps 0001.mp4.
    EXPECT_EQ(calls[5].last(), FirstWorkPath(Path("out/0001.mp4")));
    EXPECT_EQ(test::FileHash(source), before);
}

// The real media tool, on clips that the test makes.
class MergeRunRealTest : public MergeRunTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(Path("in"));
        QDir().mkpath(Path("out"));
    }

    // The rate is text so that a fraction such as 24000/1001 can be given exactly. A failed clip
    // is reported by EXPECT, since gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    QString Clip(const QString& name, double seconds, int width = 160, int height = 120,
                 const QString& rate = "25")
    {
        ClipSpec spec;
        spec.seconds = seconds;
        spec.width = width;
        spec.height = height;
        spec.frameRate = rate;
        const QString path = Path("in/" + name);
        EXPECT_TRUE(MakeClip(path, spec));
        return path;
    }

    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
};

TEST_F(MergeRunRealTest, FastBatchJoinsEachGroupToTheSumOfItsParts)
{
    // The names carry a space, an apostrophe and a non-ASCII character through the real tool. The
    // lengths add up to 1 + 1.5 + 2 = 4.5 seconds.
    const QStringList first{Clip("a 1.mp4", 1), Clip("it's.mp4", 1.5), Clip("三.mp4", 2)};
    const QStringList second{Clip("d.mp4", 1), Clip("e.mp4", 1)};
    RunMerge(host, Options({first, second}, true, true));

    const ProbedMedia joined = ProbeMedia(Path("out/0000.mp4"));
    EXPECT_NEAR(joined.duration, 4.5, 0.2);
    EXPECT_TRUE(joined.hasVideo() && joined.hasAudio());
    EXPECT_NEAR(ProbeMedia(Path("out/0001.mp4")).duration, 2.0, 0.2);
    // Each group gets its verdict.
    EXPECT_EQ(host.statusHistory.filter(QStringLiteral("状态：视频合并Ok！")).size(), 2);
    EXPECT_TRUE(host.statusText.startsWith(QStringLiteral("状态：视频合并Ok！"))) << host.statusText.toStdString();
    EXPECT_TRUE(host.statusText.endsWith(QStringLiteral("之2/2"))) << host.statusText.toStdString();
}

TEST_F(MergeRunRealTest, AStopLetsTheRunningGroupFinishAndEndsBeforeTheNext)
{
    const QStringList first{Clip("a.mp4", 1), Clip("b.mp4", 1)};
    const QStringList second{Clip("c.mp4", 1), Clip("d.mp4", 1)};
    host.onPump = [](RecordingRunHost& h) { h.stopRequested = true; };
    RunMerge(host, Options({first, second}, true, true));

    // Both one-second parts are in the result, so the stop did not cut the group short.
    EXPECT_NEAR(ProbeMedia(Path("out/0000.mp4")).duration, 2.0, 0.2);
    EXPECT_FALSE(QFile::exists(Path("out/0001.mp4")));
}

TEST_F(MergeRunRealTest, ReencodingMergeScalesEveryPartAndCompresses)
{
    // Sizes and frame rates all differ, so the joined result can have one size and 25 fps only if
    // each part was converted. A 160x120 clip fits 176x144 as 176x132, with 6 rows of padding
    // above and below.
    const QStringList group{Clip("a.mp4", 1, 160, 120), Clip("b.mp4", 1.5, 320, 240, "30"),
                            Clip("c.mp4", 1, 160, 120, "24000/1001")};
    RunSettings options = Options({group}, false, false);
    options.size.width = ReadTypedNumber("176");
    options.size.height = ReadTypedNumber("144");
    options.merge.bitRateTyped = "300";
    // Set above zero in a merge that is not fast, this makes the join encode again instead of
    // copying the parts.
    options.compression.crf = 16;
    RunMerge(host, options);

    const ProbedMedia joined = ProbeMedia(Path("out/0000.mp4"));
    EXPECT_NEAR(joined.duration, 3.5, 0.2);
    EXPECT_EQ(joined.width, 176);
    EXPECT_EQ(joined.height, 144);
    EXPECT_NEAR(joined.frameRate, 25, 0.01);
}

TEST_F(MergeRunRealTest, BadGroupsFailAloneAndNoSourceIsTouched)
{
    // A sound group, one with a missing source and one with unequal layouts run in a single batch,
    // so that a failure in the middle can be seen to leave its neighbours alone.
    const QStringList good{Clip("a.mp4", 1), Clip("b.mp4", 1), Clip("c.mp4", 1)};
    const QString vanished = Path("in/vanished.mp4");
    const QStringList mixed{Clip("small.mp4", 1, 160, 120, "25"), Clip("large.mp4", 1, 320, 240, "30")};
    QList<QByteArray> before;
    for (const QString& path : good + mixed)
        before << test::FileHash(path);

    // The second group's first file is gone: its part must not be an earlier group's part 0.
    RunMerge(host, Options({good, {vanished, good[1]}, mixed}, true, true));
    EXPECT_NEAR(ProbeMedia(Path("out/0000.mp4")).duration, 3.0, 0.2);
    // The failed group leaves its number unused; the third group still writes 0002.mp4.
    EXPECT_FALSE(QFile::exists(Path("out/0001.mp4")));
    EXPECT_TRUE(ProbeMedia(Path("out/0002.mp4")).ok);
    EXPECT_EQ(host.statusText, "状态：视频合并完毕！第2组失败：源视频无法读取：" + vanished);

    // An output folder that cannot be written: nothing is made, the run still ends.
    RunSettings unwritable = Options({good}, true, true);
    // A plain file sits where the folder should be. That blocks writing for every user, while
    // removed permissions would not stop root.
    const QString blocker = Path("blocked");
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    unwritable.scope.outputFolder = blocker + "/";
    RunMerge(host, unwritable);
    EXPECT_FALSE(QFile::exists(blocker + "/0000.mp4"));
    EXPECT_EQ(host.statusText, "状态：视频合并完毕！第1组失败：输出文件夹不存在：" + blocker);

    QList<QByteArray> after;
    for (const QString& path : good + mixed)
        after << test::FileHash(path);
    // The hashes are compared by position, so both loops must go through the lists in the same
    // order. They are taken after the second run and therefore cover both runs.
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace vantrel
