#pragma once
// One outside tool job ("DuzEdeda.exe", "JpgToAvi.exe") as the run that started it owns it: its
// argument list, its child process (leading its own process group, so that ending the job ends
// whatever the tool started), its exit status and its log file. Only the job's own pid is ever
// waited for or ended; processes of the same name elsewhere on the machine are none of its business.

#include <QString>
#include <QStringList>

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
    ToolJob(QString executableName, QStringList arguments, QString workingFolder);
    ~ToolJob();
    ToolJob(ToolJob&& other) noexcept;
    ToolJob& operator=(ToolJob&&) = delete;
    ToolJob(const ToolJob&) = delete;
    ToolJob& operator=(const ToolJob&) = delete;

    // Starts the tool found in the working folder under the file of its logical name
    // ("DuzEdeda.exe" -> workingFolder/DuzEdeda), hidden, with its output appended to its log.
    // Returns the platform's start result (42 when started).
    int Start();
    // Marks the job as one the run did not start because it had been stopped.
    void Refuse() { state_ = ToolJobState::Refused; }

    // Whether the child still runs; the moment it has ended it is collected and its exit
    // status kept.
    bool Running();
    // Ends the job's process group at once and collects the child.
    void End(ToolJobEnd reason);

    // Ended by itself with exit code 0. A running, refused, unstarted or ended job has not.
    bool Succeeded() const { return state_ == ToolJobState::Exited && exitCode_ == 0; }
    ToolJobState State() const { return state_; }
    int ExitCode() const { return exitCode_; }
    ToolJobEnd EndReason() const { return endReason_; }
    pid_t Pid() const { return pid_; }
    const QString& ExecutableName() const { return executableName_; }
    const QStringList& Arguments() const { return arguments_; }
    QString LogFile() const;

private:
    void Collect(int status);

    QString executableName_;
    QStringList arguments_;
    QString workingFolder_;
    ToolJobState state_ = ToolJobState::NotStarted;
    ToolJobEnd endReason_ = ToolJobEnd::RunEnd;
    pid_t pid_ = 0;
    int exitCode_ = -1;
};

// The log file of a tool's output: "<file>.log" in the working folder (DuzEdeda.log), so that
// a failed job can be looked into. It starts anew once it passes 4 MiB.
QString ToolLogFile(const QString& executableName, const QString& workingFolder);

} // namespace vantrel
