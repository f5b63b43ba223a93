#include "recording_opener.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace vantrel::test {

RecordingOpener::RecordingOpener(const QString& folder)
    : record_(QDir(folder).filePath(QStringLiteral("xdg-open.calls")))
{
    QFile script(QDir(folder).filePath(QStringLiteral("xdg-open")));
    if (!script.open(QIODevice::WriteOnly))
        return;
    // One short append per call keeps concurrent calls on lines of their own.
    script.write("#!/bin/sh\nline=\"$1\"\nshift\nfor a in \"$@\"; do line=\"$line\t$a\"; done\n"
                 "printf '%s\\n' \"$line\" >> \"$0.calls\"\n");
    script.close();
    installed_ = script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    QStringList calls;
    QDeadlineTimer deadline(timeoutMs);
    do {
        QFile file(record_);
        if (file.open(QIODevice::ReadOnly))
            calls = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (calls.size() >= expectedCalls)
            break;
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return calls;
}

void RecordingOpener::Forget() const { QFile::remove(record_); }

} // namespace vantrel::test
