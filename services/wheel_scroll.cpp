/*
 * Turns a single plain wheel notch into a press and release of an arrow key, sent to the widget
 * with the keyboard focus, which need not be the watched one. The wheel event is then used up,
 * even when no widget has the focus.
 */
#include "services/wheel_scroll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vantrel {

namespace {

// One notch of a standard wheel.
constexpr int notch = 120;

void PressKey(int key)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(focused, &press);
    QApplication::sendEvent(focused, &release);
}

} // namespace

int WheelNotchKey(const QWheelEvent& event)
{
    if (event.buttons() != Qt::NoButton || event.modifiers() != Qt::NoModifier)
        return 0;
    const QPoint delta = event.angleDelta();
    if (delta.x() != 0 && delta.y() != 0)
        return 0;
    // At most one axis is non-zero here, so a sideways notch counts too. A turn of 60 or 240
    // equals neither value and gives 0.
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (turn == -notch)
        return Qt::Key_Down;
    if (turn == notch)
        return Qt::Key_Up;
    return 0;
}

bool FormWheelProc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const int key = WheelNotchKey(*static_cast<QWheelEvent*>(event));
        if (key != 0) {
            PressKey(key);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantrel
