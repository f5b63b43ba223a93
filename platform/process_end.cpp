/*
 * Kills one process by pid, once its /proc folder shows that it exists and who owns it.
 */
#include "platform/process_end.h"

#include "platform/proc_files.h"

#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

} // namespace

EndOutcome EndProcess(pid_t pid)
{
    // To kill(), zero and negative pids mean whole groups of processes.
    if (pid <= 0)
        return EndOutcome::NotFound;
    struct stat owner {};
    if (::stat(ProcDir(pid).toLocal8Bit().constData(), &owner) != 0)
        return EndOutcome::NotFound;
    if (pid == 1 || owner.st_uid != getuid())
        return EndOutcome::Refused;
    if (::kill(pid, SIGKILL) == 0)
        return EndOutcome::Ended;
    // The process can end after the stat above, which gives ESRCH here.
    return errno == ESRCH ? EndOutcome::NotFound : EndOutcome::Refused;
}

} // namespace vantrel
