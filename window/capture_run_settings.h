#pragma once
// The bridge between the window's controls and the run settings: the start button reads every
// option into a RunSettings once per run; the window shows what the record says back: frame mode
// switched off by the dispatch's rule, and the crop value the frame run drew last.

#include "runs/run_settings.h"

namespace vantrel {

class Form1;

// Reads every option control and the form-level values the option handlers keep, applying the
// record's reading rules. A path label that still shows its placeholder gives an empty path.
RunSettings CaptureRunSettings(const Form1& form);

// Unticks ChFrames (raising its handler) when the record's frame mode is off.
void ShowFrameMode(Form1& form, const ScopeSettings& scope);

// Writes the crop value the frame run drew last into the box of the unit chosen (TCutNum for
// pixels, TCutPercent for percent), so the user sees the value used and the next run starts
// from it; without a draw the box keeps its text.
void ShowDrawnCrop(Form1& form, const CropSettings& crop);

} // namespace vantrel
