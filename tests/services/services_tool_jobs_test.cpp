// A run's tool jobs: the group waits for its own children only, keeps every exit status, answers
// a stop during a wait as the wait's policy says, refuses new jobs after a stop, ends its jobs
// (with whatever they started) and ends a job that hangs.

#include "services/tool_jobs.h"

#include "platform/event_pump.h"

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
#include <poll.h>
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
    ToolJobHandle Start(const QStringList& arguments) { return jobs.StartToolJob(name, arguments, dir.path()); }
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
    ASSERT_EQ(outside.StartToolJob(name, {"30"}, elsewhere.path()).StartResult(), 42);
    const ToolJobRange all = jobs.JobsFromNow();
    const ToolJobHandle started[] = {Start({"0.3"}), Start({"1"})};
    ASSERT_EQ(started[0].StartResult(), 42);
    ASSERT_EQ(started[1].StartResult(), 42);

    QList<int> runningAtSteps;
    QElapsedTimer clock;
    clock.start();
    jobs.WaitForToolJobs(name, StopPolicy::WaitThrough, [&] {
        runningAtSteps << static_cast<int>(std::count_if(std::begin(started), std::end(started), [](const ToolJobHandle& job) {
            return job.Job().State() == ToolJobState::Running;
        }));
    });

    EXPECT_LT(clock.elapsed(), 20000); // well before the outsider's end
    EXPECT_TRUE(runningAtSteps.contains(2));
    EXPECT_TRUE(runningAtSteps.contains(1)); // went on waiting after the first had ended
    EXPECT_LT(runningAtSteps.size(), 100);   // paced by the event loop's sleep, not spinning
    EXPECT_TRUE(all.AllSucceeded());
    EXPECT_TRUE(outside.IsRunning(name));
}

// A stop during a wait, under each policy; the window stays live meanwhile.
TEST_F(ToolJobs, EachStopPolicyAnswersAStopItsOwnWay)
{
    WriteTool(dir.path(), "sleep \"$1\"\n");
    const struct {
        StopPolicy policy;
        QString seconds;
        ToolWaitEnd end;
        bool cutShortByStop;
        bool succeeded;
    } cases[] = {
        {StopPolicy::WaitThrough, "1", ToolWaitEnd::JobsOver, false, true},
        {StopPolicy::EndJobsAndLeave, "30", ToolWaitEnd::Stopped, true, false},
    };
    for (const auto& c : cases) {
        bool stopRequested = false;
        ToolJobGroup run([&] { return stopRequested; });
        const ToolJobHandle job = run.StartToolJob(name, {c.seconds}, dir.path());
        ASSERT_EQ(job.StartResult(), 42);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        QTimer::singleShot(300, [&] { stopRequested = true; }); // the stop button, during the wait

        EXPECT_EQ(run.WaitForToolJobs(name, c.policy), c.end) << static_cast<int>(c.policy);

        EXPECT_GT(ticks, 3);
        EXPECT_FALSE(run.IsRunning(name)) << static_cast<int>(c.policy);
        EXPECT_EQ(job.CutShortByStop(), c.cutShortByStop) << static_cast<int>(c.policy);
        EXPECT_EQ(job.Succeeded(), c.succeeded) << static_cast<int>(c.policy);
    }
}

// A wait with a time limit is left once the time is up, whatever the stop flag; the job runs on
// until the run ends it.
TEST_F(ToolJobs, TimeLimitedWaitLeavesTheJobRunning)
{
    WriteTool(dir.path(), "sleep 30\n");
    bool stopRequested = false;
    jobs.SetStopTest([&] { return stopRequested; });
    ASSERT_EQ(Start({}).StartResult(), 42);
    QTimer::singleShot(100, [&] { stopRequested = true; });
    int steps = 0;
    EXPECT_EQ(jobs.WaitForToolJobsAtMost(name, 400ms, [&] { ++steps; }), ToolWaitEnd::TimeUp);
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(jobs.IsRunning(name));
}

