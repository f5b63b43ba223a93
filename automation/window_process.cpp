// The process behind the target window: its id, program, command lines, and ending it.
#include "automation/window.h"

#include "automation/automation_error.h"
#include "automation/x11_display.h"
#include "automation/x11_windows.h"
#include "platform/proc_files.h"
#include "platform/process_end.h"
#include "platform/process_list.h"

#include <QFile>

namespace vantrel {

namespace {

QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// One process's command line as one text: the arguments joined by blanks, an argument that
// holds a blank or TAB or is empty written in double quotes.
QString CommandLineText(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        const bool quote = argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t');
        parts.append(quote ? u'"' + argument + u'"' : argument);
    }
    return parts.join(u' ');
}

} // namespace

std::int32_t clsWindow::ProcessID() const
{
    x11::Display* display = x11::Connection();
    return display ? std::int32_t(x11::OwnerProcess(display, x11::WindowOf(MainHwnd))) : 0;
}

QString clsWindow::AppPath() const
{
    return MainHwnd < 1 ? QString() : ExecutablePath(ProcessID());
}

QString clsWindow::AppName() const
{
    if (MainHwnd < 1)
        return {};
    const QString path = AppPath();
    if (path.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("clsWindow.AppName"),
                              QStringLiteral("the program of the window cannot be read"));
    return FileNamePart(path);
}

QString clsWindow::AppCommandLine() const
{
    if (MainHwnd < 1)
        return {};
    const QString name = AppName();
    QString lines;
    for (const ProcessInfo& process : RunningProcesses()) {
        if (FileNamePart(ExecutablePath(process.pid)) == name)
            lines += CommandLineText(process.arguments) + QStringLiteral("\r\n");
    }
    return lines;
}

std::int32_t clsWindow::CloseApp()
{
    const pid_t pid = ProcessID();
    return pid > 0 && EndProcess(pid) == EndOutcome::Ended ? 1 : 0;
}

} // namespace vantrel
