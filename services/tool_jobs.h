#pragma once
// A tool job: an outside tool ("DuzEdeda.exe") started hidden and forgotten. It has finished
// when no process of its logical name is left, whoever started that process.

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

// The caller's work between two polls of a wait (a stop test, a progress text). It returns
// true to go on waiting, false to leave the wait at once. It need not pump events: the wait
// pumps once after every step.
using ToolJobPollStep = std::function<bool()>;

// The log file of a tool's output: "<file>.log" in the working folder (DuzEdeda.log), so that
// a failed job can be looked into. It starts anew once it passes 4 MiB.
QString ToolLogFile(const QString& executableName, const QString& workingFolder);

// Starts the tool found in the working folder under the file of its logical name
// ("DuzEdeda.exe" -> workingFolder/DuzEdeda), hidden, with the working folder as current
// folder. Returns at once; the result of the start is the platform's (42 when started), which
// the runs do not need to read: a job that did not start simply ends the next wait at once.
int StartToolJob(const QString& executableName, const QStringList& arguments,
                 const QString& workingFolder);

// Polls until no process of the logical name is left: poll, run the step, pump events once
// (sleeping in the event loop at most 50 ms), poll again. An empty step only pumps.
void WaitForToolJobs(const QString& executableName, const ToolJobPollStep& step = {});

} // namespace vantrel
