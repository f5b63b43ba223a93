#include "tools/winrar/interrupted_unpack.h"

#include "tools/winrar/folder_lock.h"
#include "tools/winrar/staged_move.h"
#include "tools/winrar/tree_removal.h"

#include <QDir>

namespace vantrel {

namespace {

QStringList StagingFolders(const QString& target)
{
    return QDir(target).entryList({QString::fromUtf16(kStagingPrefix) + u'*'},
                                  QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
}

} // namespace

bool HasStagingFolder(const QString& target)
{
    return !StagingFolders(target).isEmpty();
}

RestoreResult UndoInterruptedUnpacks(const QString& target)
{
    RestoreResult result;
    for (const QString& name : StagingFolders(target)) {
        const QString staging = target + u'/' + name;
        const bool hadMoves = HasMovePlan(staging);
        if (!RollBackInterruptedMove(staging, target))
            return {RestoreOutcome::Failed,
                    QStringLiteral("an earlier unpack into %1 was cut short and cannot be undone")
                        .arg(target)};
        if (hadMoves)
            result.outcome = RestoreOutcome::Undone;
        // With its moves put back it holds nothing the folder needs; should it stay (a file the
        // system will not let go), the next unpack takes a staging folder of another name.
        RemoveTree(staging);
    }
    return result;
}

RestoreResult RestoreInterruptedUnpacks(const QString& target)
{
    if (!HasStagingFolder(target))
        return {};
    const FolderLock lock(target);
    if (!lock.Locked())
        return {RestoreOutcome::Busy, QStringLiteral("an archiver works in ") + target};
    return UndoInterruptedUnpacks(target);
}

} // namespace vantrel
