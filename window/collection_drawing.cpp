#include "window/collection_drawing.h"

#include <QCoreApplication>

namespace vantrel {

CollectionDrawing::CollectionDrawing(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        widgets_.append(widget);
    SetDrawing(false);
    sinceDrawn_.start();
}

CollectionDrawing::~CollectionDrawing()
{
    SetDrawing(true);
}

void CollectionDrawing::Pump()
{
    const bool due = sinceDrawn_.elapsed() >= kIntervalMs;
    if (due)
        SetDrawing(true);
    QCoreApplication::processEvents();
    if (due) {
        SetDrawing(false);
        sinceDrawn_.restart();
    }
}

// A widget whose updates are off ignores every request to draw; turning them on again asks for
// one drawing of the whole widget, which the next event handling carries out.
void CollectionDrawing::SetDrawing(bool drawing)
{
    for (const QPointer<QWidget>& widget : widgets_) {
        if (widget)
            widget->setUpdatesEnabled(drawing);
    }
}

} // namespace vantrel
