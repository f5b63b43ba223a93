#pragma once
// How much a process group has done so far: processor time and bytes written, read from /proc.
// A tool job's hang guard compares two readings: a group whose figures stay the same does nothing.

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

// The usage of each given process group, summed over its live members (a group without a
// readable member is missing from the result). One pass over /proc serves all groups.
QHash<pid_t, ProcessUsage> UsageOfProcessGroups(const QList<pid_t>& groups);

} // namespace vantrel
