// How every run kind ends when its media tool misbehaves, with the real FFmpeg behind the fault
// tool: a tool that fails, a tool that hangs, a process of the tool's name outside the run, and a
// stop. Each ends honestly: no "Ok" for a result the tool did not finish, no wait that never ends,
// nothing ended or waited for that is not the run's.

#include "support/scripted_dialogs.h"
#include "runs/result_file.h"
#include "runs/direct/merge_run.h"
#include "runs/direct/plain_edit.h"
#include "runs/direct/random_series_run.h"
#include "runs/frame/frame_edit.h"
#include "services/tool_jobs.h"
#include "services/tool_report.h"
#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

// What a run left: the row's last status text and whether it made its result.
struct RunEnd {
    QString status;
    bool resultMade = false;
};

class ToolFaultsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        ClipSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.seconds = 6; // the subtitle reader drops cues within 5 s of the end
        ASSERT_TRUE(MakeClip(Source(), spec));
        host.AddRow("clip", "mp4", Path("in"), "160", "120", "6", "800");
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }
    QString Source() const { return Path("in/clip.mp4"); }
    QString Status() const { return host.RowStatusHistory(1).value(host.RowStatusHistory(1).size() - 1); }
    bool Made(const QString& relative) const { return QFileInfo(Path(relative)).size() > 0; }

    RunEnd Plain()
    {
        options.scope.mode = RunMode::Edit;
        options.timeCut.on = true;
        options.timeCut.head = ReadTypedNumber("0.5");
        options.timeCut.tail = ReadNumber("0");
        RunPlainEdit(host, options);
        return {Status(), Made("out/clip.mp4")};
    }
    RunEnd Frame()
    {
        options.scope.mode = RunMode::Edit;
        RunFrameEdit(host, options);
        return {Status(), Made("out/clip.mp4")};
    }
    RunEnd Subtitle()
    {
        QFile cues(Path("in/clip.srt"));
        EXPECT_TRUE(cues.open(QIODevice::WriteOnly));
        cues.write("1\r\n00:00:00,500 --> 00:00:00,900\r\nA\r\n\r\n");
        cues.close();
        options.scope.mode = RunMode::Subtitles;
        options.subtitles.pairByName = true;
        RunPlainEdit(host, options);
        return {Status(), Made("out/clip.mp4")};
    }
    RunEnd Series()
    {
        options.scope.mode = RunMode::Series;
        options.series.copies = 1;
        options.series.copiesTyped = "1";
        options.series.fixedClipSeconds = ReadFixedClipSeconds(true, "500");
        seriesOutcome = RunRandomSeries(host, options, Source(), "clip", 6);
        return {seriesOutcome.copiesMade > 0 ? QStringLiteral("Ok！1/1") : QStringLiteral("0/1"),
                Made("out/clip_1.mp4")};
    }
    RunEnd Merge()
    {
        options.scope.mode = RunMode::Merge;
        options.merge.groups << Source() + '\t' + Source() + '\t';
        options.merge.fast = true;
        RunMerge(host, options);
        return {QString(), Made("out/0000.mp4")};
    }

    test::RunFolders folders_;
    ScopedScriptedDialogs scripted; // a source the series cannot use is refused with a message
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
    SeriesOutcome seriesOutcome;
};

using RunOfKind = RunEnd (ToolFaultsTest::*)();
struct RunKind {
    const char* name;
    RunOfKind run;
};
const RunKind kJudgedRuns[] = {{"plain", &ToolFaultsTest::Plain},
                               {"frame", &ToolFaultsTest::Frame},
                               {"subtitle", &ToolFaultsTest::Subtitle},
                               {"series", &ToolFaultsTest::Series}};

bool SaysOk(const QString& status)
{
    return status.contains(QStringLiteral("Ok!")) || status.contains(QStringLiteral("Ok！"));
}

// Each run kind in a fresh test, so that no run's files or settings stand in for another's.
class EveryRunKind : public ToolFaultsTest, public ::testing::WithParamInterface<RunKind> {
protected:
    RunEnd RunIt() { return (this->*GetParam().run)(); }
};

// A tool that writes 300 KB of garbage and exits 1: the row fails and keeps no result.
TEST_P(EveryRunKind, ToolThatFailsFailsTheRow)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), "garbage"));
    const RunEnd end = RunIt();
    EXPECT_FALSE(SaysOk(end.status)) << end.status.toStdString();
    EXPECT_FALSE(end.resultMade);
}

