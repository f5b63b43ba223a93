/*
 * Copies the description into what() as UTF-8 before the member takes it by move.
 */
#include "automation/automation_error.h"

namespace vantrel {

AutomationError::AutomationError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString()), number_(number), source_(std::move(source)),
      description_(std::move(description))
{
}

} // namespace vantrel
