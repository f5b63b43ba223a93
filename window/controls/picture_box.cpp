/*
 * Paints a widget from an image that lasts between paint events and follows the widget's size,
 * whether code or a layout changes it.
 */
#include "window/controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    SetCanvasSize(QSize(32, 32));
}

void PictureBox::SetCanvasSize(const QSize& size)
{
    resize(size);
    // A shown widget gets its resizeEvent inside resize(), and that nested call has then already
    // made the canvas.
    if (canvas_.size() == size)
        return;
    // An empty size still gets one pixel each way, since a null image cannot be painted on.
    QImage resized(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resized.fill(backColor_);
    if (!canvas_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, canvas_);
    }
    canvas_ = resized;
    update();
}

void PictureBox::ClearCanvas()
{
    canvas_.fill(backColor_);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (size() != canvas_.size())
        SetCanvasSize(size());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

} // namespace vantrel
