/*
 * Chooses between an installed Dialogs, which is not owned and must outlive its use, and a
 * QtDialogs built on the first AppDialogs call.
 */
#include "platform/dialogs.h"

#include "platform/qt_dialogs.h"

namespace vantrel {

namespace {
Dialogs* installedDialogs = nullptr;
}

Dialogs& AppDialogs()
{
    static QtDialogs qtDialogs;
    return installedDialogs ? *installedDialogs : qtDialogs;
}

void SetAppDialogs(Dialogs* dialogs)
{
    installedDialogs = dialogs;
}

} // namespace vantrel
