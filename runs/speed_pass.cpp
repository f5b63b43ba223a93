#include "runs/speed_pass.h"

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/even_size.h"
#include "runs/failure_cause.h"
#include "runs/media_tool.h"
#include "runs/result_file.h"
#include "runs/result_verdict.h"
#include "runs/speed_filter_args.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"

namespace vantrel {

QString RunSpeedPass(ToolJobGroup& jobs, ResultFile& result, const ResultVerdict& before,
                     const QStringList& speedFilterArgs, const QString& appDataDir,
                     const std::function<void(const QString& workFile)>& progress)
{
    ResultFile work(result.FinalPath()); // removed on return unless it became the result
    const ToolJobHandle job =
        jobs.StartToolJob(kMediaTool, SpeedCommand(result.WorkPath(), speedFilterArgs, work.WorkPath()), appDataDir);
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] { progress(work.WorkPath()); });
    WaitSeconds(0.5F);
    const double factor = SpeedLengthFactor(speedFilterArgs);
    ResultExpectation expected;
    expected.seconds = before.videoSeconds.value_or(0) * factor;
    expected.width = before.width;
    expected.height = before.height;
    expected.soundSeconds = before.soundSeconds.value_or(0) * factor;
    // The picture is written at its rate changed by the same factor, so each frame keeps its length.
    expected.framesPerSecond = factor > 0 ? before.framesPerSecond / factor : 0;
    const ResultVerdict verdict = JudgeResult(work.WorkPath(), expected, job.Succeeded());
    if (verdict.Accepted() && result.TakeOver(work))
        return QString();
    // What the file system or the speed job shows (asked while the pass's work file still fills the
    // disk it filled); else what is wrong with the file the job made.
    if (const QString cause = FailureCause({}, result.FinalPath(), {}, job.FailureCause()); !cause.isEmpty())
        return cause;
    return verdict.Accepted() || verdict.fault == ResultFault::JobFailed
               ? kSpeedPassFailedCause
               : kSpeedPassFailedCause + QStringLiteral("：") + ResultFaultText(verdict);
}

QStringList SpeedFiltersFor(const QStringList& speedFilterArgs, const QString& file)
{
    QStringList filters = SpeedFilterAtChangedRate(speedFilterArgs);
    filters = HasAudioStream(file) ? SpeedFilterSoundFromPictureStart(filters) : SpeedFilterWithoutSound(filters);
    if (const auto info = GetVideoInfo(file); info && HasOddSide(LeadingNumber(info->width), LeadingNumber(info->height)))
        filters = SpeedFilterCroppedToEven(filters);
    return filters;
}

} // namespace vantrel
