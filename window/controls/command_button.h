#pragma once

#include <QColor>
#include <QPushButton>

namespace vantrel {

// A command button. Click is raised by the user's click and by Press(), the code's way of
// pressing the button. Its background colour is a state the handlers test (the green update
// button), so it is kept as a value beside its look.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void Press();

    // Invalid while the button has the system's colour.
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);

signals:
    void Click();

private:
    QColor backColor_;
};

// A colour given as the handlers' single number: red + 256 × green + 65536 × blue.
QColor ColorFromValue(int value);

} // namespace vantrel
