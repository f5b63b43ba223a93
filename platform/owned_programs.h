#pragma once
// The programs this process owns (the tool jobs, started by StartOwnedProgram) and what they
// leave running when they end. A tool may start processes in sessions and process groups of
// their own, which the kill of its group does not reach; one of them could go on writing into
// a result after the tool has ended. So this process is made the reaper of its owned programs'
// descendants (PR_SET_CHILD_SUBREAPER), and each owned program the reaper of its own while it
// runs: the moment it ends, every process it left running becomes a child of this process. Each
// of them is also marked in its environment as an owned program's (kOwnedProgramMark).
//
// Ending what an owned program left ends the children of this process that are in its process
// group or session or carry the mark, with what they started, and nothing else: never another
// owned program that still runs, a program started otherwise (the file browser), or a process of
// the tool's name that this process did not start. A process that both left the group and
// dropped the mark from its environment is not recognised.

#include <QByteArray>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace vantrel {

// "NAME=PID" in an owned program's environment (and its descendants'), PID this process's.
inline constexpr char kOwnedProgramMark[] = "VANTREL_TOOL_JOB_OF";

// The environment an owned program starts with: this process's, with the mark.
std::vector<QByteArray> OwnedProgramEnvironment();

// Called by StartOwnedProgram: the first call makes this process the reaper of what its owned
// programs leave; each notes a started program until it is collected.
void BecomeReaperOfOwnedPrograms();
void NoteOwnedProgram(pid_t pid);

// Collects the owned program, waiting for its end; its wait status, or none when it had been
// collected elsewhere.
std::optional<int> CollectOwnedProgram(pid_t pid);

// Collects the owned program whenever it ends, on a thread of its own: the kernel may hold a
// killed program for long (a stalled network drive), and the window must not wait for it.
void CollectOwnedProgramWhenEnded(pid_t pid);

// Ends and collects what the owned program leading this process group left running, now that it
// has ended itself. Call it before collecting the program: until then the group's id is still
// its own. Leftovers that the kernel holds longer than 2 s are collected at a later call.
void EndWhatOwnedProgramLeft(pid_t programGroup);

} // namespace vantrel
