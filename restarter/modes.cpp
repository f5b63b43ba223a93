/*
 * Hands the unchanged fields to the one mode function that ModeOf picks, and returns when that
 * function does.
 */
#include "restarter/modes.h"

#include "restarter/command_line.h"

namespace vantrel {

void RunRestarter(const QStringList& fields)
{
    switch (ModeOf(fields)) {
    case RestarterMode::Close:
        RunCloseMode(fields);
        break;
    case RestarterMode::Restart:
        RunRestartMode(fields);
        break;
    case RestarterMode::Update:
        RunUpdateMode(fields);
        break;
    }
}

} // namespace vantrel
