#pragma once
// Stand-in programs for tests: a shell script that appends one line per call to PROGRAM.calls,
// its arguments joined by TABs, and then runs any further shell lines it was given.

#include <QString>
#include <QStringList>

namespace vantrel::test {

// Writes the executable script at `path`; `moreShell` runs after the call is recorded.
bool WriteRecordingProgram(const QString& path, const QString& moreShell = {});

// The recorded calls of the program at `path`. Programs run detached, so this waits up to
// timeoutMs for at least expectedCalls calls.
QStringList RecordedCalls(const QString& path, int expectedCalls, int timeoutMs = 5000);

} // namespace vantrel::test
