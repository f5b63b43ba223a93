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
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

// The caller's work between two polls of a wait (a stop test, a progress text). It returns
// true to go on waiting, false to leave the wait at once. It need not pump events: the wait
// pumps once after every step.
using ToolJobPollStep = std::function<bool()>;

// The caller's work at every pass of a wait (a progress text, a pump of its window). It need not
// pump events: the wait pumps once after every step.
using ToolWaitStep = std::function<void()>;

// A point in the group's list of jobs, to ask later about the jobs started after it.
using ToolJobMark = std::size_t;

// The environment variable that sets the hang guard's time in seconds (default 60).
inline constexpr char kToolHangSecondsVariable[] = "VANTREL_TOOL_HANG_SECONDS";

// What a wait does once the run's stop flag (the group's stop test) is set. Every wait ends when
// none of the group's jobs of its tool runs; the hang guard keeps running under all of them.
enum class StopPolicy {
    // The stop flag is not read: the wait lasts until the jobs are over, and the stop takes
    // effect after it (between rows, groups or items).
    WaitThrough,
    // The group's running jobs are ended as stopped, and the wait is left.
    EndJobsAndLeave,
};

// How a wait ended.
enum class ToolWaitEnd {
    JobsOver, // no job of the tool runs any more
    Stopped,  // left for a stop (StopPolicy)
    TimeUp,   // left at its time limit (WaitForToolJobsAtMost); the jobs run on
};

// The jobs of one group, where the handles and ranges find them (tool_jobs.cpp).
struct ToolJobRecords;

// One job as the run that started it holds it: it answers how the job ended. It stays valid as
// long as its group lives, also when the group is moved; a default handle stands for no job.
class ToolJobHandle {
public:
    ToolJobHandle() = default;

    // The platform's start result: 42 when the tool started; 0 when the job was refused after a
    // stop (and for no job).
    int StartResult() const;
    // Ran to its end by itself with exit code 0; a job still running has not. A job that has
    // just ended is collected first.
    bool Succeeded() const;
    // Why the job failed, in the words the status bar shows (ToolJob::FailureCause).
    QString FailureCause() const;
    // Refused after a stop, or ended by one.
    bool CutShortByStop() const;
    // Ended by the hang guard.
    bool HangEnded() const;
    // The job no longer counts against its row (ToolJobRange): the run judges what it made by
    // itself (the sound of a source that has none), or a later job makes it again (a retry).
    void Excuse() const;

    const ToolJob& Job() const;

private:
    friend class ToolJobGroup;
    ToolJobHandle(ToolJobRecords* records, std::size_t index) : records_(records), index_(index) {}

    ToolJobRecords* records_ = nullptr;
    std::size_t index_ = 0;
};

// The jobs of a row (an item, a copy, a merge group): every job its group starts, or refuses,
// after the range was opened (ToolJobGroup::JobsFromNow), also those started later. Valid as long
// as its group lives; a default range holds no job.
class ToolJobRange {
public:
    ToolJobRange() = default;

    // Whether every job of the range ran to its end by itself with exit code 0; a job still
    // running has not, an excused job does not count. No job: true.
    bool AllSucceeded() const;
    // The failure cause of the first job of the range that did not succeed and is not excused
    // (ToolJob::FailureCause); later jobs mostly fail for want of what it should have made.
    // "" when there is none or it had nothing to say.
    QString FailureCause() const;

private:
    friend class ToolJobGroup;
    ToolJobRange(ToolJobRecords* records, std::size_t first) : records_(records), first_(first) {}

    ToolJobRecords* records_ = nullptr;
    std::size_t first_ = 0;
};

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
    // folder, and returns the job at once. After a stop the job is refused instead: it counts as
    // a job that did not succeed.
    ToolJobHandle StartToolJob(const QString& executableName, const QStringList& arguments,
                               const QString& workingFolder);

    // The range of the jobs started from now on (a row's, an item's).
    ToolJobRange JobsFromNow() const;

    // Polls until no job of this group with that logical name runs: poll, run the step, answer
    // a stop as the policy says, pump events once (sleeping in the event loop at most 50 ms, and
    // woken at once when a job of that name ends), poll again. An empty step only pumps. Every
    // poll also runs the hang guard (HangSeconds()).
    ToolWaitEnd WaitForToolJobs(const QString& executableName, StopPolicy onStop, const ToolWaitStep& step = {});
    // The same wait, left after `limit` at the latest while jobs still run; it reads no stop flag.
    ToolWaitEnd WaitForToolJobsAtMost(const QString& executableName, std::chrono::milliseconds limit,
                                      const ToolWaitStep& step = {});
    // The wait whose step decides when to leave (false: leave at once).
    void WaitForToolJobs(const QString& executableName, const ToolJobPollStep& step);

    // Whether a job of this group with that logical name still runs (one poll of a wait).
    bool IsRunning(const QString& executableName);

    // Ends every running job of the group (a stop, the run end).
    void EndRunningJobs(ToolJobEnd reason);
    // Ends the running job whose process group holds the process; false when the process is
    // none of the group's.
    bool EndJobHolding(pid_t process, ToolJobEnd reason);

    // Every job started (or refused) from now on comes after this mark.
    ToolJobMark Mark() const;
    // JobsFromNow().AllSucceeded() with the range opened at the mark.
    bool AllSucceededSince(ToolJobMark mark);
    // The job at the mark (Mark() taken right before its start) no longer counts against its
    // row (ToolJobHandle::Excuse).
    void Excuse(ToolJobMark job);
    // JobsFromNow().FailureCause() with the range opened at the mark.
    QString FailureCauseSince(ToolJobMark mark);

    // Ends the running jobs of every group that exists: the editor is closing in the middle of
    // a run, and no tool may outlive it or write on into what the closing removes.
    static void EndEveryRunningJob();

    // A job that has used no processor time and written nothing for this long is ended.
    void SetHangTime(std::chrono::milliseconds time) { hangTime_ = time; }

private:
    bool StopRequested() const { return stopRequested_ && stopRequested_(); }
    ToolWaitEnd Wait(const QString& executableName, StopPolicy onStop, std::optional<std::chrono::milliseconds> limit,
                     const ToolWaitStep& step);
    // One pump of a wait: at most 50 ms, woken at once when a job of that name ends.
    void PumpUntilJobEnd(const QString& executableName) const;
    void GuardAgainstHangs();

    std::function<bool()> stopRequested_;
    QString logFolder_;
    std::unique_ptr<ToolJobRecords> records_; // on the heap, so that handles survive a move of the group
    std::chrono::milliseconds hangTime_;
    std::chrono::steady_clock::time_point lastHangCheck_;
};

} // namespace vantrel
