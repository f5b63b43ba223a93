#pragma once
// Messages of a restarter that runs without anyone to answer them: when the variable
// ROLVANE_MESSAGE_LOG names a file, every message and beep is appended there instead of shown,
// one line each ("message", the icon and the text with its line breaks written as \r\n, TAB
// separated; or "beep"), and every message is answered with its default button.

#include "platform/dialogs.h"

namespace vantrel {

class UnattendedDialogs : public Dialogs {
public:
    explicit UnattendedDialogs(const QString& logFile) : logFile_(logFile) {}

    MessageAnswer Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                          int defaultButton = 1) override;
    QString OpenFiles(const OpenFileRequest&) override { return {}; }
    QString PickFolder(const QString&, const QString& = {}) override { return {}; }
    void Beep() override;

private:
    void Append(const QString& line);
    QString logFile_;
};

// The log line of a message, as UnattendedDialogs writes it.
QString UnattendedMessageLine(MessageIcon icon, const QString& text);

} // namespace vantrel
