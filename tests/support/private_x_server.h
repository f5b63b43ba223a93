#pragma once
// An X server of the test's own (Xvfb on a free display number), optionally with the openbox
// window manager, for tests that need a window manager or a server that goes away. It does not
// touch $DISPLAY; the test points its code at displayName() itself.

#include <QProcess>
#include <QString>

namespace vantrel {

class PrivateXServer {
public:
    // False when no server could be started (or openbox did not take over the screen in time).
    // `screen` is the screen's size, "WIDTHxHEIGHT".
    bool start(bool withWindowManager, const QString& screen = QStringLiteral("800x600"));
    ~PrivateXServer();

    const QString& displayName() const { return displayName_; }
    // Ends the server at once, as a crash or a closed session would.
    void kill();

private:
    QProcess server_;
    QProcess windowManager_;
    QString displayName_;
};

} // namespace vantrel
