#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace vantrel {

// A picture box that keeps what is drawn on it: its canvas is a persistent image in pixels,
// drawn with a QPainter and shown as it is. It also carries the fore colour and font that text
// drawn on it uses.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImage& Canvas() { return canvas_; }
    const QImage& Canvas() const { return canvas_; }
    // Makes box and canvas this size in pixels; what was drawn stays where it fits.
    void SetCanvasSize(const QSize& size);
    // Removes the picture: the canvas shows the background colour again.
    void ClearCanvas();

    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& color) { foreColor_ = color; }
    QColor BackColor() const { return backColor_; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage canvas_;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = QColor(240, 240, 240);
};

} // namespace vantrel
