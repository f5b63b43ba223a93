#pragma once
// The ends of a program that come from outside: SIGTERM (a kill, the session's log-out), SIGINT
// and SIGHUP (the terminal or session closing). The signal only marks the end; the handler runs
// later in the event loop, where it may do anything a window handler may.

#include <QObject>

#include <functional>

namespace vantrel {

// Calls `handler` on the context's thread when one of the signals arrives (once per signal).
// The first call installs the signal handlers for the whole process; the handler lives as long
// as the context.
void OnTerminationSignal(QObject* context, std::function<void()> handler);

} // namespace vantrel
