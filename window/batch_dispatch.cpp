/*
 * Maps the run settings to one run kind, with a rule on edit combinations that overrides the
 * frame-mode tick.
 */
#include "window/batch_dispatch.h"

namespace vantrel {

bool FrameModeRuleUnticks(const RunSettings& settings)
{
    const int count = settings.scope.editCount;
    if (count == 1)
        return true;
    return count == 2 && settings.timeCut.on && (settings.rotation.on || settings.pictureWatermark.on);
}

void ApplyFrameModeRule(RunSettings& settings)
{
    if (FrameModeRuleUnticks(settings))
        settings.scope.byFrames = false;
}

RunKind ChooseRun(const RunSettings& settings)
{
    const RunMode mode = settings.scope.mode;
    if (mode == RunMode::Series || settings.scope.seriesTicked)
        return RunKind::RandomSeries;
    if (mode == RunMode::Edit || mode == RunMode::Subtitles) {
        // Asks the rule directly, so the choice is the same before and after ApplyFrameModeRule;
        // intro or crop leads to FrameEdit even without frame mode.
        const bool frames = settings.scope.byFrames && !FrameModeRuleUnticks(settings);
        return frames || settings.intro.on || settings.crop.on ? RunKind::FrameEdit : RunKind::PlainEdit;
    }
    return RunKind::Merge;
}

} // namespace vantrel
