/*
 * Works out where the program is installed and where its data goes, from environment variables
 * with fallbacks. DataFolderFor joins the two: it hangs the program folder's last component below
 * the program-data folder. Folders are stripped of final slashes before they are joined, so either
 * spelling gives the same result.
 */
#include "platform/environment.h"

#include "platform/make_path.h"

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

// Stops at one character, so that "/" stays the root instead of becoming empty.
QString WithoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QStringList PathComponents(const QString& path)
{
    return QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

bool InstalledUnderProgramFiles(const QString& programFolder, const QString& programFilesDir,
                                bool hasProgramData)
{
    const QStringList folder = PathComponents(programFolder);
    const QStringList programFiles = PathComponents(programFilesDir);
    // mid gives a shorter list when the folder has fewer components, so "/opt" does not count as
    // below "/opt/apps".
    return hasProgramData && folder.mid(0, programFiles.size()) == programFiles;
}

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
    return UserDataHome();
}

QString UserDataHome()
{
    const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(xdgDataHome))
        return WithoutFinalSlash(xdgDataHome);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString DataFolderFor(const QString& programDir, const QString& programDataDir)
{
    const QString programFolder = WithoutFinalSlash(programDir);
    if (programDataDir.isEmpty())
        return programFolder == QLatin1String("/") ? programFolder : programFolder + QLatin1Char('/');
    // "/opt/apps/vantrel/" and "/home/u/.local/share" give "/home/u/.local/share/vantrel"; a final
    // slash left on the program folder would make fileName empty.
    const QString folder =
        WithoutFinalSlash(programDataDir) + QLatin1Char('/') + QFileInfo(programFolder).fileName();
    if (!QFileInfo::exists(folder))
        MakeSureDirectoryPathExists(folder + QLatin1Char('/')); // a failure shows in later writes
    return folder + QLatin1Char('/');
}

QString ProgramFolder()
{
    if (!ProgramFolderOverride().isEmpty())
        return ProgramFolderOverride();
    // applicationDirPath needs the application object; before one exists, the kernel's link to the
    // executable gives the folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void SetProgramFolder(const QString& folder)
{
    ProgramFolderOverride() = WithoutFinalSlash(folder);
}

} // namespace vantrel
