#pragma once

namespace vantrel {

class Form1;

// Connects every handler module to the window's controls; the window calls it once, at the end
// of its construction.
void AttachHandlers(Form1& form);

} // namespace vantrel
