/*
 * Reads class and text from X11 and cleans them before Line joins them with tabs, since a stray
 * line break in a child's field would split its entry in two.
 */
#include "automation/control_lines.h"

#include "automation/x11_windows.h"

namespace vantrel {

namespace {

QString UpToFirstNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

QString Line(std::int32_t handle, std::int32_t id, const QString& className, const QString& text)
{
    return QString::number(handle) + u'\t' + QString::number(id) + u'\t' + className + u'\t' + text
        + QStringLiteral("\r\n");
}

} // namespace

QString ControlText(x11::Display* display, x11::Window control)
{
    return UpToFirstNul(x11::Title(display, control)).left(MaxControlTextLength);
}

QString OwnLine(std::int32_t handle, QString className, QString text)
{
    className.remove(QChar(0)).remove(u' ');
    text.remove(QChar(0));
    // Cut last, so that the NULs removed above do not use up the length limit.
    text.truncate(MaxControlTextLength);
    return Line(handle, 0, className, text);
}

QString ChildLine(x11::Display* display, x11::Window child)
{
    QString text = ControlText(display, child);
    // CR LF is one break; a lone LF (the usual break here) or CR is one too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // The CR LF pairs must be gone by now: single replacements alone would turn "a\r\nb" into "a",
    // two blanks and "b".
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return Line(x11::HandleOf(child), 0, UpToFirstNul(x11::ClassName(display, child)), text);
}

} // namespace vantrel
