#include "support/program_folder_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace vantrel::test {

ProgramFolderCopy::ProgramFolderCopy(const QString& folder)
    : folder_(QDir::cleanPath(folder)),
      log_(QFileInfo(folder_).absolutePath() + QStringLiteral("/rolvane.log"))
{
    ready_ = QDir().mkpath(folder_);
    for (const char* program : {"Rolvane", "WinRAR"})
        ready_ = ready_
            && QFile::copy(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/") + QString::fromLatin1(program),
                           File(QString::fromLatin1(program)));
    qputenv("ROLVANE_MESSAGE_LOG", QFile::encodeName(log_));
}

ProgramFolderCopy::~ProgramFolderCopy()
{
    qunsetenv("ROLVANE_MESSAGE_LOG");
}

int ProgramFolderCopy::RunRestarter(const QStringList& arguments, int timeoutMs,
                                    const QString& restarter) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(File(restarter), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return kDidNotEnd;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kEndedBySignal;
}

QStringList ProgramFolderCopy::Log() const
{
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool ProgramFolderCopy::WaitForLog(const QString& prefix, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const QString& line : Log())
            if (line.startsWith(prefix))
                return true;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace vantrel::test
