// A stand-in for the media tool that records how it was called. Each call appends one line to
// the file named by VANTREL_RECORD_FILE: its arguments (without the program name) as a JSON
// array of strings. With VANTREL_RECORD_OUTPUT_BYTES set, it writes its last argument as a file
// of that many bytes; a comma-separated list gives the size per call (the first call takes the
// first size, later calls beyond the list take the last one). VANTREL_RECORD_DELAY_MS keeps it
// running that long before it ends, so that waits can be observed; a list gives the time per
// call, as the sizes do.
//
// Real media instead of filler, for runs that judge their results by probing them:
// VANTREL_RECORD_OUTPUT_MEDIA names a media file that every output becomes a copy of (a
// comma-separated list names one per call, as the sizes do); a size of the call larger than that
// file adds an MP4 "free" box at its end, which players skip, and a size of 0 writes nothing. With
// VANTREL_RECORD_FRAMES ("<count>:<jpeg file>"), an output named by a frame pattern
// ("/x/%06d.jpg") becomes that many numbered copies of the picture, as a frame extraction writes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

// The item of a comma-separated list for the call: the first call takes the first item, calls
// beyond the list the last one. Empty for an empty list.
std::string ItemForCall(const std::string& list, std::size_t call)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (items.empty())
        return std::string();
    return items[call < items.size() ? call : items.size() - 1];
}

long long NumberForCall(const std::string& list, std::size_t call)
{
    const std::string item = ItemForCall(list, call);
    return item.empty() ? -1 : std::atoll(item.c_str());
}

void WriteFiller(std::ofstream& out, long long bytes)
{
    const std::string block(64 * 1024, '\0');
    for (long long left = bytes; left > 0; left -= static_cast<long long>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
}

void WriteOutput(const char* path, long long bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    WriteFiller(out, bytes);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of the media file, padded to `bytes` (when larger) by a "free" box.
void WriteMediaOutput(const char* path, const std::string& media, long long bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(media.data(), static_cast<std::streamsize>(media.size()));
    const long long padding = bytes - static_cast<long long>(media.size());
    constexpr long long kBoxHeader = 8;
    if (padding < kBoxHeader || padding > 0xffffffffLL)
        return;
    const auto size = static_cast<unsigned long>(padding);
    const char header[kBoxHeader] = {static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                                     static_cast<char>(size >> 8), static_cast<char>(size), 'f', 'r', 'e', 'e'};
    out.write(header, kBoxHeader);
    WriteFiller(out, padding - kBoxHeader);
}

// "count:picture": that many numbered copies of the picture under the pattern's names.
void WriteFrames(const std::string& pattern, const std::string& frames)
{
    const std::size_t colon = frames.find(':');
    if (colon == std::string::npos)
        return;
    const long long count = std::atoll(frames.substr(0, colon).c_str());
    const std::string picture = ReadFile(frames.substr(colon + 1));
    // "%06d": the digits between "%0" and "d" are the width.
    const std::size_t percent = pattern.find('%');
    const std::size_t d = pattern.find('d', percent);
    if (d == std::string::npos)
        return;
    const std::size_t width = static_cast<std::size_t>(std::atoi(pattern.substr(percent + 1, d - percent - 1).c_str()));
    for (long long number = 1; number <= count; ++number) {
        std::string digits = std::to_string(number);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        std::ofstream out(pattern.substr(0, percent) + digits + pattern.substr(d + 1), std::ios::binary | std::ios::trunc);
        out.write(picture.data(), static_cast<std::streamsize>(picture.size()));
    }
}

bool IsFramePattern(const std::string& path)
{
    return path.find('%') != std::string::npos;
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
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(NumberForCall(delay, call), 0LL)));
    if (argc < 2)
        return 0;
    const char* output = argv[argc - 1];
    const char* sizes = std::getenv("VANTREL_RECORD_OUTPUT_BYTES");
    const long long bytes = sizes ? NumberForCall(sizes, call) : -1;
    const char* media = std::getenv("VANTREL_RECORD_OUTPUT_MEDIA");
    const char* frames = std::getenv("VANTREL_RECORD_FRAMES");
    if (frames && *frames && IsFramePattern(output))
        WriteFrames(output, frames);
    else if (media && *media && bytes != 0)
        WriteMediaOutput(output, ReadFile(ItemForCall(media, call)), bytes);
    else if (media && *media)
        return 0;
    else if (bytes >= 0)
        WriteOutput(output, bytes);
    return 0;
}
