/*
 * Puts a copy of the fault tool into a folder under another file name and steers it through two
 * environment variables. InstallFaultTool leaves them set for programs started later, while
 * NamesakeProcess changes them only around the start of its own child.
 */
#include "support/fault_tool.h"

#include "platform/program_start.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>

namespace vantrel {

namespace {

QString FaultToolPath()
{
    return QStringLiteral(VANTREL_FAULT_TOOL_PROGRAM);
}

bool CopyAsMediaTool(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("DuzEdeda"));
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    return QDir().mkpath(folder) && QFile::copy(FaultToolPath(), target);
}

} // namespace

bool InstallFaultTool(const QString& programFolder, const QString& fault, const QString& when)
{
    qputenv("VANTREL_FAULT", fault.toUtf8());
    qputenv("VANTREL_FAULT_WHEN", when.toUtf8());
    return CopyAsMediaTool(programFolder);
}

NamesakeProcess::NamesakeProcess()
{
    if (!CopyAsMediaTool(folder_.path()))
        return;
    const QByteArray before = qgetenv("VANTREL_FAULT");
    const QByteArray beforeWhen = qgetenv("VANTREL_FAULT_WHEN");
    qputenv("VANTREL_FAULT", "hang");
    qunsetenv("VANTREL_FAULT_WHEN");
    pid_ = StartOwnedProgram(QDir(folder_.path()).filePath(QStringLiteral("DuzEdeda")), {}, folder_.path()).pid;
    qputenv("VANTREL_FAULT", before);
    qputenv("VANTREL_FAULT_WHEN", beforeWhen);
}

NamesakeProcess::~NamesakeProcess()
{
    // A pid of 0 would make kill signal this process's whole group.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

bool NamesakeProcess::Running() const
{
    // With WNOHANG, 0 means the child has not ended yet; once it has, this call also collects it.
    return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

} // namespace vantrel
