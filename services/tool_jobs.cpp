#include "services/tool_jobs.h"

#include "platform/event_pump.h"
#include "platform/proc_files.h"
#include "platform/program_start.h"

#include <QDir>
#include <QtGlobal>

#include <set>

namespace vantrel {

namespace {

constexpr std::chrono::seconds kDefaultHangTime{60};
// Once a second is plenty for a guard that counts in seconds.
constexpr std::chrono::seconds kHangCheckInterval{1};
constexpr int kRefused = 0;
// How long a wait sleeps in the event loop between polls when nothing happens.
constexpr int kPumpIntervalMs = 50;

// The groups that exist, for the editor's closing (one thread: no lock).
std::set<ToolJobGroup*>& LiveGroups()
{
    static std::set<ToolJobGroup*> groups;
    return groups;
}

std::chrono::milliseconds HangTimeFromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable(kToolHangSecondsVariable).toDouble(&ok);
    if (!ok || seconds <= 0)
        return kDefaultHangTime;
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

// Whether the job runs the tool of that logical name.
bool IsJobOf(const ToolJob& job, const QString& executableName)
{
    return job.ExecutableName().compare(executableName, Qt::CaseInsensitive) == 0;
}

} // namespace

// What a job had done at its last change, and when that was.
struct ToolJobActivity {
    ProcessUsage usage;
    std::chrono::steady_clock::time_point changed;
};

struct ToolJobRecords {
    std::vector<ToolJob> jobs;
    // One each per job:
    std::vector<int> startResults;
    std::vector<ToolJobActivity> activity;
    std::vector<bool> excused;

    // The job, collected first when it has just ended, so that it tells how it ended.
    ToolJob& Collected(std::size_t index)
    {
        jobs[index].Running();
        return jobs[index];
    }

