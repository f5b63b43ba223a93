#pragma once
// Unpacking an update archive over an installation. The archive's format is found from its
// content (RAR 4 and 5, zip, 7z, tar with any compression libarchive reads). Entries whose path
// is absolute or climbs out with "..", and links that point outside the target folder, refuse
// the whole archive.
//
// Everything is first unpacked into a staging folder inside the target folder; only a complete,
// accepted archive is then moved into place, file by file, each by a rename that replaces the
// old file's name (the old file lives on for programs that have it open or run from it, such as
// the restarter itself). A refused, truncated or unreadable archive, or a full disk, therefore
// changes nothing in the target folder.

#include <QString>

namespace vantrel {

struct UnpackResult {
    bool ok = false;
    QString error; // why it failed, for the log; "" on success
};

UnpackResult UnpackArchive(const QString& archivePath, const QString& targetFolder);

} // namespace vantrel
