/*
 * Works out, after a row has failed, which cause can still be seen from outside, and keeps it for
 * the user. Each check returns a finished Chinese message, or an empty string when it finds
 * nothing wrong, so FailureCause can run them in order and return the first text that isn't empty.
 * FailureNotes then shows that text under the row's label, and ClosingText appends the last one to
 * the run's final message. The checks look at the disk as it is at the time of the call.
 */
#include "runs/failure_cause.h"

#include "platform/numbers.h"
#include "runs/run_host.h"
#include "services/media_probes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <climits>
#include <unistd.h>

namespace vantrel {

namespace {

// A disk with less room than this after a failed job was filled by it.
constexpr std::int64_t kFullDiskBytes = 1024 * 1024;

QString OutputFolderCause(const QString& folder)
{
    // Existence is tested first because access() also fails for a missing folder, which would then
    // be reported as not writable. Creating a file in a folder takes both write and search
    // permission.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("输出文件夹不存在：") + folder;
    // access() also answers for a read-only file system and this user's rights.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("输出文件夹不可写：") + folder;
    return QString();
}

QString TooLongText(long bytes, long limit, const QString& name)
{
    return QStringLiteral("文件名过长（") + WholeText(bytes) + QStringLiteral("字节，文件系统上限")
           + WholeText(limit) + QStringLiteral("字节）：") + name;
}

// The name itself, then the whole path (the system's limit counts its final NUL). A folder whose
// own path is too long cannot be asked for its limits: the system's general ones hold then.
QString NameLengthCause(const QString& folder, const QString& name)
{
    // Limits count encoded bytes, not characters: in UTF-8 a Chinese character usually takes
    // three, so 85 of them just fill a limit of 255 and 86 (258 bytes) exceed it.
    const QByteArray folderBytes = QFile::encodeName(folder);
    const long askedNameLimit = ::pathconf(folderBytes.constData(), _PC_NAME_MAX);
    const long nameLimit = askedNameLimit > 0 ? askedNameLimit : NAME_MAX;
    const auto nameBytes = static_cast<long>(QFile::encodeName(name).size());
    if (nameBytes > nameLimit)
        return TooLongText(nameBytes, nameLimit, name);
    const QString path = QDir(folder).filePath(name);
    const auto pathBytes = static_cast<long>(QFile::encodeName(path).size()) + 1;
    if (pathBytes > PATH_MAX)
        return TooLongText(pathBytes, PATH_MAX, path);
    return QString();
}

QString FullDiskCause(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QStorageInfo storage(folder);
        // A volume that cannot be queried is skipped, not reported as full. With 900 KiB left the
        // disk counts as full, with exactly 1 MiB it does not.
        if (storage.isValid() && storage.bytesAvailable() < kFullDiskBytes)
            return QStringLiteral("磁盘空间已满：") + storage.rootPath();
    }
    return QString();
}

QString NotAVideoCause(const QString& sourcePath)
{
    // A probe result without a width counts as no video, so a pure sound file can end up here too.
    const auto info = GetVideoInfo(sourcePath);
    if (info && !info->width.isEmpty())
        return QString();
    return QStringLiteral("源文件不是可读的视频：") + sourcePath;
}

QString WithoutStatusPrefix(const QString& statusText)
{
    static const QString kPrefix = QStringLiteral("状态：");
    return statusText.startsWith(kPrefix) ? statusText.mid(kPrefix.size()) : statusText;
}

} // namespace

QString UnreadableSourceCause(const QString& sourcePath)
{
    QFile source(sourcePath);
    // The file is only opened as a test; the local QFile closes it on return.
    if (QFileInfo(sourcePath).isFile() && source.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("源视频无法读取：") + sourcePath;
}

QString IntroWithoutPictureCause(const QString& introPath)
{
    const StreamFacts facts = GetStreamFacts(introPath);
    // Without a picture and without a known sound length the clip is not judged here.
    if (facts.width > 0 || !facts.soundSeconds)
        return QString();
    return QStringLiteral("片头视频没有画面：") + introPath;
}

QString UnusableWatermarkCause(const QString& picturePath)
{
    return QStringLiteral("水印图片无法使用：") + picturePath;
}

QString WatermarkTooLargeCause(int videoWidth, int videoHeight)
{
    return QStringLiteral("视频画面过小，放不下水印图片：") + WholeText(videoWidth) + QLatin1Char('x')
           + WholeText(videoHeight);
}

QString UnknownLengthCause(const QString& sourcePath)
{
    return QStringLiteral("源文件时长未知：") + sourcePath;
}

QString FailureCause(const QStringList& sourcePaths, const QString& outputPath, const QStringList& workFolders,
                     const QString& toolCause)
{
    // Readability comes before the video probe below, which would otherwise blame an unreadable
    // file for not being a video.
    for (const QString& source : sourcePaths)
        if (QString cause = UnreadableSourceCause(source); !cause.isEmpty())
            return cause;
    const QFileInfo output(outputPath);
    const QString folder = output.absolutePath();
    // All three texts are built before the loop picks the first one. The length check leads
    // because an overlong folder path also fails the existence test and would be reported as
    // missing.
    for (const QString& cause : {NameLengthCause(folder, output.fileName()), OutputFolderCause(folder),
                                 FullDiskCause(QStringList{folder} + workFolders)})
        if (!cause.isEmpty())
            return cause;
    for (const QString& source : sourcePaths)
        if (QString cause = NotAVideoCause(source); !cause.isEmpty())
            return cause;
    return toolCause;
}

void FailureNotes::Note(RunHost& host, const QString& where, const QString& cause)
{
    if (cause.isEmpty())
        return;
    // The prefix is stripped here because the status bar line below adds its own; otherwise it
    // would appear twice.
    last_ = where + QStringLiteral("失败：") + WithoutStatusPrefix(cause);
    ++count_;
    host.SetStatusText(QStringLiteral("状态：") + last_);
}

QString FailureNotes::ClosingText(const QString& finishedText) const
{
    if (count_ == 0)
        return finishedText;
    // No separator is inserted, so finishedText must end in one if it needs it. After three noted
    // rows the text ends in the last cause and "（共3项失败）".
    QString text = finishedText + last_;
    if (count_ > 1)
        text += QStringLiteral("（共") + WholeText(count_) + QStringLiteral("项失败）");
    return text;
}

QString RowLabel(int row)
{
    return QStringLiteral("第") + WholeText(row) + QStringLiteral("行");
}

void ShowRunEndsBeforeFirstRow(RunHost& host, int firstRow, const QString& text)
{
    host.SetStatusText(QStringLiteral("状态：") + text);
    host.SetRowStatus(firstRow, text);
}

} // namespace vantrel
