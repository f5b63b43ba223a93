#include "runs/direct/plain_tool.h"

#include "platform/executable_names.h"
#include "platform/make_path.h"
#include "runs/direct/media_tool.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vantrel {

void PlaceMediaTool(const QString& programDir, const QString& appDataDir)
{
    const QString file = ExecutableFileName(kMediaTool);
    const QString target = appDataDir + file;
    const QString staged = appDataDir + QLatin1Char('.') + file + QStringLiteral(".new");
    MakeSureDirectoryPathExists(appDataDir);
    QFile::remove(staged);
    // QFile::copy copies what a link points to: the program folder's tool is a link to FFmpeg.
    if (!QFile::copy(programDir + file, staged))
        return;
    if (!ReplaceFile(staged, target))
        QFile::remove(staged);
}

bool ReplaceFile(const QString& workFile, const QString& target)
{
    return std::rename(QFile::encodeName(workFile).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace vantrel
