#include "services/process_test.h"

#include "platform/process_list.h"

namespace vantrel {

bool IsProcessRunning(const QString& name, bool moreThanOne)
{
    const QString wanted = name.toUpper();
    int matches = 0;
    for (const QString& running : RunningProcessNames()) {
        if (running.toUpper() != wanted)
            continue;
        ++matches;
        if (!moreThanOne || matches > 1)
            return true;
    }
    return false;
}

} // namespace vantrel
