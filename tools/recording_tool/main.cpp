// A stand-in for the media tool that records how it was called. Each call appends one line to
// the file named by VANTREL_RECORD_FILE: its arguments (without the program name) as a JSON
// array of strings. With VANTREL_RECORD_OUTPUT_BYTES set, it writes its last argument as a file
// of that many bytes; a comma-separated list gives the size per call (the first call takes the
// first size, later calls beyond the list take the last one). VANTREL_RECORD_DELAY_MS keeps it
// running that long before it ends, so that waits can be observed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::size_t CountLines(const char* path)
{
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

long long SizeForCall(const std::string& sizes, std::size_t call)
{
    std::vector<long long> list;
    std::size_t start = 0;
    while (start <= sizes.size()) {
        const std::size_t comma = sizes.find(',', start);
        const std::string item = sizes.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            list.push_back(std::atoll(item.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (list.empty())
        return -1;
    return list[call < list.size() ? call : list.size() - 1];
}

void WriteOutput(const char* path, long long bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string block(64 * 1024, '\0');
    for (long long left = bytes; left > 0; left -= static_cast<long long>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
}

} // namespace

int main(int argc, char** argv)
{
    const char* recordFile = std::getenv("VANTREL_RECORD_FILE");
    std::size_t call = 0;
    if (recordFile) {
        call = CountLines(recordFile);
        std::string line = "[";
        for (int i = 1; i < argc; ++i)
            line += (i > 1 ? "," : "") + JsonString(argv[i]);
        line += "]\n";
        // One write on an O_APPEND descriptor: parallel calls never interleave their lines.
        const int fd = ::open(recordFile, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            (void)!::write(fd, line.data(), line.size());
            ::close(fd);
        }
    }
    if (const char* delay = std::getenv("VANTREL_RECORD_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(delay)));
    if (const char* sizes = std::getenv("VANTREL_RECORD_OUTPUT_BYTES"); sizes && argc > 1) {
        const long long bytes = SizeForCall(sizes, call);
        if (bytes >= 0)
            WriteOutput(argv[argc - 1], bytes);
    }
    return 0;
}
