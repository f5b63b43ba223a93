/*
 * Makes test archives in two ways, through libarchive and by putting ZIP bytes together by hand,
 * and reads folder trees back as maps that can be compared. WriteArchive feeds its entries one by
 * one to WriteEntry, and the two SetZip functions then change header fields in the finished file
 * through PatchZip. WriteZip builds the local records and the central directory side by side,
 * because each central record needs the offset of its local one.
 */
#include "support/archive_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <sys/stat.h>

namespace vantrel::test {

namespace {

// A hard link falls under the default: it is a regular file entry, and the link target set in
// WriteEntry is what makes it a link.
mode_t FileType(ArchiveEntry::Kind kind)
{
    switch (kind) {
    case ArchiveEntry::Kind::Folder:
        return AE_IFDIR;
    case ArchiveEntry::Kind::Symlink:
        return AE_IFLNK;
    default:
        return AE_IFREG;
    }
}

bool WriteEntry(archive* writer, const ArchiveEntry& item)
{
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, QFile::encodeName(item.path).constData());
    archive_entry_set_filetype(entry, FileType(item.kind));
    archive_entry_set_perm(entry, static_cast<mode_t>(item.kind == ArchiveEntry::Kind::Folder
                                                          ? 0755
                                                          : item.mode));
    // A fixed time keeps the entries the same whenever the tests run.
    archive_entry_set_mtime(entry, 1700000000, 0);
    const QByteArray target = QFile::encodeName(item.linkTarget);
    if (item.kind == ArchiveEntry::Kind::Symlink)
        archive_entry_set_symlink(entry, target.constData());
    if (item.kind == ArchiveEntry::Kind::Hardlink)
        archive_entry_set_hardlink(entry, target.constData());
    // Links and folders state size 0 and write no data, even when the item has content.
    const bool hasData = item.kind == ArchiveEntry::Kind::File;
    archive_entry_set_size(entry, hasData ? item.content.size() : 0);
    bool ok = archive_write_header(writer, entry) == ARCHIVE_OK;
    // The call returns the number of bytes taken, so a short write counts as a failure too.
    if (ok && hasData && !item.content.isEmpty())
        ok = archive_write_data(writer, item.content.constData(),
                                static_cast<size_t>(item.content.size()))
            == item.content.size();
    archive_entry_free(entry);
    return ok;
}

// Rewrites the file after `patch` changed its bytes; false when it found no central directory.
bool PatchZip(const QString& zipPath, const std::function<void(QByteArray&, qsizetype)>& patch)
{
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // The first match is taken as the first central record, so the entry data before it must not
    // contain these four bytes.
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    // Opening for writing empties the file, so this comes only after the signature was found;
    // otherwise the file stays as it was.
    if (central < 0 || !file.open(QIODevice::WriteOnly))
        return false;
    patch(bytes, central);
    return file.write(bytes) == bytes.size();
}

// Overwrites bytes in place, lowest first: 0x81a4 with size 2 becomes a4 81. The range must
// already lie inside the array.
void PutLittleEndian(QByteArray& bytes, qsizetype at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied without a branch. Empty content gives a CRC of 0.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Append(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

bool WriteZip(const QString& zipPath, const QList<ZipRecord>& records)
{
    constexpr quint32 kVersion = 20;
    constexpr quint32 kUtf8Flag = 0x800;
    constexpr quint32 kDosTime = 0x21; // 1 January 1980
    QByteArray local;
    QByteArray central;
    for (const ZipRecord& record : records) {
        const quint32 flags = record.utf8Flag ? kUtf8Flag : 0;
        const quint32 crc = Crc32(record.content);
        const quint32 size = static_cast<quint32>(record.content.size());
        // Must be read before this record is appended. After a first record with a 5-byte name, 3
        // bytes of content and no extra field, the second offset is 30 + 5 + 3 = 38.
        const quint32 offset = static_cast<quint32>(local.size());
        QByteArray extra;
        if (record.statedSize >= 0) {
            Append(extra, 0x0001, 2); // ZIP64: the unpacked size, which the record says does not fit
            Append(extra, 8, 2);
            Append(extra, static_cast<quint32>(record.statedSize), 4);
            Append(extra, static_cast<quint32>(static_cast<quint64>(record.statedSize) >> 32), 4);
        }
        // All ones tells a reader to take the unpacked size from the ZIP64 field. The packed size
        // stays true, so the data can still be located.
        const quint32 unpacked = record.statedSize >= 0 ? 0xffffffffu : size;
        Append(local, 0x04034b50, 4);
        for (const quint32 field : {kVersion, flags, 0u /* stored */, 0u, kDosTime})
            Append(local, field, 2);
        for (const quint32 field : {crc, size, unpacked})
            Append(local, field, 4);
        Append(local, static_cast<quint32>(record.name.size()), 2);
        Append(local, static_cast<quint32>(extra.size()), 2);
        local += record.name + extra + record.content;
        Append(central, 0x02014b50, 4);
        // The upper byte names the system and the lower one the version: madeOn 3 gives 0x0314.
        for (const quint32 field : {static_cast<quint32>(record.madeOn) << 8 | kVersion, kVersion, flags,
                                    0u, 0u, kDosTime})
            Append(central, field, 2);
        for (const quint32 field : {crc, size, unpacked})
            Append(central, field, 4);
        // After the two lengths come the comment length, the disk number and the internal
        // attributes, all zero.
        for (const quint32 field : {static_cast<quint32>(record.name.size()),
                                    static_cast<quint32>(extra.size()), 0u, 0u, 0u})
            Append(central, field, 2);
        Append(central, record.attributes, 4);
        Append(central, offset, 4);
        central += record.name + extra;
    }
    QByteArray end;
    Append(end, 0x06054b50, 4);
    // Two disk numbers, then the entry count for this disk and for the whole archive, which are
    // the same in a single file. Each has 16 bits, so the count must stay below 65536.
    for (const quint32 field : {0u, 0u, static_cast<quint32>(records.size()), static_cast<quint32>(records.size())})
        Append(end, field, 2);
    Append(end, static_cast<quint32>(central.size()), 4);
    // The local records open the file, so their total size is also the offset where the central
    // directory starts.
    Append(end, static_cast<quint32>(local.size()), 4);
    Append(end, 0, 2);
    QFile file(zipPath);
    const QByteArray bytes = local + central + end;
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Gbk(const QString& text)
{
    QStringEncoder gbk("GBK");
    return gbk(text);
}

bool SetZipEntryMode(const QString& zipPath, quint32 mode)
{
    return PatchZip(zipPath, [mode](QByteArray& bytes, qsizetype central) {
        bytes[central + 5] = 3; // made on Unix: the upper half of the attributes is the mode
        // The attributes start at byte 38 of the central record, so their upper half is at 40.
        // Only the low 16 bits of the mode are stored.
        PutLittleEndian(bytes, central + 40, mode, 2);
    });
}

bool SetZipEntrySize(const QString& zipPath, quint32 unpackedSize)
{
    return PatchZip(zipPath, [unpackedSize](QByteArray& bytes, qsizetype central) {
        // The first local header starts at byte 0 of the file, so its field offset needs no base.
        // Both headers get the same size so that they agree.
        PutLittleEndian(bytes, 22, unpackedSize, 4); // the local header
        PutLittleEndian(bytes, central + 24, unpackedSize, 4);
    });
}

bool WriteArchive(const QString& archivePath, const char* format, const char* filter,
                  const QList<ArchiveEntry>& entries)
{
    archive* writer = archive_write_new();
    bool ok = archive_write_set_format_by_name(writer, format) == ARCHIVE_OK
        && (!*filter || archive_write_add_filter_by_name(writer, filter) == ARCHIVE_OK)
        && archive_write_open_filename(writer, QFile::encodeName(archivePath).constData())
            == ARCHIVE_OK;
    for (const ArchiveEntry& entry : entries)
        ok = ok && WriteEntry(writer, entry);
    // The close comes first in the condition so that it runs even after a failed entry. It writes
    // what is still pending, such as a ZIP's central directory, so its own failure counts as well.
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok;
}

QMap<QString, int> FolderModes(const QString& folder)
{
    QMap<QString, int> modes;
    // Hidden brings in dot files, and System brings in broken links and special files, which would
    // otherwise be left out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        // lstat reads a link's own mode, where stat would follow it to the target. The mask keeps
        // the set-user-ID, set-group-ID and sticky bits with the permissions.
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
            modes[QDir(folder).relativeFilePath(path)] = static_cast<int>(status.st_mode & 07777);
    }
    return modes;
}

QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        // Links are tested first because isDir follows them: a link to a folder would otherwise be
        // recorded as a folder.
        if (info.isSymLink()) {
            // Qt gives the target as an absolute path, so a relative link to "b" inside /a reads
            // "-> /a/b".
            entries[relative] = "-> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            entries[relative] = "<folder>";
        } else {
            QFile file(info.filePath());
            entries[relative] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        }
    }
    return entries;
}

} // namespace vantrel::test
