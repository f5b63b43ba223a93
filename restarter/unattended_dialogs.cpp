/*
 * Stands in for message boxes by writing one line of text per message or beep and answering at
 * once. Message formats its line with UnattendedMessageLine, passes it to Append and returns what
 * DefaultAnswer picks for the buttons; Beep goes straight to Append.
 */
#include "restarter/unattended_dialogs.h"

#include "platform/message_buttons.h"

#include <QFile>

namespace vantrel {

namespace {

QString IconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QStringLiteral("information");
    case MessageIcon::Question:
        return QStringLiteral("question");
    case MessageIcon::Exclamation:
        return QStringLiteral("exclamation");
    case MessageIcon::Critical:
        return QStringLiteral("critical");
    case MessageIcon::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

QString UnattendedMessageLine(MessageIcon icon, const QString& text)
{
    QString escaped = text;
    // A line break in the text becomes visible characters, so a message stays on one line of the
    // log.
    escaped.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return QStringLiteral("message\t") + IconName(icon) + u'\t' + escaped;
}

MessageAnswer UnattendedDialogs::Message(const QString& text, MessageIcon icon,
                                         MessageButtons buttons, int defaultButton)
{
    Append(UnattendedMessageLine(icon, text));
    return DefaultAnswer(buttons, defaultButton);
}

void UnattendedDialogs::Beep()
{
    Append(QStringLiteral("beep"));
}

void UnattendedDialogs::Append(const QString& line)
{
    // The file is opened and closed for each line, so a line is handed over before the call
    // returns. When it cannot be opened the line is dropped, and the message is still answered.
    QFile log(logFile_);
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

} // namespace vantrel
