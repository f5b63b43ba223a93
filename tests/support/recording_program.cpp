#include "support/recording_program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace vantrel::test {

bool WriteRecordingProgram(const QString& path, const QString& moreShell)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // One short append per call keeps concurrent calls on lines of their own.
    script.write("#!/bin/sh\nline=\"$1\"\n[ $# -gt 0 ] && shift\nfor a in \"$@\"; do line=\"$line\t$a\"; done\n"
                 "printf '%s\\n' \"$line\" >> \"$0.calls\"\n");
    script.write(moreShell.toUtf8());
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList RecordedCalls(const QString& path, int expectedCalls, int timeoutMs)
{
    QStringList calls;
    QDeadlineTimer deadline(timeoutMs);
    do {
        QFile file(path + QStringLiteral(".calls"));
        // A call without arguments is an empty line; only the end of the last line is dropped.
        if (file.open(QIODevice::ReadOnly))
            calls = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!calls.isEmpty() && calls.last().isEmpty())
            calls.removeLast();
        if (calls.size() >= expectedCalls)
            break;
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return calls;
}

} // namespace vantrel::test
