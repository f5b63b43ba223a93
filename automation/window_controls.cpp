// The child controls of the target window: lookup by class or text, and reading, setting and
// clicking the control found. Every call builds the control list afresh.
#include "automation/window.h"

#include "automation/automation_error.h"
#include "automation/control_lines.h"
#include "automation/mod_window.h"
#include "automation/regexp_object.h"
#include "automation/window_trace.h"
#include "automation/x11_display.h"
#include "automation/x11_windows.h"

namespace vantrel {

namespace {

// These name the byClass argument at the calls, where a bare true or false would be easy to swap.
constexpr bool ByClass = true;
constexpr bool ByText = false;

// A line whose third field is the class, or whose text ends with whitespace and the text.
QString LiteralPattern(const QString& name, bool byClass)
{
    // Every character with a meaning in a pattern gets a backslash, "^", "$" and "|" included.
    const QString escaped = RegExpReplace(name, QStringLiteral(R"(([\\+-.()\[\]{}?*^$|]))"),
                                          QStringLiteral(R"(\$1)"));
    // Group 1 is the handle in both forms. Class "Edit" finds "123 TAB 0 TAB Edit TAB hello". Text
    // "OK" finds "77 TAB 0 TAB Button TAB OK", and also a text "Not OK", since only whitespace has
    // to stand before the name.
    return byClass ? QStringLiteral(R"(^(\d+)\s+\d+\s)") + escaped + QStringLiteral(R"(\s.*?$)")
                   : QStringLiteral(R"(^(\d+)\s+\d+\s.*?\s)") + escaped + u'$';
}

// A literal name becomes a pattern for a whole line of the list, while a caller's expression stays
// as written and is later tried on one field only. The same UseRegExp must therefore reach
// getMatchHwndFromWindow.
QString LookupPattern(const QString& name, bool UseRegExp, bool byClass)
{
    return UseRegExp ? name : LiteralPattern(name, byClass);
}

// The lines of a control list with handle (group 1) and class or text field (group 2).
const QString& FieldLinePattern(bool byClass)
{
    // From "123 TAB 0 TAB Edit TAB hello world" the class pattern takes "Edit" as group 2 and the
    // text pattern "hello world". Both are static, so the returned reference stays valid after the
    // call.
    static const QString classLine = QStringLiteral(R"(^(\d+)\s+\d+\s+([^\s]*?)\s[^\r\n]*?$)");
    static const QString textLine = QStringLiteral(R"(^(\d+)\s+\d+\s+[^\s]*?\s([^\r\n]*?)$)");
    return byClass ? classLine : textLine;
}

QString Number(std::int64_t value)
{
    return QString::number(value);
}

// Handle 0, the lookup's "not found", gives empty text, so a caller cannot tell a missing control
// from one without text.
QString TextOf(std::int32_t control)
{
    x11::Display* display = x11::Connection();
    return control > 0 && display ? ControlText(display, x11::WindowOf(control)) : QString();
}

// The text is set whenever a control was found; whether the window took it is not looked at.
bool SetTextOf(std::int32_t control, const QString& text)
{
    x11::Display* display = x11::Connection();
    if (control < 1 || !display)
        return false;
    x11::SetTitle(display, x11::WindowOf(control), text);
    return true;
}

// Gives 0 for a control that was not found, for a missing display and for a click that could not
// be sent.
std::int32_t Click(std::int32_t control)
{
    x11::Display* display = x11::Connection();
    return control > 0 && display && x11::ClickCentre(display, x11::WindowOf(control)) ? 1 : 0;
}

} // namespace

// Searches a fresh control list and returns the handle of the intIndex-th match, or 0. The list
// starts with the target window's own line, so MainHwnd itself can match and take up an index.
std::int32_t clsWindow::getMatchHwndFromWindow(const QString& Pattern, std::int32_t intIndex,
                                               bool UseRegExp, bool byClass)
{
    Trace(QStringLiteral(" 函数getMatchHwndFromWindow被调用\r\n参数为 Pattern：") + Pattern
          + QStringLiteral("\t intIndex：") + Number(intIndex));
    Trace(QStringLiteral(" 函数getMatchHwndFromWindow中调用函数ControlsInfo，参数为 MainHwnd：")
          + Number(MainHwnd));
    // With DebugMe set this also rewrites "controls.txt", even when the index test below then
    // throws.
    const QString list = ControlsInfo(MainHwnd, DebugMe);
    std::int32_t found = 0;
    qsizetype matches = 0;
    if (!UseRegExp) {
        if (intIndex < 1)
            throw AutomationError(AutomationError::InvalidArgument,
                                  QStringLiteral("clsWindow.getMatchHwndFromWindow"),
                                  QStringLiteral("intIndex counts from 1"));
        QRegularExpressionMatchIterator lines = RegExpObject(Pattern).globalMatch(list);
        while (lines.hasNext()) {
            const QRegularExpressionMatch line = lines.next();
            // The loop runs on after the hit because the trace at the end reports the number of
            // all matches. With two matches and intIndex 3, found stays 0.
            if (++matches == intIndex)
                found = line.captured(1).toInt();
        }
    } else {
        // Compiled once, ahead of the loop; an invalid expression throws here, before any line is
        // looked at.
        const QRegularExpression wanted = RegExpObject(Pattern);
        QRegularExpressionMatchIterator lines = RegExpObject(FieldLinePattern(byClass)).globalMatch(list);
        std::int32_t count = 0;
        bool reached = false;
        while (lines.hasNext()) {
            const QRegularExpressionMatch line = lines.next();
            // Counts each line that splits into fields, whether or not the wanted expression
            // matches it, so the trace shows a different number here than for a literal lookup.
            ++matches;
            if (!reached && wanted.match(line.captured(2)).hasMatch()) {
                // Each match replaces the one before until count reaches intIndex. With three
                // matches, intIndex 2 gives the second, but 5 gives the third rather than 0, and 0
                // or less, which count never equals, also gives the third.
                found = line.captured(1).toInt();
                reached = ++count == intIndex;
            }
        }
    }
    Trace(QStringLiteral(" 函数getMatchHwndFromWindow执行完毕\r\n匹配数量为：") + Number(matches));
    return found;
}

std::int32_t clsWindow::GetElementHwndByClassName(const QString& strClassName,
                                                  std::int32_t intIndex, bool UseRegExp)
{
    Trace(QStringLiteral(" 函数GetElementHwndByClassName被调用\r\n参数为 strClassName：") + strClassName
          + QStringLiteral("\t intIndex：") + Number(intIndex));
    Trace(QStringLiteral(" 函数GetElementHwndByClassName中调用函数getMatchHwndFromWindow"));
    return getMatchHwndFromWindow(LookupPattern(strClassName, UseRegExp, ByClass), intIndex,
                                  UseRegExp, ByClass);
}

std::int32_t clsWindow::GetElementHwndByText(const QString& strText, std::int32_t intIndex,
                                             bool UseRegExp)
{
    return getMatchHwndFromWindow(LookupPattern(strText, UseRegExp, ByText), intIndex, UseRegExp,
                                  ByText);
}

QString clsWindow::GetElementTextByClassName(const QString& strClassName, std::int32_t intIndex,
                                             bool UseRegExp)
{
    Trace(QStringLiteral(" 函数GetElementTextByClassName被调用\r\n参数为 strClassName：") + strClassName
          + QStringLiteral("\t intIndex：") + Number(intIndex));
    Trace(QStringLiteral(" 函数GetElementTextByClassName中调用函数getMatchHwndFromWindow"));
    // Calls getMatchHwndFromWindow directly, so the trace holds this method's own entries and none
    // from GetElementHwndByClassName.
    return TextOf(getMatchHwndFromWindow(LookupPattern(strClassName, UseRegExp, ByClass), intIndex,
                                         UseRegExp, ByClass));
}

QString clsWindow::GetElementTextByText(const QString& strText, std::int32_t intIndex,
                                        bool UseRegExp)
{
    return TextOf(GetElementHwndByText(strText, intIndex, UseRegExp));
}

bool clsWindow::SetElementTextByClassName(const QString& strClassName, const QString& strNewText,
                                          std::int32_t intIndex, bool UseRegExp)
{
    // The lookup runs to its end before any text is set, so an index or pattern error throws with
    // all controls unchanged.
    return SetTextOf(getMatchHwndFromWindow(LookupPattern(strClassName, UseRegExp, ByClass),
                                            intIndex, UseRegExp, ByClass),
                     strNewText);
}

bool clsWindow::SetElementTextByText(const QString& strText, const QString& strNewText,
                                     std::int32_t intIndex, bool UseRegExp)
{
    // Each call searches the current texts: once the first of two "OK" controls reads "Done",
    // index 1 means the second.
    return SetTextOf(GetElementHwndByText(strText, intIndex, UseRegExp), strNewText);
}

std::int32_t clsWindow::ClickElementByClassName(const QString& strClassName, std::int32_t intIndex,
                                                bool UseRegExp)
{
    return Click(getMatchHwndFromWindow(LookupPattern(strClassName, UseRegExp, ByClass), intIndex,
                                        UseRegExp, ByClass));
}

std::int32_t clsWindow::ClickElementByText(const QString& strText, std::int32_t intIndex,
                                           bool UseRegExp)
{
    // When nothing matches, Click receives 0 and returns 0 without sending anything.
    return Click(GetElementHwndByText(strText, intIndex, UseRegExp));
}

bool clsWindow::EnumChildProc(std::int32_t hWnd, std::int32_t)
{
    x11::Display* display = x11::Connection();
    // Adds to what earlier calls left in strControlInfo. Without a display the line still carries
    // the handle, with class and text empty, so each call adds one line.
    strControlInfo += display ? ChildLine(display, x11::WindowOf(hWnd)) : OwnLine(hWnd, {}, {});
    return true;
}

} // namespace vantrel
