#pragma once

#include <QProgressBar>

namespace vantrel {

// The progress bar, 0 to 100. Its value is a single-precision number; the bar shows it whole.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    float Value() const { return value_; }
    void SetValue(float percent);

private:
    float value_ = 0;
};

} // namespace vantrel
