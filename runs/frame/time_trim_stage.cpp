// The time trim stage: the cut as the extraction's input fragment, and the item's frame count.

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/failure_cause.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "services/media_probes.h"

namespace vantrel {

std::optional<ItemTrim> TimeTrimStage(FrameContext& context, const ItemSource& source)
{
    if (!context.options.timeCut.on)
        return ItemTrim{{}, RoundToWhole(source.duration * kWorkingFrameRate)};
    // Without a length there is nothing to cut from: the item fails for that, not for its numbers.
    if (source.duration <= 0) {
        context.host.SetRowStatus(source.row, VerdictText(false, 0, ItemElapsedSeconds(source)));
        context.run.failures.Note(context.host, RowLabel(source.row), UnknownLengthCause(source.sourcePath));
        return std::nullopt;
    }
    TimeCut cut = ComputeTimeCut(context.options, source.duration);
    cut.seekAfterInput = IsTransportStream(source.sourcePath);
    if (cut.lengthNotPositive) {
        context.host.SetRowStatus(source.row, kBadTrimText);
        return std::nullopt;
    }
    return ItemTrim{CutFragment(cut), RoundToWhole(LeadingNumber(cut.lengthText) * kWorkingFrameRate),
                    LeadingNumber(cut.startText)};
}

} // namespace vantrel
