#pragma once
// The real dialogs: QMessageBox and QFileDialog over the active window.

#include "platform/dialogs.h"

namespace vantrel {

class QtDialogs : public Dialogs {
public:
    MessageAnswer Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                          int defaultButton = 1) override;
    QString OpenFiles(const OpenFileRequest& request) override;
    QString PickFolder(const QString& title, const QString& startFolder = {}) override;
    void Beep() override;
};

// "Videos|*.mp4;*.avi|All|*.*" -> "Videos (*.mp4 *.avi);;All (*)".
QString QtFileFilter(const QString& pairs);

// The answer form of an open-file dialog: "" for none, the path for one, else the folder and
// the file names separated by NUL characters.
QString OpenFilesAnswer(const QStringList& chosenPaths);

} // namespace vantrel
