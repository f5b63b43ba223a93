#pragma once
// Archives made by the tests with libarchive's writers (zip, 7z, tar; RAR has no writer).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace vantrel::test {

struct ArchiveEntry {
    enum class Kind { File, Folder, Symlink, Hardlink };
    QString path;
    QByteArray content;
    Kind kind = Kind::File;
    QString linkTarget;
    int mode = 0644;

    static ArchiveEntry File(const QString& path, const QByteArray& content, int mode = 0644)
    {
        return {path, content, Kind::File, {}, mode};
    }
    static ArchiveEntry Folder(const QString& path) { return {path, {}, Kind::Folder, {}, 0755}; }
    static ArchiveEntry Symlink(const QString& path, const QString& target)
    {
        return {path, {}, Kind::Symlink, target, 0777};
    }
    static ArchiveEntry Hardlink(const QString& path, const QString& target)
    {
        return {path, {}, Kind::Hardlink, target, 0644};
    }
};

// format: a libarchive format name ("zip", "7zip", "gnutar"); filter: "" or a filter name
// ("gzip"). True when the archive was written.
bool WriteArchive(const QString& archivePath, const char* format, const char* filter,
                  const QList<ArchiveEntry>& entries);

// Patches the first entry of a ZIP written by WriteArchive in place, with what libarchive's
// writer would not write: a Unix mode of any file type (a device node), or an unpacked size
// that its data does not have. True when the file was patched.
bool SetZipEntryMode(const QString& zipPath, quint32 mode);
bool SetZipEntrySize(const QString& zipPath, quint32 unpackedSize);

// Every entry below a folder by its relative path: a file's content, "-> target" for a link,
// "<folder>" for a folder. Two snapshots are equal when nothing in the folder changed.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

} // namespace vantrel::test
