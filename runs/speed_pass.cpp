#include "runs/speed_pass.h"

#include "runs/direct/media_tool.h"
#include "runs/direct/plain_commands.h"
#include "runs/direct/plain_tool.h"
#include "runs/even_size.h"
#include "runs/result_verdict.h"
#include "runs/speed_filter_args.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"

#include <QFile>
#include <QFileInfo>

namespace vantrel {

bool RunSpeedPass(ToolJobGroup& jobs, const QString& outputPath, const QString& workFile,
                  const QStringList& speedFilterArgs, double outputSeconds, const QString& appDataDir,
                  const std::function<void(const QString& workFile)>& progress)
{
    QFile::remove(workFile);
    const ToolJobMark mark = jobs.Mark();
    jobs.StartToolJob(kMediaTool, SpeedCommand(outputPath, speedFilterArgs, workFile), appDataDir);
    jobs.WaitForToolJobs(kMediaTool, [&] {
        progress(workFile);
        return true;
    });
    WaitSeconds(0.5F);
    // The speed job's result is not held to the size rule: a short clip may end up small.
    const ResultExpectation expected{outputSeconds * SpeedLengthFactor(speedFilterArgs), 0, 0};
    const bool changed =
        JudgeResult(workFile, expected, jobs.AllSucceededSince(mark)).Accepted() && ReplaceFile(workFile, outputPath);
    QFile::remove(workFile);
    return changed;
}

QStringList SpeedFiltersFor(const QStringList& speedFilterArgs, const QString& file)
{
    QStringList filters = speedFilterArgs;
    filters = HasAudioStream(file) ? SpeedFilterSoundFromPictureStart(filters) : SpeedFilterWithoutSound(filters);
    if (const auto info = GetVideoInfo(file); info && HasOddSide(info->width, info->height))
        filters = SpeedFilterCroppedToEven(filters);
    return filters;
}

} // namespace vantrel
