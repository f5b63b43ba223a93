#pragma once
// The ready drives for scratch files: mounted local file systems that are writable and not
// pseudo or memory file systems, in mount-point order. When no such mount can be seen, the home
// folder's file system is the one drive, with the home folder as its root.

#include <QList>
#include <QString>
#include <cstdint>

namespace vantrel {

struct ReadyDrive {
    QString mountPoint;          // "/", "/mnt/data"
    QString root;                // where this user may create folders, ending in "/": the mount
                                 // point, else the home folder when it lies on this drive
    std::int64_t availableBytes = 0;
};

QList<ReadyDrive> ReadyDrives();

} // namespace vantrel
