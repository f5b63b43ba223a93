#include "window/controls/option_button.h"

namespace vantrel {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            emit Click();
    });
}

void OptionButton::SetValue(bool chosen)
{
    if (chosen && isChecked()) {
        emit Click();
        return;
    }
    if (!chosen && isChecked()) {
        // An exclusive group refuses to leave every button unchosen from code otherwise.
        const bool exclusive = autoExclusive();
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(exclusive);
        return;
    }
    setChecked(chosen);
}

} // namespace vantrel
