#pragma once
// A top-level window's place on its screen: inside the screen's available area (the screen less
// the desktop's panels), frame included, at its wanted size where that fits, else at the largest
// size that does.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace vantrel {

// Room for a window manager's title bar and borders until it tells a window its own.
inline constexpr QMargins kUsualWindowFrame{4, 32, 4, 4};

// The window's geometry without its frame: the wanted size, made smaller where the frame would not
// fit in `area` (never below `minimum`), centred in the area.
QRect GeometryInsideArea(const QRect& area, const QMargins& frame, const QSize& wanted,
                         const QSize& minimum);

// Shows the window inside its screen's available area. `layOutFor` lays the window out for a
// width before its minimum size is read. The window manager's frame is not known before the
// window shows: a usual frame is allowed for, and once the window is framed (first exposed) it is
// moved and made smaller again where its frame sticks out.
void ShowInsideScreen(QWidget& window, const QSize& wanted,
                      const std::function<void(int width)>& layOutFor);

} // namespace vantrel
