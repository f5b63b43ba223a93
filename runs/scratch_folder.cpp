#include "runs/scratch_folder.h"

#include "services/shell_file_op.h"

#include <QDir>
#include <QFileInfo>

namespace vantrel {

namespace {

const QString kScratchTreeName = QStringLiteral("Merg");

bool IsInsideTree(const QString& relative)
{
    const QString cleaned = QDir::cleanPath(relative);
    return !QDir::isAbsolutePath(relative) && cleaned != QStringLiteral("..")
           && !cleaned.startsWith(QStringLiteral("../"));
}

QString WithFinalSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString ScratchPath(const QString& scratchDriveRoot, const QString& relative)
{
    const QString tree = WithFinalSeparator(scratchDriveRoot) + kScratchTreeName + QLatin1Char('/');
    return relative.isEmpty() ? tree : tree + relative;
}

bool DeleteScratchFolder(const QString& scratchDriveRoot, const QString& relative)
{
    if (scratchDriveRoot.isEmpty() || !IsInsideTree(relative))
        return false;
    const QString folder = QDir::cleanPath(ScratchPath(scratchDriveRoot, relative));
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    return ShellFileOp(folder, QString(), QStringLiteral("3"));
}

QString RecreateScratchFolder(const QString& scratchDriveRoot, const QString& relative)
{
    if (!DeleteScratchFolder(scratchDriveRoot, relative))
        return QString();
    const QString folder = WithFinalSeparator(QDir::cleanPath(ScratchPath(scratchDriveRoot, relative)));
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace vantrel
