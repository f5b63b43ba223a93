#pragma once
// Reading and changing the window's controls by kind, the way a person would: a check box's
// state, a text, a list index, a caption.

#include <QString>

class QObject;

namespace vantrel {

// The value "get" prints: check state, option 1/0, text, list index, caption, grid row,
// progress value, timer interval; "" for kinds without a value.
QString ControlValue(const QObject* control);

// Changes the value as a person does, raising the control's handler. Returns "" on success, else
// why the value does not apply to this control.
QString SetControlValue(QObject* control, const QString& value);

// "enabled"/"disabled" and "visible"/"hidden" by the control's own settings (a timer: running).
QString EnabledWord(const QObject* control);
QString VisibleWord(const QObject* control);

} // namespace vantrel
