#include "services/tool_job.h"

#include "platform/executable_names.h"
#include "platform/owned_programs.h"
#include "platform/program_start.h"
#include "services/tool_report.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace vantrel {

namespace {
// A killed process leaves at once unless the kernel holds it in an uninterruptible wait (a
// stalled network drive); the window must not freeze for that.
constexpr int kCollectAfterKillMs = 2000;
constexpr std::chrono::milliseconds kCollectPoll{1};
// The end of a log that holds the tool's last words (FFmpeg's error comes just before its
// closing lines).
constexpr qint64 kLogTailBytes = 16 * 1024;

// Jobs of every run of this editor get log names of their own.
int NextLogNumber()
{
    static int number = 0;
    return ++number;
}

QByteArray Tail(const QString& file)
{
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    if (log.size() > kLogTailBytes)
        log.seek(log.size() - kLogTailBytes);
    return log.readAll();
}

// Whether the child has ended; it stays a zombie (so its pid, the id of its process group, stays
// reserved) until it is collected.
bool HasEnded(pid_t pid, bool& lost)
{
    siginfo_t info{};
    int result = 0;
    do {
        result = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    lost = result < 0; // collected elsewhere
    return lost || info.si_pid == pid;
}

// A descriptor that becomes readable when the child ends (Linux 5.3 and later; -1 before). Through
// syscall: Debian 12's C library declares pidfd_open without C linkage.
int OpenPidFd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

ToolJob::ToolJob(QString executableName, QStringList arguments, QString workingFolder, QString logFolder)
    : executableName_(std::move(executableName)), arguments_(std::move(arguments)),
      workingFolder_(std::move(workingFolder)), logFolder_(std::move(logFolder))
{
}

ToolJob::ToolJob(ToolJob&& other) noexcept
    : executableName_(std::move(other.executableName_)), arguments_(std::move(other.arguments_)),
      workingFolder_(std::move(other.workingFolder_)), logFolder_(std::move(other.logFolder_)),
      logFile_(std::move(other.logFile_)), state_(other.state_), endReason_(other.endReason_), pid_(other.pid_),
      endNotice_(other.endNotice_), exitCode_(other.exitCode_), signal_(other.signal_), failureCause_(std::move(other.failureCause_))
{
    other.state_ = ToolJobState::NotStarted;
    other.pid_ = 0;
    other.endNotice_ = -1;
    other.logFile_.clear();
}

ToolJob::~ToolJob()
{
    if (state_ == ToolJobState::Running)
        End(ToolJobEnd::RunEnd);
    if (!logFile_.isEmpty())
        QFile::remove(logFile_);
    CloseEndNotice();
}

int ToolJob::Start()
{
    const QString program = QDir(workingFolder_).filePath(ExecutableFileName(executableName_));
    const QString folder = logFolder_.isEmpty() ? workingFolder_ : logFolder_;
    QDir().mkpath(folder);
    logFile_ = QDir(folder).filePath(ExecutableFileName(executableName_) + QLatin1Char('.')
                                     + QString::number(NextLogNumber()) + QStringLiteral(".log"));
    QFile::remove(logFile_); // one of an earlier editor's
    const OwnedStart started = StartOwnedProgram(program, arguments_, workingFolder_, logFile_);
    if (started.result == StartResult::Started) {
        pid_ = started.pid;
        state_ = ToolJobState::Running;
        // The child is not collected yet, so its pid cannot name another process.
        endNotice_ = OpenPidFd(pid_);
    } else {
        failureCause_ = QString::fromUtf16(kToolNotStartedCause) + program;
        QFile::remove(logFile_);
        logFile_.clear();
    }
    return started.result;
}

bool ToolJob::Running()
{
    if (state_ != ToolJobState::Running)
        return false;
    bool lost = false;
    if (!HasEnded(pid_, lost))
        return true;
    if (lost) {
        state_ = ToolJobState::Signalled; // collected elsewhere: its status is lost, so no success
        Finish();
        return false;
    }
    // What the tool left running (a child it did not wait for, in its group or a session of its
    // own) must not go on writing to a result that is about to be judged.
    EndWhatOwnedProgramLeft(pid_);
    Collect(CollectOwnedProgram(pid_));
    return false;
}

void ToolJob::Collect(std::optional<int> status)
{
    if (status && WIFEXITED(*status)) {
        state_ = ToolJobState::Exited;
        exitCode_ = WEXITSTATUS(*status);
    } else {
        state_ = ToolJobState::Signalled;
        signal_ = status && WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
    }
    Finish();
}

void ToolJob::Finish()
{
    if (!Succeeded()) {
        // A tool ended from outside did not end for what it logged last.
        const bool ended = state_ == ToolJobState::Signalled || exitCode_ >= kEndedToolExitCodes;
        failureCause_ = ended ? EndedToolCause(Tail(logFile_), signal_, exitCode_) : CauseFromToolLog(Tail(logFile_));
    }
    QFile::remove(logFile_);
    logFile_.clear();
    CloseEndNotice();
}

void ToolJob::CloseEndNotice()
{
    if (endNotice_ >= 0)
        ::close(endNotice_);
    endNotice_ = -1;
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
    // Held by the kernel: collected whenever it ends, so that it does not stay a zombie.
    if (state_ == ToolJobState::Running)
        CollectOwnedProgramWhenEnded(pid_);
    state_ = ToolJobState::Ended;
    endReason_ = reason;
    // A job the run ended has no words of its own: it was stopped, or it hung.
    failureCause_ = reason == ToolJobEnd::Hang ? QString::fromUtf16(kToolHungCause) : QString();
}

} // namespace vantrel
