/*
 * Translates Qt's three check states to the numbers 0, 1 and 2 and back, and passes Qt's state
 * change on as Click.
 */
#include "window/controls/check_box.h"

namespace vantrel {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setTristate(true);
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::Click);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::SetValue(int state)
{
    setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Qt's own three-state cycle would let a user's click reach greyed; here only code can set it.
void CheckBox::nextCheckState()
{
    SetValue(Value() == 0 ? 1 : 0);
}

} // namespace vantrel
