// The frame run's later stages against a recording host and the recording stand-in of the media
// tool: which assembly jobs start in which order, the one retry of a small result and its
// verdict, the speed pass, the closing texts, progress, the stop, and what is left behind.

#include "runs/frame/frame_edit.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/media_tool_wait.h"
#include "runs/result_file.h"
#include "runs/speed_pass.h"
#include "runs/media_tool.h"
#include "services/tool_jobs.h"
#include "support/elapsed_text.h"
#include "support/joined_arguments.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

using test::Joined;

constexpr const char* kThreeMegabytes = "3145728";
const QString kSmall = QStringLiteral("50000");    // 0.048 MB: retried
const QString kHalf = QStringLiteral("548405");    // 0.523 MB

class FrameFinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        options.scope.mode = RunMode::Edit;
        options.scope.outputFolder = Path("out/");
        // 0.2 s make five frames of a small canvas: the compositor's part stays quick.
        host.AddRow("clip", "mp4", Path("in"), "64", "48", "0.2", "1000");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    // Sizes of the outputs, per call in order: the audio and frame jobs come first. The outputs
    // are a video of the item's 0.2 s and size, the frame job's the item's five frames. From call
    // speedCall on (counted from 1), the output is the item's five frames twice as fast: 0.1 s at
    // 50 frames per second, as a speed pass of factor 0.5 writes them.
    void Install(const QStringList& sizes, int delayMs = 0, int speedCall = 0)
    {
        ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(Path("frame.jpg")));
        QStringList clips;
        for (int call = 1; call < speedCall; ++call)
            clips << StandInClip(Path("media"), 0.2, 64, 48);
        clips << (speedCall > 0 ? StandInClip(Path("media"), 0.1, 64, 48, QStringLiteral("50"))
                                : StandInClip(Path("media"), 0.2, 64, 48));
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), sizes.join(','), delayMs,
                                         {clips.join(','), Path("frame.jpg"), 5}));
    }

    // A JpgToAvi stand-in that notes its arguments.
    void InstallAviTool()
    {
        QFile tool(Path("program/JpgToAvi"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // It runs a moment, so that the wait for it shows its text at least once.
        tool.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nsleep 0.3\n").arg(Path("avi.txt")).toUtf8());
        tool.close();
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    }

    QStringList CallsAfterExtraction() const
    {
        QStringList joined;
        for (const QStringList& call : RecordedCalls(Path("calls.jsonl")))
            joined << Joined(call);
        return joined.mid(2);
    }

    QString Output() const { return Path("out/clip.mp4"); }
    // Where the jobs write the output until its verdict.
    QString Work() const { return FirstWorkPath(Output()); }
    QString Scratch(const QString& relative) const { return Path("scratch/Merg/") + relative; }
    QString Direct() const
    {
        return Joined({"-i", Scratch("Tmp.mp3"), "-f", "image2", "-i", Scratch("Images/%06d.jpg"), "-q:v", "0",
                       "-q:a", "0", "-acodec", "copy", "-y", "-r", "25", "-b:v", "1500k", "-pix_fmt", "yuv420p",
                       Work()});
    }
    QString Status() const { return host.RowStatusHistory(1).value(host.RowStatusHistory(1).size() - 1); }

    test::RunFolders folders_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(FrameFinishTest, LargeResultEndsTheItemWithoutRetry)
{
    Install({kThreeMegabytes});
    options.scope.allRows = true;
    host.AddRow("second", "mp4", Path("in"), "64", "48", "0.2", "1000");
    RunFrameEdit(host, options);

    const QStringList calls = CallsAfterExtraction();
    ASSERT_EQ(calls.size(), 4); // direct assembly, then the second item's extraction and assembly
    EXPECT_EQ(calls[0], Direct());
    EXPECT_TRUE(Status().startsWith("Ok！3Mb；耗时：")) << Status().toStdString();
    EXPECT_EQ(host.progressHistory, (QList<float>{50, 100, 0}));
    EXPECT_EQ(host.statusHistory.last(), "状态：处理完毕！");
    EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
}

TEST_F(FrameFinishTest, SmallResultIsMadeOnceMoreAndJudged)
{
    const struct { QString retrySize; const char* verdict; bool kept; } cases[] = {
        {kSmall, "Ok！0.048Mb；", true}, // a whole result counts, however small
        {kThreeMegabytes, "Ok！3Mb；", true}};
    for (const auto& c : cases) {
        QFile::remove(Path("calls.jsonl"));
        QFile::remove(Output());
        Install({kThreeMegabytes, kThreeMegabytes, kSmall, c.retrySize}, 0, 5);
        options.speed = true; // a retried item that passes gets its speed pass too
        options.derived.speedFilterArgs = {"-filter:v", "setpts=0.5*PTS"};
        RunFrameEdit(host, options);

        EXPECT_EQ(CallsAfterExtraction().mid(0, 2), QStringList({Direct(), Direct()}));
        EXPECT_EQ(CallsAfterExtraction().size(), c.kept ? 3 : 2);
        EXPECT_TRUE(Status().startsWith(c.verdict)) << Status().toStdString();
        EXPECT_EQ(QFileInfo::exists(Output()), c.kept);
    }
}

TEST_F(FrameFinishTest, SpeedPassReplacesTheOutputAndShowsItsSize)
{
    Install({kThreeMegabytes, kThreeMegabytes, kThreeMegabytes, kHalf}, 300, 4);
    options.speed = true;
    options.derived.speedFilterArgs = {"-filter:v", "setpts=0.5*PTS"};
    RunFrameEdit(host, options);

    const QStringList calls = CallsAfterExtraction();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1], Joined({"-i", Work(), "-y", "-filter:v", "setpts=0.5*PTS", "-q:v", "0", "-q:a", "0",
                                "-pix_fmt", "yuv420p", Path("out/.clip.work(1).mp4")}));
    EXPECT_EQ(QFileInfo(Output()).size(), 548405);
    EXPECT_FALSE(QFileInfo::exists(Path("out/Tmp.mp4")));
    // The stand-in writes its file when it ends: the wait shows 0 until then.
    EXPECT_FALSE(host.RowStatusHistory(1).filter(QStringLiteral("视频变速中...0Mb；耗时：")).isEmpty());
    EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：视频变速中...0Mb之1/1")));
    EXPECT_TRUE(Status().startsWith("Ok！0.523Mb；耗时：")) << Status().toStdString();
}

