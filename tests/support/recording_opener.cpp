/*
 * Puts a recording script ahead of the real program on PATH and reads its record back; the old
 * PATH returns on destruction, but only if the script was written and PATH was changed.
 */
#include "recording_opener.h"

#include "support/recording_program.h"

#include <QDir>
#include <QFile>

namespace vantrel::test {

RecordingOpener::RecordingOpener(const QString& folder)
    : record_(QDir(folder).filePath(QStringLiteral("xdg-open.calls")))
{
    installed_ = WriteRecordingProgram(QDir(folder).filePath(QStringLiteral("xdg-open")));
    if (!installed_)
        return;
    savedPath_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder) + ":" + savedPath_);
}

RecordingOpener::~RecordingOpener()
{
    if (installed_)
        qputenv("PATH", savedPath_);
}

QStringList RecordingOpener::Calls(int expectedCalls, int timeoutMs) const
{
    // Drops the six characters of ".calls", which RecordedCalls appends again.
    return RecordedCalls(record_.chopped(6), expectedCalls, timeoutMs);
}

void RecordingOpener::Forget() const { QFile::remove(record_); }

} // namespace vantrel::test
