#include "services/tool_job.h"

#include "platform/executable_names.h"
#include "platform/program_start.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>
#include <csignal>
#include <sys/wait.h>

namespace vantrel {

namespace {
constexpr qint64 kMostLogBytes = 4 * 1024 * 1024;
// A killed process leaves at once unless the kernel holds it in an uninterruptible wait (a
// stalled network drive); the window must not freeze for that.
constexpr int kCollectAfterKillMs = 2000;
constexpr std::chrono::milliseconds kCollectPoll{1};
} // namespace

QString ToolLogFile(const QString& executableName, const QString& workingFolder)
{
    return QDir(workingFolder).filePath(ExecutableFileName(executableName) + QStringLiteral(".log"));
}

ToolJob::ToolJob(QString executableName, QStringList arguments, QString workingFolder)
    : executableName_(std::move(executableName)), arguments_(std::move(arguments)),
      workingFolder_(std::move(workingFolder))
{
}

ToolJob::ToolJob(ToolJob&& other) noexcept
    : executableName_(std::move(other.executableName_)), arguments_(std::move(other.arguments_)),
      workingFolder_(std::move(other.workingFolder_)), state_(other.state_), endReason_(other.endReason_),
      pid_(other.pid_), exitCode_(other.exitCode_)
{
    other.state_ = ToolJobState::NotStarted;
    other.pid_ = 0;
}

ToolJob::~ToolJob()
{
    if (state_ == ToolJobState::Running)
        End(ToolJobEnd::RunEnd);
}

QString ToolJob::LogFile() const
{
    return ToolLogFile(executableName_, workingFolder_);
}

int ToolJob::Start()
{
    const QString program = QDir(workingFolder_).filePath(ExecutableFileName(executableName_));
    const QString logFile = LogFile();
    if (QFileInfo(logFile).size() > kMostLogBytes)
        QFile::remove(logFile);
    const OwnedStart started = StartOwnedProgram(program, arguments_, workingFolder_, logFile);
    if (started.result == StartResult::Started) {
        pid_ = started.pid;
        state_ = ToolJobState::Running;
    }
    return started.result;
}

bool ToolJob::Running()
{
    if (state_ != ToolJobState::Running)
        return false;
    int status = 0;
    pid_t collected = 0;
    do {
        collected = ::waitpid(pid_, &status, WNOHANG);
    } while (collected < 0 && errno == EINTR);
    if (collected == 0)
        return true;
    if (collected == pid_)
        Collect(status);
    else
        state_ = ToolJobState::Signalled; // collected elsewhere: its status is lost, so no success
    return false;
}

void ToolJob::Collect(int status)
{
    if (WIFEXITED(status)) {
        state_ = ToolJobState::Exited;
        exitCode_ = WEXITSTATUS(status);
    } else {
        state_ = ToolJobState::Signalled;
    }
}

void ToolJob::End(ToolJobEnd reason)
{
    if (!Running())
        return;
    // The child leads its process group, and its pid (so the group's id) stays reserved until
    // it is collected: the kill cannot reach anyone else's processes.
    ::kill(-pid_, SIGKILL);
    const QDeadlineTimer deadline(kCollectAfterKillMs);
    while (Running() && !deadline.hasExpired())
        std::this_thread::sleep_for(kCollectPoll);
    state_ = ToolJobState::Ended;
    endReason_ = reason;
}

} // namespace vantrel
