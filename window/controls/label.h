#pragma once

#include <QColor>
#include <QLabel>

namespace vantrel {

// A label with a caption. Captions often hold long paths: the full caption is kept and read
// back whole, while the label shows as much as fits, shortened in the middle, with the whole
// caption as tool tip. A label set to size itself (the measuring label) shows its caption whole
// and takes the size of it.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The label takes the size of its caption in its font (the frame runs measure texts so).
    void SetAutoSize(bool autoSize);

    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);

signals:
    void Click();
    void DblClick();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowCaption();

    QString caption_;
    QString fixedToolTip_;
    QColor backColor_;
    bool autoSize_ = false;
};

} // namespace vantrel
