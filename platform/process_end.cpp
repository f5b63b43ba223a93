#include "platform/process_end.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

QString ProcDir(pid_t pid)
{
    return QStringLiteral("/proc/%1").arg(pid);
}

pid_t ParentOf(pid_t pid)
{
    QFile file(ProcDir(pid) + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}

bool IsAncestorOfThisProcess(pid_t pid)
{
    for (pid_t ancestor = getppid(); ancestor > 1; ancestor = ParentOf(ancestor)) {
        if (ancestor == pid)
            return true;
    }
    return false;
}

} // namespace

EndOutcome EndProcess(pid_t pid)
{
    if (pid <= 0)
        return EndOutcome::NotFound;
    struct stat owner {};
    if (::stat(ProcDir(pid).toLocal8Bit().constData(), &owner) != 0)
        return EndOutcome::NotFound;
    if (pid == 1 || owner.st_uid != getuid() || IsAncestorOfThisProcess(pid))
        return EndOutcome::Refused;
    if (::kill(pid, SIGKILL) == 0)
        return EndOutcome::Ended;
    return errno == ESRCH ? EndOutcome::NotFound : EndOutcome::Refused;
}

} // namespace vantrel
