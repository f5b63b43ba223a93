#include "platform/proc_files.h"

#include "platform/numbers.h"

#include <QFile>
#include <QList>

namespace vantrel {

QString ProcDir(pid_t pid)
{
    return QStringLiteral("/proc/") + WholeText(pid);
}

QString ExecutablePath(pid_t pid)
{
    return pid > 0 ? QFile::symLinkTarget(ProcDir(pid) + QStringLiteral("/exe")) : QString();
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

// /proc/PID/stat: "pid (comm) state ppid ...". comm may hold blanks and parentheses, so the
// fields after it are found from the last ")".
KernelStat ReadKernelStat(const QString& procDir)
{
    const QByteArray text = ReadWholeFile(procDir + QStringLiteral("/stat"));
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open || close + 4 > text.size())
        return {};
    KernelStat stat;
    stat.valid = true;
    stat.kernelName = QString::fromUtf8(text.mid(open + 1, close - open - 1));
    stat.state = text.at(close + 2);
    const QList<QByteArray> rest = text.mid(close + 4).split(' ');
    // Fields counted from the parent: 0 parent, 1 process group, 2 session, 11 user time, 12 system
    // time, 18 start time.
    if (!rest.isEmpty())
        stat.parentPid = rest.first().toInt();
    if (rest.size() > 2) {
        stat.processGroup = rest.at(1).toInt();
        stat.session = rest.at(2).toInt();
    }
    if (rest.size() > 12)
        stat.cpuTicks = rest.at(11).toULongLong() + rest.at(12).toULongLong();
    if (rest.size() > 18)
        stat.startTicks = rest.at(18).toULongLong();
    return stat;
}

} // namespace vantrel
