// A run's tool jobs: the group waits for its own children only, keeps every exit status, refuses
// new jobs after a stop, ends its jobs (with whatever they started) and ends a job that hangs.

#include "services/tool_jobs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The tool is a shell script under the media tool's own name ("Job.exe" -> Job), so that a
// process of the same name outside the group can be started beside it.
class ToolJobs : public ::testing::Test {
protected:
    void WriteTool(const QString& folder, const QByteArray& body)
    {
        QFile tool(QDir(folder).filePath(file));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n" + body);
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int Start(const QStringList& arguments) { return jobs.StartToolJob(name, arguments, dir.path()); }
    // Runs and is not a zombie waiting for its parent (init may be slow to collect it).
    static bool Alive(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close > 0 && text.mid(close + 2, 1) != "Z";
    }
    QString Read(const QString& relative) const
    {
        QFile text(dir.filePath(relative));
        return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()).trimmed() : QString();
    }

    QTemporaryDir dir;
    const QString file = QStringLiteral("Job");
    const QString name = QStringLiteral("Job.exe");
    ToolJobGroup jobs;
};

TEST_F(ToolJobs, WaitCoversTheGroupsParallelJobsAndNothingElse)
{
    WriteTool(dir.path(), "sleep \"$1\"\n");
    // A process of the same name that the group did not start: it must not hold the wait.
    QTemporaryDir elsewhere;
    WriteTool(elsewhere.path(), "sleep \"$1\"\n");
    ToolJobGroup outside;
    ASSERT_EQ(outside.StartToolJob(name, {"30"}, elsewhere.path()), 42);
    ASSERT_EQ(Start({"0.3"}), 42);
    ASSERT_EQ(Start({"1"}), 42);

    QList<int> runningAtSteps;
    QElapsedTimer clock;
    clock.start();
    jobs.WaitForToolJobs(name, [&] {
        runningAtSteps << static_cast<int>(std::count_if(jobs.Jobs().begin(), jobs.Jobs().end(),
                                                         [](const ToolJob& job) { return job.State() == ToolJobState::Running; }));
        return true;
    });

    EXPECT_LT(clock.elapsed(), 20000); // well before the outsider's end
    EXPECT_TRUE(runningAtSteps.contains(2));
    EXPECT_TRUE(runningAtSteps.contains(1)); // went on waiting after the first had ended
    EXPECT_LT(runningAtSteps.size(), 100);   // paced by the event loop's sleep, not spinning
    EXPECT_TRUE(jobs.AllSucceededSince(0));
    EXPECT_TRUE(outside.IsRunning(name));
}

TEST_F(ToolJobs, WindowStaysLiveAndAStepCanLeaveTheWait)
{
    WriteTool(dir.path(), "sleep 30\n");
    ASSERT_EQ(Start({}), 42);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    bool stopRequested = false;
    QTimer::singleShot(300, [&] { stopRequested = true; }); // the stop button, during the wait

    jobs.WaitForToolJobs(name, [&] { return !stopRequested; });

    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(jobs.IsRunning(name)); // left the wait; the job runs on until the run ends it
}

// Every way a job can end, and whether it counts as a success of its row.
TEST_F(ToolJobs, EveryJobKeepsHowItEnded)
{
    WriteTool(dir.path(), "echo \"args: $*\"\n"
                          "case \"$1\" in fail) exit 3;; killed) kill -9 $$;; esac\n"
                          "echo done > \"$PWD/finished\"\n");
    const struct { QString argument; ToolJobState state; int exitCode; bool succeeded; } cases[] = {
        {"ok", ToolJobState::Exited, 0, true},
        {"fail", ToolJobState::Exited, 3, false},
        {"killed", ToolJobState::Signalled, -1, false},
    };
    for (const auto& c : cases) {
        const ToolJobMark mark = jobs.Mark();
        ASSERT_EQ(Start({c.argument, "in put.mp4"}), 42);
        jobs.WaitForToolJobs(name);
        const ToolJob& job = jobs.Jobs().at(mark);
        EXPECT_EQ(job.State(), c.state) << c.argument.toStdString();
        EXPECT_EQ(job.ExitCode(), c.exitCode) << c.argument.toStdString();
        EXPECT_EQ(jobs.AllSucceededSince(mark), c.succeeded) << c.argument.toStdString();
    }
    EXPECT_FALSE(jobs.AllSucceededSince(0));
    EXPECT_EQ(jobs.FailureCauseSince(0), "媒体工具报告：args: fail in put.mp4"); // the first failure
    jobs.Excuse(1);
    jobs.Excuse(2);
    EXPECT_TRUE(jobs.AllSucceededSince(0));
    // Each job writes its own log, and a failed job's last words are its cause; no log stays
    // once the jobs are over.
    EXPECT_EQ(jobs.Jobs().at(0).FailureCause(), "");
    EXPECT_EQ(jobs.Jobs().at(1).FailureCause(), "媒体工具报告：args: fail in put.mp4");
    EXPECT_EQ(jobs.FailureCauseSince(0), ""); // both failures are excused
    EXPECT_EQ(jobs.Jobs().at(2).FailureCause(), "媒体工具报告：args: killed in put.mp4");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.log"}).isEmpty());

    // A tool that cannot start ends the wait at once and is no success.
    QFile::remove(dir.filePath(file));
    const ToolJobMark missing = jobs.Mark();
    EXPECT_EQ(Start({}), 2);
    int steps = 0;
    jobs.WaitForToolJobs(name, [&] { return ++steps > 0; });
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(jobs.AllSucceededSince(missing));
}

