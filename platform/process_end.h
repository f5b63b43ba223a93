#pragma once
// Ending a process the way the automation library needs it: at once (SIGKILL), but never a
// process that must not be hit by a name match: PID 1, an ancestor of this process (the shell
// or test runner that started us), or a process of another user. The editor may end itself.

#include <sys/types.h>

namespace vantrel {

enum class EndOutcome {
    Ended,    // the kill signal was delivered
    Refused,  // the process exists but is protected or the system refused: found, not ended
    NotFound, // no such process
};

EndOutcome EndProcess(pid_t pid);

} // namespace vantrel
