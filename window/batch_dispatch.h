#pragma once
// Which run a press of the start button starts, decided from the run settings alone: the
// frame-mode rule and the dispatch.

#include "runs/run_settings.h"

namespace vantrel {

enum class RunKind { RandomSeries, FrameEdit, PlainEdit, Merge };

// Frame mode is switched off for one edit option, and for the time cut paired with the rotation
// or with the picture watermark: those run without taking the video apart.
bool FrameModeRuleUnticks(const RunSettings& settings);

// Switches the record's frame mode off when the rule says so.
void ApplyFrameModeRule(RunSettings& settings);

// The run that the settings choose, with the frame-mode rule applied.
RunKind ChooseRun(const RunSettings& settings);

} // namespace vantrel
