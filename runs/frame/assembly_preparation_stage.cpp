// The assembly preparation stage: where the assembly writes first, the intro AVI job of the
// alternative assembly, and the direct assembly's command.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/grid_cells.h"
#include "services/tool_jobs.h"

namespace vantrel {

AssemblyPlan AssemblyPreparationStage(FrameContext& context, const ItemSource& source)
{
    const RunSettings& options = context.options;
    RunHost& host = context.host;
    const QString root = host.ScratchDriveRoot();
    AssemblyPlan plan;
    plan.target = AssemblyTarget(options, root, source.outputPath);
    const bool alternative = options.alternativeAssembly;
    const bool intro = options.intro.on;
    if (alternative && intro)
        context.run.jobs.StartToolJob(kJpgToAviTool, IntroAviArguments(source, root, context.run.introFramesExtracted), host.ProgramDir());
    if (!alternative && !intro)
        plan.directCommand = DirectAssemblyCommand(plan.target, root, context.run.compression,
                                                   CellNumber(host, source.row, kColumnBitRate));
    return plan;
}

} // namespace vantrel
