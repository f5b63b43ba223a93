#include "services/tool_jobs.h"

#include "platform/event_pump.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/process_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {
constexpr qint64 maxLogBytes = 4 * 1024 * 1024;
}

QString ToolLogFile(const QString& executableName, const QString& workingFolder)
{
    return QDir(workingFolder).filePath(ExecutableFileName(executableName) + QStringLiteral(".log"));
}

int StartToolJob(const QString& executableName, const QStringList& arguments,
                 const QString& workingFolder)
{
    const QString program = QDir(workingFolder).filePath(ExecutableFileName(executableName));
    const QString logFile = ToolLogFile(executableName, workingFolder);
    if (QFileInfo(logFile).size() > maxLogBytes)
        QFile::remove(logFile);
    return StartProgramHidden(program, arguments, workingFolder, logFile);
}

void WaitForToolJobs(const QString& executableName, const ToolJobPollStep& step)
{
    while (IsProcessRunning(executableName, false)) {
        if (step && !step())
            return;
        PumpEventsOnce();
    }
}

} // namespace vantrel
