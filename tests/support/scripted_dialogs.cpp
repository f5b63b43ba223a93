/*
 * Stands in for real dialogs so that code under test never blocks on a user. A request is recorded
 * before its answer is chosen, so a test can inspect it even when no answer was queued.
 */
#include "support/scripted_dialogs.h"

#include "platform/message_buttons.h"

namespace vantrel {

MessageAnswer ScriptedDialogs::Message(const QString& text, MessageIcon icon,
                                       MessageButtons buttons, int defaultButton)
{
    messages << ShownMessage{text, icon, buttons, defaultButton};
    if (messageAnswers.isEmpty())
        return DefaultAnswer(buttons, defaultButton);
    return messageAnswers.dequeue();
}

QString ScriptedDialogs::OpenFiles(const OpenFileRequest& request)
{
    openFileRequests << request;
    // The queue must be checked first: dequeue requires a non-empty queue.
    return openFileAnswers.isEmpty() ? QString() : openFileAnswers.dequeue();
}

QString ScriptedDialogs::PickFolder(const QString& title, const QString& startFolder)
{
    folderRequests << FolderRequest{title, startFolder};
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

void ScriptedDialogs::Beep()
{
    ++beeps;
}

} // namespace vantrel
