#include "platform/process_usage.h"

#include "platform/numbers.h"
#include "platform/proc_files.h"

#include <QByteArrayView>

namespace vantrel {

namespace {

// A tree deeper or wider than this is no tool job's; the walk stops there.
constexpr int kMostProcessesPerTree = 256;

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

// The process and everything it started that still runs (the children its main thread started,
// as /proc lists them), summed; false when the root is gone.
bool SumTree(pid_t root, ProcessUsage& sum)
{
    QList<pid_t> pending{root};
    bool found = false;
    for (int visited = 0; !pending.isEmpty() && visited < kMostProcessesPerTree; ++visited) {
        const pid_t pid = pending.takeLast();
        const QString procDir = ProcDir(pid);
        const KernelStat stat = ReadKernelStat(procDir);
        if (!stat.valid)
            continue;
        found = true;
        sum.cpuTicks += stat.cpuTicks;
        sum.writtenBytes += WrittenBytes(procDir);
        const QByteArray children =
            ReadWholeFile(procDir + QStringLiteral("/task/") + WholeText(pid) + QStringLiteral("/children"));
        for (const QByteArray& child : children.split(' ')) {
            if (const pid_t childPid = child.trimmed().toInt(); childPid > 0)
                pending << childPid;
        }
    }
    return found;
}

} // namespace

QHash<pid_t, ProcessUsage> UsageOfProcessTrees(const QList<pid_t>& roots)
{
    QHash<pid_t, ProcessUsage> usage;
    for (const pid_t root : roots) {
        ProcessUsage sum;
        if (SumTree(root, sum))
            usage.insert(root, sum);
    }
    return usage;
}

} // namespace vantrel
