// The time trim stage: the cut as the extraction's input fragment, and the item's frame count.

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "services/media_probes.h"

namespace vantrel {

std::optional<ItemTrim> TimeTrimStage(FrameContext& context, const ItemSource& source)
{
    if (!context.options.timeCut.on)
        return ItemTrim{{}, RoundToWhole(source.duration * kWorkingFrameRate)};
    TimeCut cut = ComputeTimeCut(context.options, source.duration);
    cut.seekAfterInput = IsTransportStream(source.sourcePath);
    if (cut.lengthNotPositive) {
        context.host.SetRowStatus(source.row, kBadTrimText);
        return std::nullopt;
    }
    return ItemTrim{CutFragment(cut), RoundToWhole(LeadingNumber(cut.lengthText) * kWorkingFrameRate)};
}

} // namespace vantrel
