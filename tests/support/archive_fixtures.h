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

// An entry of a ZIP written byte by byte (stored, not packed), for what libarchive's writer does
// not write: entries made on Windows, which carry no Unix mode, and names in GBK without the
// UTF-8 flag.
struct ZipRecord {
    QByteArray name; // as stored; a folder's ends in "/"
    QByteArray content;
    int madeOn = 0;            // the system of "version made by": 0 MS-DOS (Windows), 3 Unix
    quint32 attributes = 0x20; // external attributes: MS-DOS bits below, a Unix mode above
    bool utf8Flag = false;
    // When not -1, the records state this unpacked size, in a ZIP64 field, whatever the content.
    qint64 statedSize = -1;

    // As a Windows archiver writes it: no Unix mode, a folder marked by its MS-DOS bit.
    static ZipRecord Windows(const QByteArray& name, const QByteArray& content = {})
    {
        return {name, content, 0, name.endsWith('/') ? 0x10u : 0x20u, false, -1};
    }
    // Made on Unix with `mode` (type and permission bits, as Info-ZIP stores them; 0 for none).
    static ZipRecord Unix(const QByteArray& name, const QByteArray& content, quint32 mode)
    {
        return {name, content, 3, mode << 16, false, -1};
    }
};
bool WriteZip(const QString& zipPath, const QList<ZipRecord>& records);

// The text in GBK (CP936), as a Chinese Windows archiver stores names.
QByteArray Gbk(const QString& text);

// The permission bits of every entry below a folder (links' included), by its relative path.
QMap<QString, int> FolderModes(const QString& folder);

// Every entry below a folder by its relative path: a file's content, "-> target" for a link,
// "<folder>" for a folder. Two snapshots are equal when nothing in the folder changed.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

} // namespace vantrel::test
