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

// Deletes Merg/relative and creates it again, empty, with every missing parent. Returns the
// folder's path ending in "/", or "" when it could not be made.
QString RecreateScratchFolder(const QString& scratchDriveRoot, const QString& relative = QString());

} // namespace vantrel
