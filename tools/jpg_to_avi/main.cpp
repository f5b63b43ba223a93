// JpgToAvi FRAME_FOLDER FRAME_COUNT RATE WIDTH HEIGHT OUTPUT_AVI
//
// Copies the numbered JPEG frames of a folder (000001.jpg, 000002.jpg ... any number of digits)
// in the order of their numbers into an MJPEG AVI file of WIDTH x HEIGHT pixels. The first
// FRAME_COUNT frames are taken. RATE is the frame rate in tenths of a frame per second (the
// editor always passes 250: 25 frames per second). A frame of that size is copied as it is,
// without decoding or encoding it; a frame of another size (an intro clip's frames for a video
// of another size) is drawn in its own shape, as large as fits, centred on black, and encoded
// again: stretched, a portrait intro in front of a landscape video came out squashed. Files over 1 GB are written as OpenDML
// AVI (libavformat switches to its extended RIFF chunks by itself).
//
// The AVI is written beside the output under a temporary name and renamed into place when it is
// complete, so a failure never leaves a half-written output. On any failure the tool says why on
// its standard error and exits with status 1.

extern "C" {
#include <libavformat/avformat.h>
}

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Arguments {
    fs::path folder;
    std::int64_t frameCount = 0;
    int rateTenths = 0;
    int width = 0;
    int height = 0;
    fs::path output;
};

template <typename Number>
Number PositiveNumber(const std::string& text, const char* what)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || value <= 0)
        throw Failure(std::string(what) + " must be a positive whole number, not \"" + text + "\"");
    return value;
}

Arguments ReadArguments(int argc, char** argv)
{
    if (argc != 7)
        throw Failure("usage: JpgToAvi FRAME_FOLDER FRAME_COUNT RATE WIDTH HEIGHT OUTPUT_AVI");
    Arguments arguments;
    arguments.folder = argv[1];
    arguments.frameCount = PositiveNumber<std::int64_t>(argv[2], "the frame count");
    arguments.rateTenths = PositiveNumber<int>(argv[3], "the frame rate");
    arguments.width = PositiveNumber<int>(argv[4], "the width");
    arguments.height = PositiveNumber<int>(argv[5], "the height");
    arguments.output = argv[6];
    return arguments;
}

