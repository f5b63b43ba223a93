#pragma once

#include <QCheckBox>
#include <QString>

namespace vantrel {

// A check box with the three states the window's handlers use: 0 unticked, 1 ticked, 2 greyed.
// Click is raised whenever the state changes, by the user or from code, synchronously and only
// on a change. A user's click ticks an unticked box and unticks a ticked or greyed one.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int state);

    // A free text the handlers keep on the box as a one-time marker.
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

signals:
    void Click();

protected:
    void nextCheckState() override;

private:
    QString tag_;
};

} // namespace vantrel
