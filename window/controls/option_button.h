#pragma once

#include <QRadioButton>

namespace vantrel {

// An option button; the buttons of one panel exclude each other. Click is raised when the button
// becomes chosen, by the user or from code. Choosing it from code raises Click even when it was
// already chosen, as start-up relies on to apply the edit mode again.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool chosen);

signals:
    void Click();
};

} // namespace vantrel
