/*
 * Puts every dialog request on the output as a line and then hands it to the answers object, whose
 * reply goes back to the caller unchanged. The line starts with a word for the kind of request,
 * and the helpers below turn icons and buttons into the words it carries. AnswerFromName goes the
 * other way, from a word to a message answer.
 */
#include "driver_dialogs.h"

#include "output_text.h"

namespace vantrel {

MessageAnswer DriverDialogs::Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                     int defaultButton)
{
    // Printed before the answer is asked for, so the request comes ahead of anything printed while
    // answering. The default button is passed on but does not appear in the line.
    PrintLine({QStringLiteral("message"), IconName(icon), ButtonsName(buttons), text});
    return answers.Message(text, icon, buttons, defaultButton);
}

QString DriverDialogs::OpenFiles(const OpenFileRequest& request)
{
    PrintLine({QStringLiteral("openfile"), request.title, request.filter,
               request.multipleSelection ? QStringLiteral("multiple") : QStringLiteral("single")});
    return answers.OpenFiles(request);
}

QString DriverDialogs::PickFolder(const QString& title, const QString& startFolder)
{
    PrintLine({QStringLiteral("pickfolder"), title, startFolder});
    return answers.PickFolder(title, startFolder);
}

void DriverDialogs::Beep()
{
    PrintLine({QStringLiteral("beep")});
    answers.Beep();
}

QString IconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QStringLiteral("information");
    case MessageIcon::Question: return QStringLiteral("question");
    case MessageIcon::Exclamation: return QStringLiteral("exclamation");
    case MessageIcon::Critical: return QStringLiteral("critical");
    // None leaves the switch and shares the final return with any value outside the enumeration.
    case MessageIcon::None: break;
    }
    return QStringLiteral("none");
}

QString ButtonsName(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel: return QStringLiteral("okcancel");
    case MessageButtons::YesNo: return QStringLiteral("yesno");
    case MessageButtons::YesNoCancel: return QStringLiteral("yesnocancel");
    case MessageButtons::RetryCancel: return QStringLiteral("retrycancel");
    case MessageButtons::AbortRetryIgnore: return QStringLiteral("abortretryignore");
    case MessageButtons::Ok: break;
    }
    return QStringLiteral("ok");
}

// The match is exact and case-sensitive: "yes" is found, "Yes" is not. When nothing matches,
// answer keeps the value it had, so the result must be checked before it is used.
bool AnswerFromName(const QString& name, MessageAnswer& answer)
{
    static const std::pair<const char*, MessageAnswer> kAnswers[] = {
        {"ok", MessageAnswer::Ok},       {"cancel", MessageAnswer::Cancel},
        {"yes", MessageAnswer::Yes},     {"no", MessageAnswer::No},
        {"retry", MessageAnswer::Retry}, {"abort", MessageAnswer::Abort},
        {"ignore", MessageAnswer::Ignore}};
    for (const auto& [word, value] : kAnswers) {
        if (name == QLatin1String(word)) {
            answer = value;
            return true;
        }
    }
    return false;
}

} // namespace vantrel
