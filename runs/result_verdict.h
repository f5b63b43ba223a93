#pragma once
// The verdict on a row's result, shared by every run kind. A file is the result the row asked
// for only when every job of the row succeeded, it opens as media with a video stream, and that
// stream lasts about as long as the row's settings make it (source length after the cut, trim,
// speed and intro). The size rule of the runs (below 0.1 MB a row has failed) stays on top.
// Neither its size nor a status text alone tells: a tool that fails may leave any number of
// bytes behind.

#include <QString>
#include <optional>

namespace vantrel {

struct ResultExpectation {
    double seconds = 0;               // the video length the row's jobs should have made; 0 when unknown (no length test)
    double extraSecondsAllowed = 0;   // more length allowed, e.g. a stream-copy cut that starts at the keyframe before the cut
    double smallestMegabytes = 0.1;   // the size rule; 0 for none
};

enum class ResultFault {
    None,
    JobFailed,   // a job of the row exited non-zero or was ended
    TooSmall,    // below the size rule
    NotVideo,    // does not open as media with a video stream
    WrongLength, // the video stream is far shorter or longer than expected
};

struct ResultVerdict {
    ResultFault fault = ResultFault::None;
    double megabytes = 0;              // the size number: bytes / 1024 / 1024, three decimals
    std::optional<double> videoSeconds; // the probed length of the video stream
    bool Accepted() const { return fault == ResultFault::None; }
};

// How far a result's length may be from the expected one: one second, or 5 % of a long result.
// Re-encoding at 25 frames per second, sound padding and a speed filter's rounding change a
// length by a few frames; a cut to a keyframe of a one-second group of pictures by up to a
// second. A file that stops halfway, or a second missing out of twenty, is outside it.
double LengthTolerance(double expectedSeconds);

// Judges the file at `path`; `jobsSucceeded` is whether every job that made it (and every pass
// since) exited with success.
ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded);

// Why a result was refused, as a cause for the status bar ("结果不是可播放的视频"); empty for an
// accepted one.
QString ResultFaultText(const ResultVerdict& verdict);

} // namespace vantrel
