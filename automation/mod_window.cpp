/*
 * Builds the control list by asking X11 for the window and its descendants and letting the line
 * helpers format each one, and writes text files for the trace.
 */
#include "automation/mod_window.h"

#include "automation/control_lines.h"
#include "automation/x11_display.h"
#include "automation/x11_windows.h"

#include <QFile>

namespace vantrel {

QString ControlsInfo(std::int32_t hWnd, bool debug)
{
    QString ControlInfoText;
    x11::Display* display = x11::Connection();
    const x11::Window window = x11::WindowOf(hWnd);
    if (display && x11::Exists(display, window)) {
        ControlInfoText = OwnLine(hWnd, x11::ClassName(display, window), x11::Title(display, window));
        for (x11::Window child : x11::DescendantWindows(display, window))
            ControlInfoText += ChildLine(display, child);
    } else {
        ControlInfoText = OwnLine(hWnd, {}, {});
    }
    // The file ends with one CR LF more than the returned list, because writeToFile adds its own.
    // A failed write does not change the result.
    if (debug)
        writeToFile(QStringLiteral("controls.txt"), ControlInfoText);
    return ControlInfoText;
}

bool writeToFile(const QString& strFileName, const QString& strContent, bool isCover)
{
    QFile file(strFileName);
    const QIODevice::OpenMode mode = isCover ? QIODevice::WriteOnly | QIODevice::Truncate
                                             : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode))
        return false;
    const QByteArray line = (strContent + QStringLiteral("\r\n")).toUtf8();
    const bool written = file.write(line) == line.size();
    // QFile buffers, so a full disk may show only at the flush; it stands first to run even after
    // a short write.
    return file.flush() && written;
}

} // namespace vantrel
