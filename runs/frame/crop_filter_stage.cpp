// The crop filter stage: the random crop as the frame extraction's filter.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"

namespace vantrel {

QStringList CropFilterStage(const FrameContext& context, const ItemSource& source, const CropGeometry& crop,
                            QSize foreground)
{
    return CropFilterFragment(source, crop, foreground, context.options);
}

} // namespace vantrel
