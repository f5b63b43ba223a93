#include "platform/program_start.h"

#include "platform/owned_programs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vantrel {

namespace {

// The ends that the editor may ignore or catch, which a started program gets at their defaults:
// it must be endable as any program is, and a file-size limit ends it as it would end any program.
constexpr int kEndingSignals[] = {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ};

// A started program is collected the moment it ends, so it never lingers as a zombie. The
// wait names its pid, so children of other parts of the program (QProcess) are left alone.
void ReapWhenEnded(pid_t pid)
{
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int ResultOfSpawnError(int error)
{
    switch (error) {
    case ENOENT: return StartResult::FileNotFound;
    case ENOTDIR: return StartResult::PathNotFound;
    case EACCES:
    case EPERM: return StartResult::AccessDenied;
    case ENOEXEC: return StartResult::BadFormat;
    default: return StartResult::OtherFailure;
    }
}

// The checks whose failures have their own codes, made before anything is started.
int CheckBeforeStart(const QString& programPath, const QString& workingFolder)
{
    const QFileInfo program(programPath);
    if (programPath.isEmpty() || !program.exists())
        return StartResult::FileNotFound;
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return StartResult::PathNotFound;
    if (program.isDir() || !program.isExecutable())
        return StartResult::AccessDenied;
    return StartResult::Started;
}

int OpenOutput(const QString& logFile)
{
    if (!logFile.isEmpty()) {
        const int fd = ::open(QFile::encodeName(logFile).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0)
            return fd;
    }
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

// Texts and the null-ended pointer array that exec and posix_spawn read (arguments, environment).
class TextVector {
public:
    explicit TextVector(std::vector<QByteArray> texts) : texts_(std::move(texts))
    {
        for (QByteArray& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    TextVector(const TextVector&) = delete;
    TextVector& operator=(const TextVector&) = delete;
    char* const* data() { return pointers_.data(); }

private:
    std::vector<QByteArray> texts_;
    std::vector<char*> pointers_;
};

TextVector ArgumentVector(const QString& programPath, const QStringList& arguments)
{
    std::vector<QByteArray> texts{QFile::encodeName(programPath)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toUtf8());
    return TextVector(std::move(texts));
}

class SpawnSetup {
public:
    SpawnSetup(const QByteArray& workingFolder, int outputFd)
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (outputFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions_, outputFd, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions_, outputFd, STDERR_FILENO);
        }
        if (!workingFolder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions_, workingFolder.constData());
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);

        // Its own session (no terminal signals from the editor's terminal), no blocked
        // signals, and default handlers for the signals that the editor may ignore.
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : kEndingSignals)
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK
                                                   | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

struct ForkResult {
    pid_t pid = 0;
    int error = 0;
};

// The child shares the editor's memory until it runs the program (vfork: no copy of the
// editor's page tables, and no page faults in the editor afterwards for pages a fork would have
// shared), so it makes system calls only and leaves through _exit. A failure before the program
// runs is left in `error` for the parent, which resumes once the child has run the program or
// ended.
[[noreturn]] void ExecInChild(const char* path, char* const* argv, char* const* envp, const char* folder,
                              int outputFd, pid_t editor, volatile int* error)
{
    const auto fail = [error] {
        *error = errno;
        ::_exit(127);
    };
    ::setsid();
    // The tool ends with the editor, also when the editor is killed; an editor that died before
    // this line is seen as a new parent.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != editor) {
        *error = ESRCH;
        ::_exit(127);
    }
    // Whatever the program leaves orphaned while it runs stays below it, and so becomes the
    // editor's when the program ends (platform/owned_programs.h).
    ::prctl(PR_SET_CHILD_SUBREAPER, 1UL, 0UL, 0UL, 0UL);
    // The editor's handlers mean nothing in the tool, and a tool must be endable as any program
    // is: caught signals and the ends the editor may ignore get their defaults.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        const bool known = ::sigaction(signal, nullptr, &current) == 0;
        const bool caught = known && current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
        const bool ending = std::find(std::begin(kEndingSignals), std::end(kEndingSignals), signal)
                            != std::end(kEndingSignals);
        if (caught || ending)
            ::sigaction(signal, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0)
        fail();
    if (outputFd >= 0 && (::dup2(outputFd, STDOUT_FILENO) < 0 || ::dup2(outputFd, STDERR_FILENO) < 0))
        fail();
    if (*folder != '\0' && ::chdir(folder) != 0)
        fail();
    // None of the editor's other descriptors reaches the tool.
    ::syscall(SYS_close_range, STDERR_FILENO + 1U, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(path, argv, envp);
    fail();
    ::_exit(127);
}

ForkResult ForkAndExec(const QByteArray& path, char* const* argv, char* const* envp, const QByteArray& folder,
                       int outputFd)
{
    // No handler of the editor may run in the child while it shares the editor's memory.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    volatile int childError = 0;
    const pid_t editor = ::getpid();
    const pid_t pid = ::vfork();
    if (pid == 0)
        ExecInChild(path.constData(), argv, envp, folder.constData(), outputFd, editor, &childError);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (pid < 0)
        return {0, forkError};
    if (childError != 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {0, childError};
    }
    return {pid, 0};
}

} // namespace

OwnedStart StartOwnedProgram(const QString& programPath, const QStringList& arguments,
                             const QString& workingFolder, const QString& logFile)
{
    const int checked = CheckBeforeStart(programPath, workingFolder);
    if (checked != StartResult::Started)
        return {checked, 0};

    BecomeReaperOfOwnedPrograms();
    TextVector argv = ArgumentVector(programPath, arguments);
    TextVector envp(OwnedProgramEnvironment());
    const int outputFd = OpenOutput(logFile);
    const ForkResult forked = ForkAndExec(QFile::encodeName(programPath), argv.data(), envp.data(),
                                          QFile::encodeName(workingFolder), outputFd);
    if (outputFd >= 0)
        ::close(outputFd);
    if (forked.pid <= 0)
        return {ResultOfSpawnError(forked.error), 0};
    NoteOwnedProgram(forked.pid);
    return {StartResult::Started, forked.pid};
}

int StartProgramHidden(const QString& programPath, const QStringList& arguments,
                       const QString& workingFolder, const QString& logFile)
{
    const int checked = CheckBeforeStart(programPath, workingFolder);
    if (checked != StartResult::Started)
        return checked;

    const QByteArray path = QFile::encodeName(programPath);
    TextVector argv = ArgumentVector(programPath, arguments);
    const int outputFd = OpenOutput(logFile);
    pid_t pid = 0;
    int error = 0;
    {
        SpawnSetup setup(QFile::encodeName(workingFolder), outputFd);
        error = posix_spawn(&pid, path.constData(), setup.actions(), setup.attributes(), argv.data(), environ);
    }
    if (outputFd >= 0)
        ::close(outputFd);
    if (error != 0)
        return ResultOfSpawnError(error);
    ReapWhenEnded(pid);
    return StartResult::Started;
}

} // namespace vantrel
