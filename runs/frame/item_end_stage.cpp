// The item end stage: the failure note, the scratch cleanup and the progress; and the run end.

#include "runs/direct/plain_row_texts.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/scratch_folder.h"
#include "services/tool_jobs.h"

namespace vantrel {

void ItemEndStage(FrameContext& context, const ItemSource& source, const ItemVerdict& verdict)
{
    RunHost& host = context.host;
    // The cause is sought while the scratch folder still holds the item's files, so that a full
    // one shows. A refused output's cause is the file system's where it shows one, else the verdict's.
    QString cause = verdict.failed && !verdict.causeCertain
                        ? FailureCause({source.sourcePath}, source.result.FinalPath(),
                                       {host.ScratchDriveRoot(), host.AppDataDir()},
                                       source.jobs.FailureCause())
                        : QString();
    if (cause.isEmpty() && !host.StopRequested())
        cause = verdict.failureCause;
    host.SetStatusText(kScratchCleaningPanelText);
    // With an intro its frames and audio serve the next items: only the item's frames go.
    if (context.options.intro.on)
        DeleteScratchFolder(host.ScratchDriveRoot(), kItemFramesFolder);
    else
        DeleteScratchFolder(host.ScratchDriveRoot());
    context.run.failures.Note(host, RowLabel(source.row), cause);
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
