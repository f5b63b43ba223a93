// The speed pass stage: the speed change of an accepted output, its final name and closing text.

#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/frame_stages.h"
#include "runs/speed_pass.h"
#include "services/tool_jobs.h"

namespace vantrel {

namespace {

// Gives the accepted output its final name; `closingText` is the item's status then.
void PublishItem(FrameContext& context, ItemSource& source, ItemVerdict& verdict, const QString& closingText)
{
    const double megabytes = MeasuredMegabytes(source.outputPath);
    if (const QString cause = source.result.Publish(); !cause.isEmpty()) {
        FailItem(verdict, source, context.host, megabytes, cause);
        return;
    }
    context.host.SetRowStatus(source.row, closingText);
}

} // namespace

// A retried output goes through the speed pass too: without it the item would not be what the
// row asked for.
void SpeedPassStage(FrameContext& context, ItemSource& source, ItemVerdict& verdict)
{
    if (verdict.failed)
        return;
    RunHost& host = context.host;
    if (!context.options.speed) {
        // A retried item keeps the text of its verdict.
        PublishItem(context, source, verdict, verdict.retried ? host.Cell(source.row, kColumnStatus)
                                                              : ClosingText(verdict.result.megabytes, ItemElapsedSeconds(source), false));
        return;
    }
    const ItemPosition position = context.run.Position();
    double megabytes = 0;
    const QString cause = RunSpeedPass(
        context.run.jobs, source.result, verdict.result, SpeedFiltersFor(context.options.derived.speedFilterArgs, source.outputPath),
        host.AppDataDir(), [&](const QString& workFile) {
            host.PumpMessages();
            megabytes = MeasuredMegabytes(workFile, megabytes);
            host.SetRowStatus(source.row, SpeedCellText(megabytes, ItemElapsedSeconds(source)));
            host.SetStatusText(SpeedPanelText(megabytes, position));
        });
    if (!cause.isEmpty()) {
        // An output at the old speed is not what the row asked for.
        FailItem(verdict, source, host, MeasuredMegabytes(source.outputPath), cause);
        verdict.causeCertain = true;
        return;
    }
    PublishItem(context, source, verdict, ClosingText(MeasuredMegabytes(source.outputPath), ItemElapsedSeconds(source), true));
}

} // namespace vantrel