// The media tool may be a wrapper that runs the real tool under another name: the wait holds on
// the run's own child, and ending the job ends what it started.
TEST_F(ToolJobs, WrapperIsWaitedForAndEndedWithWhatItStarted)
{
    WriteTool(dir.path(), "sleep \"$1\" &\necho $! > \"$PWD/inner\"\nwait\necho done > \"$PWD/finished\"\n");
    ASSERT_EQ(Start({"0.5"}), 42);
    jobs.WaitForToolJobs(name);
    EXPECT_EQ(Read("finished"), "done");

    ASSERT_EQ(Start({"30"}), 42);
    QElapsedTimer clock;
    clock.start();
    while (Read("inner").toInt() == 0 && clock.elapsed() < 5000)
        jobs.IsRunning(name);
    const pid_t inner = Read("inner").toInt();
    ASSERT_GT(inner, 0);
    jobs.EndRunningJobs(ToolJobEnd::Stop);
    EXPECT_FALSE(jobs.IsRunning(name));
    EXPECT_EQ(jobs.Jobs().back().State(), ToolJobState::Ended);
    EXPECT_TRUE(jobs.CutShortByStopSince(1));
    clock.restart();
    while (Alive(inner) && clock.elapsed() < 2000)
        QThread::msleep(10);
    EXPECT_FALSE(Alive(inner));
}

TEST_F(ToolJobs, AfterAStopNoJobStarts)
{
    WriteTool(dir.path(), "echo ran >> \"$PWD/ran\"\n");
    bool stopped = false;
    ToolJobGroup run([&] { return stopped; });
    ASSERT_EQ(run.StartToolJob(name, {}, dir.path()), 42);
    run.WaitForToolJobs(name);
    stopped = true;
    EXPECT_EQ(run.StartToolJob(name, {}, dir.path()), 0);
    run.WaitForToolJobs(name);

    EXPECT_EQ(Read("ran"), "ran"); // once
    EXPECT_EQ(run.Jobs().back().State(), ToolJobState::Refused);
    EXPECT_FALSE(run.AllSucceededSince(0));
    EXPECT_TRUE(run.CutShortByStopSince(1));
}

// A job that neither uses the processor nor writes (it reads a pipe nobody writes) is ended;
// one that keeps writing is not.
TEST_F(ToolJobs, HangingJobIsEndedAndABusyOneIsNot)
{
    WriteTool(dir.path(), "if [ \"$1\" = hang ]; then mkfifo \"$PWD/pipe\"; cat \"$PWD/pipe\"; fi\n"
                          "i=0; while [ $i -lt 25 ]; do echo $i; sleep 0.1; i=$((i+1)); done\n");
    jobs.SetHangTime(1500ms);
    ASSERT_EQ(Start({"busy"}), 42);
    ASSERT_EQ(Start({"hang"}), 42);
    QElapsedTimer clock;
    clock.start();
    jobs.WaitForToolJobs(name);

    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(jobs.AllSucceededSince(0) == false);
    EXPECT_TRUE(jobs.HangEndedSince(1));
    EXPECT_EQ(jobs.Jobs().at(0).State(), ToolJobState::Exited);
    EXPECT_EQ(jobs.Jobs().at(1).State(), ToolJobState::Ended);
}

TEST_F(ToolJobs, TheRunsEndEndsItsJobs)
{
    WriteTool(dir.path(), "exec sleep 30\n");
    pid_t pid = 0;
    {
        ToolJobGroup run;
        ASSERT_EQ(run.StartToolJob(name, {}, dir.path()), 42);
        pid = run.Jobs().front().Pid();
        EXPECT_TRUE(Alive(pid));
    }
    EXPECT_FALSE(Alive(pid)); // ended and collected
}

} // namespace
} // namespace vantrel
