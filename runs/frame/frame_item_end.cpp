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

// The verdict judges the output path, which the assembly's last job writes.
void WaitForOutput(FrameContext& context)
{
    const ItemPosition position{context.run.itemNumber, context.run.itemCount};
    WaitForItemTool(context, context.item.outputPath, FinalWaitCellText,
                    [position](double megabytes, std::int64_t) { return FinalWaitPanelText(megabytes, position); });
}

// The length the assembly makes: the item's frames, and the intro's in front of them.
double ExpectedItemSeconds(const FrameContext& context)
{
    const std::int64_t introFrames = context.options.intro.on ? context.run.introFramesExtracted : 0;
    return static_cast<double>(context.item.frameCount + introFrames) / kFramesPerSecond;
}

// Fails the item: its result is removed, and the cause kept for the item end.
void FailItem(ItemVerdict& verdict, FrameItem& item, RunHost& host, double megabytes, const QString& cause)
{
    verdict.failed = true;
    host.SetRowStatus(item.row, VerdictText(false, megabytes, ItemElapsedSeconds(item)));
    verdict.failureCause = cause;
    item.result.Discard();
}

// Judges the output; a refused one is removed and its cause shown. Returns whether it passed.
bool Judge(FrameContext& context, ItemVerdict& verdict, double smallestMegabytes)
{
    FrameItem& item = context.item;
    ResultExpectation expected;
    expected.seconds = ExpectedItemSeconds(context);
    expected.smallestMegabytes = smallestMegabytes;
    expected.width = item.videoWidth;
    expected.height = item.videoHeight;
    expected.soundSeconds = ExpectedSoundSeconds(item.sourceSoundSeconds, static_cast<double>(item.frameCount) / kFramesPerSecond);
    // A job of the item that failed, was ended or never started (after a stop) leaves no result.
    verdict.result = JudgeResult(item.outputPath, expected, item.jobs.AllSucceeded());
    if (verdict.result.Accepted())
        return true;
    FailItem(verdict, item, context.host, verdict.result.megabytes, ResultFaultText(verdict.result));
    return false;
}

// Gives the accepted output its final name; `closingText` is the item's status then.
void PublishItem(FrameContext& context, ItemVerdict& verdict, const QString& closingText)
{
    FrameItem& item = context.item;
    const double megabytes = MeasuredMegabytes(item.outputPath);
    if (const QString cause = item.result.Publish(); !cause.isEmpty()) {
        FailItem(verdict, item, context.host, megabytes, cause);
        return;
    }
    context.host.SetRowStatus(item.row, closingText);
}

void RetryAndJudge(FrameContext& context, const AssemblyJob& assembly, ItemVerdict& verdict)
{
    FrameItem& item = context.item;
    verdict.retried = true;
    if (!assembly.arguments.isEmpty()) {
        // The retry makes the last job's result again: that job's failure is the retry's to mend.
        assembly.job.Excuse();
        context.run.jobs.StartToolJob(kMediaTool, assembly.arguments, context.host.AppDataDir());
    }
    WaitSeconds(2);
    WaitForOutput(context);
    if (Judge(context, verdict, kFailedBelowMegabytes))
        context.host.SetRowStatus(item.row, VerdictText(true, MeasuredMegabytes(item.outputPath), ItemElapsedSeconds(item)));
}

} // namespace

ItemVerdict WaitAndVerdictStage(FrameContext& context, const AssemblyJob& assembly)
{
    const RunSettings& options = context.options;
    FrameItem& item = context.item;
    ItemVerdict verdict;
    if (item.sourceIncomplete) {
        FailItem(verdict, item, context.host, 0, kSourceIncompleteCause);
        return verdict;
    }
    const bool withIntro = options.intro.on;
    if (!options.alternativeAssembly && !withIntro)
        WaitSeconds(2);
    WaitForOutput(context);
    verdict.finalSizeMegabytes = MeasuredMegabytes(item.outputPath);
    if (verdict.finalSizeMegabytes < kRetryBelowMegabytes && !withIntro)
        RetryAndJudge(context, assembly, verdict);
    else
        Judge(context, verdict, 0); // without a retry no size rule applies, but the output must be the video asked for
    return verdict;
}

// A retried output goes through the speed pass too: without it the item would not be what the
// row asked for.
void SpeedPassStage(FrameContext& context, ItemVerdict& verdict)
{
    FrameItem& item = context.item;
    if (verdict.failed)
        return;
    RunHost& host = context.host;
    if (!context.options.speed) {
        // A retried item keeps the text of its verdict.
        PublishItem(context, verdict, verdict.retried ? host.Cell(item.row, kColumnStatus)
                                                      : ClosingText(verdict.finalSizeMegabytes, ItemElapsedSeconds(item), false));
        return;
    }
    const ItemPosition position{context.run.itemNumber, context.run.itemCount};
    double megabytes = 0;
    const bool changed = RunSpeedPass(
        context.run.jobs, item.result, verdict.result, SpeedFiltersFor(context.options.derived.speedFilterArgs, item.outputPath),
        host.AppDataDir(), [&](const QString& workFile) {
            host.PumpMessages();
            megabytes = MeasuredMegabytes(workFile, megabytes);
            host.SetRowStatus(item.row, SpeedCellText(megabytes, ItemElapsedSeconds(item)));
            host.SetStatusText(SpeedPanelText(megabytes, position));
        });
    if (!changed) {
        // An output at the old speed is not what the row asked for.
        FailItem(verdict, item, host, MeasuredMegabytes(item.outputPath), kSpeedPassFailedCause);
        verdict.causeCertain = true;
        return;
    }
    PublishItem(context, verdict, ClosingText(MeasuredMegabytes(item.outputPath), ItemElapsedSeconds(item), true));
}

void ItemEndStage(FrameContext& context, const ItemVerdict& verdict)
{
    RunHost& host = context.host;
    const FrameItem& item = context.item;
    // Every verdict that fails an item writes a text that begins so. The cause is sought while
    // the scratch folder still holds the item's files, so that a full one shows.
    // A refused output's cause is the file system's where it shows one, else the verdict's.
    QString cause = !verdict.causeCertain && host.Cell(item.row, kColumnStatus).startsWith(QStringLiteral("失败"))
                        ? FailureCause({item.sourcePath}, item.result.FinalPath(),
                                       {host.ScratchDriveRoot(), host.AppDataDir()},
                                       item.jobs.FailureCause())
                        : QString();
    if (cause.isEmpty() && !host.StopRequested())
        cause = verdict.failureCause;
    host.SetStatusText(kScratchCleaningPanelText);
    // With an intro its frames and audio serve the next items: only the item's frames go.
    if (context.options.intro.on)
        DeleteScratchFolder(host.ScratchDriveRoot(), QStringLiteral("Images"));
    else
        DeleteScratchFolder(host.ScratchDriveRoot());
    context.run.failures.Note(host, RowLabel(item.row), cause);
    host.PumpMessages();
    if (host.StopRequested())
        return;
    FrameRunValues& run = context.run;
    host.SetProgress(static_cast<float>(run.itemNumber) * 100.0F / static_cast<float>(run.itemCount));
    ++run.itemNumber;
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
