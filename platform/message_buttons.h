#pragma once

#include "platform/dialogs.h"

#include <QList>

namespace vantrel {

// The answers of a button set, in the buttons' order.
QList<MessageAnswer> AnswersOf(MessageButtons buttons);

// The answer of the 1-based default button; the first button when the number is out of range.
MessageAnswer DefaultAnswer(MessageButtons buttons, int defaultButton);

} // namespace vantrel
