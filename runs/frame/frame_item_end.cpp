// The last stages of an item and the run end: the final wait on the assembly, the one retry of a
// small result with its verdict, the speed pass with the closing text, the item end, the run end.

#include "runs/direct/plain_row_texts.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/frame/frame_tool_waits.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"
#include "runs/scratch_folder.h"
#include "runs/speed_pass.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"


namespace vantrel {

namespace {

// An assembly below this size (megabytes) is made once more, unless an intro was joined.
constexpr double kRetryBelowMegabytes = 1.5;
constexpr double kFailedBelowMegabytes = 0.1;

void WaitForJudgedFile(FrameContext& context)
{
    const ItemPosition position{context.run.itemNumber, context.run.itemCount};
    WaitForItemTool(context, context.item.judgedFile, FinalWaitCellText,
                    [position](double megabytes, std::int64_t) { return FinalWaitPanelText(megabytes, position); });
}

// The length the assembly makes: the item's frames, and the intro's in front of them.
double ExpectedItemSeconds(const FrameContext& context)
{
    const std::int64_t introFrames = context.options.intro.on ? context.run.introFramesExtracted : 0;
    return static_cast<double>(context.item.frameCount + introFrames) / kFramesPerSecond;
}

// Fails the item: its result is removed, and the cause kept for the item end.
void FailItem(FrameItem& item, RunHost& host, double megabytes, const QString& cause)
{
    item.failed = true;
    host.SetRowStatus(item.row, VerdictText(false, megabytes, ItemElapsedSeconds(item)));
    item.failureCause = cause;
    item.result.Discard();
}

// Judges the output; a refused one is removed and its cause shown. Returns whether it passed.
bool Judge(FrameContext& context, double smallestMegabytes)
{
    FrameItem& item = context.item;
    ResultExpectation expected;
    expected.seconds = ExpectedItemSeconds(context);
    expected.smallestMegabytes = smallestMegabytes;
    expected.width = item.videoWidth;
    expected.height = item.videoHeight;
    expected.soundSeconds = ExpectedSoundSeconds(item.sourceSoundSeconds, static_cast<double>(item.frameCount) / kFramesPerSecond);
    // A job of the item that failed, was ended or never started (after a stop) leaves no result.
    item.verdict = JudgeResult(item.judgedFile, expected, context.run.jobs.AllSucceededSince(item.jobsMark));
    if (item.verdict.Accepted())
        return true;
    FailItem(item, context.host, item.verdict.megabytes, ResultFaultText(item.verdict));
    return false;
}

// Gives the accepted output its final name; `closingText` is the item's status then.
void PublishItem(FrameContext& context, const QString& closingText)
{
    FrameItem& item = context.item;
    const double megabytes = MeasuredMegabytes(item.outputPath);
    if (const QString cause = item.result.Publish(); !cause.isEmpty()) {
        FailItem(item, context.host, megabytes, cause);
        return;
    }
    context.host.SetRowStatus(item.row, closingText);
}

void RetryAndJudge(FrameContext& context)
{
    FrameItem& item = context.item;
    item.retried = true;
    ToolJobGroup& jobs = context.run.jobs;
    if (!item.lastToolArguments.isEmpty()) {
        // The retry makes the last job's result again: that job's failure is the retry's to mend.
        jobs.Excuse(item.lastToolJob);
        jobs.StartToolJob(kMediaTool, item.lastToolArguments, context.host.AppDataDir());
    }
    WaitSeconds(2);
    WaitForJudgedFile(context);
    if (Judge(context, kFailedBelowMegabytes))
        context.host.SetRowStatus(item.row, VerdictText(true, MeasuredMegabytes(item.judgedFile), ItemElapsedSeconds(item)));
}

} // namespace

StageOutcome WaitAndVerdictStage(FrameContext& context)
{
    const RunSettings& options = context.options;
    FrameItem& item = context.item;
    if (item.sourceIncomplete) {
        FailItem(item, context.host, 0, kSourceIncompleteCause);
        return StageOutcome::Continue;
    }
    const bool withIntro = options.intro.on;
    if (!options.alternativeAssembly && !withIntro)
        WaitSeconds(2);
    WaitForJudgedFile(context);
    context.item.finalSizeMegabytes = MeasuredMegabytes(context.item.judgedFile);
    if (context.item.finalSizeMegabytes < kRetryBelowMegabytes && !withIntro)
        RetryAndJudge(context);
    else
        Judge(context, 0); // without a retry no size rule applies, but the output must be the video asked for
    return StageOutcome::Continue;
}

// A retried output goes through the speed pass too: without it the item would not be what the
// row asked for.
StageOutcome SpeedPassStage(FrameContext& context)
{
    FrameItem& item = context.item;
    if (item.failed)
        return StageOutcome::Continue;
    RunHost& host = context.host;
    if (!context.options.speed) {
        // A retried item keeps the text of its verdict.
        PublishItem(context, item.retried ? host.Cell(item.row, kColumnStatus)
                                          : ClosingText(item.finalSizeMegabytes, ItemElapsedSeconds(item), false));
        return StageOutcome::Continue;
    }
    const ItemPosition position{context.run.itemNumber, context.run.itemCount};
    double megabytes = 0;
    const bool changed = RunSpeedPass(
        context.run.jobs, item.result, item.verdict, SpeedFiltersFor(context.options.derived.speedFilterArgs, item.outputPath),
        host.AppDataDir(), [&](const QString& workFile) {
            host.PumpMessages();
            megabytes = MeasuredMegabytes(workFile, megabytes);
            host.SetRowStatus(item.row, SpeedCellText(megabytes, ItemElapsedSeconds(item)));
            host.SetStatusText(SpeedPanelText(megabytes, position));
        });
    if (!changed) {
        // An output at the old speed is not what the row asked for.
        FailItem(item, host, MeasuredMegabytes(item.outputPath), kSpeedPassFailedCause);
        item.causeCertain = true;
        return StageOutcome::Continue;
    }
    PublishItem(context, ClosingText(MeasuredMegabytes(item.outputPath), ItemElapsedSeconds(item), true));
    return StageOutcome::Continue;
}

StageOutcome ItemEndStage(FrameContext& context)
{
    RunHost& host = context.host;
    const FrameItem& item = context.item;
    // Every verdict that fails an item writes a text that begins so. The cause is sought while
    // the scratch folder still holds the item's files, so that a full one shows.
    // A refused output's cause is the file system's where it shows one, else the verdict's.
    QString cause = !item.causeCertain && host.Cell(item.row, kColumnStatus).startsWith(QStringLiteral("失败"))
                        ? FailureCause({item.sourcePath}, item.result.FinalPath(),
                                       {host.ScratchDriveRoot(), host.AppDataDir()},
                                       context.run.jobs.FailureCauseSince(item.jobsMark))
                        : QString();
    if (cause.isEmpty() && !host.StopRequested())
        cause = item.failureCause;
    host.SetStatusText(kScratchCleaningPanelText);
    // With an intro its frames and audio serve the next items: only the item's frames go.
    if (context.options.intro.on)
        DeleteScratchFolder(host.ScratchDriveRoot(), QStringLiteral("Images"));
    else
        DeleteScratchFolder(host.ScratchDriveRoot());
    context.run.failures.Note(host, RowLabel(item.row), cause);
    host.PumpMessages();
    if (host.StopRequested())
        return StageOutcome::Continue;
    FrameRunValues& run = context.run;
    host.SetProgress(static_cast<float>(run.itemNumber) * 100.0F / static_cast<float>(run.itemCount));
    ++run.itemNumber;
    return StageOutcome::Continue;
}

void EndFrameRun(FrameContext& context)
{
    RunHost& host = context.host;
    // A stop leaves jobs behind (the second of two encodes); they must not outlive the run.
    context.run.jobs.EndRunningJobs(ToolJobEnd::RunEnd);
    DeleteScratchFolder(host.ScratchDriveRoot());
    host.SetProgress(0);
    host.SetStatusText(context.run.failures.ClosingText(kRunFinishedText));
}

} // namespace vantrel
