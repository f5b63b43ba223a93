#pragma once

#include <QWidget>

namespace vantrel {

// A horizontal marker line. X1 and X2 are its start and end points in twips from the widget's
// left edge; the handlers set the end point to show a length.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(int x1Twips, int x2Twips, QWidget* parent = nullptr);

    int X1() const { return x1_; }
    int X2() const { return x2_; }
    void SetX2(int twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x1_;
    int x2_;
};

} // namespace vantrel
