// The wait and verdict stage: the guarded wait on the output, the one retry of a small result,
// and the verdict.

#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_tool_waits.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"
#include "services/tool_jobs.h"
#include "services/waits.h"

namespace vantrel {

namespace {

// An assembly below this size (megabytes) is made once more, unless an intro was joined.
constexpr double kRetryBelowMegabytes = 1.5;

// The verdict judges the output path, which the assembly's last job writes.
void WaitForOutput(FrameContext& context, const ItemSource& source)
{
    const ItemPosition position = context.run.Position();
    WaitForItemTool(context, source, source.outputPath, FinalWaitCellText,
                    [position](double megabytes, std::int64_t) { return FinalWaitPanelText(megabytes, position); });
}

// The length the assembly makes: the item's frames, and the intro's in front of them.
double ExpectedItemSeconds(const FrameContext& context, const ItemTrim& trim)
{
    const std::int64_t introFrames = context.options.intro.on ? context.run.introFramesExtracted : 0;
    return static_cast<double>(trim.frameCount + introFrames) / kWorkingFrameRate;
}

// Judges the output; a refused one is removed and its cause shown. Returns whether it passed.
bool Judge(FrameContext& context, FrameItem& item, ItemVerdict& verdict)
{
    ItemSource& source = item.source;
    ResultExpectation expected;
    expected.seconds = ExpectedItemSeconds(context, item.trim);
    expected.width = source.videoWidth;
    expected.height = source.videoHeight;
    expected.framesPerSecond = kWorkingFrameRate;
    const double trimmedSeconds = static_cast<double>(item.trim.frameCount) / kWorkingFrameRate;
    expected.soundSeconds = ExpectedSoundSeconds(item.sound.seconds, {{item.trim.startSeconds, trimmedSeconds}});
    // A job of the item that failed, was ended or never started (after a stop) leaves no result.
    verdict.result = JudgeResult(source.outputPath, expected, source.jobs.AllSucceeded());
    if (verdict.result.Accepted())
        return true;
    FailItem(verdict, source, context.host, verdict.result.megabytes, ResultFaultText(verdict.result));
    return false;
}

void RetryAndJudge(FrameContext& context, FrameItem& item, const AssemblyJob& assembly, ItemVerdict& verdict)
{
    const ItemSource& source = item.source;
    verdict.retried = true;
    if (!assembly.arguments.isEmpty()) {
        // The retry makes the last job's result again: that job's failure is the retry's to mend.
        assembly.job.Excuse();
        context.run.jobs.StartToolJob(kMediaTool, assembly.arguments, context.host.AppDataDir());
    }
    WaitSeconds(2);
    WaitForOutput(context, source);
    if (Judge(context, item, verdict))
        context.host.SetRowStatus(source.row, VerdictText(true, verdict.result.megabytes, ItemElapsedSeconds(source)));
}

} // namespace

// Fails the item: its result is removed, and the cause kept for the item end.
void FailItem(ItemVerdict& verdict, ItemSource& source, RunHost& host, double megabytes, const QString& cause)
{
    verdict.failed = true;
    host.SetRowStatus(source.row, VerdictText(false, megabytes, ItemElapsedSeconds(source)));
    verdict.failureCause = cause;
    source.result.Discard();
}

ItemVerdict WaitAndVerdictStage(FrameContext& context, FrameItem& item, const AssemblyJob& assembly)
{
    const RunSettings& options = context.options;
    ItemSource& source = item.source;
    ItemVerdict verdict;
    if (assembly.sourceIncomplete) {
        FailItem(verdict, source, context.host, 0, kSourceIncompleteCause);
        return verdict;
    }
    const bool withIntro = options.intro.on;
    if (!options.alternativeAssembly && !withIntro)
        WaitSeconds(2);
    WaitForOutput(context, source);
    if (MeasuredMegabytes(source.outputPath) < kRetryBelowMegabytes && !withIntro)
        RetryAndJudge(context, item, assembly, verdict);
    else
        Judge(context, item, verdict);
    return verdict;
}

} // namespace vantrel
