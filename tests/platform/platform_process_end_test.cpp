/*
 * Checks the processes EndProcess must leave alone: one that exists but may not be ended is
 * Refused, while a pid that names no process is NotFound. The second test needs a process of
 * another user, found in the list or started as root, and is skipped without one.
 */
#include "platform/process_end.h"
#include "platform/process_list.h"
#include "platform/program_start.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

TEST(PlatformProcessEnd, ProtectedProcessesAreFoundButNotEnded)
{
    EXPECT_EQ(EndProcess(1), EndOutcome::Refused);
    // To kill(), 0 means the caller's whole process group, here the test itself.
    EXPECT_EQ(EndProcess(0), EndOutcome::NotFound);
    EXPECT_EQ(EndProcess(-1), EndOutcome::NotFound); // kill(-1) would hit every process
    EXPECT_EQ(EndProcess(0x3fffffff), EndOutcome::NotFound);
}

// Returns 0 when no such process is found or can be made.
pid_t ProcessOfAnotherUser(QTemporaryDir& dir)
{
    for (const ProcessInfo& process : RunningProcesses()) {
        if (process.uid != getuid())
            return process.pid;
    }
    // As root, make one: a sleep that runs as "nobody".
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (getuid() != 0 || setpriv.isEmpty())
        return 0;
    const QStringList arguments = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                   "/bin/sleep", "3"};
    if (StartProgramHidden(setpriv, arguments, dir.path()) != StartResult::Started)
        return 0;
    // The start may return before setpriv has switched the user and become the sleep, so both are
    // polled for.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        for (const ProcessInfo& process : RunningProcesses()) {
            if (process.uid == 65534 && process.arguments == QStringList{"/bin/sleep", "3"})
                return process.pid;
        }
        QThread::msleep(10);
    }
    return 0;
}

TEST(PlatformProcessEnd, ProcessOfAnotherUserIsNotEnded)
{
    QTemporaryDir dir;
    const pid_t pid = ProcessOfAnotherUser(dir);
    if (pid == 0)
        GTEST_SKIP() << "no process of another user to look at";
    EXPECT_EQ(EndProcess(pid), EndOutcome::Refused);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
}

} // namespace
} // namespace vantrel
