// The wait and verdict stage: the guarded wait on the output, the one retry of a small result,
// and the verdict.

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

// Judges the output; a refused one is removed and its cause shown. Returns whether it passed.
bool Judge(FrameContext& context, ItemVerdict& verdict)
{
    FrameItem& item = context.item;
    ResultExpectation expected;
    expected.seconds = ExpectedItemSeconds(context);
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
    if (Judge(context, verdict))
        context.host.SetRowStatus(item.row, VerdictText(true, MeasuredMegabytes(item.outputPath), ItemElapsedSeconds(item)));
}

} // namespace

// Fails the item: its result is removed, and the cause kept for the item end.
void FailItem(ItemVerdict& verdict, FrameItem& item, RunHost& host, double megabytes, const QString& cause)
{
    verdict.failed = true;
    host.SetRowStatus(item.row, VerdictText(false, megabytes, ItemElapsedSeconds(item)));
    verdict.failureCause = cause;
    item.result.Discard();
}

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
        Judge(context, verdict);
    return verdict;
}

} // namespace vantrel
