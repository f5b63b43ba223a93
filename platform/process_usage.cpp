#include "platform/process_usage.h"

#include "platform/proc_files.h"

#include <QByteArrayView>

#include <dirent.h>
#include <memory>

namespace vantrel {

namespace {

std::uint64_t WrittenBytes(const QString& procDir)
{
    static constexpr QByteArrayView kKey = "wchar: ";
    const QByteArray io = ReadWholeFile(procDir + QStringLiteral("/io"));
    const qsizetype at = io.indexOf(kKey);
    if (at < 0)
        return 0;
    const qsizetype end = io.indexOf('\n', at);
    return io.mid(at + kKey.size(), end < 0 ? -1 : end - at - kKey.size()).toULongLong();
}

bool IsProcessId(const char* name)
{
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

} // namespace

QHash<pid_t, ProcessUsage> UsageOfProcessGroups(const QList<pid_t>& groups)
{
    QHash<pid_t, ProcessUsage> usage;
    if (groups.isEmpty())
        return usage;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return usage;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (!IsProcessId(entry->d_name))
            continue;
        const QString procDir = QStringLiteral("/proc/") + QLatin1StringView(entry->d_name);
        const KernelStat stat = ReadKernelStat(procDir);
        if (!stat.valid || !groups.contains(stat.processGroup))
            continue;
        ProcessUsage& sum = usage[stat.processGroup];
        sum.cpuTicks += stat.cpuTicks;
        sum.writtenBytes += WrittenBytes(procDir);
    }
    return usage;
}

} // namespace vantrel
