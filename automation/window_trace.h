#pragma once
// The trace entries of the window class: each starts with the date and time in the general
// date form ("2026/12/17 6:40:02") and is appended to "DEBUG.txt" in the current folder.

#include <QString>

namespace vantrel {

void AppendTraceEntry(const QString& entryAfterTime);

} // namespace vantrel