    // Whether the job succeeded, or its failure does not count against its row.
    bool CountsAsSuccess(std::size_t index)
    {
        const ToolJob& job = Collected(index);
        return excused[index] || job.Succeeded();
    }
};

int ToolJobHandle::StartResult() const
{
    return records_ ? records_->startResults[index_] : kRefused;
}

bool ToolJobHandle::Succeeded() const
{
    return records_ && records_->Collected(index_).Succeeded();
}

QString ToolJobHandle::FailureCause() const
{
    return records_ ? records_->Collected(index_).FailureCause() : QString();
}

bool ToolJobHandle::CutShortByStop() const
{
    if (!records_)
        return false;
    const ToolJob& job = records_->jobs[index_];
    return job.State() == ToolJobState::Refused
           || (job.State() == ToolJobState::Ended && job.EndReason() == ToolJobEnd::Stop);
}

bool ToolJobHandle::HangEnded() const
{
    if (!records_)
        return false;
    const ToolJob& job = records_->jobs[index_];
    return job.State() == ToolJobState::Ended && job.EndReason() == ToolJobEnd::Hang;
}

void ToolJobHandle::Excuse() const
{
    if (records_)
        records_->excused[index_] = true;
}

const ToolJob& ToolJobHandle::Job() const
{
    return records_->jobs[index_];
}

bool ToolJobRange::AllSucceeded() const
{
    if (!records_)
        return true;
    for (std::size_t i = first_; i < records_->jobs.size(); ++i) {
        if (!records_->CountsAsSuccess(i))
            return false;
    }
    return true;
}

QString ToolJobRange::FailureCause() const
{
    if (!records_)
        return QString();
    for (std::size_t i = first_; i < records_->jobs.size(); ++i) {
        if (!records_->CountsAsSuccess(i))
            return records_->jobs[i].FailureCause();
    }
    return QString();
}

ToolJobGroup::ToolJobGroup() : ToolJobGroup(std::function<bool()>()) {}

ToolJobGroup::ToolJobGroup(std::function<bool()> stopRequested)
    : stopRequested_(std::move(stopRequested)), records_(std::make_unique<ToolJobRecords>()),
      hangTime_(HangTimeFromEnvironment())
{
    LiveGroups().insert(this);
}

ToolJobGroup::~ToolJobGroup()
{
    LiveGroups().erase(this);
    EndRunningJobs(ToolJobEnd::RunEnd);
    records_.reset(); // each job removes its log
    if (!logFolder_.isEmpty())
        QDir().rmdir(logFolder_); // only when empty: another run's logs may share it
}

ToolJobGroup::ToolJobGroup(ToolJobGroup&& other) noexcept
    : stopRequested_(std::move(other.stopRequested_)), logFolder_(std::move(other.logFolder_)),
      records_(std::move(other.records_)), hangTime_(other.hangTime_), lastHangCheck_(other.lastHangCheck_)
{
    LiveGroups().insert(this);
}

void ToolJobGroup::EndEveryRunningJob()
{
    for (ToolJobGroup* group : LiveGroups())
        group->EndRunningJobs(ToolJobEnd::RunEnd);
}

ToolJobGroup& ToolJobGroup::operator=(ToolJobGroup&& other) noexcept
{
    if (this != &other) {
        EndRunningJobs(ToolJobEnd::RunEnd);
        stopRequested_ = std::move(other.stopRequested_);
        logFolder_ = std::move(other.logFolder_);
        records_ = std::move(other.records_);
        hangTime_ = other.hangTime_;
        lastHangCheck_ = other.lastHangCheck_;
    }
    return *this;
}

ToolJobHandle ToolJobGroup::StartToolJob(const QString& executableName, const QStringList& arguments,
                                         const QString& workingFolder)
{
    ToolJob& job = records_->jobs.emplace_back(executableName, arguments, workingFolder, logFolder_);
    records_->activity.push_back({{}, std::chrono::steady_clock::now()});
    records_->excused.push_back(false);
    if (StopRequested()) {
        job.Refuse();
        records_->startResults.push_back(kRefused);
    } else {
        records_->startResults.push_back(job.Start());
    }
    return {records_.get(), records_->jobs.size() - 1};
}

ToolJobRange ToolJobGroup::JobsFromNow() const
{
    return {records_.get(), records_->jobs.size()};
}

bool ToolJobGroup::IsRunning(const QString& executableName)
{
    GuardAgainstHangs();
    bool running = false;
    for (ToolJob& job : records_->jobs) {
        // Every job is polled, so that each is collected the moment it ends.
        if (job.Running() && IsJobOf(job, executableName))
            running = true;
    }
    return running;
}

ToolWaitEnd ToolJobGroup::WaitForToolJobs(const QString& executableName, StopPolicy onStop, const ToolWaitStep& step)
{
    return Wait(executableName, onStop, std::nullopt, step);
}

ToolWaitEnd ToolJobGroup::WaitForToolJobsAtMost(const QString& executableName, std::chrono::milliseconds limit,
                                                const ToolWaitStep& step)
{
    return Wait(executableName, StopPolicy::WaitThrough, limit, step);
}

ToolWaitEnd ToolJobGroup::Wait(const QString& executableName, StopPolicy onStop,
                               std::optional<std::chrono::milliseconds> limit, const ToolWaitStep& step)
{
    const auto start = std::chrono::steady_clock::now();
    while (IsRunning(executableName)) {
        if (step)
            step();
        if (onStop == StopPolicy::EndJobsAndLeave && StopRequested()) {
            EndRunningJobs(ToolJobEnd::Stop);
            return ToolWaitEnd::Stopped;
        }
        if (limit && std::chrono::steady_clock::now() - start >= *limit)
            return ToolWaitEnd::TimeUp;
        PumpUntilJobEnd(executableName);
    }
    return ToolWaitEnd::JobsOver;
}

// The end of a job wakes the pump at once: a batch of short jobs need not wait out the interval
// after each one.
void ToolJobGroup::PumpUntilJobEnd(const QString& executableName) const
{
    std::vector<int> endNotices;
    for (const ToolJob& job : records_->jobs) {
        if (job.EndNotice() >= 0 && IsJobOf(job, executableName))
            endNotices.push_back(job.EndNotice());
    }
    PumpEventsOnce(kPumpIntervalMs, endNotices);
}

void ToolJobGroup::EndRunningJobs(ToolJobEnd reason)
{
    if (!records_)
        return; // moved away
    for (ToolJob& job : records_->jobs)
        job.End(reason);
}

bool ToolJobGroup::EndJobHolding(pid_t process, ToolJobEnd reason)
{
    const KernelStat stat = ReadKernelStat(ProcDir(process));
    if (!stat.valid)
        return false;
    for (ToolJob& job : records_->jobs) {
        if (job.Running() && job.Pid() == stat.processGroup) {
            job.End(reason);
            return true;
        }
    }
    return false;
}

// A job that neither uses the processor nor writes anything (a tool blocked on input that never
// comes, an error prompt nobody sees) would hold the run forever.
void ToolJobGroup::GuardAgainstHangs()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastHangCheck_ < kHangCheckInterval)
        return;
    lastHangCheck_ = now;
    std::vector<ToolJob>& jobs = records_->jobs;
    QList<pid_t> groups;
    for (ToolJob& job : jobs) {
        if (job.Running())
            groups << job.Pid();
    }
    if (groups.isEmpty())
        return;
    const QHash<pid_t, ProcessUsage> usage = UsageOfProcessTrees(groups);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ToolJob& job = jobs[i];
        if (job.State() != ToolJobState::Running)
            continue;
        ToolJobActivity& activity = records_->activity[i];
        const ProcessUsage current = usage.value(job.Pid());
        if (current != activity.usage) {
            activity = {current, now};
            continue;
        }
        if (now - activity.changed >= hangTime_)
            job.End(ToolJobEnd::Hang);
    }
}

} // namespace vantrel
