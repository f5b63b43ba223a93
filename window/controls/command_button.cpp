/*
 * Gives a push button one Click signal for the user and for code, and a background colour that can
 * be read back.
 */
#include "window/controls/command_button.h"

namespace vantrel {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

void CommandButton::Press()
{
    emit Click();
}

void CommandButton::SetBackColor(const QColor& color)
{
    backColor_ = color;
    setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1;").arg(color.name())
                                  : QString());
}

QColor ColorFromValue(int value)
{
    // Red is the lowest byte: 65280 is 255 × 256, which gives pure green.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace vantrel
