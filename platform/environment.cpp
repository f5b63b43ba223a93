#include "platform/environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vantrel {

namespace {

QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

QString WithoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString ProgramFilesDir()
{
    if (qEnvironmentVariableIsSet("programfiles"))
        return qEnvironmentVariable("programfiles");
    return QStringLiteral(VANTREL_INSTALL_PREFIX);
}

bool HasProgramData()
{
    return qEnvironmentVariableIsSet("programdata");
}

QString ProgramDataDir()
{
    if (HasProgramData())
        return WithoutFinalSlash(qEnvironmentVariable("programdata"));
    const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdgDataHome.isEmpty())
        return WithoutFinalSlash(xdgDataHome);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString ProgramFolder()
{
    if (!ProgramFolderOverride().isEmpty())
        return ProgramFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void SetProgramFolder(const QString& folder)
{
    ProgramFolderOverride() = WithoutFinalSlash(folder);
}

} // namespace vantrel
