#include "tools/winrar/archive_unpack.h"

#include "tools/winrar/entry_modes.h"
#include "tools/winrar/folder_lock.h"
#include "tools/winrar/interrupted_unpack.h"
#include "tools/winrar/staged_move.h"
#include "tools/winrar/tree_removal.h"
#include "tools/winrar/zip_directory.h"

#include <QDir>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/statvfs.h>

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

constexpr qint64 kMegabyte = 1024 * 1024;

UnpackResult Failure(const QString& why)
{
    return {false, false, why};
}

QString ArchiveError(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

Reader OpenZip(const QString& archivePath, QString& error)
{
    Reader reader(archive_read_new());
    archive_read_support_format_zip_seekable(reader.get()); // the central directory is the list
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 65536)
        != ARCHIVE_OK) {
        error = QStringLiteral("not a ZIP archive or unreadable: ") + ArchiveError(reader.get());
        return {};
    }
    return reader;
}

// The headers alone, every entry judged before anything is written.
UnpackResult CheckEntries(const QString& archivePath, const QString& target,
                          const ZipDirectory& directory, EntryRules& rules)
{
    QString error;
    const Reader reader = OpenZip(archivePath, error);
    if (!reader)
        return Failure(error);
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return Failure(ArchiveError(reader.get()));
        QString relative;
        const QString refusal = rules.Check(entry, relative);
        if (!refusal.isEmpty())
            return Failure(refusal);
        if (archive_entry_is_encrypted(entry))
            return Failure(QStringLiteral("refused encrypted entry: ") + relative);
        // Whether it carries a Unix mode is read there: an entry it does not list is not judged.
        if (!directory.Lists(archive_entry_pathname(entry)))
            return Failure(QStringLiteral("refused entry that the archive's directory does not list: ")
                           + relative);
    }
    if (rules.Entries() == 0)
        return Failure(QStringLiteral("the archive holds nothing"));
    const QString links = rules.CheckLinks(target);
    return links.isEmpty() ? UnpackResult{true, false, {}} : Failure(links);
}

// Room for every file, each rounded up to whole blocks, and a little more.
UnpackResult CheckFreeSpace(const QString& target, const EntryRules& rules)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(target).constData(), &disk) != 0)
        return Failure(QStringLiteral("cannot read the free space of ") + target);
    const qint64 block = std::max<qint64>(disk.f_bsize, 4096);
    const qint64 needed = rules.TotalBytes() + rules.Entries() * block + kMegabyte;
    const qint64 available = static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
    if (needed > available)
        return Failure(QStringLiteral("not enough free space in %1: the update needs %2 MB, %3 MB are free")
                           .arg(target)
                           .arg((needed + kMegabyte - 1) / kMegabyte)
                           .arg(available / kMegabyte));
    if (disk.f_files != 0 && static_cast<qint64>(disk.f_favail) < rules.Entries() + 16)
        return Failure(QStringLiteral("not enough free file entries (inodes) in ") + target);
    return {true, false, {}};
}

// Every write must succeed in full: libarchive reports a failed write (a full disk) as a mere
// warning and would pad the file to its size.
UnpackResult CopyData(archive* reader, archive* writer, la_int64_t declaredSize)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    la_int64_t written = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return {true, false, {}};
        if (status != ARCHIVE_OK)
            return Failure(ArchiveError(reader));
        written += static_cast<la_int64_t>(size);
        if (written > declaredSize)
            return Failure(QStringLiteral("an entry holds more data than its header says"));
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
            return Failure(QStringLiteral("cannot write: ") + ArchiveError(writer));
    }
}

