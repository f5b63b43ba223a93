/*
 * Passes the window to one attach function after another and keeps no state of its own. Qt runs
 * the slots of a signal in connection order, so this sequence also decides which module answers
 * first where two listen to the same signal.
 */
#include "window/handlers.h"

#include "window/batch_driver.h"
#include "window/field_validators.h"
#include "window/file_collection.h"
#include "window/form1.h"
#include "window/lists.h"
#include "window/mode_switching.h"
#include "window/option_boxes.h"
#include "window/position_lists.h"
#include "window/speed_filter.h"
#include "window/startup.h"
#include "window/update_command.h"

namespace vantrel {

// One line per handler module, each declared in its module's header.
void AttachHandlers(Form1& form)
{
    AttachFileCollection(form);
    AttachLists(form);
    AttachOptionBoxHandlers(form);
    AttachPositionListHandlers(form);
    AttachModeSwitching(form);
    AttachFieldValidators(form);
    AttachSpeedFilterHandlers(form);
    AttachBatchDriver(form);
    AttachStartup(form);
    AttachUpdateCommand(form);
}

} // namespace vantrel
