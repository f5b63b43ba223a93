#pragma once
// Dialogs for tests: records everything that was shown and answers from queues. An empty queue
// answers a message box with its default button, an open-file dialog or a folder picker with "".

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>

namespace vantrel {

struct FolderRequest {
    QString title;
    QString startFolder;
};

struct ShownMessage {
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 1;
};

class ScriptedDialogs : public Dialogs {
public:
    MessageAnswer Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                          int defaultButton = 1) override;
    QString OpenFiles(const OpenFileRequest& request) override;
    QString PickFolder(const QString& title, const QString& startFolder = {}) override;
    void Beep() override;

    // Answers, taken in order.
    QQueue<MessageAnswer> messageAnswers;
    QQueue<QString> openFileAnswers;
    QQueue<QString> folderAnswers;

    // What was shown.
    QList<ShownMessage> messages;
    QList<OpenFileRequest> openFileRequests;
    QList<FolderRequest> folderRequests;
    int beeps = 0;
};

// Installs a ScriptedDialogs for the lifetime of the object (a test's scope).
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs() { SetAppDialogs(&dialogs); }
    ~ScopedScriptedDialogs() { SetAppDialogs(nullptr); }
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;

    ScriptedDialogs dialogs;
};

} // namespace vantrel
