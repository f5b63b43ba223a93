/*
 * Draws a horizontal line between two points kept in twips, converting them to pixels at each
 * paint.
 */
#include "window/controls/line.h"

#include "window/controls/own_state.h"

#include <QPainter>

namespace vantrel {

Line::Line(int x1Twips, int x2Twips, QWidget* parent) : QWidget(parent), x1_(x1Twips), x2_(x2Twips)
{
    setFixedHeight(6);
    setMinimumWidth(40);
}

void Line::SetX2(int twips)
{
    x2_ = twips;
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    const double tpp = TwipsPerPixel();
    const int y = height() / 2;
    // At 96 dpi a pixel is 15 twips, so an x2_ of 1500 ends the line at pixel 100.
    painter.drawLine(static_cast<int>(x1_ / tpp), y, static_cast<int>(x2_ / tpp), y);
}

} // namespace vantrel
