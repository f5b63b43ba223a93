#pragma once
// The ends of a program that come from outside: SIGTERM (a kill, the session's log-out), SIGINT
// and SIGHUP (the terminal or session closing). The signal only marks the end; the handler runs
// later in the event loop, where it may do anything a window handler may. SIGXFSZ (a write past
// the file-size limit) is no reason to end: it can be ignored.

#include <QObject>

#include <functional>

namespace vantrel {

// From now on a write past the file-size limit (ulimit -f) fails with EFBIG, which the writer
// reports, instead of ending the whole program. Programs it starts get the signal's default
// back (platform/program_start.h).
void IgnoreFileSizeLimitSignal();

// Calls `handler` on the context's thread when one of the signals arrives (once per signal).
// The first call installs the signal handlers for the whole process; the handler lives as long
// as the context.
void OnTerminationSignal(QObject* context, std::function<void()> handler);

} // namespace vantrel
