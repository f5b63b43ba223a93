/*
 * Builds and runs one media tool job that reads the start of a source and writes a fixed file in
 * the data folder, with the filters first fitted to that source. The outcome is read only after
 * the wait has ended. Folder and file name are joined as they stand, so the data folder's string
 * must end with a separator.
 */
#include "runs/speed_preview.h"

#include "platform/executable_names.h"
#include "runs/media_tool.h"
#include "runs/speed_pass.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

QString MediaToolFolder(const QString& programDir, const QString& appDataDir)
{
    if (QFileInfo(appDataDir + ExecutableFileName(kMediaTool)).isFile())
        return appDataDir;
    return programDir;
}

} // namespace

QStringList SpeedPreviewArgs(const QString& sourcePath, const QStringList& speedFilterArgs,
                             const QString& dataDir)
{
    // Standing before -i, -t limits what is read, not what is written: ten seconds under
    // setpts=0.5*PTS give a preview of about five.
    QStringList args{QStringLiteral("-ss"), QStringLiteral("0"), QStringLiteral("-t"),
                     QStringLiteral("10"), QStringLiteral("-i"), sourcePath};
    args += speedFilterArgs;
    args += {QStringLiteral("-y"), QStringLiteral("-q:v"), QStringLiteral("0"),
             QStringLiteral("-q:a"), QStringLiteral("0"),
             dataDir + QString::fromLatin1(kSpeedPreviewFile)};
    return args;
}

QString MakeSpeedPreview(const QString& sourcePath, const QStringList& speedFilterArgs, const QString& programDir,
                         const QString& appDataDir)
{
    const QString preview = appDataDir + QString::fromLatin1(kSpeedPreviewFile);
    QFile::remove(preview);
    const QStringList filters = SpeedFiltersFor(speedFilterArgs, sourcePath);
    ToolJobGroup jobs;
    const ToolJobHandle job = jobs.StartToolJob(kMediaTool, SpeedPreviewArgs(sourcePath, filters, appDataDir),
                                                MediaToolFolder(programDir, appDataDir));
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough);
    // A preview the tool failed to finish is no preview.
    return job.Succeeded() && QFileInfo(preview).isFile() ? preview : QString();
}

} // namespace vantrel
