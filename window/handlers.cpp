#include "window/handlers.h"

#include "window/form1.h"

namespace vantrel {

// One line per handler module, each declared in its module's header.
void AttachHandlers([[maybe_unused]] Form1& form)
{
}

} // namespace vantrel
