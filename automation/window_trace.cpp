/*
 * Puts the local time directly before the caller's text, so that text must bring its own leading
 * blank.
 */
#include "automation/window_trace.h"

#include "automation/mod_window.h"

#include <QDateTime>

namespace vantrel {

void AppendTraceEntry(const QString& entryAfterTime)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/M/d H:mm:ss"));
    writeToFile(QStringLiteral("DEBUG.txt"), time + entryAfterTime, false);
}

} // namespace vantrel
