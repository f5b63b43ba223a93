// The assembly preparation stage: where the assembly writes first, the intro AVI job of the
// alternative assembly, and the direct assembly's command.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/grid_cells.h"
#include "runs/media_tool.h"
#include "runs/scratch_folder.h"
#include "runs/text_fitting.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include <QFile>

namespace vantrel {

StageOutcome AssemblyPreparationStage(FrameContext& context)
{
    const RunSettings& options = context.options;
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const QString root = host.ScratchDriveRoot();
    item.assemblyTarget = AssemblyTarget(options, root, item.outputPath);
    const bool alternative = options.alternativeAssembly;
    const bool intro = options.intro.on;
    if (alternative && intro)
        context.run.jobs.StartToolJob(kJpgToAviTool, IntroAviArguments(item, root, context.run.introFramesExtracted), host.ProgramDir());
    if (!alternative && !intro)
        item.directAssemblyCommand = DirectAssemblyCommand(item, root, context.run.compression,
                                                           CellNumber(host, item.row, kColumnBitRate));
    return StageOutcome::Continue;
}

} // namespace vantrel
