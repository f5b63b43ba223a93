#pragma once
// Mouse-wheel scrolling for the file grid: one wheel notch with no key or mouse button held
// moves the grid's current row by one, as the arrow keys do. Installed as an event filter on
// the grid (its viewport) while the grid has the keyboard focus.

#include <QObject>

class QWheelEvent;

namespace vantrel {

// Qt::Key_Down for one notch towards the user, Qt::Key_Up for one notch away, else 0 (several
// notches in one event, a key or a mouse button held, diagonal scrolling).
int WheelNotchKey(const QWheelEvent& event);

class FormWheelProc : public QObject {
public:
    using QObject::QObject;

protected:
    // A one-notch turn becomes one press of the arrow key on the focused control and is used
    // up there; every other event goes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantrel
