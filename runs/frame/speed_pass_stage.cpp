// The speed pass stage: the speed change of an accepted output, its final name and closing text.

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

} // namespace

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

} // namespace vantrel
