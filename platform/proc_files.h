#pragma once
// The /proc files of one process, as the process list and the process ending read them.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sys/types.h>

namespace vantrel {

// "/proc/PID".
QString ProcDir(pid_t pid);

// The program file the process runs (PROCDIR/exe); empty when it cannot be read.
QString ExecutablePath(pid_t pid);

// The whole content of a /proc file; empty when it cannot be read (the process has gone).
QByteArray ReadWholeFile(const QString& path);

struct KernelStat {
    bool valid = false;
    QString kernelName;
    char state = '?';
    pid_t parentPid = 0;
    pid_t processGroup = 0;
    pid_t session = 0;
    std::uint64_t cpuTicks = 0;   // processor time in user and system mode, in clock ticks
    std::uint64_t startTicks = 0; // when it started, in clock ticks since boot: with the pid, it names one process
};

// PROCDIR/stat: name, state, parent, process group, session, processor time and start time; not
// valid when the file cannot be read. A process that has ended but is not yet collected still
// has it.
KernelStat ReadKernelStat(const QString& procDir);

} // namespace vantrel
