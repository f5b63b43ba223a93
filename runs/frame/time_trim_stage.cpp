// The time trim stage: the cut as the extraction's input fragment, and the item's frame count.

#include "platform/numbers.h"
#include "platform/random_draws.h"
#include "runs/direct/plain_commands.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"
#include <QFileInfo>

namespace vantrel {

StageOutcome TimeTrimStage(FrameContext& context)
{
    if (!context.options.timeCut.on)
        return StageOutcome::Continue;
    FrameItem& item = context.item;
    TimeCut trim = ComputeTimeCut(context.options, item.duration);
    trim.seekAfterInput = IsTransportStream(item.sourcePath);
    if (trim.lengthNotPositive) {
        context.host.SetRowStatus(item.row, kBadTrimText);
        return StageOutcome::ItemEndedEarly;
    }
    item.trimFragment = CutFragment(trim);
    item.frameCount = RoundToWhole(LeadingNumber(trim.lengthText) * kFramesPerSecond);
    return StageOutcome::Continue;
}

} // namespace vantrel
