/*
 * Resolves a logical program name to a full path. AppPath takes the first hit from RegisteredPath,
 * the program folder and PATH, and keeps no result between calls.
 */
#include "platform/app_paths.h"

#include "platform/environment.h"
#include "platform/executable_names.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vantrel {

namespace {

bool IsProgram(const QString& path)
{
    // Folders usually carry the execute bit too, so isExecutable alone would accept one.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString RegisteredPath(const QString& logicalName)
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The list starts with the user's own folder; the system-wide ones come first here.
    std::reverse(folders.begin(), folders.end());
    for (const QString& folder : folders) {
        const QSettings store(folder + QStringLiteral("/AppPaths.ini"), QSettings::IniFormat);
        const QString path = store.value(QStringLiteral("AppPaths/") + logicalName).toString();
        // An entry whose file is gone or not executable is skipped, so a later folder can still
        // supply the program.
        if (!path.isEmpty() && IsProgram(path))
            return path;
    }
    return {};
}

} // namespace

QString AppPath(const QString& logicalName)
{
    const QString registered = RegisteredPath(logicalName);
    if (!registered.isEmpty())
        return registered;
    // The store is keyed by the logical name; both searches below use the file name derived from
    // it.
    const QString file = ExecutableFileName(logicalName);
    const QString beside = ProgramFolder() + u'/' + file;
    if (IsProgram(beside))
        return beside;
    return QStandardPaths::findExecutable(file);
}

} // namespace vantrel