TEST_F(FrameFinishTest, DirectAssemblyWithIntroEncodesBothPartsAndJoinsThemWithoutRetry)
{
    Install({"1000", "1000", kThreeMegabytes, kThreeMegabytes, kThreeMegabytes, kThreeMegabytes, kHalf}, 300);
    options.intro.on = true;
    options.intro.file = Path("in/intro.mp4");
    RunFrameEdit(host, options);

    QStringList calls = CallsAfterExtraction().mid(2); // after the intro's two jobs
    ASSERT_EQ(calls.size(), 3);
    calls.sort(); // the two encodes run side by side
    EXPECT_EQ(calls[0], Joined({"-f", "concat", "-safe", "0", "-i", Scratch("List.txt"), "-y", "-q:v", "0", "-c",
                                "copy", Work()}));
    EXPECT_TRUE(calls[1].endsWith(Scratch("Head.mp4")));
    EXPECT_TRUE(calls[2].endsWith(Scratch("Main.mp4")));
    // With an intro a small result is not retried, and the size keeps its bare form.
    EXPECT_TRUE(Status().startsWith("Ok！.523Mb；耗时：")) << Status().toStdString();
    EXPECT_TRUE(test::WithoutElapsed(host.RowStatusHistory(1)).contains(QStringLiteral("视频预处理中...耗时：t")));
}

TEST_F(FrameFinishTest, AlternativeAssemblyMakesTheAviThenMuxes)
{
    InstallAviTool();
    for (const bool intro : {false, true}) {
        QFile::remove(Path("calls.jsonl"));
        QFile::remove(Path("avi.txt"));
        Install({kThreeMegabytes});
        options.alternativeAssembly = true;
        options.intro.on = intro;
        options.intro.file = Path("in/intro.mp4");
        RunFrameEdit(host, options);

        QFile avi(Path("avi.txt"));
        ASSERT_TRUE(avi.open(QIODevice::ReadOnly));
        const QStringList aviCalls = QString::fromUtf8(avi.readAll()).split('\n', Qt::SkipEmptyParts);
        // Frames 1 to 5 composed, the fifth copied over a sixth.
        EXPECT_TRUE(aviCalls.last().startsWith(Scratch("Images/ ") + "6 250 64 48 ")) << aviCalls.last().toStdString();
        const QStringList calls = CallsAfterExtraction();
        const QString mux = Joined({"-i", Scratch(intro ? "M.mp3" : "Tmp.mp3"), "-i", Scratch(intro ? "M.avi" : "Main.avi"),
                                    "-q:v", "0", "-q:a", "0", "-y", "-b:v", "1000k", "-acodec", "copy", "-vcodec",
                                    "libx264", "-pix_fmt", "yuv420p", Work()});
        EXPECT_EQ(calls.last(), mux) << intro;
        EXPECT_TRUE(test::WithoutElapsed(host.RowStatusHistory(1)).contains(QStringLiteral("主视频预处理中...耗时：t")));
        EXPECT_TRUE(Status().startsWith("Ok！3Mb；耗时：")) << Status().toStdString();
    }
}

