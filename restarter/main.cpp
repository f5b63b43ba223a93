// Rolvane, the update restarter: no window of its own, one command line, one mode.
//
//     Rolvane ARCHIVE [TAB 1 TAB PROGRAM TAB TITLE]   unpack an update, start PROGRAM again
//     Rolvane close TAB APPLICATION TAB TITLE          close windows titled TITLE until told to stop
//     Rolvane DoFails TAB PROGRAM                      end PROGRAM and start it again
//
// The fields may also come as separate arguments, each whole; see restarter/command_line.h.

#include "platform/dialogs.h"
#include "restarter/command_line.h"
#include "restarter/modes.h"
#include "restarter/unattended_dialogs.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<vantrel::UnattendedDialogs> unattended;
    if (const QString log = qEnvironmentVariable("ROLVANE_MESSAGE_LOG"); !log.isEmpty()) {
        unattended = std::make_unique<vantrel::UnattendedDialogs>(log);
        vantrel::SetAppDialogs(unattended.get());
    }
    vantrel::RunRestarter(vantrel::CommandFields(app.arguments().mid(1)));
    vantrel::SetAppDialogs(nullptr);
    return 0;
}
