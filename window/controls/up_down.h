#pragma once

#include <QWidget>

namespace vantrel {

class TextBox;
class Label;

// A spinner beside a text box or a label (its buddy). Each arrow press reads the buddy's number,
// steps it by its increment within Min and Max and writes it back into the buddy, which raises the
// buddy's Change as typing would.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int min, int max, int increment, QWidget* parent = nullptr);

    void SetBuddy(TextBox* buddy);
    void SetBuddy(Label* buddy);
    int Min() const { return min_; }
    int Max() const { return max_; }

    // One press of the up (+1) or down (-1) arrow.
    void Spin(int direction);

private:
    QString BuddyText() const;
    void SetBuddyText(const QString& text);

    int min_;
    int max_;
    int increment_;
    TextBox* textBuddy_ = nullptr;
    Label* labelBuddy_ = nullptr;
};

} // namespace vantrel
