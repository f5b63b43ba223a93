#include "restarter/modes.h"

#include "restarter/command_line.h"

namespace vantrel {

void RunRestarter(const QString& commandText)
{
    switch (ModeOf(commandText)) {
    case RestarterMode::Close:
        RunCloseMode(commandText);
        break;
    case RestarterMode::Restart:
        RunRestartMode(commandText);
        break;
    case RestarterMode::Update:
        RunUpdateMode(commandText);
        break;
    }
}

} // namespace vantrel
