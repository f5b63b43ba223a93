/*
 * Steps a whole number that a text box or a label holds as text. The number lives only in that
 * buddy, so each step starts from whatever stands there now. Without a buddy a step has no effect.
 */
#include "window/controls/up_down.h"

#include "platform/numbers.h"
#include "window/controls/label.h"
#include "window/controls/text_box.h"

#include <QToolButton>
#include <algorithm>
#include <QVBoxLayout>

namespace vantrel {

UpDown::UpDown(int min, int max, int increment, QWidget* parent)
    : QWidget(parent), min_(min), max_(max), increment_(increment)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [arrow, direction] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // Holding an arrow down repeats clicked, and so Spin.
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        connect(button, &QToolButton::clicked, this, [this, direction = direction] { Spin(direction); });
        layout->addWidget(button);
    }
    setFixedSize(16, 22);
}

void UpDown::SetBuddy(TextBox* buddy)
{
    textBuddy_ = buddy;
    // At most one buddy is set; a text box left here would win over a label in BuddyText.
    labelBuddy_ = nullptr;
}

void UpDown::SetBuddy(Label* buddy)
{
    labelBuddy_ = buddy;
    textBuddy_ = nullptr;
}

void UpDown::Spin(int direction)
{
    const double current = LeadingNumber(BuddyText());
    const auto next = RoundToWhole(current) + static_cast<std::int64_t>(direction) * increment_;
    // Clamping comes last and needs min_ no greater than max_: with 8 in the buddy, an increment
    // of 5 and a max_ of 10, the 13 becomes 10.
    SetBuddyText(WholeText(std::clamp<std::int64_t>(next, min_, max_)));
}

QString UpDown::BuddyText() const
{
    if (textBuddy_)
        return textBuddy_->Text();
    return labelBuddy_ ? labelBuddy_->Caption() : QString();
}

void UpDown::SetBuddyText(const QString& text)
{
    if (textBuddy_)
        textBuddy_->SetText(text);
    else if (labelBuddy_)
        labelBuddy_->SetCaption(text);
}

} // namespace vantrel