// What the tool left is judged by probing it: filler of a large size is no result.
TEST_F(FrameFinishTest, LargeResultThatIsNoVideoFailsAndIsRemoved)
{
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(Path("frame.jpg")));
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), kThreeMegabytes, 0,
                                     {QString(), Path("frame.jpg"), 5}));
    RunFrameEdit(host, options);

    EXPECT_EQ(CallsAfterExtraction(), QStringList({Direct()})); // large enough for no retry
    EXPECT_TRUE(Status().startsWith("失败！3Mb；")) << Status().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Output()));
}

// Too few frames (a source that vanished or was replaced mid-run), or no sound from a source
// that has sound: nothing is assembled, and no canvas or silence stands in.
TEST_F(FrameFinishTest, ExtractionThatDeliversTooLittleFailsTheItemWithoutAssembly)
{
    ClipSpec withSound;
    withSound.width = 64;
    withSound.height = 48;
    ClipSpec silent = withSound;
    silent.audio = false;
    const struct { const char* name; QString duration; QStringList sizes; const ClipSpec& source; } cases[] = {
        {"5 frames of 4 s", "4", {kThreeMegabytes}, withSound},
        {"no sound", "0.2", {"0"}, withSound}, // the frames come all the same
        {"5 frames of 4 s from a source without sound", "4", {"0"}, silent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), c.source));
        QFile::remove(Path("calls.jsonl"));
        host.statusHistory.clear();
        host.grid[1][kColumnDuration] = c.duration;
        Install(c.sizes);
        RunFrameEdit(host, options);

        EXPECT_TRUE(CallsAfterExtraction().isEmpty());
        EXPECT_TRUE(Status().startsWith("失败！0Mb；")) << Status().toStdString();
        EXPECT_FALSE(QFileInfo::exists(Output()));
        EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：第1行失败：") + kSourceIncompleteCause));
    }
}

// An output at the old speed is not what the row asked for: none is kept, and the status bar says
// what was wrong with the speed job's file (it wrote nothing).
TEST_F(FrameFinishTest, FailedSpeedPassFailsTheItemAndKeepsNoOutput)
{
    Install({kThreeMegabytes, kThreeMegabytes, kThreeMegabytes, "0"});
    options.speed = true;
    options.derived.speedFilterArgs = {"-filter:v", "setpts=0.5*PTS"};
    RunFrameEdit(host, options);

    ASSERT_EQ(CallsAfterExtraction().size(), 2);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(Status().startsWith("失败！3Mb；")) << Status().toStdString();
    EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：第1行失败：") + kSpeedPassFailedCause
                                            + QStringLiteral("：结果不是可播放的视频")))
        << host.statusHistory.join(QLatin1Char('\n')).toStdString();
}

// After a stop no job starts: the small result is not made again, and the row fails.
TEST_F(FrameFinishTest, StopDuringTheFinalWaitEndsTheToolAndFailsWithoutRetry)
{
    Install({"1000", "1000", kThreeMegabytes}, 4000); // the assembly outlasts the pause before the final wait
    host.onPump = [](RecordingRunHost& h) {
        if (h.statusText.startsWith(QStringLiteral("状态：视频编辑中")))
            h.stopRequested = true;
    };
    RunFrameEdit(host, options);

    EXPECT_EQ(CallsAfterExtraction(), QStringList({Direct()}));
    EXPECT_TRUE(Status().startsWith("失败！0Mb；")) << Status().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Output()));
    EXPECT_EQ(host.progressHistory, QList<float>{0}); // no progress for the stopped item
    EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
}

class CountingGuard : public ToolHangGuard {
public:
    void ClearHangingTool(ToolJobGroup&) override { ++passes; }
    int passes = 0;
};

TEST_F(FrameFinishTest, GuardedWaitAsksTheGuardEveryPassAndKeepsTheLastSize)
{
    Install({kHalf}, 600);
    ToolJobGroup jobs;
    ASSERT_EQ(jobs.StartToolJob(kMediaTool, {Path("out/watched.mp4")}, Path("program")).StartResult(), 42);
    CountingGuard guard;
    QStringList cells;
    WaitForMediaTool(host, jobs, guard, {1, SteadyMoment::Now(), Path("out/watched.mp4")},
                     [&cells](double megabytes, std::int64_t) {
                         cells << QString::number(megabytes);
                         return QStringLiteral("cell");
                     },
                     [](double, std::int64_t) { return QStringLiteral("panel"); });
    EXPECT_GE(guard.passes, 2);
    EXPECT_EQ(cells.first(), "0");
    EXPECT_EQ(MeasuredMegabytes(Path("out/missing.mp4"), 0.7), 0.7);
    EXPECT_EQ(MeasuredMegabytes(Path("out/watched.mp4")), 0.523);
}

} // namespace
} // namespace vantrel
