#pragma once
// How much a process and what it started have done so far: processor time and bytes written,
// read from /proc. A tool job's hang guard compares two readings: a tree whose figures stay the
// same does nothing.

#include <QHash>
#include <QList>

#include <cstdint>
#include <sys/types.h>

namespace vantrel {

struct ProcessUsage {
    std::uint64_t cpuTicks = 0;     // user and system time, in clock ticks
    std::uint64_t writtenBytes = 0; // wchar: bytes passed to write calls (files, pipes, terminals)

    bool operator==(const ProcessUsage&) const = default;
};

// The usage of each given process, summed over it and its live descendants (found through
// /proc/PID/task/PID/children, so only the few files of the tree are read, never all of /proc).
// A process that is gone is missing from the result.
QHash<pid_t, ProcessUsage> UsageOfProcessTrees(const QList<pid_t>& roots);

} // namespace vantrel
