#pragma once

#include "support/scripted_dialogs.h"

namespace vantrel {

// The driver's dialogs: every message box, open-file dialog, folder picker and beep is printed as
// it happens and answered from the queues of the scenario (answer, files, folder commands).
class DriverDialogs : public Dialogs {
public:
    MessageAnswer Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                          int defaultButton = 1) override;
    QString OpenFiles(const OpenFileRequest& request) override;
    QString PickFolder(const QString& title, const QString& startFolder = {}) override;
    void Beep() override;

    ScriptedDialogs answers;
};

// Names used in scenarios and in the output.
QString IconName(MessageIcon icon);
QString ButtonsName(MessageButtons buttons);
// "ok", "cancel", "yes", "no", "retry", "abort", "ignore"; false for any other word.
bool AnswerFromName(const QString& name, MessageAnswer& answer);

} // namespace vantrel
