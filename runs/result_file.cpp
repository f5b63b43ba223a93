#include "runs/result_file.h"

#include "platform/numbers.h"
#include "runs/failure_cause.h"
#include "runs/work_file_journal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vantrel {

namespace {

// File names longer than this do not fit most file systems; a work name is shortened to fit
// (it only has to be unique), so that a final name near the limit still gets its work file.
constexpr qsizetype kLongestName = 255;

QString WorkName(const QString& finalName, int attempt)
{
    const QString suffix = QStringLiteral(".work") + (attempt > 0 ? QLatin1Char('(') + WholeText(attempt) + QLatin1Char(')') : QString())
                           + QStringLiteral(".mp4");
    QString stem = QFileInfo(finalName).completeBaseName();
    while (!stem.isEmpty() && QFile::encodeName(QLatin1Char('.') + stem + suffix).size() > kLongestName)
        stem.chop(1);
    return QLatin1Char('.') + stem + suffix;
}

QByteArray Encoded(const QString& name)
{
    return QFile::encodeName(name);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Renames inside the folder without replacing a file that is there: errno EEXIST then.
bool RenameWithoutReplacing(int folder, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a hard link fails where a file is, too.
    if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
        ::unlinkat(folder, from.constData(), 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor hard links (FAT): the check and the rename are then two steps.
    struct stat there {};
    if (::fstatat(folder, to.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

// Gives the work file its final name. A file that was at that name when the result was begun
// (`earlier`, held open: an earlier run's result, a file of the user's) is replaced in the same
// rename, but only while it is still that file; any other file there is left alone (errno
// EEXIST). Held open, its inode cannot pass to a new file put in its place.
bool GiveFinalName(int folder, const QByteArray& from, const QByteArray& to, int earlier)
{
    struct stat there {};
    struct stat held {};
    if (earlier < 0 || ::fstatat(folder, to.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        return RenameWithoutReplacing(folder, from, to);
    if (::fstat(earlier, &held) != 0 || !SameFile(there, held)) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.constData(), folder, to.constData()) == 0;
}

// Every living result, so that closing mid-run can remove their work files (the editor has one
// thread: no lock).
std::set<ResultFile*>& LivingResults()
{
    static std::set<ResultFile*> living;
    return living;
}

} // namespace

void DiscardEveryUnsettledResult()
{
    for (ResultFile* result : LivingResults())
        result->Discard();
}

QString FirstWorkPath(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    return info.path() + QLatin1Char('/') + WorkName(info.fileName(), 0);
}

ResultFile::ResultFile() { LivingResults().insert(this); }

ResultFile::ResultFile(const QString& finalPath) : finalPath_(finalPath)
{
    LivingResults().insert(this);
    const QFileInfo info(finalPath);
    folderPath_ = info.path();
    workName_ = WorkName(info.fileName(), 0);
    workPath_ = folderPath_ + QLatin1Char('/') + workName_;
    folder_ = ::open(Encoded(folderPath_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return;
    HoldEarlierFile(info.fileName());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = WorkName(info.fileName(), attempt);
        const int file = ::openat(folder_, Encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file >= 0) {
            workName_ = name;
            workPath_ = folderPath_ + QLatin1Char('/') + name;
            struct stat made {};
            if (::fstat(file, &made) == 0)
                NoteWorkFile(workPath_, made.st_dev, made.st_ino);
            ::close(file);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    Close();
}

ResultFile::~ResultFile()
{
    Discard();
    Close();
    LivingResults().erase(this);
}

ResultFile::ResultFile(ResultFile&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), folderPath_(std::move(other.folderPath_)),
      workName_(std::move(other.workName_)), workPath_(std::move(other.workPath_)),
      finalPath_(std::move(other.finalPath_)), earlier_(std::exchange(other.earlier_, -1)), settled_(other.settled_)
{
    LivingResults().insert(this);
}

ResultFile& ResultFile::operator=(ResultFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        Close();
        folder_ = std::exchange(other.folder_, -1);
        folderPath_ = std::move(other.folderPath_);
        workName_ = std::move(other.workName_);
        workPath_ = std::move(other.workPath_);
        finalPath_ = std::move(other.finalPath_);
        earlier_ = std::exchange(other.earlier_, -1);
        settled_ = other.settled_;
    }
    return *this;
}

bool ResultFile::InPlace() const
{
    if (!Made() || settled_)
        return false;
    struct stat held {};
    struct stat named {};
    struct stat work {};
    return ::fstat(folder_, &held) == 0 && ::stat(Encoded(folderPath_).constData(), &named) == 0
           && SameFile(held, named)
           && ::fstatat(folder_, Encoded(workName_).constData(), &work, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(work.st_mode);
}

void ResultFile::Clear()
{
    if (!Made() || settled_)
        return;
    const int file = ::openat(folder_, Encoded(workName_).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (file >= 0)
        ::close(file);
}

bool ResultFile::TakeOver(ResultFile& other)
{
    if (!Made() || !other.Made() || settled_ || other.settled_ || !InPlace() || !other.InPlace())
        return false;
    if (::renameat(other.folder_, Encoded(other.workName_).constData(), folder_, Encoded(workName_).constData()) != 0)
        return false;
    other.Settle(true); // its work name is gone
    NoteReplacedWorkFile(workPath_);
    return true;
}

QString ResultFile::Publish()
{
    QString cause;
    if (!InPlace()) {
        cause = QStringLiteral("输出文件夹在处理中被移动或替换：") + folderPath_;
    } else if (GiveFinalName(folder_, Encoded(workName_), Encoded(QFileInfo(finalPath_).fileName()), earlier_)) {
        Settle(true);
        return QString();
    } else if (errno == EEXIST) {
        cause = QStringLiteral("输出文件名已被其他文件占用：") + finalPath_;
    } else {
        cause = FailureCause({}, finalPath_);
        if (cause.isEmpty())
            cause = QStringLiteral("结果文件无法命名：") + finalPath_;
    }
    Discard();
    return cause;
}

void ResultFile::Discard()
{
    if (!Made() || settled_)
        return;
    // A work file that cannot be removed (its folder became read-only) stays in the journal, so
    // that a later start removes it.
    Settle(::unlinkat(folder_, Encoded(workName_).constData(), 0) == 0 || errno == ENOENT);
}

void ResultFile::Settle(bool workFileGone)
{
    settled_ = true;
    if (workFileGone)
        ForgetWorkFile(workPath_);
}

void ResultFile::HoldEarlierFile(const QString& finalName)
{
    earlier_ = ::openat(folder_, Encoded(finalName).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat earlier {};
    if (earlier_ >= 0 && (::fstat(earlier_, &earlier) != 0 || S_ISDIR(earlier.st_mode))) {
        ::close(earlier_);
        earlier_ = -1; // a folder is never replaced
    }
}

void ResultFile::Close()
{
    for (int* fd : {&folder_, &earlier_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

} // namespace vantrel
