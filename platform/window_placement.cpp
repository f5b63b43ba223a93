/*
 * Works out where a window's content must go so that content and frame together fit the screen's
 * available area, and applies this in two passes. ShowInsideScreen places the window with a usual
 * frame, shows it and leaves a FrameCheck behind. At the first expose that object measures the
 * real frame, corrects the geometry if needed and deletes itself. Both passes take their geometry
 * from GeometryInsideArea, which works on plain rectangles and touches no window.
 */
#include "platform/window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vantrel {

namespace {

QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Once the window is shown and framed (its first exposure), brings a frame that sticks out of the
// available area back inside, unless the window is maximised or full-screen by then.
class FrameCheck : public QObject {
public:
    explicit FrameCheck(QWidget& window) : QObject(&window), window_(window)
    {
        window_.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            KeepInside();
            // Deferred, because the object is still running its own event filter here.
            deleteLater();
        }
        return false;
    }

private:
    void KeepInside()
    {
        const QRect area = window_.screen()->availableGeometry();
        if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)
            || area.contains(window_.frameGeometry()))
            return;
        window_.setGeometry(GeometryInsideArea(area, FrameOf(window_), window_.size(),
                                               window_.minimumSizeHint()));
    }

    QWidget& window_;
};

} // namespace

QRect GeometryInsideArea(const QRect& area, const QMargins& frame, const QSize& wanted,
                         const QSize& minimum)
{
    const QSize room = area.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    const QSize framed = size.grownBy(frame);
    // An area of 1920x1080 at (0, 0), frame 4, 32, 4, 4 and 2000x600 wanted give size 1912x600,
    // framed 1920x636, corner (0, 222) and content at (4, 254). The max with 0 keeps the title bar
    // in view when the minimum is larger than the room.
    const QPoint corner(area.left() + std::max((area.width() - framed.width()) / 2, 0),
                        area.top() + std::max((area.height() - framed.height()) / 2, 0));
    return {corner + QPoint(frame.left(), frame.top()), size};
}

void ShowInsideScreen(QWidget& window, const QSize& wanted,
                      const std::function<void(int width)>& layOutFor)
{
    const QRect area = window.screen()->availableGeometry();
    // This first size, without a minimum, settles the width for layOutFor; the minimum size hint
    // is read only after that layout and the polish.
    window.resize(GeometryInsideArea(area, kUsualWindowFrame, wanted, {}).size());
    layOutFor(window.width());
    window.ensurePolished();
    window.setGeometry(GeometryInsideArea(area, kUsualWindowFrame, wanted, window.minimumSizeHint()));
    window.show();
    // Comes after show(), because windowHandle() can be null until the native window is created.
    new FrameCheck(window);
}

} // namespace vantrel
