/*
 * Keeps the full caption apart from the text on display and works out the displayed text again
 * whenever the caption, width, font or sizing mode changes. Each of these paths ends in
 * ShowCaption, which shows the caption whole or cuts it to the current width. Mouse events reach
 * the base class first and are then raised as signals.
 */
#include "window/controls/label.h"

#include <QMouseEvent>

namespace vantrel {

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(24);
    SetCaption(caption);
}

void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    ShowCaption();
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    setSizePolicy(autoSize ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Preferred);
    ShowCaption();
}

void Label::SetBackColor(const QColor& color)
{
    backColor_ = color;
    setAutoFillBackground(color.isValid());
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color.isValid() ? color : QColor());
    setPalette(colors);
}

void Label::ShowCaption()
{
    if (autoSize_) {
        setText(caption_);
        adjustSize();
        // In a row the layout gives the label the row's height again, so its text stays in place.
        if (parentWidget() && parentWidget()->layout())
            updateGeometry();
        return;
    }
    // Cut from caption_ and not from text(), so a label that grows again gets back the characters
    // it had lost.
    const QString shown = fontMetrics().elidedText(caption_, Qt::ElideMiddle, qMax(width(), 24));
    setText(shown);
    // A shortened caption offers the whole text as tool tip; a designed tool tip stays.
    if (toolTip().isEmpty() || toolTip() == fixedToolTip_) {
        // Remembering the tip set here tells it from a designed one at the next call.
        fixedToolTip_ = shown != caption_ ? caption_ : QString();
        setToolTip(fixedToolTip_);
    }
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (!autoSize_)
        ShowCaption();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ShowCaption();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A left button released outside the label is no click, yet MouseUp is still raised.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    emit MouseUp(event->button(), event->modifiers());
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace vantrel
