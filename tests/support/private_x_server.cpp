#include "support/private_x_server.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>

#include <X11/Xlib.h>

namespace vantrel {

namespace {

// The server and the window manager each show when they are ready (the display number printed, a
// window managed) or end; on a busy machine either may take many seconds. Only a hang reaches
// this bound.
constexpr int kStartHangMs = 120000;

// Whether a window manager manages new windows on the display: a probe window is mapped and
// must reach the manager's client list. (A window manager that has announced itself may still
// be starting up, and then it does not manage a window mapped at that moment.)
bool WindowManagerManages(const QString& display)
{
    Display* connection = XOpenDisplay(display.toLatin1().constData());
    if (!connection)
        return false;
    const Window probe = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10,
                                             10, 0, 0, 0);
    XMapWindow(connection, probe);
    XSync(connection, False);
    bool managed = false;
    const Atom clientList = XInternAtom(connection, "_NET_CLIENT_LIST", False);
    for (const QDeadlineTimer deadline(1000); !managed && !deadline.hasExpired();) {
        QThread::msleep(20);
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(connection, DefaultRootWindow(connection), clientList, 0, 1024, False,
                           AnyPropertyType, &type, &format, &items, &remaining, &data);
        const auto* windows = reinterpret_cast<const long*>(data);
        managed = windows && std::find(windows, windows + items, long(probe)) != windows + items;
        if (data)
            XFree(data);
    }
    XDestroyWindow(connection, probe);
    XCloseDisplay(connection);
    return managed;
}

} // namespace

bool PrivateXServer::start(bool withWindowManager, const QString& screen)
{
    // The server picks a free display number itself and writes it to the descriptor given.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           screen + QStringLiteral("x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!server_.waitForStarted())
        return false;
    const QDeadlineTimer deadline(kStartHangMs);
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
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.setStandardErrorFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted())
        return false;
    while (!WindowManagerManages(displayName_)) {
        if (deadline.hasExpired() || windowManager_.state() != QProcess::Running)
            return false;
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
