#pragma once

#include <QLineEdit>

namespace vantrel {

// A one-line text box. Change is raised whenever the text changes, typed or set from code,
// synchronously and only on a change. KeyPress lets a handler filter a typed character: it gets
// the character code and sets it to 0 to discard the key (or to another code to type that one).
// Validate is raised when the focus leaves the box for another control of the window.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& text, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }

    // Raises Validate now, as the focus leaving the box does.
    void RaiseValidate();

signals:
    void Change();
    void KeyPress(int& keyAscii);
    void Validate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace vantrel
