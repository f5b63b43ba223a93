// A media tool that fails on purpose, for tests of how runs end when their tool misbehaves. Put
// in the program folder under the media tool's name, it runs the real FFmpeg for every call
// except the faulty ones:
//   VANTREL_FAULT       exit     exits 1 without writing anything
//                       garbage  writes 300 KB of garbage as its output, then exits 1
//                       half     runs FFmpeg, then cuts its output to half and exits 0
//                       hang     hangs without using the processor or writing (reads a pipe
//                                that nobody writes)
//                       stall    writes 300 KB of garbage as its output, then hangs
//                       linger   runs FFmpeg and exits with its status, but leaves a process
//                                behind that empties the output 1.5 s later
//   VANTREL_FAULT_WHEN  only a call with an argument containing this text is faulty (unset or
//                       empty: every call)
//   VANTREL_FAULT_FFMPEG the real tool (default: "ffmpeg" on the PATH)
// The output is the last argument, as in every command the runs build.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <fcntl.h>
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

int RunRealTool(char** argv)
{
    std::string tool = RealTool();
    argv[0] = tool.data();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(tool.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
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

// A process of the tool's that outlives it, in its process group, and harms its output later
// (through the open file, wherever it has been moved to by then).
void LeaveBehind(const char* path)
{
    const int output = ::open(path, O_WRONLY);
    if (output < 0 || ::fork() != 0)
        return;
    ::usleep(1500 * 1000);
    (void)!::ftruncate(output, 0);
    _exit(0);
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
    if ((fault == "garbage" || fault == "stall") && output)
        WriteGarbage(output);
    if (fault == "hang" || fault == "stall")
        Hang();
    if (fault == "linger") {
        const int status = RunRealTool(argv);
        if (output)
            LeaveBehind(output);
        return status;
    }
    if (fault == "half") {
        const int status = RunRealTool(argv);
        if (output)
            CutToHalf(output);
        return status;
    }
    return 1;
}
