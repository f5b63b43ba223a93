#include "runs/plain_tool.h"

#include "platform/executable_names.h"
#include "platform/make_path.h"
#include "runs/failure_cause.h"
#include "runs/media_tool.h"
#include "runs/run_host.h"
#include "runs/whole_writes.h"
#include "runs/work_file_journal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantrel {

namespace {

constexpr size_t kCopyStep = 1 << 20;

// The rest of an open file into another; false with errno set when a step failed.
bool CopyBytes(int from, int to)
{
    std::vector<char> buffer(kCopyStep);
    for (off_t copied = 0;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteWholeAt(to, buffer.data(), got, copied))
            return false;
        copied += got;
    }
}

// Copies the source into a new file at the target (with the source's permissions). Returns 0, or
// the system's error number of the step that failed (EFBIG past a file-size limit); a half copy
// is removed.
int CopyIntoNewFile(const QString& source, const QString& target)
{
    const QByteArray targetName = QFile::encodeName(target);
    const int from = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return errno;
    struct stat info {};
    int error = 0;
    const int to = ::fstat(from, &info) == 0
                       ? ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777)
                       : -1;
    if (to < 0)
        error = errno;
    else if (!CopyBytes(from, to))
        error = errno;
    if (to >= 0 && ::close(to) != 0 && error == 0)
        error = errno;
    ::close(from);
    if (error != 0 && to >= 0)
        ::unlink(targetName.constData());
    return error;
}

// Copies over the target; 0 or the system's error number.
int CopyReplacingWithError(const QString& source, const QString& target)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return 0;
    const QString staged = targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".new");
    QFile::remove(staged);
    if (const int error = CopyIntoNewFile(source, staged); error != 0)
        return error;
    if (ReplaceFile(staged, target)) {
        // A pass's result copied over the row's work file: the journal learns the new file.
        NoteReplacedWorkFile(target);
        return 0;
    }
    const int error = errno;
    QFile::remove(staged);
    return error;
}

// The reason the user can act on, in their words; "" for other failures.
QString PlacementReason(int error)
{
    switch (error) {
    case EFBIG: return QStringLiteral("文件大小超出系统限制");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间已满");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("数据文件夹不可写");
    default: return QString();
    }
}

// Why no runnable copy of the media tool is in the data folder after the copy; "" when one is.
QString PlaceMediaTool(const QString& programDir, const QString& appDataDir)
{
    const QString file = ExecutableFileName(kMediaTool);
    int error = MakeSureDirectoryPathExists(appDataDir) ? 0 : ENOENT;
    // The program folder's tool is a link to FFmpeg: the copy is of the program itself.
    if (error == 0)
        error = CopyReplacingWithError(programDir + file, appDataDir + file);
    // A data folder that cannot be written keeps an older copy at best; without any, every job
    // of the run would fail.
    if (QFileInfo(appDataDir + file).isExecutable())
        return QString();
    const QString reason = PlacementReason(error);
    const QString because = reason.isEmpty() ? QString() : QStringLiteral("（") + reason + QStringLiteral("）");
    return QStringLiteral("媒体工具无法放入数据文件夹") + because + QStringLiteral("，未做任何处理！");
}

} // namespace

bool PlaceMediaToolForRun(RunHost& host, int firstRow)
{
    const QString cause = PlaceMediaTool(host.ProgramDir(), host.AppDataDir());
    if (cause.isEmpty())
        return true;
    ShowRunEndsBeforeFirstRow(host, firstRow, cause);
    return false;
}

bool CopyReplacing(const QString& source, const QString& target)
{
    return CopyReplacingWithError(source, target) == 0;
}

bool ReplaceFile(const QString& workFile, const QString& target)
{
    return std::rename(QFile::encodeName(workFile).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace vantrel
