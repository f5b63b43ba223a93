#pragma once

namespace vantrel {

class Form1;

// Creates every control of the window with its caption, tool tip, items and design value, in its
// panel, and lays the window out for screens from 1366x768 up.
void BuildForm1Controls(Form1& form);

} // namespace vantrel
