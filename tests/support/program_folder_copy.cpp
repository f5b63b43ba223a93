/*
 * Builds a throwaway folder with the two programs, runs the restarter from it as a child process
 * and reads back the messages it logged. The constructor puts the log's path into this process's
 * environment, where children started during the object's life inherit it. Both ways of running
 * end in one helper that folds exit code, signal and timeout into a single number. To run as
 * another user, a test finds the user, hands over the files, and the child then changes its
 * identity before the program starts.
 */
#include "support/program_folder_copy.h"

#include "support/within.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace vantrel::test {

// The log path is derived from the cleaned folder, so folder_ must stay declared before log_.
// "/tmp/t/prog/" gives "/tmp/t/prog" and "/tmp/t/rolvane.log"; with the final "/" kept, the log
// would land inside the folder.
ProgramFolderCopy::ProgramFolderCopy(const QString& folder)
    : folder_(QDir::cleanPath(folder)),
      log_(QFileInfo(folder_).absolutePath() + QStringLiteral("/rolvane.log"))
{
    ready_ = QDir().mkpath(folder_);
    // QFile::copy does not overwrite, so a folder that already holds one of the programs leaves
    // ready_ false.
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

namespace {

int RunToEnd(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(QFileInfo(program).absolutePath()); // as the editor starts it
    process.start(program, arguments);
    // The wait is also false for a program that could not be started, which therefore returns
    // kDidNotEnd too.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return kDidNotEnd;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kEndedBySignal;
}

} // namespace

std::optional<OtherUser> UnprivilegedUser()
{
    const passwd* nobody = ::getuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (!nobody)
        return std::nullopt;
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

bool GiveTo(const QString& path, const OtherUser& user)
{
    // lchown changes a symbolic link itself and leaves the file it points to alone.
    bool given = ::lchown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
        QDirIterator below(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        // The call stands before "&& given" so that one failure does not keep the remaining
        // entries from being tried.
        while (below.hasNext())
            given = ::lchown(QFile::encodeName(below.next()).constData(), user.uid, user.gid) == 0 && given;
    }
    return given;
}

std::function<void()> AsUser(const OtherUser& user)
{
    return [user] {
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(127);
    };
}

int ProgramFolderCopy::RunRestarterAs(const OtherUser& user, const QStringList& arguments,
                                      int timeoutMs) const
{
    QProcess process;
    process.setChildProcessModifier(AsUser(user));
    return RunToEnd(process, File(QStringLiteral("Rolvane")), arguments, timeoutMs);
}

int ProgramFolderCopy::RunRestarter(const QStringList& arguments, int timeoutMs,
                                    const QString& restarter) const
{
    QProcess process;
    return RunToEnd(process, File(restarter), arguments, timeoutMs);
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
    // The whole log is read at each check, so a line written before the call counts as well.
    return test::Within(timeoutMs, [&] {
        const QStringList lines = Log();
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(prefix); });
    });
}

} // namespace vantrel::test
