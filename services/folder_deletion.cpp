/*
 * Deletes a file, a link or a whole folder tree, settling links and files first so that the home
 * folder guard judges real folders only.
 */
#include "services/folder_deletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

bool HoldsOrIsHome(const QString& canonicalPath)
{
    const QString home = QDir(QDir::homePath()).canonicalPath();
    if (canonicalPath == QLatin1String("/") || canonicalPath == home)
        return true;
    // The added slash makes "/home" match "/home/user" but not "/home/us".
    return home.startsWith(canonicalPath + QLatin1Char('/'));
}

} // namespace

bool DeleteFolderTree(const QString& path)
{
    // cleanPath drops a final slash, which would otherwise lead through a link to its target.
    const QFileInfo info(QDir::cleanPath(path));
    if (path.isEmpty() || !(info.exists() || info.isSymLink()))
        return false;
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(info.filePath());
    if (HoldsOrIsHome(info.canonicalFilePath()))
        return false;
    return QDir(info.filePath()).removeRecursively();
}

} // namespace vantrel
