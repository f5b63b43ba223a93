#pragma once
// Starting an outside program hidden, without a shell: the program's full path, one list
// element per argument, a working folder, stdin from /dev/null and its output into a log file
// (or /dev/null). The result follows the shell codes that callers test.

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace vantrel {

namespace StartResult {
inline constexpr int Started = 42;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;   // the working folder does not exist
inline constexpr int AccessDenied = 5;   // not executable, or no permission
inline constexpr int BadFormat = 11;     // not a program the system can run
inline constexpr int OtherFailure = 31;
} // namespace StartResult

// Starts the program and returns at once: StartResult::Started (42) when it runs, a value of
// 32 or less when it could not start. The program runs in its own session, so it outlives the
// editor; the editor collects it the moment it ends, so it never stays behind as a zombie.
int StartProgramHidden(const QString& programPath, const QStringList& arguments,
                       const QString& workingFolder, const QString& logFile = {});

struct OwnedStart {
    int result = StartResult::OtherFailure; // as StartProgramHidden's
    pid_t pid = 0;                          // set when started; also its process group's id
};

// Starts the program hidden as StartProgramHidden does, but as the caller's own child: nothing
// else collects it, so the caller must collect it with CollectOwnedProgram (which keeps the pid
// and its process group from being reused until then), and end what it leaves running before
// (platform/owned_programs.h). The program leads its own session and process group, so ending
// the group ends whatever it started there, and it ends with the editor (a parent-death signal,
// also when the editor is killed). Call it from the window's thread: the kernel sends that
// signal when the starting thread ends.
OwnedStart StartOwnedProgram(const QString& programPath, const QStringList& arguments,
                             const QString& workingFolder, const QString& logFile = {});

} // namespace vantrel
