#include "platform/program_start.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vantrel {

namespace {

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

// The argument strings and the pointer array that posix_spawn reads.
class ArgumentVector {
public:
    ArgumentVector(const QString& programPath, const QStringList& arguments)
    {
        texts_.push_back(QFile::encodeName(programPath));
        for (const QString& argument : arguments)
            texts_.push_back(argument.toUtf8());
        for (QByteArray& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    char* const* data() { return pointers_.data(); }

private:
    std::vector<QByteArray> texts_;
    std::vector<char*> pointers_;
};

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
        for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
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

} // namespace

OwnedStart StartOwnedProgram(const QString& programPath, const QStringList& arguments,
                             const QString& workingFolder, const QString& logFile)
{
    const int checked = CheckBeforeStart(programPath, workingFolder);
    if (checked != StartResult::Started)
        return {checked, 0};

    const QByteArray path = QFile::encodeName(programPath);
    ArgumentVector argv(programPath, arguments);
    const int outputFd = OpenOutput(logFile);
    pid_t pid = 0;
    int error = 0;
    {
        SpawnSetup setup(QFile::encodeName(workingFolder), outputFd);
        error = posix_spawn(&pid, path.constData(), setup.actions(), setup.attributes(),
                            argv.data(), environ);
    }
    if (outputFd >= 0)
        ::close(outputFd);
    if (error != 0)
        return {ResultOfSpawnError(error), 0};
    return {StartResult::Started, pid};
}

int StartProgramHidden(const QString& programPath, const QStringList& arguments,
                       const QString& workingFolder, const QString& logFile)
{
    const OwnedStart started = StartOwnedProgram(programPath, arguments, workingFolder, logFile);
    if (started.result == StartResult::Started)
        ReapWhenEnded(started.pid);
    return started.result;
}

} // namespace vantrel
