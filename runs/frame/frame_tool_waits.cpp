/*
 * Ties the run's waits to one item's row and clock: the guarded wait hands over to
 * WaitForMediaTool, the other polls the job group itself and lets the jobs finish.
 */
#include "runs/frame/frame_tool_waits.h"

#include "services/tool_jobs.h"

namespace vantrel {

void WaitForItemTool(FrameContext& context, const ItemSource& source, const QString& watchedFile,
                     const ToolWaitText& cellText, const ToolWaitText& panelText)
{
    // Made at the first guarded wait and kept in the run, so later waits reuse it.
    if (!context.run.hangGuard)
        context.run.hangGuard = MakeWindowHangGuard();
    WaitForMediaTool(context.host, context.run.jobs, *context.run.hangGuard, {source.row, source.startTime, watchedFile},
                     cellText, panelText);
}

void WaitShowingElapsed(FrameContext& context, const ItemSource& source, const QString& executableName,
                        const std::function<QString(std::int64_t)>& cellText,
                        const std::function<QString(std::int64_t)>& panelText)
{
    context.run.jobs.WaitForToolJobs(executableName, StopPolicy::WaitThrough, [&] {
        // Read once per pass, so cell and panel show the same second.
        const std::int64_t elapsed = ItemElapsedSeconds(source);
        context.host.SetRowStatus(source.row, cellText(elapsed));
        context.host.SetStatusText(panelText(elapsed));
        context.host.PumpMessages();
    });
}

} // namespace vantrel
