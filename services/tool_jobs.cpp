#include "services/tool_jobs.h"

#include "platform/event_pump.h"
#include "platform/proc_files.h"
#include "platform/program_start.h"

#include <QDir>
#include <QtGlobal>

#include <algorithm>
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

} // namespace

ToolJobGroup::ToolJobGroup() : ToolJobGroup(std::function<bool()>()) {}

ToolJobGroup::ToolJobGroup(std::function<bool()> stopRequested)
    : stopRequested_(std::move(stopRequested)), hangTime_(HangTimeFromEnvironment())
{
    LiveGroups().insert(this);
}

ToolJobGroup::~ToolJobGroup()
{
    LiveGroups().erase(this);
    EndRunningJobs(ToolJobEnd::RunEnd);
    jobs_.clear(); // each job removes its log
    if (!logFolder_.isEmpty())
        QDir().rmdir(logFolder_); // only when empty: another run's logs may share it
}

ToolJobGroup::ToolJobGroup(ToolJobGroup&& other) noexcept
    : stopRequested_(std::move(other.stopRequested_)), logFolder_(std::move(other.logFolder_)),
      jobs_(std::move(other.jobs_)), activity_(std::move(other.activity_)), excused_(std::move(other.excused_)),
      hangTime_(other.hangTime_), lastHangCheck_(other.lastHangCheck_)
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
        jobs_ = std::move(other.jobs_);
        activity_ = std::move(other.activity_);
        excused_ = std::move(other.excused_);
        hangTime_ = other.hangTime_;
        lastHangCheck_ = other.lastHangCheck_;
    }
    return *this;
}

int ToolJobGroup::StartToolJob(const QString& executableName, const QStringList& arguments,
                               const QString& workingFolder)
{
    ToolJob& job = jobs_.emplace_back(executableName, arguments, workingFolder, logFolder_);
    activity_.push_back({{}, std::chrono::steady_clock::now()});
    excused_.push_back(false);
    if (stopRequested_ && stopRequested_()) {
        job.Refuse();
        return kRefused;
    }
    return job.Start();
}

bool ToolJobGroup::IsRunning(const QString& executableName)
{
    GuardAgainstHangs();
    bool running = false;
    for (ToolJob& job : jobs_) {
        // Every job is polled, so that each is collected the moment it ends.
        if (job.Running() && job.ExecutableName().compare(executableName, Qt::CaseInsensitive) == 0)
            running = true;
    }
    return running;
}

void ToolJobGroup::WaitForToolJobs(const QString& executableName, const ToolJobPollStep& step)
{
    while (IsRunning(executableName)) {
        if (step && !step())
            return;
        // The end of a job wakes the pump at once: the next row need not wait out its interval.
        std::vector<int> endNotices;
        for (const ToolJob& job : jobs_) {
            if (job.EndNotice() >= 0 && job.ExecutableName().compare(executableName, Qt::CaseInsensitive) == 0)
                endNotices.push_back(job.EndNotice());
        }
        PumpEventsOnce(kPumpIntervalMs, endNotices);
    }
}

void ToolJobGroup::EndRunningJobs(ToolJobEnd reason)
{
    for (ToolJob& job : jobs_)
        job.End(reason);
}

bool ToolJobGroup::EndJobHolding(pid_t process, ToolJobEnd reason)
{
    const KernelStat stat = ReadKernelStat(ProcDir(process));
    if (!stat.valid)
        return false;
    for (ToolJob& job : jobs_) {
        if (job.Running() && job.Pid() == stat.processGroup) {
            job.End(reason);
            return true;
        }
    }
    return false;
}

bool ToolJobGroup::AllSucceededSince(ToolJobMark mark)
{
    for (std::size_t i = mark; i < jobs_.size(); ++i) {
        jobs_[i].Running();
        if (!excused_[i] && !jobs_[i].Succeeded())
            return false;
    }
    return true;
}

void ToolJobGroup::Excuse(ToolJobMark job)
{
    if (job < excused_.size())
        excused_[job] = true;
}

bool ToolJobGroup::CutShortByStopSince(ToolJobMark mark) const
{
    return std::any_of(jobs_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, jobs_.size())), jobs_.end(),
                       [](const ToolJob& job) {
                           return job.State() == ToolJobState::Refused
                                  || (job.State() == ToolJobState::Ended && job.EndReason() == ToolJobEnd::Stop);
                       });
}

bool ToolJobGroup::HangEndedSince(ToolJobMark mark) const
{
    return std::any_of(jobs_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, jobs_.size())), jobs_.end(),
                       [](const ToolJob& job) {
                           return job.State() == ToolJobState::Ended && job.EndReason() == ToolJobEnd::Hang;
                       });
}

QString ToolJobGroup::FailureCauseSince(ToolJobMark mark)
{
    for (std::size_t i = mark; i < jobs_.size(); ++i) {
        jobs_[i].Running();
        if (!excused_[i] && !jobs_[i].Succeeded())
            return jobs_[i].FailureCause();
    }
    return QString();
}

// A job that neither uses the processor nor writes anything (a tool blocked on input that never
// comes, an error prompt nobody sees) would hold the run forever.
void ToolJobGroup::GuardAgainstHangs()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastHangCheck_ < kHangCheckInterval)
        return;
    lastHangCheck_ = now;
    QList<pid_t> groups;
    for (ToolJob& job : jobs_) {
        if (job.Running())
            groups << job.Pid();
    }
    if (groups.isEmpty())
        return;
    const QHash<pid_t, ProcessUsage> usage = UsageOfProcessTrees(groups);
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        ToolJob& job = jobs_[i];
        if (job.State() != ToolJobState::Running)
            continue;
        Activity& activity = activity_[i];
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
