#pragma once
// Tiny media files made by the real FFmpeg from its lavfi sources, and an ffprobe reading of a
// result, so that tests can make their inputs and judge their outputs.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vantrel {

// How long a run of the media tool (or of another program that works on media) may take before
// a test counts it as hung and ends it. Only a hang reaches it: the suite runs its programs side by
// side, and on a loaded machine one clip of a few seconds has taken over a minute to make.
inline constexpr int kToolHangMs = 300000;

struct ClipSpec {
    int width = 160;
    int height = 120;
    double seconds = 1;
    QString frameRate = QStringLiteral("25"); // as FFmpeg reads it: "25", "30000/1001"
    bool audio = true;
    QString videoBitRate;                        // e.g. "800k"; empty: the encoder's default
    QString codec = QStringLiteral("libx264");
    QString audioCodec = QStringLiteral("aac");    // "libopus" for WebM
    QString pixelFormat = QStringLiteral("yuv420p");
    QString pattern = QStringLiteral("testsrc2"); // "testsrc" keeps odd sides (853x481)
    QString videoFilter;                          // e.g. "noise=alls=40:allf=t"; empty: none
    // The turn a player gives the picture, as phones store it beside the stream: 90 is what
    // MediaInfo reports as "Rotation 90" and ffprobe's display matrix as -90.
    int displayRotation = 0;
    double soundDelay = 0;           // the sound starts this long after the picture
    double soundSeconds = 0;         // the sound's length; 0: the picture's
    QString sampleAspectRatio;       // the pixels' shape, e.g. "64/45"; empty: square
    double timeOffset = 0;           // the file's first time stamp (a camcorder TS starts late)
    // Only the frames this select expression keeps, each shown until the next one, as screen
    // recorders write long stills ("eq(n,0)+eq(n,75)"); empty: every frame, at the constant rate.
    QString keptFrames;
};

// A clip of the size and length at an ordinary bit rate, the rest as ClipSpec has it.
ClipSpec SizedClip(int width, int height, double seconds, const QString& frameRate = QStringLiteral("25"),
                   const QString& videoBitRate = QStringLiteral("800k"));

// Makes a test-pattern clip (with a sine tone when spec.audio); the container follows the
// path's extension. Returns whether FFmpeg succeeded and the file exists.
bool MakeClip(const QString& path, const ClipSpec& spec = {});

// Makes an audio-only file with a sine tone.
bool MakeTone(const QString& path, double seconds = 1);

// Writes `count` distinct JPEG frames of the size into the folder as 000001.jpg, 000002.jpg ...
bool MakeJpegFrames(const QString& folder, int count, int width, int height);

// The number of video packets (frames) in the file's first video stream; -1 when unreadable.
int CountVideoFrames(const QString& path);

struct ProbedMedia {
    bool ok = false;          // ffprobe could read the file
    double duration = 0;      // seconds, from the container
    int width = 0;            // of the first video stream
    int height = 0;
    double frameRate = 0;     // of the first video stream (r_frame_rate)
    qint64 videoBitRate = 0;  // bit/s of the first video stream, 0 when not reported
    qint64 audioBitRate = 0;  // bit/s of the first audio stream, 0 when not reported
    QStringList streamKinds;  // codec_type of every stream in order: "video", "audio", ...
    QString videoCodec;       // codec_name of the first video stream ("h264")
    QString videoProfile;     // its profile ("High", "High 10")
    QString pixelFormat;      // its pix_fmt ("yuv420p")
    int rotation = 0;         // its display matrix rotation (-90 for a phone's portrait clip)
    QString audioCodec;       // codec_name of the first audio stream ("aac")
    QString sampleAspectRatio; // of the first video stream ("1:1", "64:45"; empty when not told)

    bool hasVideo() const { return streamKinds.contains(QStringLiteral("video")); }
    bool hasAudio() const { return streamKinds.contains(QStringLiteral("audio")); }
};

ProbedMedia ProbeMedia(const QString& path);

// The length in seconds of the first sound track as decoded; -1 when it cannot be decoded.
double DecodedSoundSeconds(const QString& path);

// Where the first sound above silence begins, in seconds after the picture's first frame; -1
// when the file has no sound or it cannot be decoded.
double SoundOnsetSeconds(const QString& path);

// The frame shown at `seconds` into a media file, decoded to a picture; null when it cannot be
// read. Tests judge a result's pixels with it.
QImage DecodeFrame(const QString& path, double seconds = 0);

// The frame with the given 0-based number as the decoder gives them out, whatever its time
// stamp (a stream copy of an MPEG-TS starts its picture where the sound's lead puts it); null
// when it cannot be read.
QImage DecodeFrameNumber(const QString& path, int number);

// The mean difference of two pictures' grey values, 0 for equal ones; 255 when either is null
// or their sizes differ.
double MeanGreyDifference(const QImage& a, const QImage& b);

// Whether two colours differ by at most `tolerance` in their red, green and blue differences
// together: a decoded pixel against the colour that was drawn.
bool ColoursNear(const QColor& a, const QColor& b, int tolerance = 60);

// One frame of a black lavfi picture of the given size passed through a video filter graph;
// null when the media tool refuses the graph.
QImage FilteredBlackFrame(const QString& filterGraph, int width, int height);

} // namespace vantrel