// A tool that hangs without using the processor or writing is ended after the guard's time.
TEST_P(EveryRunKind, HungToolIsEndedAndFailsTheRow)
{
    qputenv(kToolHangSecondsVariable, "1");
    ASSERT_TRUE(InstallFaultTool(Path("program"), "hang"));
    QElapsedTimer clock;
    clock.start();
    const RunEnd end = RunIt();
    qunsetenv(kToolHangSecondsVariable);
    EXPECT_LT(clock.elapsed(), 60000); // ended, not waited for: each hung job costs a few seconds
    EXPECT_FALSE(SaysOk(end.status)) << end.status.toStdString();
    EXPECT_FALSE(end.resultMade);
    // The status bar says why (the series' closing text is the window's).
    if (std::string(GetParam().name) != "series") {
        EXPECT_TRUE(host.statusText.endsWith(QString::fromUtf16(kToolHungCause))) << host.statusText.toStdString();
    }
}

// A process of the tool's name outside the run neither holds the run's waits nor is ended.
TEST_P(EveryRunKind, ProcessOfTheToolsNameElsewhereChangesNothing)
{
    NamesakeProcess namesake;
    ASSERT_TRUE(namesake.Running());
    ASSERT_TRUE(InstallFaultTool(Path("program"), QString()));
    const RunEnd end = RunIt();
    EXPECT_TRUE(SaysOk(end.status)) << end.status.toStdString();
    EXPECT_TRUE(end.resultMade);
    EXPECT_TRUE(namesake.Running());
}

INSTANTIATE_TEST_SUITE_P(RunKinds, EveryRunKind, ::testing::ValuesIn(kJudgedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// The merge run has no row to judge; it still ends when its tool hangs and ignores a namesake.
TEST_F(ToolFaultsTest, MergeEndsWhenItsToolHangsAndIgnoresANamesake)
{
    NamesakeProcess namesake;
    ASSERT_TRUE(InstallFaultTool(Path("program"), QString()));
    EXPECT_TRUE(Merge().resultMade);
    qputenv(kToolHangSecondsVariable, "1");
    ASSERT_TRUE(InstallFaultTool(Path("program"), "hang"));
    QFile::remove(Path("out/0000.mp4"));
    Merge();
    qunsetenv(kToolHangSecondsVariable);
    EXPECT_TRUE(namesake.Running());
}

// A process the tool left behind in its process group (it empties the output 1.5 s after the
// tool's end) is ended with the job: the accepted result stays whole.
TEST_F(ToolFaultsTest, WhatAToolLeavesBehindEndsWithItsJob)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), "linger"));
    const RunEnd end = Plain();
    EXPECT_TRUE(SaysOk(end.status)) << end.status.toStdString();
    QThread::msleep(2500);
    const QStringList results = QDir(Path("out")).entryList({"*.mp4"}, QDir::Files);
    ASSERT_EQ(results.size(), 1) << results.join(' ').toStdString();
    const ProbedMedia media = ProbeMedia(Path("out/") + results.first());
    EXPECT_TRUE(media.hasVideo() && media.hasAudio());
    EXPECT_NEAR(media.duration, 5.5, 0.5);
}

// A stop in the frame run ends the run's own job only, and the item is not reported done.
TEST_F(ToolFaultsTest, FrameStopEndsOnlyTheRunsJob)
{
    NamesakeProcess namesake;
    ASSERT_TRUE(InstallFaultTool(Path("program"), "stall", FirstWorkPath(Path("out/clip.mp4")))); // the assembly
    host.onPump = [](RecordingRunHost& h) {
        if (h.statusText.startsWith(QStringLiteral("状态：视频编辑中")))
            h.stopRequested = true;
    };
    const RunEnd end = Frame();
    EXPECT_TRUE(end.status.startsWith(QStringLiteral("失败！"))) << end.status.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out/clip.mp4")));
    EXPECT_TRUE(namesake.Running());
}

// A stop during a series copy's join ends the join, removes what it had written and is not
// reported as a finished series.
TEST_F(ToolFaultsTest, SeriesStopEndsTheJoinAndRemovesItsPart)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), "stall", FirstWorkPath(Path("out/clip_1.mp4")))); // the join
    host.onPump = [this](RecordingRunHost& h) {
        if (QFileInfo(FirstWorkPath(Path("out/clip_1.mp4"))).size() > 0)
            h.stopRequested = true;
    };
    Series();
    EXPECT_TRUE(seriesOutcome.stopped);
    EXPECT_EQ(seriesOutcome.copiesMade, 0);
    EXPECT_FALSE(QFileInfo::exists(Path("out/clip_1.mp4")));
}

} // namespace
} // namespace vantrel
