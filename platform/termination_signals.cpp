#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

// Written by the signal handler, read in the event loop: the only safe way out of a handler.
int signalPipe[2] = {-1, -1};

// The interrupted code may be about to read errno: the handler leaves it as it was.
void MarkSignal(int number)
{
    const int interruptedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = interruptedErrno;
}

bool InstallHandlersOnce()
{
    static const bool installed = [] {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
            return false;
        struct sigaction action {};
        action.sa_handler = MarkSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(number, &action, nullptr);
        return true;
    }();
    return installed;
}

} // namespace

void IgnoreFileSizeLimitSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

void OnTerminationSignal(QObject* context, std::function<void()> handler)
{
    if (!InstallHandlersOnce())
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char byte = 0;
                         while (::read(signalPipe[0], &byte, 1) == 1) {
                         }
                         handler();
                     });
}

} // namespace vantrel
