#pragma once
// The verdict on a row's result, shared by every run kind. A file is the result the row asked for
// only when every job of the row succeeded, it opens as media with a video stream, that stream
// lasts about as long as the row's settings make it (source length after the cut, trim, speed and
// intro), its picture has the size and the frame rate the row asked for, and it carries the sound
// that lies inside what the row keeps of its sources, for about as long. Neither its size nor a
// status text tells: a tool that fails may leave any number of bytes behind, one that succeeds may
// drop a stream, and a whole result of a short, small or still clip may take less than 0.1 MB.

#include "runs/working_frame_rate.h"
#include "services/media_facts.h"

#include <QList>
#include <QString>
#include <optional>

namespace vantrel {

struct ResultExpectation {
    double seconds = 0;               // the video length the row's jobs should have made; 0 when unknown (no length test)
    double extraSecondsAllowed = 0;   // more length allowed, e.g. a stream-copy cut that starts at the keyframe before the cut
    int width = 0;                    // the picture size asked for, as displayed; 0 when unknown (no size test)
    int height = 0;
    double soundSeconds = 0;          // where the sound the sources give the result ends (ExpectedSoundSeconds); 0 when none
    double framesPerSecond = 0;       // the rate asked for: the source's constant rate, or the one the run sets; 0 when unknown (no rate test)
};

enum class ResultFault {
    None,
    JobFailed,   // a job of the row exited non-zero or was ended
    NotVideo,    // does not open as media with a video stream
    WrongLength, // the video stream is far shorter or longer than expected
    WrongSize,   // the picture is not the size the row asked for
    WrongRate,   // the picture is not at the frame rate the row asked for
    NoSound,     // the sources had sound and the result has none, or far too little
};

struct ResultVerdict {
    ResultFault fault = ResultFault::None;
    double megabytes = 0;              // the size number: bytes / 1024 / 1024, three decimals
    std::optional<double> videoSeconds; // the probed length of the video stream
    std::optional<double> soundSeconds; // the probed length of the sound stream
    int width = 0;                      // the probed picture size
    int height = 0;
    double framesPerSecond = 0;         // the probed frame rate; 0 when the file tells none
    bool Accepted() const { return fault == ResultFault::None; }
};

// How far a result's length may be from the expected one: five frames at the result's own rate (at
// the working frame rate when the file tells none)
// plus 2 % of the length. Re-encoding, the sound encoder's padding and a speed filter's rounding
// change a length by a frame or two; a cut ends on a whole frame (a time-lapse at one frame per
// second cut to 4.4 s lasts 5 s). A result a quarter short, or a 4 s merge at 25 frames per
// second that comes out 3 s, is outside it.
double LengthTolerance(double expectedSeconds, double framesPerSecond = kWorkingFrameRate);

// A picture size matches the one asked for when each side is equal or one pixel less: a job that
// re-encodes an odd side crops it to even.
bool PictureSizeFits(int width, int height, int expectedWidth, int expectedHeight);

// A frame rate matches the one asked for when it is that rate as MediaInfo prints it (three
// decimals: 23.976 is not 24); a variable rate's average within 5 %, since a join of parts may
// leave a frame of another length at each seam. Either rate unknown (0): no test.
bool FrameRateFits(double framesPerSecond, bool variable, double expectedFramesPerSecond);

// The rate that a job keeping the source's timing writes: the source's constant rate; 0 (no rate
// test) for a variable rate or none told.
double ConstantFrameRate(const StreamFacts& source);

// A stretch of a source that a result keeps: `seconds` long from `start` (0 or less: to the end).
struct KeptStretch {
    double start = 0;
    double seconds = 0;
};

// Where the sound must end in a result that joins the `stretches` of a source in order, when the
// source's sound ends at `sourceSoundSeconds` (none: 0, no sound asked for): the sound that lies
// inside what the row keeps, not the source's whole sound. A source whose sound ends before its
// picture, cut from 1 s to 3 s, gives a result with one second of sound.
double ExpectedSoundSeconds(std::optional<double> sourceSoundSeconds, const QList<KeptStretch>& stretches);

// Judges the file at `path`; `jobsSucceeded` is whether every job that made it (and every pass
// since) exited with success.
ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded);

// Why a result was refused, as a cause for the status bar ("结果不是可播放的视频"); empty for an
// accepted one.
QString ResultFaultText(const ResultVerdict& verdict);

} // namespace vantrel
