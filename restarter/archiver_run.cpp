/*
 * Runs the archiver as a child process, turns the way it ended into one of three results and logs
 * each attempt. RunArchiver builds the arguments and environment, RunOnce waits in a local event
 * loop and fills an Attempt, and Judge maps the last Attempt to the caller's result. No state is
 * kept between calls, and the log file is opened afresh for each entry.
 */
#include "restarter/archiver_run.h"

#include "tools/winrar/program_list.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace vantrel {

namespace {

constexpr int kArchiverTimeoutMs = 120000;
// The archiver's exit status when part of the update could not be taken back.
constexpr int kArchiverIncomplete = 3;

// Text that is no number, zero and negative values fall back to the default.
int TimeoutMs()
{
    bool isNumber = false;
    const int fromTests = qEnvironmentVariableIntValue("ROLVANE_ARCHIVER_TIMEOUT_MS", &isNumber);
    return isNumber && fromTests > 0 ? fromTests : kArchiverTimeoutMs;
}

struct Attempt {
    bool started = false;
    bool ended = false; // by itself, not by a signal
    int exitCode = 0;
    QString outcome; // for the log
    QString lastLine;
};

// split returns at least one element, so last() has something to return even for empty output.
QString LastLine(const QByteArray& output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return QString::fromLocal8Bit(lines.last().trimmed());
}

Attempt RunOnce(const QString& archiver, const QStringList& arguments,
                const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess process;
    process.setProgram(archiver);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(archiver).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A failed start emits no finished(), so the loop must be left from here; an error while the
    // process still runs must not end the wait.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start();
    // A start can fail before start() returns, and a quit() sent before exec() is lost: the loop
    // would then wait for a process that never ran.
    if (process.state() != QProcess::NotRunning) {
        limit.start(timeoutMs);
        loop.exec();
    }
    Attempt attempt;
    attempt.started = process.error() != QProcess::FailedToStart;
    // Still running here means the limit has passed. `started` stays true and `ended` false, the
    // pair that RunArchiver retries.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        attempt.outcome = QStringLiteral("did not end within %1 s and was ended").arg(timeoutMs / 1000.0);
    } else if (!attempt.started) {
        attempt.outcome = QStringLiteral("cannot be started: ") + process.errorString();
    } else if (process.exitStatus() != QProcess::NormalExit) {
        attempt.outcome = QStringLiteral("ended by a signal");
    } else {
        attempt.ended = true;
        attempt.exitCode = process.exitCode();
        attempt.outcome = QStringLiteral("exit status %1").arg(attempt.exitCode);
    }
    const QByteArray output = process.readAll();
    attempt.lastLine = output.trimmed().isEmpty() ? attempt.outcome : LastLine(output);
    attempt.outcome += u'\n' + QString::fromLocal8Bit(output);
    return attempt;
}

// Status 0 gives Unpacked, 1 gives Failed and 3 gives CutShort. `ended` is tested before the code
// is trusted, because exitCode is still 0 after a signal or a timeout and would read as success.
ArchiverRun Judge(const Attempt& attempt)
{
    if (!attempt.started)
        return {ArchiverRun::Result::Failed, attempt.lastLine};
    if (!attempt.ended || attempt.exitCode == kArchiverIncomplete)
        return {ArchiverRun::Result::CutShort, attempt.lastLine};
    return {attempt.exitCode == 0 ? ArchiverRun::Result::Unpacked : ArchiverRun::Result::Failed,
            attempt.lastLine};
}

} // namespace

void AppendToUpdateLog(const QString& logFile, const QString& what, const QString& details)
{
    QFile log(logFile);
    if (!log.open(QIODevice::Append))
        return;
    // The details' later lines are indented as well, so only an entry's time line starts at the
    // margin.
    QString indented = details.trimmed();
    indented.replace(u'\n', QStringLiteral("\n  "));
    const QString entry = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + what
        + QStringLiteral("\n  ") + indented + u'\n';
    log.write(entry.toUtf8());
}

ArchiverRun RunArchiver(const QString& archiver, const QString& archive, const QString& folder,
                        const QString& logFile, const QStringList& programs)
{
    const QStringList arguments = {QStringLiteral("x"), QStringLiteral("-y"), archive, folder};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kProgramListVariable), JoinProgramList(programs));
    const QString command = archiver + u' ' + arguments.join(u' ');
    Attempt attempt = RunOnce(archiver, arguments, environment, TimeoutMs());
    AppendToUpdateLog(logFile, command, attempt.outcome);
    // An archiver that exits by itself is not run again, whatever its status. Each attempt has its
    // own limit, so two can take 240 s at the default.
    if (attempt.started && !attempt.ended) {
        attempt = RunOnce(archiver, arguments, environment, TimeoutMs());
        AppendToUpdateLog(logFile, command, attempt.outcome);
    }
    return Judge(attempt);
}

} // namespace vantrel
