#pragma once
// The four mode buttons (edit, subtitles, random series, merge) and the two crop unit buttons.
// Choosing a mode shows its panels, hides or disables those of the others and resets the options
// that do not apply; every tick or untick runs that box's handler.

namespace vantrel {

class Form1;

// The closing block of every mode switch: the extra edit settings follow the mode and the
// show-options box, which it leaves unticked.
void ApplyModePanels(Form1& form);

void AttachModeSwitching(Form1& form);

} // namespace vantrel
