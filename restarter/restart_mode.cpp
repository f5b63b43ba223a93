#include "restarter/modes.h"

#include "automation/kill_process.h"
#include "platform/environment.h"
#include "platform/event_pump.h"
#include "platform/executable_names.h"
#include "platform/process_list.h"
#include "platform/program_start.h"
#include "restarter/restarter_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrel {

namespace {

// The program of a logical name as the shell would find it: a path as given, else the file in
// the restarter's own folder, else on PATH.
QString ProgramOf(const QString& logicalName, const QString& ownFolder)
{
    const QString file = ExecutableFileName(logicalName);
    if (file.contains(u'/'))
        return file;
    const QString beside = ownFolder + u'/' + file;
    if (QFileInfo(beside).isFile())
        return beside;
    const QString onPath = QStandardPaths::findExecutable(file);
    return onPath.isEmpty() ? beside : onPath;
}

// Ends one process of the name and waits (at most two seconds) until it is gone: a killed
// process lingers a moment, and the next end must reach the next instance, not the same one.
void EndOneAndWait(const QString& program)
{
    const int before = CountProcessesNamed(program, 1000);
    if (KillProcessByName(program) == 0)
        return;
    QElapsedTimer waited;
    waited.start();
    while (CountProcessesNamed(program, 1000) >= before && waited.elapsed() < 2000)
        PumpEventsOnce(10);
}

} // namespace

void RunRestartMode(const QStringList& fields)
{
    if (fields.size() < 2 || fields.at(1).isEmpty())
        return; // nothing named: nothing to end or start
    const QString program = fields.at(1);
    for (int i = 0; i < 3; ++i)
        EndOneAndWait(program);
    RestarterWait(1);
    const QString ownFolder = ProgramFolder();
    StartProgramHidden(ProgramOf(program, ownFolder), {QStringLiteral("DoFails")}, ownFolder);
    // Normally this ends the restarter itself.
    KillProcessByName(LogicalProcessName(QCoreApplication::arguments(), QString()));
}

} // namespace vantrel
