/*
 * Answers by counting the processes of that name against one or two.
 */
#include "services/process_test.h"

#include "platform/process_list.h"

namespace vantrel {

bool IsProcessRunning(const QString& name, bool moreThanOne)
{
    const int needed = moreThanOne ? 2 : 1;
    return CountProcessesNamed(name, needed) >= needed;
}

} // namespace vantrel