UnpackResult WriteEntries(const QString& archivePath, const QString& staged,
                          const UnpackLimits& limits, const ZipDirectory& directory,
                          const ModeRules& modes)
{
    QString error;
    const Reader reader = OpenZip(archivePath, error);
    if (!reader)
        return Failure(error);
    const Writer writer(archive_write_disk_new());
    // The entries were judged before; these guard the staging folder once more.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM
                                       | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                       | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    // The same rules again: the archive is read a second time and must not have changed.
    EntryRules rules(limits);
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return Failure(ArchiveError(reader.get()));
        QString relative;
        const QString refusal = rules.Check(entry, relative);
        if (!refusal.isEmpty())
            return Failure(refusal);
        if (relative.isEmpty())
            continue;
        const bool carriesUnixMode = directory.CarriesUnixMode(archive_entry_pathname(entry));
        if (archive_entry_filetype(entry) == AE_IFREG || archive_entry_filetype(entry) == AE_IFDIR)
            archive_entry_set_perm(entry, StagedMode(entry, carriesUnixMode, relative, modes));
        archive_entry_set_pathname(entry, QFile::encodeName(staged + u'/' + relative).constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return Failure(QStringLiteral("cannot write: ") + ArchiveError(writer.get()));
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size(entry) > 0) {
            const UnpackResult copied =
                CopyData(reader.get(), writer.get(), archive_entry_size(entry));
            if (!copied.ok)
                return copied;
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return Failure(QStringLiteral("cannot write: ") + ArchiveError(writer.get()));
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return Failure(QStringLiteral("cannot write: ") + ArchiveError(writer.get()));
    return {true, false, {}};
}

// A staging folder of a name no other has, whatever staging folders stay in the folder; "" when
// none can be made.
QString MakeStagingFolder(const QString& target)
{
    QByteArray pattern = QFile::encodeName(target + u'/' + QString::fromUtf16(kStagingPrefix))
        + "XXXXXX";
    return ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
}

// Unpacks the judged archive into a staging folder (`staging`, once it is made) and judges the
// programs the update would leave.
UnpackResult Stage(const QString& archivePath, const UnpackLimits& limits, const ModeRules& modes,
                   QString& staging)
{
    const std::optional<ZipDirectory> directory = ZipDirectory::Read(archivePath);
    if (!directory)
        return Failure(QStringLiteral("not a ZIP archive or unreadable: no central directory"));
    EntryRules rules(limits);
    UnpackResult result = CheckEntries(archivePath, modes.target, *directory, rules);
    if (result.ok)
        result = CheckFreeSpace(modes.target, rules);
    if (!result.ok)
        return result;
    // Once made, the staging folder goes with the rest of a failed unpack, also when its tree
    // cannot be made.
    staging = MakeStagingFolder(modes.target);
    const QString tree = staging + QStringLiteral("/new");
    if (staging.isEmpty() || !QDir().mkdir(tree))
        return Failure(QStringLiteral("cannot write into ") + modes.target);
    result = WriteEntries(archivePath, tree, limits, *directory, modes);
    if (!result.ok)
        return result;
    const QString programs = CheckProgramsAfterUpdate(tree, modes);
    return programs.isEmpty() ? result : Failure(programs);
}

} // namespace

UnpackResult UnpackArchive(const QString& archivePath, const QString& targetFolder,
                           const UnpackOptions& options)
{
    const QString target = QFileInfo(targetFolder).absoluteFilePath();
    if (!QFileInfo(archivePath).isFile())
        return Failure(QStringLiteral("no archive at ") + archivePath);
    if (!QDir().mkpath(target) || !IsRealFolder(target))
        return Failure(QStringLiteral("cannot use the folder ") + target);
    const FolderLock lock(target);
    if (!lock.Locked())
        return Failure(QStringLiteral("another unpack into %1 is running").arg(target));
    // Staging folders of earlier runs: a move they had begun is put back first.
    const RestoreResult restored = UndoInterruptedUnpacks(target);
    if (restored.outcome == RestoreOutcome::Failed)
        return {false, true, restored.error};
    QString staging;
    UnpackResult result = Stage(QFileInfo(archivePath).absoluteFilePath(), options.limits,
                                {target, options.programs}, staging);
    if (result.ok) {
        const MoveResult moved = MoveIntoPlace(staging, target, options.afterEachMove);
        result = {moved.outcome == MoveOutcome::Moved, moved.outcome == MoveOutcome::Incomplete,
                  moved.error};
    }
    // What could not be put back stays for the next run to undo. Otherwise the staging folder
    // goes before the result is told: a refusal leaves the folder as it was.
    QString why;
    if (!staging.isEmpty() && !result.incomplete && !RemoveTree(staging, &why) && !result.ok)
        result.error += QStringLiteral("; the staging folder stays: ") + why;
    return result;
}

} // namespace vantrel
