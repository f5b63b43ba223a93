// The guarded wait against a media tool that hangs with a window of its own, on the test
// command's Xvfb display: the fixture program, started under the media tool's name, opens a window
// that ignores the close request and would keep the wait going for ever.

#include "runs/direct/media_tool.h"
#include "runs/frame/media_tool_wait.h"
#include "services/process_test.h"
#include "services/tool_jobs.h"
#include "support/recording_run_host.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        StartToolJob(kMediaTool, {"--window", title, "tool", "--ignore-close"}, dir_.path());
        QElapsedTimer started;
        started.start();
        while (!IsProcessRunning(kMediaTool) && started.elapsed() < 3000)
            host.PumpMessages();
        QElapsedTimer clock;
        clock.start();
        const auto guard = MakeWindowHangGuard();
        const auto text = [](double, std::int64_t) { return QStringLiteral("视频编辑中..."); };
        WaitForMediaTool(host, *guard, {1, QDateTime::currentDateTime(), QString()}, text, text);
        return clock.elapsed();
    }

    QTemporaryDir dir_;
    RecordingRunHost host{dir_.path(), dir_.path(), dir_.path()};
};

TEST_F(HangGuardTest, ToolWithAWindowTitledExactlyItsNameIsEnded)
{
    // Without the guard only this stop would end the wait.
    host.onPump = [started = QDateTime::currentDateTime()](RecordingRunHost& h) {
        h.stopRequested = started.msecsTo(QDateTime::currentDateTime()) > 8000;
    };
    const qint64 elapsed = WaitForHangingTool(QStringLiteral("DuzEdeda.exe"));
    EXPECT_LT(elapsed, 5000);
    EXPECT_FALSE(IsProcessRunning(kMediaTool));
}

TEST_F(HangGuardTest, LongerTitleDoesNotTriggerTheGuardButAStopEndsTheWait)
{
    host.onPump = [started = QDateTime::currentDateTime()](RecordingRunHost& h) {
        h.stopRequested = started.msecsTo(QDateTime::currentDateTime()) > 2500;
    };
    const qint64 elapsed = WaitForHangingTool(QStringLiteral("DuzEdeda.exe - error"));
    EXPECT_GE(elapsed, 2000); // the guard left the tool alone until the stop
    QElapsedTimer ending;
    ending.start();
    while (IsProcessRunning(kMediaTool) && ending.elapsed() < 2000)
        host.PumpMessages();
    EXPECT_FALSE(IsProcessRunning(kMediaTool));
}

} // namespace
} // namespace vantrel
