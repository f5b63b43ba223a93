#include "tools/winrar/archive_unpack.h"

#include <QDir>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace vantrel {

namespace {

struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;
using Writer = std::unique_ptr<archive, WriterFree>;

UnpackResult Failure(const QString& why)
{
    return {false, why};
}

QString ArchiveError(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

// The path without "." components, or "" when it is absolute or leaves its starting folder.
QString ContainedPath(const QString& base, const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return {};
    QStringList kept = base.isEmpty() ? QStringList() : base.split(u'/');
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (kept.isEmpty())
                return {};
            kept.removeLast();
        } else if (part != u".") {
            kept << part;
        }
    }
    return kept.join(u'/');
}

QString EntryPath(archive_entry* entry)
{
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(entry));
}

// An entry's own path may not contain ".." at all; a link may point anywhere inside the target.
UnpackResult CheckEntry(archive_entry* entry, QString& relativePath)
{
    const QString path = EntryPath(entry);
    if (path.startsWith(u'/') || path.split(u'/').contains(QStringLiteral("..")))
        return Failure(QStringLiteral("refused path outside the folder: ") + path);
    relativePath = ContainedPath({}, path);
    if (relativePath.isEmpty())
        return path.isEmpty() || path == u"." || path == u"./"
            ? UnpackResult{true, {}}
            : Failure(QStringLiteral("refused path: ") + path);
    if (const char* target = archive_entry_symlink(entry)) {
        const QString folder = QFileInfo(relativePath).path();
        const QString resolved = ContainedPath(folder == u"." ? QString() : folder,
                                               QFile::decodeName(target));
        if (resolved.isEmpty() && QFile::decodeName(target) != u".")
            return Failure(QStringLiteral("refused link outside the folder: ") + path);
    }
    if (const char* target = archive_entry_hardlink(entry)) {
        const QString linked = QFile::decodeName(target);
        if (linked.startsWith(u'/') || linked.split(u'/').contains(QStringLiteral("..")))
            return Failure(QStringLiteral("refused link outside the folder: ") + path);
    }
    return {true, {}};
}

UnpackResult CopyData(archive* reader, archive* writer)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return {true, {}};
        if (status < ARCHIVE_WARN)
            return Failure(ArchiveError(reader));
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN)
            return Failure(ArchiveError(writer));
    }
}

// Unpacks every entry below the staging folder; stops at the first refused or broken entry.
UnpackResult UnpackInto(const QString& archivePath, const QString& staging)
{
    const Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    const Writer writer(archive_write_disk_new());
    // Paths were checked before; these guard the staging folder against links made by earlier
    // entries.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM
                                       | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                       | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    archive_write_disk_set_standard_lookup(writer.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 65536)
        != ARCHIVE_OK)
        return Failure(ArchiveError(reader.get()));
    archive_entry* entry = nullptr;
    int entries = 0;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return Failure(ArchiveError(reader.get()));
        QString relative;
        const UnpackResult checked = CheckEntry(entry, relative);
        if (!checked.ok)
            return checked;
        if (relative.isEmpty())
            continue;
        archive_entry_set_pathname(entry, QFile::encodeName(staging + u'/' + relative).constData());
        if (const char* linked = archive_entry_hardlink(entry))
            archive_entry_set_hardlink(
                entry, QFile::encodeName(staging + u'/' + ContainedPath({}, QFile::decodeName(linked)))
                           .constData());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return Failure(ArchiveError(writer.get()));
        if (archive_entry_size(entry) > 0) {
            const UnpackResult copied = CopyData(reader.get(), writer.get());
            if (!copied.ok)
                return copied;
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return Failure(ArchiveError(writer.get()));
        ++entries;
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN)
        return Failure(ArchiveError(writer.get()));
    if (entries == 0)
        return Failure(QStringLiteral("the archive holds nothing"));
    return {true, {}};
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// Moves the staged tree over the target: folders are merged, every other entry replaces the
// entry of the same name by one rename.
UnpackResult MoveIntoPlace(const QString& staged, const QString& target)
{
    const QDir folder(staged);
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString from = staged + u'/' + name;
        const QString to = target + u'/' + name;
        if (IsRealFolder(from) && IsRealFolder(to)) {
            const UnpackResult merged = MoveIntoPlace(from, to);
            if (!merged.ok)
                return merged;
            continue;
        }
        if (IsRealFolder(to))
            return Failure(QStringLiteral("a folder stands where the archive has a file: ") + to);
        // A file or link where the archive has a folder goes; a file is replaced by the rename.
        if (IsRealFolder(from))
            ::unlink(QFile::encodeName(to).constData());
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return Failure(QStringLiteral("cannot replace ") + to + QStringLiteral(": ")
                           + QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {true, {}};
}

} // namespace

UnpackResult UnpackArchive(const QString& archivePath, const QString& targetFolder)
{
    QString target = QFileInfo(targetFolder).absoluteFilePath();
    if (!QFileInfo(archivePath).isFile())
        return Failure(QStringLiteral("no archive at ") + archivePath);
    if (!QDir().mkpath(target) || !IsRealFolder(target))
        return Failure(QStringLiteral("cannot use the folder ") + target);
    const QString staging =
        target + QStringLiteral("/.WinRAR-unpack-") + QString::number(::getpid());
    QDir(staging).removeRecursively();
    if (!QDir().mkdir(staging))
        return Failure(QStringLiteral("cannot write into ") + target);
    UnpackResult result = UnpackInto(QFileInfo(archivePath).absoluteFilePath(), staging);
    if (result.ok)
        result = MoveIntoPlace(staging, target);
    QDir(staging).removeRecursively();
    return result;
}

} // namespace vantrel
