#pragma once
// Which run a press of the start button starts, decided from the run settings: the frame-mode
// rule and the dispatch.

#include "runs/run_settings.h"

namespace vantrel {

class Form1;

enum class RunKind { RandomSeries, FrameEdit, PlainEdit, Merge };

// Frame mode is switched off for one edit option, and for the time cut paired with the rotation
// or with the picture watermark: those run without taking the video apart.
bool FrameModeRuleUnticks(const RunSettings& settings);

// Unticks ChFrames (raising its handler) and the record's frame mode when the rule says so.
void ApplyFrameModeRule(Form1& form, RunSettings& settings);

// The run that the settings choose, with the frame-mode rule applied.
RunKind ChooseRun(const RunSettings& settings);

} // namespace vantrel
