#pragma once
// The tool jobs of one run: the run starts its jobs through its group and waits for them, and
// for nothing else. A stop, the hang guard and the run end end the group's jobs only, and every
// job's exit status stays readable for its row's verdict.

#include "platform/process_usage.h"
#include "services/tool_job.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace vantrel {

// The caller's work between two polls of a wait (a stop test, a progress text). It returns
// true to go on waiting, false to leave the wait at once. It need not pump events: the wait
// pumps once after every step.
using ToolJobPollStep = std::function<bool()>;

// A point in the group's list of jobs, to ask later about the jobs started after it.
using ToolJobMark = std::size_t;

// The environment variable that sets the hang guard's time in seconds (default 60).
inline constexpr char kToolHangSecondsVariable[] = "VANTREL_TOOL_HANG_SECONDS";

class ToolJobGroup {
public:
    ToolJobGroup();
    // `stopRequested` is the run's stop flag: once it is set the group starts no new job.
    explicit ToolJobGroup(std::function<bool()> stopRequested);
    // The run end: every job still running is ended.
    ~ToolJobGroup();
    ToolJobGroup(ToolJobGroup&&) noexcept;
    ToolJobGroup& operator=(ToolJobGroup&&) noexcept;
    ToolJobGroup(const ToolJobGroup&) = delete;
    ToolJobGroup& operator=(const ToolJobGroup&) = delete;

    void SetStopTest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
    // Where the jobs started from now on write their logs (the run's work files); "" (the
    // default): each job's working folder.
    void SetLogFolder(const QString& folder) { logFolder_ = folder; }

    // Starts the tool found in the working folder under the file of its logical name
    // ("DuzEdeda.exe" -> workingFolder/DuzEdeda), hidden, with the working folder as current
    // folder, and returns at once with the platform's start result (42 when started). After a
    // stop the job is refused instead (result 0): it counts as a job that did not succeed.
    int StartToolJob(const QString& executableName, const QStringList& arguments,
                     const QString& workingFolder);

    // Polls until no job of this group with that logical name runs: poll, run the step, pump
    // events once (sleeping in the event loop at most 50 ms), poll again. An empty step only
    // pumps. Every poll also runs the hang guard (HangSeconds()).
    void WaitForToolJobs(const QString& executableName, const ToolJobPollStep& step = {});

    // Whether a job of this group with that logical name still runs (one poll of a wait).
    bool IsRunning(const QString& executableName);

    // Ends every running job of the group (a stop, the run end).
    void EndRunningJobs(ToolJobEnd reason);
    // Ends the running job whose process group holds the process; false when the process is
    // none of the group's.
    bool EndJobHolding(pid_t process, ToolJobEnd reason);

    // Every job started (or refused) from now on comes after this mark.
    ToolJobMark Mark() const { return jobs_.size(); }
    // Whether every job after the mark ran to its end by itself with exit code 0; a job still
    // running has not, an excused job does not count. No job after the mark: true.
    bool AllSucceededSince(ToolJobMark mark);
    // The job at the mark (Mark() taken right before its start) no longer counts against its
    // row: the run judges what it made by itself (the sound of a source that has none), or a
    // later job made it again (a retry).
    void Excuse(ToolJobMark job);
    // Whether a job after the mark was refused or ended by a stop.
    bool CutShortByStopSince(ToolJobMark mark) const;
    // Whether the hang guard ended a job after the mark.
    bool HangEndedSince(ToolJobMark mark) const;
    // The failure cause of the first job after the mark that did not succeed and is not excused
    // (ToolJob::FailureCause); later jobs mostly fail for want of what it should have made.
    // "" when there is none or it had nothing to say.
    QString FailureCauseSince(ToolJobMark mark);

    // Ends the running jobs of every group that exists: the editor is closing in the middle of
    // a run, and no tool may outlive it or write on into what the closing removes.
    static void EndEveryRunningJob();

    // The jobs in the order they were started.
    const std::vector<ToolJob>& Jobs() const { return jobs_; }

    // A job that has used no processor time and written nothing for this long is ended.
    void SetHangTime(std::chrono::milliseconds time) { hangTime_ = time; }

private:
    // What a job had done at its last change, and when that was.
    struct Activity {
        ProcessUsage usage;
        std::chrono::steady_clock::time_point changed;
    };
    void GuardAgainstHangs();

    std::function<bool()> stopRequested_;
    QString logFolder_;
    std::vector<ToolJob> jobs_;
    std::vector<Activity> activity_; // one per job
    std::vector<bool> excused_;      // one per job
    std::chrono::milliseconds hangTime_;
    std::chrono::steady_clock::time_point lastHangCheck_;
};

} // namespace vantrel
