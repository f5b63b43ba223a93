#include "window/handlers.h"

#include "window/file_collection.h"
#include "window/form1.h"
#include "window/lists.h"

namespace vantrel {

// One line per handler module, each declared in its module's header.
void AttachHandlers([[maybe_unused]] Form1& form)
{
    AttachFileCollection(form);
    AttachLists(form);
}

} // namespace vantrel
