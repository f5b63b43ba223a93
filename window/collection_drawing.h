#pragma once
// The pace at which the window draws while files are collected. The grid, the path list, the
// status bar and the progress bar change with every file; drawing them for every file cost twice
// as much as probing it. During a collection they draw at most every 50 ms (a human rate) and at
// once when it ends, while every other event, the stop button's among them, is still handled
// after every file.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace vantrel {

class CollectionDrawing {
public:
    // Holds back the drawing of `widgets` until the next due pump.
    explicit CollectionDrawing(std::initializer_list<QWidget*> widgets);
    // Draws them at once with everything collected.
    ~CollectionDrawing();
    CollectionDrawing(const CollectionDrawing&) = delete;
    CollectionDrawing& operator=(const CollectionDrawing&) = delete;

    // Handles the window's pending events without waiting; lets the held widgets draw too when
    // the last drawing is 50 ms old.
    void Pump();

    static constexpr qint64 kIntervalMs = 50;

private:
    void SetDrawing(bool drawing);

    QList<QPointer<QWidget>> widgets_;
    QElapsedTimer sinceDrawn_;
};

} // namespace vantrel
