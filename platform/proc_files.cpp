#include "platform/proc_files.h"

#include "platform/numbers.h"

#include <QFile>
#include <QList>

namespace vantrel {

QString ProcDir(pid_t pid)
{
    return QStringLiteral("/proc/") + WholeText(pid);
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
    if (!rest.isEmpty())
        stat.parentPid = rest.first().toInt();
    return stat;
}

} // namespace vantrel
