#include "runs/plain_tool.h"

#include "platform/executable_names.h"
#include "platform/make_path.h"
#include "runs/media_tool.h"
#include "runs/work_file_journal.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vantrel {

void PlaceMediaTool(const QString& programDir, const QString& appDataDir)
{
    const QString file = ExecutableFileName(kMediaTool);
    MakeSureDirectoryPathExists(appDataDir);
    // The program folder's tool is a link to FFmpeg: the copy is of the program itself.
    CopyReplacing(programDir + file, appDataDir + file);
}

bool CopyReplacing(const QString& source, const QString& target)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return true;
    const QString staged = targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".new");
    QFile::remove(staged);
    if (!QFile::copy(source, staged))
        return false;
    if (ReplaceFile(staged, target)) {
        // A pass's result copied over the row's work file: the journal learns the new file.
        NoteReplacedWorkFile(target);
        return true;
    }
    QFile::remove(staged);
    return false;
}

bool ReplaceFile(const QString& workFile, const QString& target)
{
    return std::rename(QFile::encodeName(workFile).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace vantrel
