#pragma once
// Ending a process the way the automation library needs it: at once (SIGKILL), but never a
// process that must not be hit by a name match: PID 1 or a process of another user (as root an
// unchecked kill could end the whole system). The program that started the caller is not
// protected: the restarter ends the program that started it, and the restarted editor ends the
// restarter. The editor may end itself.

#include <sys/types.h>

namespace vantrel {

enum class EndOutcome {
    Ended,    // the kill signal was delivered
    Refused,  // the process exists but is protected or the system refused: found, not ended
    NotFound, // no such process
};

EndOutcome EndProcess(pid_t pid);

} // namespace vantrel
