#include "runs/work_file_journal.h"

#include "runs/whole_writes.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// One entry per work file: device, inode and path, separated by TAB, ended by NUL (a path may
// hold line breaks and TABs, never NUL; the path comes last, so its TABs do not matter).
constexpr char kEntryEnd = '\0';
// Earlier editors kept one "WorkFiles.lst" without a lock: it is read as an ended editor's.
const QString kJournalPattern = QStringLiteral("WorkFiles*.lst");
constexpr char kJournalTemplate[] = "WorkFiles.XXXXXX.lst";
constexpr int kTemplateSuffixLength = 4; // ".lst"
constexpr int kMostJournalAttempts = 3;

struct Entry {
    QByteArray path;
    qulonglong device = 0;
    qulonglong inode = 0;
};

struct OwnJournal {
    QString folder; // empty: no journal is kept
    QByteArray path;
    int fd = -1;
    QList<Entry> entries; // this editor's work files that are still there
};

OwnJournal& Journal()
{
    static OwnJournal journal;
    return journal;
}

QByteArray Encoded(const QList<Entry>& entries)
{
    QByteArray text;
    for (const Entry& entry : entries)
        text += QByteArray::number(entry.device) + '\t' + QByteArray::number(entry.inode) + '\t' + entry.path + kEntryEnd;
    return text;
}

QList<Entry> Decoded(const QByteArray& text)
{
    QList<Entry> entries;
    for (const QByteArray& line : text.split(kEntryEnd)) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 3)
            continue;
        Entry entry;
        bool deviceRead = false;
        bool inodeRead = false;
        entry.device = fields.at(0).toULongLong(&deviceRead);
        entry.inode = fields.at(1).toULongLong(&inodeRead);
        entry.path = line.mid(fields.at(0).size() + fields.at(1).size() + 2);
        if (deviceRead && inodeRead && !entry.path.isEmpty())
            entries << entry;
    }
    return entries;
}

QByteArray ReadAll(int fd)
{
    QByteArray text;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, got);
        offset += got;
    }
}

// The new content over the old, then cut to its length: a kill in between leaves old entries
// behind the new ones, which name files that are gone or no longer the run's.
bool WriteAll(int fd, const QByteArray& content)
{
    return WriteWholeAt(fd, content.constData(), content.size(), 0) && ::ftruncate(fd, content.size()) == 0;
}

// Whether the path still names the open file: another start may have removed it meanwhile.
bool StillNamed(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

// True when the entry's file is gone: removed now, removed before, or no longer the run's file.
bool RemoveIfStillOurs(const Entry& entry)
{
    struct stat info {};
    if (::lstat(entry.path.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(info.st_mode) || info.st_dev != entry.device || info.st_ino != entry.inode)
        return true;
    return ::unlink(entry.path.constData()) == 0 || errno == ENOENT;
}

// A journal whose lock is free belongs to an editor that no longer runs: its work files go, and
// so does the journal once every one of them is gone.
void CleanUpEndedJournal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, name)) {
        QList<Entry> left = Decoded(ReadAll(fd));
        left.removeIf(RemoveIfStillOurs);
        if (left.isEmpty())
            ::unlink(name.constData());
        else
            WriteAll(fd, Encoded(left));
    }
    ::close(fd);
}

// Made under a name of its own and locked before anyone may take it for an ended editor's: one
// that a start removed between the two is given up for a new one. It is kept open, and so
// locked, while this editor has work files to note.
bool OpenOwnJournal()
{
    OwnJournal& journal = Journal();
    if (journal.fd >= 0)
        return true;
    if (journal.folder.isEmpty())
        return false;
    for (int attempt = 0; attempt < kMostJournalAttempts; ++attempt) {
        QByteArray name = QFile::encodeName(QDir(journal.folder).filePath(QString::fromLatin1(kJournalTemplate)));
        const int fd = ::mkostemps(name.data(), kTemplateSuffixLength, O_CLOEXEC);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, name)) {
            journal.fd = fd;
            journal.path = name;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void CloseOwnJournal()
{
    OwnJournal& journal = Journal();
    if (journal.fd < 0)
        return;
    if (journal.entries.isEmpty())
        ::unlink(journal.path.constData());
    ::close(journal.fd);
    journal.fd = -1;
    journal.path.clear();
}

// Writes this editor's entries; one that cannot be written now is written with the next note.
// Without entries the journal goes, so that the data folder holds nothing between runs.
void SaveEntries()
{
    if (Journal().entries.isEmpty())
        CloseOwnJournal();
    else if (OpenOwnJournal())
        WriteAll(Journal().fd, Encoded(Journal().entries));
}

qsizetype EntryOf(const QByteArray& path)
{
    const QList<Entry>& entries = Journal().entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).path == path)
            return i;
    }
    return -1;
}

} // namespace

bool UseWorkFileJournal(const QString& dataFolder)
{
    CloseOwnJournal();
    OwnJournal& journal = Journal();
    journal.entries.clear();
    journal.folder = dataFolder;
    if (dataFolder.isEmpty())
        return true;
    const QDir folder(dataFolder);
    folder.mkpath(QStringLiteral("."));
    for (const QString& name : folder.entryList({kJournalPattern}, QDir::Files | QDir::Hidden))
        CleanUpEndedJournal(folder.filePath(name));
    // Made when the first work file is noted; this only finds out whether it can be.
    const bool usable = OpenOwnJournal();
    CloseOwnJournal();
    return usable;
}

void NoteWorkFile(const QString& path, dev_t device, ino_t inode)
{
    OwnJournal& journal = Journal();
    if (journal.folder.isEmpty())
        return;
    journal.entries << Entry{QFile::encodeName(path), static_cast<qulonglong>(device), static_cast<qulonglong>(inode)};
    SaveEntries();
}

void NoteReplacedWorkFile(const QString& path)
{
    const qsizetype at = EntryOf(QFile::encodeName(path));
    struct stat info {};
    if (at < 0 || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    Entry& entry = Journal().entries[at];
    entry.device = static_cast<qulonglong>(info.st_dev);
    entry.inode = static_cast<qulonglong>(info.st_ino);
    SaveEntries();
}

void ForgetWorkFile(const QString& path)
{
    const qsizetype at = EntryOf(QFile::encodeName(path));
    if (at < 0)
        return;
    Journal().entries.removeAt(at);
    SaveEntries();
}

} // namespace vantrel
