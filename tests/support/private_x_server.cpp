#include "support/private_x_server.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/Xlib.h>

namespace vantrel {

namespace {

// Whether a window manager announced itself on the display (the EWMH check window on the root).
bool WindowManagerAnnounced(const QString& display)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (!connection)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(connection, DefaultRootWindow(connection),
                       XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &items, &remaining, &data);
    if (data)
        XFree(data);
    XCloseDisplay(connection);
    return items > 0;
}

} // namespace

bool PrivateXServer::start(bool withWindowManager)
{
    // The server picks a free display number itself and writes it to the descriptor given.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!server_.waitForStarted())
        return false;
    const QDeadlineTimer deadline(10000);
    while (!server_.canReadLine() && !deadline.hasExpired()
           && server_.state() == QProcess::Running)
        server_.waitForReadyRead(100);
    const QString number = QString::fromLatin1(server_.readLine()).trimmed();
    if (number.isEmpty())
        return false;
    displayName_ = u':' + number;
    if (!withWindowManager)
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName_);
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted())
        return false;
    while (!WindowManagerAnnounced(displayName_)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

void PrivateXServer::kill()
{
    for (QProcess* process : {&windowManager_, &server_}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

PrivateXServer::~PrivateXServer()
{
    kill();
}

} // namespace vantrel
