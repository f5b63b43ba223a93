#include "platform/owned_programs.h"

#include "platform/proc_files.h"

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vantrel {

namespace {

// A killed process leaves at once unless the kernel holds it in an uninterruptible wait; the
// window must not freeze for that.
constexpr int kCollectWithinMs = 2000;
constexpr std::chrono::milliseconds kCollectPoll{1};
// Each round ends the leftovers found and then looks for what they had started; no tool leaves
// a tree this deep.
constexpr int kMostRounds = 64;

// The owned programs not yet collected. The threads of CollectOwnedProgramWhenEnded change it too.
std::mutex ownedLock;
std::set<pid_t>& Owned()
{
    static std::set<pid_t> owned;
    return owned;
}

bool IsOwned(pid_t pid)
{
    const std::lock_guard<std::mutex> lock(ownedLock);
    return Owned().count(pid) > 0;
}

void Forget(pid_t pid)
{
    const std::lock_guard<std::mutex> lock(ownedLock);
    Owned().erase(pid);
}

QByteArray MarkName()
{
    return QByteArray(kOwnedProgramMark) + '=';
}

QByteArray OwnMark()
{
    return MarkName() + QByteArray::number(::getpid());
}

// A process ended as an owned program's leftover: its pid and start time, so that a pid taken by
// another process meanwhile is never waited for. Only the window's thread ends leftovers.
struct Leftover {
    pid_t pid = 0;
    std::uint64_t startTicks = 0;
};

// Those that the kernel held past the time of their end.
std::vector<Leftover>& Uncollected()
{
    static std::vector<Leftover> leftovers;
    return leftovers;
}

bool IsUncollected(pid_t pid)
{
    const std::vector<Leftover>& leftovers = Uncollected();
    return std::any_of(leftovers.begin(), leftovers.end(), [pid](const Leftover& l) { return l.pid == pid; });
}

// The children of this process: those of each of its threads, and those it adopted.
QList<pid_t> OwnChildren()
{
    QList<pid_t> children;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& child : ReadWholeFile(tasks + task + QStringLiteral("/children")).split(' ')) {
            if (const pid_t pid = child.trimmed().toInt(); pid > 0)
                children << pid;
        }
    }
    return children;
}

bool CarriesOwnMark(pid_t pid)
{
    return ReadWholeFile(ProcDir(pid) + QStringLiteral("/environ")).split('\0').contains(OwnMark());
}

// Whether the child is something an owned program left: in the ended program's group or session
// (also once it has ended itself), or marked as an owned program's.
bool LeftByOwnedProgram(pid_t child, const KernelStat& stat, pid_t programGroup)
{
    return stat.processGroup == programGroup || stat.session == programGroup || CarriesOwnMark(child);
}

// True when the leftover is collected, or is no longer the process that was ended (collected
// elsewhere); false while it is not yet this process's ended child (its own parent may still be
// on its way out).
bool TryToCollect(const Leftover& leftover)
{
    const KernelStat stat = ReadKernelStat(ProcDir(leftover.pid));
    if (!stat.valid || stat.startTicks != leftover.startTicks)
        return true;
    if (stat.parentPid != ::getpid())
        return false;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(leftover.pid), &info, WEXITED | WNOHANG) != 0)
        return errno != EINTR;
    return info.si_pid == leftover.pid;
}

// Collects the ended processes until none is left (true) or the time is up (false).
bool CollectEnded(std::vector<Leftover>& ended, const QDeadlineTimer& deadline)
{
    while (true) {
        std::erase_if(ended, TryToCollect);
        if (ended.empty())
            return true;
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(kCollectPoll);
    }
}

// Ends the children that the program left (adding them to `ended`); false when there was none.
bool EndLeftChildren(pid_t programGroup, std::vector<Leftover>& ended)
{
    bool found = false;
    for (const pid_t child : OwnChildren()) {
        if (IsOwned(child) || IsUncollected(child))
            continue;
        const KernelStat stat = ReadKernelStat(ProcDir(child));
        if (!stat.valid || !LeftByOwnedProgram(child, stat, programGroup))
            continue;
        ::kill(child, SIGKILL);
        ended.push_back({child, stat.startTicks});
        found = true;
    }
    return found;
}

} // namespace

std::vector<QByteArray> OwnedProgramEnvironment()
{
    std::vector<QByteArray> environment;
    const QByteArray name = MarkName();
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!QByteArray(*entry).startsWith(name))
            environment.emplace_back(*entry);
    }
    environment.push_back(OwnMark());
    return environment;
}

void BecomeReaperOfOwnedPrograms()
{
    static const bool once = [] {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1UL, 0UL, 0UL, 0UL);
        return true;
    }();
    (void)once;
}

void NoteOwnedProgram(pid_t pid)
{
    const std::lock_guard<std::mutex> lock(ownedLock);
    Owned().insert(pid);
}

std::optional<int> CollectOwnedProgram(pid_t pid)
{
    int status = 0;
    pid_t collected = 0;
    do {
        collected = ::waitpid(pid, &status, 0);
    } while (collected < 0 && errno == EINTR);
    Forget(pid);
    return collected == pid ? std::optional<int>(status) : std::nullopt;
}

void CollectOwnedProgramWhenEnded(pid_t pid)
{
    std::thread([pid] { CollectOwnedProgram(pid); }).detach();
}

void EndWhatOwnedProgramLeft(pid_t programGroup)
{
    std::vector<Leftover>& stragglers = Uncollected();
    std::erase_if(stragglers, TryToCollect);
    // The group first: it also reaches what has not become this process's child.
    ::kill(-programGroup, SIGKILL);
    std::vector<Leftover> ended;
    const QDeadlineTimer deadline(kCollectWithinMs);
    // What an ended process had started becomes this process's child as it goes: the next round
    // finds it.
    for (int round = 0; round < kMostRounds && EndLeftChildren(programGroup, ended); ++round) {
        if (!CollectEnded(ended, deadline))
            break;
    }
    stragglers.insert(stragglers.end(), ended.begin(), ended.end());
}

} // namespace vantrel
