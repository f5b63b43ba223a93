#pragma once
// The lines of a control list: "handle TAB id TAB class TAB text" and CR LF. The window's own
// line has id 0 and drops every NUL and blank from its class and every NUL from its text; a
// child's line cuts class and text at their first NUL and turns each line break of its text
// into one blank, so that every child stays on one line.

#include "automation/x11_display.h"

#include <QString>

#include <cstdint>

namespace vantrel {

// A control's text as the list and the text reads give it: at most this many characters.
constexpr qsizetype MaxControlTextLength = 63999;

// A control's text: cut at its first NUL and at MaxControlTextLength.
QString ControlText(x11::Display* display, x11::Window control);

QString OwnLine(std::int32_t handle, QString className, QString text);

// X11 windows carry no control id: every child's id field is 0.
QString ChildLine(x11::Display* display, x11::Window child);

} // namespace vantrel
