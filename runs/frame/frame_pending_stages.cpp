// Stand-ins for the stages that are not built yet. The batch driver refuses frame mode until
// they are, so no user reaches them; they keep the run whole and leave no tool job behind.

#include "runs/direct/media_tool.h"
#include "runs/frame/frame_stages.h"
#include "runs/scratch_folder.h"
#include "services/tool_jobs.h"

namespace vantrel {

StageOutcome AssemblyStage(FrameContext&) { return StageOutcome::Continue; }

StageOutcome WaitAndVerdictStage(FrameContext&)
{
    WaitForToolJobs(kMediaTool);
    return StageOutcome::Continue;
}

StageOutcome SpeedPassStage(FrameContext&) { return StageOutcome::Continue; }

StageOutcome ItemEndStage(FrameContext& context)
{
    ++context.run.itemNumber;
    return StageOutcome::Continue;
}

void EndFrameRun(FrameContext& context)
{
    DeleteScratchFolder(context.host.ScratchDriveRoot());
    context.host.SetProgress(0);
    context.host.SetStatusText(QStringLiteral("状态：处理完毕！"));
}

} // namespace vantrel
