#pragma once
// Every message box, file dialog, folder picker and beep of the editor goes through this one
// interface, so that tests can see what was shown and answer it. The real implementation uses
// QMessageBox and QFileDialog; the tests' ScriptedDialogs (tests/support/scripted_dialogs.h)
// records and answers from queues.

#include <QString>
#include <QStringList>

class QWidget;

namespace vantrel {

enum class MessageIcon { None, Information, Question, Exclamation, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// What an open-file dialog asks for.
struct OpenFileRequest {
    QString title;
    QString filter;          // "Videos|*.mp4;*.avi|All|*.*" style pairs, as the window builds them
    QString initialFolder;
    bool multipleSelection = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box titled "消息". defaultButton is 1-based, as on the buttons' order.
    virtual MessageAnswer Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                  int defaultButton = 1) = 0;

    // Open-file dialog. The answer is "" on cancel; one full path for a single choice; for a
    // multiple choice of two or more files the folder, then each file name, separated by NUL
    // characters.
    virtual QString OpenFiles(const OpenFileRequest& request) = 0;

    // Folder picker, opened at startFolder when given; "" on cancel, else the chosen folder's path.
    virtual QString PickFolder(const QString& title, const QString& startFolder = {}) = 0;

    // The system beep that signals a refused input.
    virtual void Beep() = 0;
};

// The dialogs every window uses; QtDialogs until a test installs its own.
Dialogs& AppDialogs();
void SetAppDialogs(Dialogs* dialogs); // nullptr restores the Qt dialogs

} // namespace vantrel
