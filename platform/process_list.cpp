#include "platform/process_list.h"

#include "platform/executable_names.h"
#include "platform/proc_files.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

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
        const QString procDir = ProcDir(pid);
        const KernelStat stat = ReadKernelStat(procDir);
        if (!stat.valid || HasEnded(stat.state))
            continue;
        visit(pid, procDir, stat);
    }
}

// The exact test for one process: live, and its logical name is the wanted one.
bool IsLiveProcessNamed(const QString& procDir, const QString& logicalName)
{
    const KernelStat stat = ReadKernelStat(procDir);
    return stat.valid && !HasEnded(stat.state)
        && LogicalProcessName(ReadArguments(procDir), stat.kernelName)
               .compare(logicalName, Qt::CaseInsensitive) == 0;
}

// The first bytes of a small /proc file, read with plain system calls: this runs for every
// process at every poll of a wait.
QByteArray ReadStart(const char* path, int limit)
{
    QByteArray bytes(limit, Qt::Uninitialized);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t got = ::read(fd, bytes.data(), limit);
    ::close(fd);
    bytes.truncate(got > 0 ? got : 0);
    return bytes;
}

bool SameFileName(QByteArrayView path, const QString& wantedFile)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = path.sliced(slash + 1);
    return name.size() >= 1
        && QString::fromUtf8(name).compare(wantedFile, Qt::CaseInsensitive) == 0;
}

// Whether the process could carry the wanted file name: one of the first three arguments
// (argv[0], or the script behind an interpreter) or, without arguments, the kernel's name.
bool MayBeNamed(const char* procDir, const QString& wantedFile)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/cmdline", procDir);
    const QByteArray commandLine = ReadStart(path, 4096);
    if (commandLine.isEmpty()) {
        std::snprintf(path, sizeof path, "%s/comm", procDir);
        return SameFileName(ReadStart(path, 64).trimmed(), wantedFile);
    }
    const QList<QByteArray> arguments = commandLine.split('\0');
    for (qsizetype i = 0; i < qMin<qsizetype>(arguments.size(), 3); ++i) {
        if (SameFileName(arguments.at(i), wantedFile))
            return true;
    }
    return false;
}

// Adds the processes of the name that are not in `found` yet, until there are `enough`.
void ScanForProcessesNamed(const QString& logicalName, const QString& wantedFile, int enough,
                           QList<pid_t>& found)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    while (found.size() < enough) {
        const dirent* entry = ::readdir(proc);
        if (!entry)
            break;
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || found.contains(pid))
            continue;
        const QByteArray procDir = "/proc/" + QByteArray::number(pid);
        if (MayBeNamed(procDir.constData(), wantedFile)
            && IsLiveProcessNamed(QString::fromLatin1(procDir), logicalName))
            found << pid;
    }
    ::closedir(proc);
}

} // namespace

int CountProcessesNamed(const QString& logicalName, int enough)
{
    const QString file = ExecutableFileName(logicalName);
    if (file.size() == logicalName.size() || file.isEmpty())
        return 0; // every logical name ends in ".exe"

    // A wait asks the same question many times while the same tool runs: the processes found
    // last time are checked first, and only when they are not enough is all of /proc read.
    static QMutex mutex;
    static QHash<QString, QList<pid_t>> lastFound;
    QMutexLocker lock(&mutex);
    const QString key = logicalName.toLower();
    QList<pid_t> found;
    for (pid_t pid : lastFound.value(key)) {
        if (found.size() < enough && IsLiveProcessNamed(ProcDir(pid), logicalName))
            found << pid;
    }
    if (found.size() < enough)
        ScanForProcessesNamed(logicalName, file, enough, found);
    if (found.isEmpty())
        lastFound.remove(key);
    else
        lastFound.insert(key, found);
    return static_cast<int>(found.size());
}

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

} // namespace vantrel
