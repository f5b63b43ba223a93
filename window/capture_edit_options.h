#pragma once
// The bridge between the window's controls and the run settings: the start button copies every
// option into an EditOptions once per run; the frame run shows the crop value it drew for a row
// in the window's box of that unit.

#include "runs/edit_options.h"

namespace vantrel {

class Form1;

// Copies every option control and the four form-level values, unconverted, in one pass.
EditOptions CaptureEditOptions(const Form1& form);

// Writes the record's crop value of the chosen unit (TCutNum for pixels, TCutPercent for
// percent) into the window's box, so the user sees the value used and the next run starts
// from it.
void WriteBackCropValue(Form1& form, const EditOptions& options);

} // namespace vantrel