// A wait must not sleep out its pump interval after each job of a batch: the job's end notice
// wakes the pump. Here the pump may sleep a minute, and the job's end (0.2 s) must wake it.
TEST_F(ToolJobs, AJobsEndWakesThePumpAtOnce)
{
    WriteTool(dir.path(), "sleep \"$1\"\n");
    const ToolJobHandle job = Start({"0.2"});
    ASSERT_EQ(job.StartResult(), 42);
    const int notice = job.Job().EndNotice();
    ASSERT_GE(notice, 0);
    const auto ended = [notice] {
        pollfd readable{notice, POLLIN, 0};
        return ::poll(&readable, 1, 0) == 1;
    };
    QElapsedTimer clock;
    clock.start();
    while (!ended())
        PumpEventsOnce(60000, {notice});
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(jobs.IsRunning(name));
    EXPECT_TRUE(job.Succeeded());
    EXPECT_EQ(job.Job().EndNotice(), -1); // closed once the job is collected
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
    const ToolJobRange all = jobs.JobsFromNow();
    QList<ToolJobHandle> started;
    for (const auto& c : cases) {
        const ToolJobHandle job = Start({c.argument, "in put.mp4"});
        ASSERT_EQ(job.StartResult(), 42);
        jobs.WaitForToolJobs(name, StopPolicy::WaitThrough);
        EXPECT_EQ(job.Job().State(), c.state) << c.argument.toStdString();
        EXPECT_EQ(job.Job().ExitCode(), c.exitCode) << c.argument.toStdString();
        EXPECT_EQ(job.Succeeded(), c.succeeded) << c.argument.toStdString();
        started << job;
    }
    EXPECT_FALSE(all.AllSucceeded());
    EXPECT_EQ(all.FailureCause(), "媒体工具报告：args: fail in put.mp4"); // the first failure
    started[1].Excuse();
    started[2].Excuse();
    EXPECT_TRUE(all.AllSucceeded());
    // Each job writes its own log, and a failed job's last words are its cause; no log stays
    // once the jobs are over.
    EXPECT_EQ(started[0].FailureCause(), "");
    EXPECT_EQ(started[1].FailureCause(), "媒体工具报告：args: fail in put.mp4");
    EXPECT_EQ(all.FailureCause(), ""); // both failures are excused
    // Its last words are not why a killed tool ended.
    EXPECT_EQ(started[2].FailureCause(), "媒体工具被系统终止（信号SIGKILL）");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.log"}).isEmpty());

    // A tool that cannot start ends the wait at once and is no success.
    QFile::remove(dir.filePath(file));
    const ToolJobHandle missing = Start({});
    EXPECT_EQ(missing.StartResult(), 2);
    int steps = 0;
    jobs.WaitForToolJobs(name, StopPolicy::WaitThrough, [&] { ++steps; });
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(missing.Succeeded());
}

// The media tool may be a wrapper that runs the real tool under another name: the wait holds on
// the run's own child, and ending the job ends what it started.
TEST_F(ToolJobs, WrapperIsWaitedForAndEndedWithWhatItStarted)
{
    WriteTool(dir.path(), "sleep \"$1\" &\necho $! > \"$PWD/inner\"\nwait\necho done > \"$PWD/finished\"\n");
    ASSERT_EQ(Start({"0.5"}).StartResult(), 42);
    jobs.WaitForToolJobs(name, StopPolicy::WaitThrough);
    EXPECT_EQ(Read("finished"), "done");

    const ToolJobHandle wrapper = Start({"30"});
    ASSERT_EQ(wrapper.StartResult(), 42);
    QElapsedTimer clock;
    clock.start();
    while (Read("inner").toInt() == 0 && clock.elapsed() < 5000)
        jobs.IsRunning(name);
    const pid_t inner = Read("inner").toInt();
    ASSERT_GT(inner, 0);
    jobs.EndRunningJobs(ToolJobEnd::Stop);
    EXPECT_FALSE(jobs.IsRunning(name));
    EXPECT_EQ(wrapper.Job().State(), ToolJobState::Ended);
    EXPECT_TRUE(wrapper.CutShortByStop());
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
    const ToolJobRange all = run.JobsFromNow();
    ASSERT_EQ(run.StartToolJob(name, {}, dir.path()).StartResult(), 42);
    run.WaitForToolJobs(name, StopPolicy::WaitThrough);
    stopped = true;
    const ToolJobHandle refused = run.StartToolJob(name, {}, dir.path());
    EXPECT_EQ(refused.StartResult(), 0);
    run.WaitForToolJobs(name, StopPolicy::WaitThrough);

    EXPECT_EQ(Read("ran"), "ran"); // once
    EXPECT_EQ(refused.Job().State(), ToolJobState::Refused);
    EXPECT_FALSE(all.AllSucceeded());
    EXPECT_TRUE(refused.CutShortByStop());
}

// A job that neither uses the processor nor writes (it reads a pipe nobody writes) is ended;
// one that keeps writing is not.
TEST_F(ToolJobs, HangingJobIsEndedAndABusyOneIsNot)
{
    WriteTool(dir.path(), "if [ \"$1\" = hang ]; then mkfifo \"$PWD/pipe\"; cat \"$PWD/pipe\"; fi\n"
                          "i=0; while [ $i -lt 25 ]; do echo $i; sleep 0.1; i=$((i+1)); done\n");
    jobs.SetHangTime(1500ms);
    const ToolJobRange all = jobs.JobsFromNow();
    const ToolJobHandle busy = Start({"busy"});
    const ToolJobHandle hanging = Start({"hang"});
    ASSERT_EQ(busy.StartResult(), 42);
    ASSERT_EQ(hanging.StartResult(), 42);
    QElapsedTimer clock;
    clock.start();
    jobs.WaitForToolJobs(name, StopPolicy::WaitThrough);

    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(all.AllSucceeded() == false);
    EXPECT_TRUE(hanging.HangEnded());
    EXPECT_EQ(busy.Job().State(), ToolJobState::Exited);
    EXPECT_EQ(hanging.Job().State(), ToolJobState::Ended);
}

TEST_F(ToolJobs, TheRunsEndEndsItsJobs)
{
    WriteTool(dir.path(), "exec sleep 30\n");
    pid_t pid = 0;
    {
        ToolJobGroup run;
        const ToolJobHandle job = run.StartToolJob(name, {}, dir.path());
        ASSERT_EQ(job.StartResult(), 42);
        pid = job.Job().Pid();
        EXPECT_TRUE(Alive(pid));
    }
    EXPECT_FALSE(Alive(pid)); // ended and collected
}

} // namespace
} // namespace vantrel