// The number of a frame file's name ("000042.jpg" -> 42), or none for any other file.
std::optional<std::uint64_t> FrameNumber(const fs::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string stem = file.stem().string();
    if (extension != ".jpg" || stem.empty() || stem.size() > 18
        || !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoull(stem);
}

std::vector<fs::path> FramesInOrder(const Arguments& arguments)
{
    std::error_code error;
    if (!fs::is_directory(arguments.folder, error))
        throw Failure("the frame folder " + arguments.folder.string() + " does not exist");
    std::vector<std::pair<std::uint64_t, fs::path>> numbered;
    for (fs::directory_iterator entry(arguments.folder, error), end; !error && entry != end; entry.increment(error))
        if (const auto number = FrameNumber(entry->path()); number && entry->is_regular_file())
            numbered.emplace_back(*number, entry->path());
    if (error)
        throw Failure("the frame folder " + arguments.folder.string() + " cannot be read: " + error.message());
    if (static_cast<std::int64_t>(numbered.size()) < arguments.frameCount)
        throw Failure("the frame folder holds " + std::to_string(numbered.size()) + " numbered frames, "
                      + std::to_string(arguments.frameCount) + " are wanted");
    std::sort(numbered.begin(), numbered.end());
    std::vector<fs::path> frames;
    for (std::int64_t i = 0; i < arguments.frameCount; ++i)
        frames.push_back(numbered[static_cast<std::size_t>(i)].second);
    return frames;
}

std::vector<std::uint8_t> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Failure("the frame " + file.string() + " cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The picture size in a JPEG file's frame header, or none when the data is not a JPEG picture.
std::optional<std::pair<int, int>> JpegSize(const std::vector<std::uint8_t>& data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt; // the picture data begins without a frame header
        const std::size_t length = (static_cast<std::size_t>(data[at + 2]) << 8) | data[at + 3];
        if (IsStartOfFrame(marker)) {
            if (at + 9 > data.size())
                return std::nullopt;
            const int height = (data[at + 5] << 8) | data[at + 6];
            const int width = (data[at + 7] << 8) | data[at + 8];
            return std::make_pair(width, height);
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

class AviWriter {
public:
    AviWriter(const fs::path& file, const Arguments& arguments)
    {
        if (const int error = avformat_alloc_output_context2(&context_, nullptr, "avi", file.c_str()); error < 0)
            throw Failure("the AVI writer cannot start: " + AvError(error));
        AVStream* stream = avformat_new_stream(context_, nullptr);
        if (stream == nullptr)
            throw Failure("the AVI writer cannot start: out of memory");
        stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
        stream->codecpar->width = arguments.width;
        stream->codecpar->height = arguments.height;
        stream->time_base = AVRational{10, arguments.rateTenths};
        stream->avg_frame_rate = AVRational{arguments.rateTenths, 10};
        if (const int error = avio_open(&context_->pb, file.c_str(), AVIO_FLAG_WRITE); error < 0)
            throw Failure("the output " + arguments.output.string() + " cannot be written: " + AvError(error));
        if (const int error = avformat_write_header(context_, nullptr); error < 0)
            throw Failure("the output " + arguments.output.string() + " cannot be written: " + AvError(error));
        packet_ = av_packet_alloc();
        if (packet_ == nullptr)
            throw Failure("the AVI writer cannot start: out of memory");
    }

    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    ~AviWriter()
    {
        av_packet_free(&packet_);
        if (context_ != nullptr)
            avio_closep(&context_->pb);
        avformat_free_context(context_);
    }

    void Write(const std::vector<std::uint8_t>& frame, std::int64_t index)
    {
        if (const int error = av_new_packet(packet_, static_cast<int>(frame.size())); error < 0)
            throw Failure("a frame cannot be copied: " + AvError(error));
        std::memcpy(packet_->data, frame.data(), frame.size());
        packet_->stream_index = 0;
        packet_->pts = packet_->dts = index;
        packet_->duration = 1;
        packet_->flags |= AV_PKT_FLAG_KEY;
        const int error = av_write_frame(context_, packet_);
        av_packet_unref(packet_);
        if (error < 0)
            throw Failure("the output cannot be written: " + AvError(error));
    }

    void Finish()
    {
        if (const int error = av_write_trailer(context_); error < 0)
            throw Failure("the output cannot be finished: " + AvError(error));
        if (const int error = avio_closep(&context_->pb); error < 0)
            throw Failure("the output cannot be finished: " + AvError(error));
    }

private:
    AVFormatContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
};

constexpr int kScaledFrameQuality = 95;

std::vector<std::uint8_t> Fitted(const std::vector<std::uint8_t>& data, const Arguments& arguments,
                                 const fs::path& frame)
{
    QImage picture;
    if (!picture.loadFromData(data.data(), static_cast<int>(data.size()), "JPEG"))
        throw Failure("the frame " + frame.string() + " cannot be decoded");
    const QImage scaled = picture.scaled(arguments.width, arguments.height, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    QImage fitted(arguments.width, arguments.height, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    painter.drawImage((arguments.width - scaled.width()) / 2, (arguments.height - scaled.height()) / 2, scaled);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!fitted.save(&buffer, "JPEG", kScaledFrameQuality))
        throw Failure("the frame " + frame.string() + " cannot be encoded at the output's size");
    const QByteArray& encoded = buffer.data();
    return {encoded.begin(), encoded.end()};
}

void CopyFrames(const Arguments& arguments, const std::vector<fs::path>& frames, const fs::path& file)
{
    AviWriter writer(file, arguments);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::vector<std::uint8_t> data = ReadFile(frames[i]);
        const auto size = JpegSize(data);
        if (!size)
            throw Failure("the frame " + frames[i].string() + " is not a JPEG picture");
        if (size->first != arguments.width || size->second != arguments.height)
            data = Fitted(data, arguments, frames[i]);
        writer.Write(data, static_cast<std::int64_t>(i));
    }
    writer.Finish();
}

void Convert(const Arguments& arguments)
{
    const std::vector<fs::path> frames = FramesInOrder(arguments);
    fs::path partial = arguments.output;
    partial += ".partial";
    try {
        CopyFrames(arguments, frames, partial);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    std::error_code error;
    fs::rename(partial, arguments.output, error);
    if (error) {
        fs::remove(partial, error);
        throw Failure("the output " + arguments.output.string() + " cannot be written");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The picture plugins that decode and encode fitted frames are found through the application.
    const QCoreApplication application(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    try {
        Convert(ReadArguments(argc, argv));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "JpgToAvi: %s\n", failure.what());
        return 1;
    }
    return 0;
}
