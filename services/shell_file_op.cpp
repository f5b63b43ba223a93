/*
 * The operation text must read as deletion before the path is looked at; the refusals then come
 * before any removal.
 */
#include "services/shell_file_op.h"

#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

constexpr std::int64_t deleteOperation = 3;

bool HoldsOrIsHome(const QString& canonicalPath)
{
    const QString home = QDir(QDir::homePath()).canonicalPath();
    if (canonicalPath == QLatin1String("/") || canonicalPath == home)
        return true;
    // The added slash keeps /home/an from counting as a parent of /home/anna.
    return home.startsWith(canonicalPath + QLatin1Char('/'));
}

bool DeleteForGood(const QString& source)
{
    // Cleaning drops a trailing slash, so "link/" is seen as the link, not its folder.
    const QFileInfo info(QDir::cleanPath(source));
    if (source.isEmpty() || !(info.exists() || info.isSymLink()))
        return false;
    // isDir follows links, so links must be caught first.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(info.filePath());
    if (HoldsOrIsHome(info.canonicalFilePath()))
        return false;
    return QDir(info.filePath()).removeRecursively();
}

} // namespace

bool ShellFileOp(const QString& source, const QString& target, const QString& operation)
{
    Q_UNUSED(target)
    if (RoundToWhole(LeadingNumber(operation)) != deleteOperation)
        return false;
    return DeleteForGood(source);
}

} // namespace vantrel
