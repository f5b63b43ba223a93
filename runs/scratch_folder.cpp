/*
 * Names, empties and rebuilds the folders of a run's temporary tree. Deletions go through
 * DeleteScratchFolder, which checks the relative path before it touches the disk;
 * RecreateScratchFolder builds on it and so gets the same check. The roots of running work stand
 * in one static list, which ScratchInUse fills and empties and DeleteScratchInUse walks.
 */
#include "runs/scratch_folder.h"

#include "services/folder_deletion.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vantrel {

namespace {

const QString kScratchTreeName = QStringLiteral("Merg");

// Cleaning folds the inner steps first: "a/../b" becomes "b" and passes, "a/../../b" becomes
// "../b" and is refused. An empty path passes and stands for the whole tree.
bool IsInsideTree(const QString& relative)
{
    const QString cleaned = QDir::cleanPath(relative);
    return !QDir::isAbsolutePath(relative) && cleaned != QStringLiteral("..")
           && !cleaned.startsWith(QStringLiteral("../"));
}

// The roots of the runs going on (one thread: no lock).
QStringList& RootsInUse()
{
    static QStringList roots;
    return roots;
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

QString ScratchLogFolder(const QString& scratchDriveRoot)
{
    return scratchDriveRoot.isEmpty() ? QString() : ScratchPath(scratchDriveRoot, QStringLiteral("Logs/"));
}

bool DeleteScratchFolder(const QString& scratchDriveRoot, const QString& relative)
{
    if (scratchDriveRoot.isEmpty() || !IsInsideTree(relative))
        return false;
    const QString folder = QDir::cleanPath(ScratchPath(scratchDriveRoot, relative));
    const QFileInfo info(folder);
    // exists() follows a link, so a link whose target is missing needs the second test, or it
    // would count as already gone.
    if (!info.exists() && !info.isSymLink())
        return true;
    return DeleteFolderTree(folder);
}

QString RecreateScratchFolder(const QString& scratchDriveRoot, const QString& relative)
{
    if (!DeleteScratchFolder(scratchDriveRoot, relative))
        return QString();
    const QString folder = WithFinalSeparator(QDir::cleanPath(ScratchPath(scratchDriveRoot, relative)));
    return QDir().mkpath(folder) ? folder : QString();
}

QString ScratchFolderFailureCause(const QString& scratchDriveRoot, const QString& relative)
{
    if (scratchDriveRoot.isEmpty())
        return QStringLiteral("没有可写入临时文件的磁盘");
    return QStringLiteral("临时文件夹无法清空或建立：") + QDir::cleanPath(ScratchPath(scratchDriveRoot, relative));
}

ScratchInUse::ScratchInUse(QString scratchDriveRoot) : root_(std::move(scratchDriveRoot))
{
    RootsInUse() << root_;
}

ScratchInUse::~ScratchInUse()
{
    // Takes out one entry only, so a second object with the same root keeps its mark.
    RootsInUse().removeOne(root_);
}

void DeleteScratchInUse()
{
    for (const QString& root : RootsInUse())
        DeleteScratchFolder(root);
}

} // namespace vantrel
