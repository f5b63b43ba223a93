/*
 * Maps a button set to its answers in a list and picks the default by position in that list.
 */
#include "platform/message_buttons.h"

namespace vantrel {

QList<MessageAnswer> AnswersOf(MessageButtons buttons)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok: return {A::Ok};
    case MessageButtons::OkCancel: return {A::Ok, A::Cancel};
    case MessageButtons::YesNo: return {A::Yes, A::No};
    case MessageButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MessageButtons::RetryCancel: return {A::Retry, A::Cancel};
    case MessageButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    }
    // A value that no case names still gets one answer, so DefaultAnswer can call first() on the
    // list.
    return {A::Ok};
}

MessageAnswer DefaultAnswer(MessageButtons buttons, int defaultButton)
{
    // YesNoCancel with 3 gives Cancel; 0 or 4 gives Yes.
    const QList<MessageAnswer> answers = AnswersOf(buttons);
    if (defaultButton < 1 || defaultButton > answers.size())
        return answers.first();
    return answers.at(defaultButton - 1);
}

} // namespace vantrel
