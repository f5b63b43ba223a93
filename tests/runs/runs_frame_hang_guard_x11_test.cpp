// The guarded wait against a media tool that hangs with a window of its own, on the test
// command's Xvfb display: the fixture program, started under the media tool's name, opens a window
// that ignores the close request and would keep the wait going for ever.

#include "runs/media_tool.h"
#include "runs/frame/media_tool_wait.h"
#include "platform/program_start.h"
#include "services/tool_jobs.h"
#include "support/recording_run_host.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>

namespace vantrel {
namespace {

class HangGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The fixture under the media tool's file name: its process counts as the media tool.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_X11_FIXTURE_PROGRAM), dir_.filePath("DuzEdeda")));
        host.AddRow("clip", "mp4", dir_.path(), "64", "48", "1", "800");
    }

    // Starts the hanging tool with a window of that title and waits for it with the window guard.
    qint64 WaitForHangingTool(const QString& title)
    {
        job_ = jobs_.StartToolJob(kMediaTool, {"--window", title, "tool", "--ignore-close"}, dir_.path());
        QElapsedTimer clock;
        clock.start();
        const auto text = [](double, std::int64_t) { return QStringLiteral("视频编辑中..."); };
        WaitForMediaTool(host, jobs_, *guard_, {1, SteadyMoment::Now(), QString()}, text, text);
        return clock.elapsed();
    }

    ToolJobEnd HowTheJobEnded() const
    {
        EXPECT_EQ(job_.Job().State(), ToolJobState::Ended);
        return job_.Job().EndReason();
    }

    QTemporaryDir dir_;
    RecordingRunHost host{dir_.path(), dir_.path(), dir_.path()};
    ToolJobGroup jobs_;
    ToolJobHandle job_;
    std::unique_ptr<ToolHangGuard> guard_ = MakeWindowHangGuard();
};

TEST_F(HangGuardTest, ToolWithAWindowTitledExactlyItsNameIsEnded)
{
    // Without the guard only this stop would end the wait.
    host.onPump = [started = QDateTime::currentDateTime()](RecordingRunHost& h) {
        h.stopRequested = started.msecsTo(QDateTime::currentDateTime()) > 8000;
    };
    const qint64 elapsed = WaitForHangingTool(QStringLiteral("DuzEdeda.exe"));
    EXPECT_LT(elapsed, 5000);
    EXPECT_EQ(HowTheJobEnded(), ToolJobEnd::Hang);
}

TEST_F(HangGuardTest, LongerTitleDoesNotTriggerTheGuardButAStopEndsTheJob)
{
    host.onPump = [started = QDateTime::currentDateTime()](RecordingRunHost& h) {
        h.stopRequested = started.msecsTo(QDateTime::currentDateTime()) > 2500;
    };
    const qint64 elapsed = WaitForHangingTool(QStringLiteral("DuzEdeda.exe - error"));
    EXPECT_GE(elapsed, 2000); // the guard left the tool alone until the stop
    EXPECT_EQ(HowTheJobEnded(), ToolJobEnd::Stop);
}

// A window of that title that another program shows is none of the run's: neither that program
// nor the run's own job is ended for it.
TEST_F(HangGuardTest, WindowOfAProgramOutsideTheRunIsLeftAlone)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_X11_FIXTURE_PROGRAM), elsewhere.filePath("DuzEdeda")));
    const OwnedStart outsider = StartOwnedProgram(elsewhere.filePath("DuzEdeda"),
                                                  {"--window", "DuzEdeda.exe", "tool", "--ignore-close"}, elsewhere.path());
    ASSERT_EQ(outsider.result, StartResult::Started);
    QFile::remove(dir_.filePath("DuzEdeda"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), dir_.filePath("DuzEdeda")));
    const ToolJobHandle sleeper = jobs_.StartToolJob(kMediaTool, {"3"}, dir_.path());
    const auto text = [](double, std::int64_t) { return QString(); };
    WaitForMediaTool(host, jobs_, *guard_, {1, SteadyMoment::Now(), QString()}, text, text);

    EXPECT_TRUE(sleeper.Succeeded()); // the sleeper ran to its end
    EXPECT_EQ(::waitpid(outsider.pid, nullptr, WNOHANG), 0); // the outsider still runs
    ::kill(outsider.pid, SIGKILL);
    ::waitpid(outsider.pid, nullptr, 0);
}

} // namespace
} // namespace vantrel
