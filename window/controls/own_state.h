#pragma once
// The window's handlers speak of a control's own Enabled and Visible properties: a box inside a
// disabled panel is still "enabled" itself and becomes usable again when the panel is. Qt's
// isEnabled()/isVisible() fold the parents in; these read the control's own setting.

class QWidget;

namespace vantrel {

bool IsOwnEnabled(const QWidget* widget);
bool IsOwnVisible(const QWidget* widget);

// Whether a person could use the control now: it and every panel around it enabled and shown.
bool IsUsable(const QWidget* widget);

// Screen twips per pixel (1440 / logical dots per inch; 15 at 96 dpi), for the sizes and
// positions that the window's handlers give in twips.
double TwipsPerPixel();

} // namespace vantrel
