#pragma once
// Ending an auxiliary process by its executable name, the one way both programs end the media
// tool, left-over helpers and stale instances of themselves.

#include <QString>
#include <QStringList>

namespace vantrel {

// Whether a process's logical name ("DuzEdeda.exe") is meant by `wanted`: letter case ignored,
// the name equals `wanted` or matches the pattern `wanted` followed by "*". The pattern keeps its
// wildcards: "?" one character, "*" any run, "#" one digit, "[abc]" / "[a-z]" one character of
// the list, "[!abc]" one character not in it. For ordinary names: equal to or beginning with it.
bool ProcessNameMatches(const QString& processName, const QString& wanted);

// Ends the first running process (in process id order) whose name matches. 1 when a process
// matched and ending it was tried, 0 when none matched or the process list cannot be read. A
// matching process that must not be ended (PID 1, another user's) or
// that the system refuses still gives 1 and is left running; the search stops there.
int KillProcessByName(const QString& executableName);

// The same, for the first matching process whose program file lies directly in one of the
// folders ("/opt/vantrel/", each with its final slash): this installation's own helpers, never
// another program's process of that name.
int KillProcessByNameIn(const QString& executableName, const QStringList& folders);

} // namespace vantrel
