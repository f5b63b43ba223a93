// A media tool that fails on purpose, for tests of how runs end when their tool misbehaves. Put
// in the program folder under the media tool's name, it runs the real FFmpeg for every call
// except the faulty ones:
//   VANTREL_FAULT       exit     exits 1 without writing anything
//                       garbage  writes 300 KB of garbage as its output, then exits 1
//                       half     runs FFmpeg, then cuts its output to half and exits 0
//                       hang     hangs without using the processor or writing (reads a pipe
//                                that nobody writes)
//                       stall    writes 300 KB of garbage as its output, then hangs
//                       mute     runs FFmpeg, then drops the sound of its output and exits 0
//                       shrink   runs FFmpeg, then scales its output's picture to 160x96 and exits 0
//                       shorten  runs FFmpeg, then cuts its output to its first three quarters
//                                and exits 0
//                       rerate   runs FFmpeg, then rewrites its output's picture at 10 frames per
//                                second (same length, sound kept) and exits 0
//                       linger   runs FFmpeg and exits with its status, but leaves a process
//                                behind that empties the output 1.5 s later
//                       stray    as linger, but the process left behind is in a session (and
//                                process group) of its own
//                       gate     runs FFmpeg, then waits until the file VANTREL_FAULT_GATE
//                                exists (having made VANTREL_FAULT_GATE + ".reached"), and exits
//                                with FFmpeg's status
//                       full     runs FFmpeg with its output on /dev/full, a disk that is full
//                                (as MP4), and exits with its status
//                       fsize    runs FFmpeg under a file-size limit of 16 KB (ulimit -f), which
//                                ends it with SIGXFSZ when its output grows past it
//                       crash    runs FFmpeg, then exits 139 whatever it did, as a program that
//                                reports the crash of the tool it ran
//   VANTREL_FAULT_WHEN  only a call with an argument containing this text is faulty (unset or
//                       empty: every call)
//   VANTREL_FAULT_FFMPEG the real tool (default: "ffmpeg" on the PATH)
// The output is the last argument, as in every command the runs build.

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <cstring>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFaultyCall(int argc, char** argv)
{
    const std::string when = Setting("VANTREL_FAULT_WHEN");
    if (when.empty())
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], when.c_str()))
            return true;
    }
    return false;
}

std::string RealTool()
{
    const std::string tool = Setting("VANTREL_FAULT_FFMPEG");
    return tool.empty() ? "ffmpeg" : tool;
}

// A call that is not faulty is the real tool itself, as one process.
[[noreturn]] void BecomeRealTool(char** argv)
{
    std::string tool = RealTool();
    argv[0] = tool.data();
    ::execvp(tool.c_str(), argv);
    _exit(127);
}

int RunProgram(const std::string& program, char** argv)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(program.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int RunRealTool(char** argv)
{
    std::string tool = RealTool();
    argv[0] = tool.data();
    return RunProgram(tool, argv);
}

// Runs the real tool with the arguments as given (NULL-terminated).
int RunRealTool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), RealTool());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return RunProgram(arguments[0], argv.data());
}

// The output's length in seconds as ffprobe reads it; 0 when unknown.
double Seconds(const char* path)
{
    const std::string command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + std::string(path) + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    double seconds = 0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = 0;
    ::pclose(pipe);
    return seconds;
}

// Rewrites the finished output through the real tool with the given arguments, as a tool that
// exits 0 for a result that is not what was asked for.
void Rewrite(const char* path, const std::vector<std::string>& arguments)
{
    const std::string changed = std::string(path) + ".fault.mp4";
    std::vector<std::string> call{"-v", "error", "-y", "-i", path};
    call.insert(call.end(), arguments.begin(), arguments.end());
    call.push_back(changed);
    if (RunRealTool(call) == 0)
        std::rename(changed.c_str(), path);
}

void Spoil(const std::string& fault, const char* path)
{
    if (fault == "mute")
        Rewrite(path, {"-map", "0:v", "-c", "copy"});
    else if (fault == "shrink")
        Rewrite(path, {"-vf", "scale=160:96", "-c:a", "copy"});
    else if (fault == "rerate")
        Rewrite(path, {"-vf", "fps=10", "-c:a", "copy"});
    else if (fault == "shorten")
        Rewrite(path, {"-t", std::to_string(Seconds(path) * 0.75), "-c", "copy"});
}

void WriteGarbage(const char* path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block(64 * 1024, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + 7) & 0xff);
    for (int written = 0; written < 300 * 1024; written += static_cast<int>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void CutToHalf(const char* path)
{
    struct stat info {};
    if (::stat(path, &info) == 0)
        (void)!::truncate(path, info.st_size / 2);
}

// A process of the tool's that outlives it and harms its output later (through the open file,
// wherever it has been moved to by then): in the tool's process group, or as a daemon is made,
// in a session of its own whose first process has ended.
void LeaveBehind(const char* path, bool ownSession)
{
    const int output = ::open(path, O_WRONLY);
    if (output < 0)
        return;
    const pid_t child = ::fork();
    if (child > 0 && ownSession)
        ::waitpid(child, nullptr, 0);
    if (child != 0)
        return;
    if (ownSession && (::setsid() < 0 || ::fork() != 0))
        _exit(0);
    ::usleep(1500 * 1000);
    (void)!::ftruncate(output, 0);
    _exit(0);
}

void WaitAtTheGate()
{
    const std::string gate = Setting("VANTREL_FAULT_GATE");
    std::ofstream(gate + ".reached").put('\n');
    while (::access(gate.c_str(), F_OK) != 0)
        ::usleep(20 * 1000);
}

[[noreturn]] void Hang()
{
    int ends[2];
    if (::pipe(ends) == 0) {
        char byte = 0;
        while (::read(ends[0], &byte, 1) >= 0) {
        }
    }
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string fault = Setting("VANTREL_FAULT");
    const char* output = argc > 1 ? argv[argc - 1] : nullptr;
    if (fault.empty() || !IsFaultyCall(argc, argv))
        BecomeRealTool(argv);
    if (fault == "full" && output) {
        // The output's format no longer follows from its name.
        std::vector<std::string> arguments(argv + 1, argv + argc - 1);
        arguments.insert(arguments.end(), {"-f", "mp4", "/dev/full"});
        return RunRealTool(arguments);
    }
    if (fault == "fsize") {
        constexpr rlim_t kLimitBytes = 16 * 1024;
        const rlimit limit{kLimitBytes, kLimitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        BecomeRealTool(argv);
    }
    if (fault == "crash") {
        RunRealTool(argv);
        return 139;
    }
    if ((fault == "garbage" || fault == "stall") && output)
        WriteGarbage(output);
    if (fault == "hang" || fault == "stall")
        Hang();
    if (fault == "linger" || fault == "stray") {
        const int status = RunRealTool(argv);
        if (output)
            LeaveBehind(output, fault == "stray");
        return status;
    }
    if (fault == "gate") {
        const int status = RunRealTool(argv);
        WaitAtTheGate();
        return status;
    }
    if (fault == "half") {
        const int status = RunRealTool(argv);
        if (output)
            CutToHalf(output);
        return status;
    }
    if (fault == "mute" || fault == "shrink" || fault == "rerate" || fault == "shorten") {
        const int status = RunRealTool(argv);
        if (status == 0 && output)
            Spoil(fault, output);
        return status;
    }
    return 1;
}
