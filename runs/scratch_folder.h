#pragma once
// The scratch tree "Merg" under ScratchDriveRoot: the one place that names, deletes and creates
// scratch folders, so that no run can delete anything outside that tree.

#include <QString>

namespace vantrel {

// The path of an entry of the scratch tree: root + "Merg/" + relative ("" gives the tree itself,
// ending in "/"). The root is ScratchDriveRoot and ends in "/".
QString ScratchPath(const QString& scratchDriveRoot, const QString& relative = QString());

// Deletes the scratch folder Merg/relative with everything in it (links are removed, never
// followed). A relative path that climbs out of the tree ("..") or an empty root deletes nothing.
// Returns false when the folder still exists afterwards.
bool DeleteScratchFolder(const QString& scratchDriveRoot, const QString& relative = QString());

// Where a run's tool jobs write their logs: Merg/Logs/, so that they go with the run's other
// work files. "" without a scratch root (the jobs then log in their working folder).
QString ScratchLogFolder(const QString& scratchDriveRoot);

// Deletes Merg/relative and creates it again, empty, with every missing parent. Returns the
// folder's path ending in "/", or "" when it could not be made.
QString RecreateScratchFolder(const QString& scratchDriveRoot, const QString& relative = QString());

// Why Merg/relative could not be made afresh, in the status bar's words: the folder could not be
// emptied or made (its path), or there is no scratch drive at all.
QString ScratchFolderFailureCause(const QString& scratchDriveRoot, const QString& relative = QString());

// Marks the scratch tree under a root as in use by a run for the object's life. When the editor
// closes in the middle of the run, DeleteScratchInUse removes that run's work files (frames,
// sound, parts, logs), after the closing has ended its tool jobs.
class ScratchInUse {
public:
    explicit ScratchInUse(QString scratchDriveRoot);
    ~ScratchInUse();
    ScratchInUse(const ScratchInUse&) = delete;
    ScratchInUse& operator=(const ScratchInUse&) = delete;

private:
    QString root_;
};

// Deletes the scratch tree of every run going on.
void DeleteScratchInUse();

} // namespace vantrel
