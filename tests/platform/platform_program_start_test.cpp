/*
 * Starts real programs and checks what comes of them: the result codes of failed starts, the entry
 * in the process list, ending and reaping, and whether arguments, working folder and output arrive
 * unchanged. A started program runs on its own, so the tests find it again by a marker argument
 * that holds this test's pid, and poll with a time limit instead of looking once.
 */
#include "platform/proc_files.h"
#include "platform/process_end.h"
#include "platform/process_list.h"
#include "platform/program_start.h"
#include "support/within.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

using test::Within;

void WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before anything runs it: closing writes out the buffered text, and Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    file.setPermissions(permissions);
}

// Reading is needed besides executing, because a script's interpreter opens the file itself.
constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The result points into the given list, or is null if the pid is not there. A caller that reads
// from it must keep the list alive, so passing a temporary only suits a check for null.
const ProcessInfo* FindProcess(const QList<ProcessInfo>& processes, pid_t pid)
{
    for (const ProcessInfo& process : processes) {
        if (process.pid == pid)
            return &process;
    }
    return nullptr;
}

// The started sleep's pid: the newest process named sleep.exe that has our marker argument.
pid_t FindStartedSleep(const QString& marker)
{
    // The list's contains() compares whole arguments, so the marker "5.12" does not match a
    // process started with "5.123".
    for (const ProcessInfo& process : RunningProcesses()) {
        if (process.logicalName == QLatin1String("sleep.exe") && process.arguments.contains(marker))
            return process.pid;
    }
    return 0;
}

TEST(PlatformProgramStart, FailuresGiveTheShellCodes)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("plain.txt"), "not a program", QFile::ReadOwner | QFile::WriteOwner);
    // Has the right to execute but is neither a binary nor a "#!" script, so the start fails on
    // the content and not on the permissions.
    WriteFile(dir.filePath("garbage"), "\x01\x02\x03 no format", executable);

    struct Case {
        const char* name;
        QString program;
        QString folder;
        int expected;
    };
    const Case cases[] = {
        {"missing file", dir.filePath("nothing-here"), dir.path(), StartResult::FileNotFound},
        {"empty path", QString(), dir.path(), StartResult::FileNotFound},
        {"missing folder", "/bin/true", dir.filePath("no-folder"), StartResult::PathNotFound},
        {"not executable", dir.filePath("plain.txt"), dir.path(), StartResult::AccessDenied},
        {"a folder", dir.path(), dir.path(), StartResult::AccessDenied},
        {"unknown format", dir.filePath("garbage"), dir.path(), StartResult::BadFormat},
    };
    for (const Case& c : cases) {
        const int result = StartProgramHidden(c.program, {}, c.folder);
        EXPECT_EQ(result, c.expected) << c.name;
        // Failures are codes up to 32, the convention of the Windows shell's ShellExecute, where
        // greater values mean success.
        EXPECT_LE(result, 32) << c.name;
    }
}

TEST(PlatformProgramStart, HiddenProgramIsListedUnderItsLogicalNameAndEnds)
{
    QTemporaryDir dir;
    const QString marker = QStringLiteral("5.%1").arg(getpid()); // "sleep 5.<pid>" sleeps 5 s
    ASSERT_EQ(StartProgramHidden("/bin/sleep", {marker}, dir.path()), StartResult::Started);

    // On a busy machine the new process may show its program's name a moment after the start.
    pid_t pid = 0;
    // Assigns and tests in one step, so pid holds the process found when the wait succeeds.
    ASSERT_TRUE(Within(5000, [&] { return (pid = FindStartedSleep(marker)) != 0; }));
    const QList<ProcessInfo> processes = RunningProcesses();
    const ProcessInfo* process = FindProcess(processes, pid);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->uid, getuid());
    EXPECT_EQ(process->arguments, QStringList({"/bin/sleep", marker}));
    EXPECT_FALSE(process->userName.isEmpty());

    EXPECT_EQ(EndProcess(pid), EndOutcome::Ended);
    // Ended and reaped: it is neither listed nor left as a zombie.
    EXPECT_TRUE(Within(5000, [&] { return FindStartedSleep(marker) == 0; }));
    // A zombie keeps its /proc entry although the process list leaves it out, so only this second
    // wait shows that the process was reaped.
    EXPECT_TRUE(Within(5000, [&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }));
}

