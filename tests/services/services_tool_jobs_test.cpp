#include "platform/process_end.h"
#include "platform/process_list.h"
#include "services/process_test.h"
#include "services/tool_jobs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

// A working folder with a tool under a name unique to this test program ("Job<pid>"), so that
// tools of other tests running at the same time do not keep the waits going.
class ToolJobs : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const ProcessInfo& process : RunningProcesses()) {
            if (process.arguments.join(' ').contains(dir.path()))
                EndProcess(process.pid);
        }
        // The next test must not see this one's tool still dying.
        QDeadlineTimer deadline(5000);
        while (IsProcessRunning(logicalName) && !deadline.hasExpired())
            QThread::msleep(10);
    }
    void LinkTool(const QString& target)
    {
        ASSERT_TRUE(QFile::link(target, dir.filePath(file)));
    }
    void WriteTool(const QByteArray& script)
    {
        QFile tool(dir.filePath(file));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(script);
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int CountRunning()
    {
        int count = 0;
        for (const QString& name : RunningProcessNames())
            count += name == logicalName ? 1 : 0;
        return count;
    }

    QTemporaryDir dir;
    const QString file = QStringLiteral("Job%1").arg(getpid());
    const QString logicalName = file + QStringLiteral(".exe");
};

TEST_F(ToolJobs, WaitCoversParallelJobsUntilTheLastEnds)
{
    LinkTool("/bin/sleep");
    ASSERT_EQ(StartToolJob(logicalName, {"0.3"}, dir.path()), 42);
    ASSERT_EQ(StartToolJob(logicalName, {"1"}, dir.path()), 42);

    QList<int> runningAtSteps;
    WaitForToolJobs(logicalName, [&] {
        runningAtSteps << CountRunning();
        return true;
    });

    EXPECT_FALSE(IsProcessRunning(logicalName));
    EXPECT_TRUE(runningAtSteps.contains(2));
    EXPECT_TRUE(runningAtSteps.contains(1)); // went on waiting after the first had ended
    // No spinning: the steps are paced by the event loop's sleep, not back to back.
    EXPECT_LT(runningAtSteps.size(), 100);
}

TEST_F(ToolJobs, WindowStaysLiveAndAStepCanLeaveTheWait)
{
    LinkTool("/bin/sleep");
    ASSERT_EQ(StartToolJob(logicalName, {"30"}, dir.path()), 42);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    bool stopRequested = false;
    QTimer::singleShot(300, [&] { stopRequested = true; }); // the stop button, during the wait

    WaitForToolJobs(logicalName, [&] { return !stopRequested; });

    EXPECT_TRUE(stopRequested);
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(IsProcessRunning(logicalName)); // left the wait; the job runs on
}

TEST_F(ToolJobs, ToolThatCannotStartEndsTheWaitAtOnce)
{
    EXPECT_EQ(StartToolJob(logicalName, {"1"}, dir.path()), 2);
    int steps = 0;
    WaitForToolJobs(logicalName, [&] { return ++steps > 0; });
    EXPECT_EQ(steps, 0);
}

TEST_F(ToolJobs, ScriptToolIsWaitedForAndItsOutputGoesToTheLog)
{
    WriteTool("#!/bin/sh\n"
              "echo \"args: $*\"\n"
              "sleep 0.3\n"
              "echo done > \"$PWD/finished\"\n");
    ASSERT_EQ(StartToolJob(logicalName, {"-i", "in put.mp4"}, dir.path()), 42);
    WaitForToolJobs(logicalName);

    EXPECT_TRUE(QFile::exists(dir.filePath("finished")));
    QFile log(ToolLogFile(logicalName, dir.path()));
    EXPECT_EQ(log.fileName(), dir.filePath(file + ".log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "args: -i in put.mp4\n");
}

} // namespace
} // namespace vantrel
