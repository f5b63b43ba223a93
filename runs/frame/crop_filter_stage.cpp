// The crop filter stage: the random crop as the frame extraction's filter.

#include "platform/numbers.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/plain_tool.h"
#include "services/imaging.h"
#include "services/imaging_scale.h"
#include <QFile>
#include <QFileInfo>

namespace vantrel {

StageOutcome CropFilterStage(FrameContext& context)
{
    FrameItem& item = context.item;
    item.cropFilter = CropFilterFragment(item, ForegroundOf(item), context.options);
    return StageOutcome::Continue;
}

} // namespace vantrel
