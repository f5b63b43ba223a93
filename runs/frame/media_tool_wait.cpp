/*
 * Polls the run's media tool jobs; each pass pumps messages, measures the watched file, writes
 * both texts and then lets the guard look for a hung tool.
 */
#include "runs/frame/media_tool_wait.h"

#include "platform/numbers.h"
#include "runs/media_tool.h"
#include "runs/run_host.h"
#include "services/tool_jobs.h"

#include <QFileInfo>

namespace vantrel {

double MeasuredMegabytes(const QString& file, double last)
{
    const QFileInfo info(file);
    return info.exists() ? SizeInMegabytes(info.size()) : last;
}

void WaitForMediaTool(RunHost& host, ToolJobGroup& jobs, ToolHangGuard& guard, const ToolWaitItem& item,
                      const ToolWaitText& cellText, const ToolWaitText& panelText)
{
    // Kept outside the callback, so a pass that finds no file repeats the last size instead of
    // falling to 0.
    double megabytes = 0;
    // The group's stop test is the host's stop flag (RunFrameEdit).
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::EndJobsAndLeave, [&] {
        host.PumpMessages();
        if (!item.watchedFile.isEmpty())
            megabytes = MeasuredMegabytes(item.watchedFile, megabytes);
        const std::int64_t elapsed = item.itemStart.SecondsUntilNow();
        host.SetRowStatus(item.row, cellText(megabytes, elapsed));
        host.SetStatusText(panelText(megabytes, elapsed));
        // Comes after the texts, so they are already set while the window search holds up the
        // pass.
        guard.ClearHangingTool(jobs);
    });
}

} // namespace vantrel
