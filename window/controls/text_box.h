#pragma once

#include <QLineEdit>

namespace vantrel {

// A one-line text box. Change is raised whenever the text changes, typed or set from code,
// synchronously and only on a change. KeyPress lets a handler filter a typed character: it gets
// the character code and sets it to 0 to discard the key (or to another code to type that one).
// Validate is raised when the focus leaves the box for another control of the window. A typing
// limit stops typed and pasted characters at that length; text set from code is kept whole.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& text, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }

    // Raises Validate now, as the focus leaving the box does.
    void RaiseValidate();

    // The most characters typing may leave in the box; 0 (the default) for no limit.
    void SetTypingLimit(int characters) { typingLimit_ = characters; }
    int TypingLimit() const { return typingLimit_; }

signals:
    void Change();
    void KeyPress(int& keyAscii);
    void Validate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // How many more characters typing may put in place of the selection.
    qsizetype Room() const;
    void PasteWithinLimit();
    // A paste from the menu or a drop that went beyond the limit keeps its first characters.
    void CutEditToLimit();

    int typingLimit_ = 0;
};

} // namespace vantrel
