#pragma once
// One outside tool job ("DuzEdeda.exe", "JpgToAvi.exe") as the run that started it owns it: its
// argument list, its child process (leading its own process group, so that ending the job ends
// whatever the tool started, and ending with the editor), its own log, its exit status and, when
// it failed, why. Only the job's own pid is ever waited for or ended; processes of the same name
// elsewhere on the machine are none of its business.

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace vantrel {

enum class ToolJobState {
    Refused,    // never started: the run had been stopped
    NotStarted, // the tool could not be started (missing, not executable, bad folder)
    Running,
    Exited,     // ended by itself; ExitCode() tells how
    Signalled,  // ended by a signal from outside the run
    Ended,      // ended by the run (stop, hang guard, run end)
};

// Why the run ended a job.
enum class ToolJobEnd { Stop, Hang, RunEnd };

class ToolJob {
public:
    // The job's log is written in `logFolder` ("" for the working folder) under a name of its
    // own ("DuzEdeda.7.log"), made when the job starts.
    ToolJob(QString executableName, QStringList arguments, QString workingFolder, QString logFolder = QString());
    ~ToolJob();
    ToolJob(ToolJob&& other) noexcept;
    ToolJob& operator=(ToolJob&&) = delete;
    ToolJob(const ToolJob&) = delete;
    ToolJob& operator=(const ToolJob&) = delete;

    // Starts the tool found in the working folder under the file of its logical name
    // ("DuzEdeda.exe" -> workingFolder/DuzEdeda), hidden, with its output written to its log.
    // Returns the platform's start result (42 when started).
    int Start();
    // Marks the job as one the run did not start because it had been stopped.
    void Refuse() { state_ = ToolJobState::Refused; }

    // Whether the tool still runs. The moment it has ended, whatever it left running is ended too
    // (in its process group or outside it: platform/owned_programs.h; nothing of a finished job
    // may go on writing), the child is collected, its exit status and failure cause kept and its
    // log removed.
    bool Running();
    // Ends the job's process group at once and collects the child, with what it left running. A
    // child the kernel holds for more than 2 s is collected later, whenever it ends.
    void End(ToolJobEnd reason);

    // Ended by itself with exit code 0. A running, refused, unstarted or ended job has not.
    bool Succeeded() const { return state_ == ToolJobState::Exited && exitCode_ == 0; }
    ToolJobState State() const { return state_; }
    int ExitCode() const { return exitCode_; }
    ToolJobEnd EndReason() const { return endReason_; }
    pid_t Pid() const { return pid_; }
    // A descriptor that becomes readable the moment the running tool ends (its pidfd), for a
    // wait to wake on; -1 once the job is over, or when the system gives none.
    int EndNotice() const { return endNotice_; }
    const QString& ExecutableName() const { return executableName_; }
    const QStringList& Arguments() const { return arguments_; }
    // Why the job failed, in the words the status bar shows (services/tool_report.h): the tool's
    // own report, that it was ended from outside (a signal, an exit code of 128 or more), that it
    // stopped responding and was ended, or that it could not start. "" for a
    // job that succeeded, still runs, was refused or was ended by a stop or the run end.
    const QString& FailureCause() const { return failureCause_; }

private:
    // `status`: the wait status; none when the child was collected elsewhere.
    void Collect(std::optional<int> status);
    // The job is over: its cause is read from its log, then the log goes.
    void Finish();
    void CloseEndNotice();

    QString executableName_;
    QStringList arguments_;
    QString workingFolder_;
    QString logFolder_;
    QString logFile_;
    ToolJobState state_ = ToolJobState::NotStarted;
    ToolJobEnd endReason_ = ToolJobEnd::RunEnd;
    pid_t pid_ = 0;
    int endNotice_ = -1;
    int exitCode_ = -1;
    int signal_ = 0; // the signal that ended a signalled job; 0 when not known
    QString failureCause_;
};

} // namespace vantrel