// The pid of a zombie child of the given parent, read straight from /proc (the process list
// leaves zombies out).
pid_t ZombieChildOf(pid_t parent)
{
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        const KernelStat stat = ReadKernelStat(QStringLiteral("/proc/") + entry);
        // /proc also has folders that belong to no process, so an entry counts only if its stat
        // could be read.
        if (stat.valid && stat.state == 'Z' && stat.parentPid == parent)
            return entry.toInt();
    }
    return 0;
}

TEST(PlatformProgramStart, ZombiesDoNotCountAsRunning)
{
    // A child that ends at once under a parent that never collects it stays a zombie.
    QTemporaryDir dir;
    const QString marker = QStringLiteral("3.%1").arg(getpid());
    // The background child ends at once, while exec turns bash, its parent, into a sleep that
    // never waits for children.
    ASSERT_EQ(StartProgramHidden("/bin/bash", {"-c", "/bin/true & exec /bin/sleep " + marker},
                                 dir.path()),
              StartResult::Started);
    pid_t parent = 0;
    // Matches only after the exec: before it the marker is just a part of the "-c" text. exec
    // keeps the pid, so the sleep found here is the parent of the ended child.
    ASSERT_TRUE(Within(5000, [&] { return (parent = FindStartedSleep(marker)) != 0; }));
    pid_t zombie = 0;
    ASSERT_TRUE(Within(5000, [&] { return (zombie = ZombieChildOf(parent)) != 0; }));

    EXPECT_EQ(FindProcess(RunningProcesses(), zombie), nullptr);
    EXPECT_EQ(EndProcess(parent), EndOutcome::Ended);
}

TEST(PlatformProgramStart, ArgumentsWorkingFolderAndOutputArriveIntact)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("write args.sh");
    // The first argument names the output file and is shifted off, leaving the arguments under
    // test. Each is written with a NUL behind it, the one character an argument cannot contain.
    // The last line adds to the log only if stdin delivers a line.
    WriteFile(script,
              "#!/bin/sh\n"
              "out=\"$1\"; shift\n"
              "pwd > \"$out.pwd\"\n"
              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out\"\n"
              "echo to-the-log\n"
              "read line && echo stdin-had-data\n",
              executable);
    // Quotes, shell characters, an empty text and doubled blanks would each be changed if the
    // arguments were joined into one command line and split again.
    const QStringList arguments = {QStringLiteral("C:/My \"quoted\" 视频 文件.mp4"),
                                   QStringLiteral("it's; $(rm -rf x) `x` *"), QString(),
                                   QStringLiteral("  two  blanks  ")};
    const QString out = dir.filePath("args.bin");
    const QString log = dir.filePath("tool.log");
    const QString workFolder = dir.filePath("工作 folder");
    ASSERT_TRUE(QDir().mkpath(workFolder));

    ASSERT_EQ(StartProgramHidden(script, QStringList{out} + arguments, workFolder, log),
              StartResult::Started);
    // The script writes to the log after it has written the arguments, so a log that is no longer
    // empty means the argument file is complete.
    ASSERT_TRUE(Within(5000, [&] { return QFile::exists(out) && QFile(log).size() > 0; }));
    QThread::msleep(100); // let the script finish its last line

    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // Splitting "a", NUL, "b", NUL gives three parts, the last one empty. Only that one is
    // dropped, so the empty argument under test is kept.
    QList<QByteArray> received = result.readAll().split('\0');
    received.removeLast(); // after the final NUL
    QStringList texts;
    for (const QByteArray& text : received)
        texts << QString::fromUtf8(text);
    EXPECT_EQ(texts, arguments);

    QFile pwd(out + ".pwd");
    ASSERT_TRUE(pwd.open(QIODevice::ReadOnly));
    // The canonical path has symbolic links resolved, in case the temporary folder lies behind
    // one.
    EXPECT_EQ(QString::fromUtf8(pwd.readAll()).trimmed(), QDir(workFolder).canonicalPath());

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(logFile.readAll(), "to-the-log\n"); // stdin is empty: nothing more
}

} // namespace
} // namespace vantrel
