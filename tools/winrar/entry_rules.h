#pragma once
// What an update archive may hold, judged entry by entry before anything is written: relative
// paths that never climb with "..", regular files, folders and symbolic links only (no hard
// links, device nodes, FIFOs or sockets), no setuid or setgid bit, nothing writable by every
// user, no name twice, and no more entries or bytes than the limits.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <archive_entry.h>

#include <optional>

#include "tools/winrar/staged_move.h"

namespace vantrel {

struct UnpackLimits {
    qint64 maxTotalBytes = qint64(1) << 30; // unpacked, all files together
    int maxEntries = 20000;
};

// The checks that carry over from one entry to the next, and the links, judged once every entry
// is known.
class EntryRules {
public:
    explicit EntryRules(const UnpackLimits& limits) : limits_(limits) {}

    // "" when the entry is accepted; relativePath then holds its cleaned path ("" for the
    // folder itself). Otherwise why the archive is refused.
    QString Check(archive_entry* entry, QString& relativePath);

    // After the last entry: follows every symbolic link of the archive on the way and at its end,
    // as the system will once the update is in place over `targetFolder` (an entry of the archive
    // hides the one of the same path in the folder). "" when every link stays inside the folder;
    // otherwise why one does not (it leaves the folder, also through a chain of links, or loops).
    QString CheckLinks(const QString& targetFolder) const;

    qint64 TotalBytes() const { return totalBytes_; }
    int Entries() const { return entries_; }

private:
    struct Staged {
        bool folder = false;
        bool link = false;
        QString linkTarget;
    };

    QString CheckType(archive_entry* entry, const QString& path);
    QString CheckSize(archive_entry* entry, const QString& path);
    void Remember(const QString& relativePath, const Staged& staged);
    bool LinkAt(const QString& targetFolder, const QString& relativePath, QString& linkTarget) const;
    QString ResolvesInside(const QString& targetFolder, const QString& relativePath) const;

    UnpackLimits limits_;
    qint64 totalBytes_ = 0;
    int entries_ = 0;
    QHash<QString, Staged> staged_;
    QSet<QString> named_;
    QStringList links_;
};

// The path of an entry as the archive names it. Its bytes are UTF-8 when they are valid UTF-8,
// with or without the flag that says so; otherwise GBK (CP936), as Chinese Windows archivers
// write names without that flag. In a name without "/", the "\" separators of Windows archivers
// become "/" (as libarchive turns them for names it can read). Nothing when the bytes are
// neither UTF-8 nor GBK.
std::optional<QString> EntryPath(archive_entry* entry);

} // namespace vantrel
