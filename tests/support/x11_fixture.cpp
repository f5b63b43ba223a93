/*
 * Starts a helper program that opens X11 windows and follows its standard output line by line.
 * start collects the window ids until "ready"; afterwards waitForLine reads on in the same stream,
 * so a line once taken is not seen again. An empty string from nextLine stands for timeout,
 * program end or a blank line alike.
 */
#include "support/x11_fixture.h"

#include <QDeadlineTimer>

namespace vantrel {

bool X11Fixture::start(const QStringList& windowArguments)
{
    // Error output goes straight to the test's own, leaving only reports in the stream read here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(VANTREL_X11_FIXTURE_PROGRAM), windowArguments);
    if (!process_.waitForStarted())
        return false;
    // The five seconds apply to each line, not to the whole start.
    for (QString line = nextLine(5000); !line.isEmpty(); line = nextLine(5000)) {
        if (line == u"ready")
            return true;
        const QStringList words = line.split(u' ');
        if (words.value(0) == u"top")
            topLevels_.append(words.value(1).toInt());
        else if (words.value(0) == u"child")
            children_.append(words.value(1).toInt());
    }
    return false;
}

X11Fixture::~X11Fixture()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString X11Fixture::nextLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Checking for a full line first still delivers lines buffered before the program ended. The
    // loop is needed because waitForReadyRead may return with only part of a line.
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

QString X11Fixture::waitForLine(const QString& prefix, int timeoutMs)
{
    // One deadline covers all skipped lines: if the first takes 1000 of 3000 ms, the next gets
    // about 2000.
    const QDeadlineTimer deadline(timeoutMs);
    for (QString line = nextLine(timeoutMs); !line.isEmpty();
         line = nextLine(int(std::max<qint64>(1, deadline.remainingTime())))) {
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

bool X11Fixture::waitForEnd(int timeoutMs)
{
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

} // namespace vantrel
