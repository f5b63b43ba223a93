#include "tools/winrar/zip_directory.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace vantrel {

namespace {

constexpr quint64 kEndSignature = 0x06054b50;
constexpr quint64 kZip64LocatorSignature = 0x07064b50;
constexpr quint64 kZip64EndSignature = 0x06064b50;
constexpr quint64 kCentralSignature = 0x02014b50;
constexpr quint64 kLocalSignature = 0x04034b50;
constexpr qint64 kEndBytes = 22;
constexpr qint64 kZip64LocatorBytes = 20;
constexpr qint64 kZip64EndBytes = 56;
constexpr qint64 kCentralBytes = 46;
constexpr qint64 kLocalBytes = 30;
constexpr qint64 kMostCommentBytes = 65535;
constexpr qint64 kMostDirectoryBytes = qint64(64) << 20;
constexpr quint16 kZip64ExtraField = 0x0001;
constexpr quint64 kSizeInZip64Field = 0xffffffff;
constexpr int kMadeOnUnix = 3;
constexpr quint64 kPermissionBits = 07777;

// The little-endian number of `size` bytes at `at`; 0 past the end.
quint64 Number(const QByteArray& bytes, qint64 at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<quint8>(bytes.at(at + i));
    return value;
}

QByteArray ReadAt(QFile& file, qint64 at, qint64 size)
{
    return at >= 0 && file.seek(at) ? file.read(size) : QByteArray();
}

// The name by which an entry is looked up: libarchive ends a folder's name in "/" and turns the
// "\" separators of Windows archivers into "/" when the name has no "/".
QByteArray NameKey(QByteArray name)
{
    while (name.endsWith('/'))
        name.chop(1);
    if (!name.contains('/'))
        name.replace('\\', '/');
    return name;
}

struct Directory {
    qint64 start = 0;      // where the directory lies in the file
    qint64 size = 0;
    quint64 entries = 0;
    qint64 correction = 0; // what data before the archive adds to every offset it records
};

// The ZIP64 end record belonging to the end record at `endAt`; false when there is none.
bool ReadZip64End(QFile& file, qint64 endAt, Directory& directory, qint64& recordedStart)
{
    const QByteArray locator = ReadAt(file, endAt - kZip64LocatorBytes, kZip64LocatorBytes);
    const qint64 recordAt = endAt - kZip64LocatorBytes - kZip64EndBytes;
    const QByteArray record = ReadAt(file, recordAt, kZip64EndBytes);
    if (Number(locator, 0, 4) != kZip64LocatorSignature || Number(record, 0, 4) != kZip64EndSignature)
        return false;
    directory.entries = Number(record, 32, 8);
    directory.size = static_cast<qint64>(std::min<quint64>(Number(record, 40, 8), kMostDirectoryBytes + 1));
    recordedStart = static_cast<qint64>(std::min<quint64>(Number(record, 48, 8), INT64_MAX));
    directory.start = recordAt - directory.size;
    return true;
}

// The last end record in the file's tail from which a whole directory fits before it.
std::optional<Directory> FindDirectory(QFile& file)
{
    const qint64 tailAt = std::max<qint64>(0, file.size() - kEndBytes - kMostCommentBytes);
    const QByteArray tail = ReadAt(file, tailAt, file.size() - tailAt);
    for (qint64 at = tail.size() - kEndBytes; at >= 0; --at) {
        if (Number(tail, at, 4) != kEndSignature)
            continue;
        Directory directory;
        directory.entries = Number(tail, at + 10, 2);
        directory.size = static_cast<qint64>(Number(tail, at + 12, 4));
        qint64 recordedStart = static_cast<qint64>(Number(tail, at + 16, 4));
        directory.start = tailAt + at - directory.size;
        const bool zip64 = directory.entries == 0xffff || Number(tail, at + 12, 4) == kSizeInZip64Field
            || Number(tail, at + 16, 4) == kSizeInZip64Field;
        if (zip64 && !ReadZip64End(file, tailAt + at, directory, recordedStart))
            continue;
        if (directory.start < 0 || directory.size > kMostDirectoryBytes)
            continue;
        directory.correction = directory.start - recordedStart;
        return directory;
    }
    return std::nullopt;
}

// The local header's offset of a directory record, from its ZIP64 field when it does not fit.
qint64 LocalHeaderOffset(const QByteArray& record, qint64 extraAt, qint64 extraSize)
{
    const quint64 offset = Number(record, 42, 4);
    if (offset != kSizeInZip64Field)
        return static_cast<qint64>(offset);
    for (qint64 at = extraAt; at + 4 <= extraAt + extraSize;) {
        const quint64 id = Number(record, at, 2);
        const qint64 size = static_cast<qint64>(Number(record, at + 2, 2));
        if (id == kZip64ExtraField) {
            // Only the fields that did not fit are there, in this order.
            qint64 field = at + 4;
            field += Number(record, 24, 4) == kSizeInZip64Field ? 8 : 0; // unpacked size
            field += Number(record, 20, 4) == kSizeInZip64Field ? 8 : 0; // packed size
            return field + 8 <= at + 4 + size ? static_cast<qint64>(Number(record, field, 8)) : -1;
        }
        at += 4 + size;
    }
    return -1;
}

} // namespace

std::optional<ZipDirectory> ZipDirectory::Read(const QString& zipPath)
{
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> directory = FindDirectory(file);
    if (!directory)
        return std::nullopt;
    const QByteArray records = ReadAt(file, directory->start, directory->size);
    if (records.size() != directory->size)
        return std::nullopt;
    ZipDirectory result;
    qint64 at = 0;
    for (quint64 i = 0; i < directory->entries; ++i) {
        if (Number(records, at, 4) != kCentralSignature)
            return std::nullopt;
        const qint64 nameSize = static_cast<qint64>(Number(records, at + 28, 2));
        const qint64 extraSize = static_cast<qint64>(Number(records, at + 30, 2));
        const qint64 commentSize = static_cast<qint64>(Number(records, at + 32, 2));
        const qint64 recordSize = kCentralBytes + nameSize + extraSize + commentSize;
        const QByteArray record = records.mid(at, recordSize);
        if (record.size() != recordSize)
            return std::nullopt;
        const qint64 localAt = LocalHeaderOffset(record, kCentralBytes + nameSize, extraSize);
        const QByteArray local = ReadAt(file, localAt + directory->correction, kLocalBytes);
        if (localAt < 0 || Number(local, 0, 4) != kLocalSignature)
            return std::nullopt;
        const QByteArray localName = ReadAt(file, localAt + directory->correction + kLocalBytes,
                                            static_cast<qint64>(Number(local, 26, 2)));
        const bool madeOnUnix = Number(record, 5, 1) == kMadeOnUnix;
        const bool permissions = (Number(record, 38, 4) >> 16 & kPermissionBits) != 0;
        result.unixMode_.insert(NameKey(localName), madeOnUnix && permissions);
        at += record.size();
    }
    return result;
}

bool ZipDirectory::CarriesUnixMode(const QByteArray& entryName) const
{
    return unixMode_.value(NameKey(entryName), false);
}

bool ZipDirectory::Lists(const QByteArray& entryName) const
{
    return unixMode_.contains(NameKey(entryName));
}

} // namespace vantrel
