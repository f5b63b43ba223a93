#include "platform/process_list.h"

#include "platform/executable_names.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

#include <pwd.h>
#include <sys/stat.h>

namespace vantrel {

namespace {

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

struct KernelStat {
    bool valid = false;
    QString kernelName;
    char state = '?';
    pid_t parentPid = 0;
};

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

bool HasEnded(char state)
{
    return state == 'Z' || state == 'X' || state == 'x';
}

QStringList ReadArguments(const QString& procDir)
{
    QByteArray text = ReadWholeFile(procDir + QStringLiteral("/cmdline"));
    if (text.endsWith('\0'))
        text.chop(1);
    QStringList arguments;
    if (text.isEmpty())
        return arguments;
    for (const QByteArray& part : text.split('\0'))
        arguments << QString::fromUtf8(part);
    return arguments;
}

QString UserNameOf(uid_t uid)
{
    static QHash<uid_t, QString> known;
    const auto found = known.constFind(uid);
    if (found != known.constEnd())
        return *found;
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    QString name;
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &result) == 0 && result)
        name = QString::fromLocal8Bit(result->pw_name);
    known.insert(uid, name);
    return name;
}

QList<pid_t> ProcessIds()
{
    QList<pid_t> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const int pid = entry.toInt(&isNumber);
        if (isNumber && pid > 0)
            ids << pid;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <typename Visit>
void ForEachLiveProcess(Visit visit)
{
    for (pid_t pid : ProcessIds()) {
        const QString procDir = QStringLiteral("/proc/%1").arg(pid);
        const KernelStat stat = ReadKernelStat(procDir);
        if (!stat.valid || HasEnded(stat.state))
            continue;
        visit(pid, procDir, stat);
    }
}

} // namespace

QList<ProcessInfo> RunningProcesses()
{
    QList<ProcessInfo> processes;
    ForEachLiveProcess([&](pid_t pid, const QString& procDir, const KernelStat& stat) {
        struct stat owner {};
        if (::stat(procDir.toLocal8Bit().constData(), &owner) != 0)
            return; // ended meanwhile
        ProcessInfo info;
        info.pid = pid;
        info.parentPid = stat.parentPid;
        info.arguments = ReadArguments(procDir);
        info.logicalName = LogicalProcessName(info.arguments, stat.kernelName);
        info.uid = owner.st_uid;
        info.userName = UserNameOf(owner.st_uid);
        processes << info;
    });
    return processes;
}

QStringList RunningProcessNames()
{
    QStringList names;
    ForEachLiveProcess([&](pid_t, const QString& procDir, const KernelStat& stat) {
        names << LogicalProcessName(ReadArguments(procDir), stat.kernelName);
    });
    return names;
}

} // namespace vantrel
