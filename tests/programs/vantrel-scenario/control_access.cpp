/*
 * Reads and changes a control through a plain QObject pointer, passing values as text in both
 * directions. Each function tries qobject_cast against one kind after another, and the first cast
 * that succeeds decides how the value is read or set. A null pointer fails every cast, so it ends
 * in the same fallback as an unknown kind. Nothing is kept between calls.
 */
#include "control_access.h"

#include "platform/numbers.h"
#include "window/form1_controls.h"
#include "window/controls/own_state.h"

namespace vantrel {

namespace {

// On text that is not a whole number, toInt leaves 0 in index, which is itself a valid index.
// Callers therefore test the result before they look at index.
bool ReadIndex(const QString& text, int& index)
{
    bool ok = false;
    index = text.toInt(&ok);
    return ok;
}

} // namespace

QString ControlValue(const QObject* control)
{
    if (const auto* box = qobject_cast<const CheckBox*>(control))
        return WholeText(box->Value());
    if (const auto* option = qobject_cast<const OptionButton*>(control))
        return option->Value() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* text = qobject_cast<const TextBox*>(control))
        return text->Text();
    if (const auto* combo = qobject_cast<const ComboBox*>(control))
        return WholeText(combo->ListIndex());
    if (const auto* list = qobject_cast<const ListBox*>(control))
        return WholeText(list->ListIndex());
    if (const auto* label = qobject_cast<const Label*>(control))
        return label->Caption();
    if (const auto* button = qobject_cast<const CommandButton*>(control))
        return button->Caption();
    if (const auto* grid = qobject_cast<const FlexGrid*>(control))
        return WholeText(grid->Row());
    if (const auto* bar = qobject_cast<const ProgressBar*>(control))
        return SingleText(bar->Value());
    if (const auto* panel = qobject_cast<const QGroupBox*>(control))
        return panel->title();
    if (const auto* timer = qobject_cast<const QTimer*>(control))
        return WholeText(timer->interval());
    // Also what an empty text box or caption gives, so an empty result does not tell the kinds
    // apart.
    return QString();
}

QString SetControlValue(QObject* control, const QString& value)
{
    int index = 0;
    if (auto* box = qobject_cast<CheckBox*>(control)) {
        if (!ReadIndex(value, index) || index < 0 || index > 2)
            return QStringLiteral("a check box takes 0, 1 or 2");
        box->SetValue(index);
    } else if (auto* option = qobject_cast<OptionButton*>(control)) {
        // Only the exact text "0" clears the option; "1", "00" and empty text all set it.
        option->SetValue(value != QLatin1String("0"));
    } else if (auto* text = qobject_cast<TextBox*>(control)) {
        text->SetText(value);
    } else if (auto* combo = qobject_cast<ComboBox*>(control)) {
        // -1 is let through as well as the items: with three entries -1 to 2 pass and 3 is
        // refused, and with an empty list only -1 passes.
        if (!ReadIndex(value, index) || index < -1 || index >= combo->ListCount())
            return QStringLiteral("no such list index");
        combo->SetListIndex(index);
    } else if (auto* list = qobject_cast<ListBox*>(control)) {
        if (!ReadIndex(value, index) || index < -1 || index >= list->ListCount())
            return QStringLiteral("no such list index");
        list->SetListIndex(index);
    } else if (auto* label = qobject_cast<Label*>(control)) {
        label->SetCaption(value);
    } else if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        // The range is left to SetRow, whose false result gives the same message as text that is
        // no number.
        if (!ReadIndex(value, index) || !grid->SetRow(index))
            return QStringLiteral("no such grid row");
    } else {
        // Buttons, progress bars, group boxes and timers end here too, although ControlValue reads
        // them.
        return QStringLiteral("this control has no value to set");
    }
    return QString();
}

QString EnabledWord(const QObject* control)
{
    bool enabled = true;
    if (const auto* widget = qobject_cast<const QWidget*>(control))
        enabled = IsOwnEnabled(widget);
    else if (const auto* timer = qobject_cast<const QTimer*>(control))
        enabled = timer->isActive();
    return enabled ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

QString VisibleWord(const QObject* control)
{
    const auto* widget = qobject_cast<const QWidget*>(control);
    // The null test must come first, as it keeps IsOwnVisible from being called without a widget;
    // a timer thus counts as visible.
    return !widget || IsOwnVisible(widget) ? QStringLiteral("visible") : QStringLiteral("hidden");
}

} // namespace vantrel
