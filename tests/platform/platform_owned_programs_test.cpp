// What the editor's own programs (the tool jobs) leave behind: ended and collected when the
// program ends, and a program the kernel holds after its kill collected whenever it ends.

#include "platform/owned_programs.h"
#include "platform/program_start.h"
#include "platform/proc_files.h"
#include "support/within.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace vantrel {
namespace {

using test::Within;

bool Gone(pid_t pid)
{
    return !QFileInfo::exists(ProcDir(pid));
}

bool Ended(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// A shell whose background sleep leaves its session and outlives it: once the shell has ended,
// the sleep is ended and collected (nothing of it is left, not even a zombie).
TEST(PlatformOwnedPrograms, WhatAProgramLeftInASessionOfItsOwnIsEndedAndCollected)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath("stray.pid");
    const OwnedStart started =
        StartOwnedProgram("/bin/sh", {"-c", "setsid sleep 60 & echo $! > '" + pidFile + "'"}, folder.path());
    ASSERT_EQ(started.result, StartResult::Started);
    ASSERT_TRUE(Within(10000, [&] { return Ended(started.pid); }));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t stray = file.readAll().trimmed().toInt();
    ASSERT_GT(stray, 0);
    EXPECT_EQ(ReadKernelStat(ProcDir(stray)).parentPid, ::getpid()); // adopted, not lost to init
    // The stray may be between its programs (setsid, then sleep), when its environment reads empty.
    EXPECT_TRUE(Within(10000, [&] { return ReadWholeFile(ProcDir(stray) + "/environ").contains(kOwnedProgramMark); }));

    EndWhatOwnedProgramLeft(started.pid);
    EXPECT_TRUE(Gone(stray));
    const std::optional<int> status = CollectOwnedProgram(started.pid);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
}

TEST(PlatformOwnedPrograms, AProgramCollectedWhenItEndsLeavesNoZombie)
{
    const OwnedStart started = StartOwnedProgram("/bin/sleep", {"0.3"}, QString());
    ASSERT_EQ(started.result, StartResult::Started);
    CollectOwnedProgramWhenEnded(started.pid);
    EXPECT_TRUE(Within(10000, [&] { return Gone(started.pid); }));
}

} // namespace
} // namespace vantrel
