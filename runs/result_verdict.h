#pragma once
// The verdict on a row's result, shared by every run kind. A file is the result the row asked
// for only when every job of the row succeeded, it opens as media with a video stream, that
// stream lasts about as long as the row's settings make it (source length after the cut, trim,
// speed and intro), its picture has the size the row asked for, and it carries sound wherever
// its sources had sound, for about as long. Neither its size nor a status text tells: a tool
// that fails may leave any number of bytes behind, one that succeeds may drop a stream, and a
// whole result of a short, small or still clip may take less than 0.1 MB.

#include <QString>
#include <optional>

namespace vantrel {

struct ResultExpectation {
    double seconds = 0;               // the video length the row's jobs should have made; 0 when unknown (no length test)
    double extraSecondsAllowed = 0;   // more length allowed, e.g. a stream-copy cut that starts at the keyframe before the cut
    int width = 0;                    // the picture size asked for, as displayed; 0 when unknown (no size test)
    int height = 0;
    double soundSeconds = 0;          // the sound the sources give the result; 0 when they have none
};

enum class ResultFault {
    None,
    JobFailed,   // a job of the row exited non-zero or was ended
    NotVideo,    // does not open as media with a video stream
    WrongLength, // the video stream is far shorter or longer than expected
    WrongSize,   // the picture is not the size the row asked for
    NoSound,     // the sources had sound and the result has none, or far too little
};

struct ResultVerdict {
    ResultFault fault = ResultFault::None;
    double megabytes = 0;              // the size number: bytes / 1024 / 1024, three decimals
    std::optional<double> videoSeconds; // the probed length of the video stream
    std::optional<double> soundSeconds; // the probed length of the sound stream
    int width = 0;                      // the probed picture size
    int height = 0;
    bool Accepted() const { return fault == ResultFault::None; }
};

// How far a result's length may be from the expected one: five frames at 25 frames per second
// plus 2 % of the length. Re-encoding at 25 frames per second, the sound encoder's padding and a
// speed filter's rounding change a length by a frame or two; a cut stops at a frame of the
// source's own rate. A result a quarter short, or a 4 s merge that comes out 3 s, is outside it.
double LengthTolerance(double expectedSeconds);

// A picture size matches the one asked for when each side is equal or one pixel less: a job that
// re-encodes an odd side crops it to even.
bool PictureSizeFits(int width, int height, int expectedWidth, int expectedHeight);

// The sound a result of `resultSeconds` must carry when its source has `sourceSoundSeconds` of
// sound (none: 0): the source's sound, cut to the result's length.
double ExpectedSoundSeconds(std::optional<double> sourceSoundSeconds, double resultSeconds);

// Judges the file at `path`; `jobsSucceeded` is whether every job that made it (and every pass
// since) exited with success.
ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded);

// Why a result was refused, as a cause for the status bar ("结果不是可播放的视频"); empty for an
// accepted one.
QString ResultFaultText(const ResultVerdict& verdict);

} // namespace vantrel
