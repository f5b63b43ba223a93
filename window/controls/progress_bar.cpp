/*
 * Holds a percentage cut to 0 to 100 and shows it rounded, so Value() keeps the fraction the bar
 * drops.
 */
#include "window/controls/progress_bar.h"

#include "platform/numbers.h"

namespace vantrel {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void ProgressBar::SetValue(float percent)
{
    value_ = qBound(0.0f, percent, 100.0f);
    setValue(static_cast<int>(RoundToWhole(value_)));
}

} // namespace vantrel
