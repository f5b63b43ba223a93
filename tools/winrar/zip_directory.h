#pragma once
// What libarchive does not tell of a ZIP entry: whether it carries a Unix mode. A ZIP entry made
// on Windows (its central directory record says "made on" 0, MS-DOS) has none, and libarchive
// then reports 0664 as if it had: an update zipped on Windows would turn every program it replaces
// into a file that cannot start. So the archiver reads the central directory itself.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vantrel {

class ZipDirectory {
public:
    // The central directory of the ZIP file (ZIP64 and data before the archive included);
    // nothing when it cannot be read.
    static std::optional<ZipDirectory> Read(const QString& zipPath);

    // Whether the entry of that name (its bytes as libarchive gives them) was made on Unix with
    // permission bits; false for entries of other systems, a Unix mode of 0, and unknown names.
    bool CarriesUnixMode(const QByteArray& entryName) const;

    // Whether the directory lists an entry of that name.
    bool Lists(const QByteArray& entryName) const;

private:
    // By the name the entry's local header holds (libarchive reads that one), as NameKey makes it.
    QHash<QByteArray, bool> unixMode_;
};

} // namespace vantrel
