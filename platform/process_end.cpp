#include "platform/process_end.h"

#include "platform/proc_files.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

pid_t ParentOf(pid_t pid)
{
    return ReadKernelStat(ProcDir(pid)).parentPid;
}

bool IsAncestorOfThisProcess(pid_t pid)
{
    for (pid_t ancestor = getppid(); ancestor > 1; ancestor = ParentOf(ancestor)) {
        if (ancestor == pid)
            return true;
    }
    return false;
}

} // namespace

EndOutcome EndProcess(pid_t pid)
{
    if (pid <= 0)
        return EndOutcome::NotFound;
    struct stat owner {};
    if (::stat(ProcDir(pid).toLocal8Bit().constData(), &owner) != 0)
        return EndOutcome::NotFound;
    if (pid == 1 || owner.st_uid != getuid() || IsAncestorOfThisProcess(pid))
        return EndOutcome::Refused;
    if (::kill(pid, SIGKILL) == 0)
        return EndOutcome::Ended;
    return errno == ESRCH ? EndOutcome::NotFound : EndOutcome::Refused;
}

} // namespace vantrel
