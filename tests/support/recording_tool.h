#pragma once
// The recording stand-in of the media tool (tests/programs/vantrel-recording-tool) in a test's
// program folder: it records every call's argument list and can make its output file of a chosen
// size.

#include <QList>
#include <QString>
#include <QStringList>

namespace vantrel {

// Where the build puts the stand-in.
QString RecordingToolPath();

// Copies the stand-in into the folder under the media tool's file name "DuzEdeda" and points its
// record at recordFile. outputBytes: "" makes no output file; "3145728" one of that size for every
// call; "3145728,50000" one size per call (the last one repeats). delayMs keeps each call running
// that long; delaysMs gives the time per call as the sizes do ("1500,60000"). The settings go into
// this process's environment, which the runs' tool jobs inherit.
//
// The runs judge their results by probing them, so a test that expects a result gives the
// stand-in real media: every output then becomes a copy of `media.clip` (padded to the call's
// size; a size of 0 writes nothing), and a frame pattern output ("%06d.jpg") `media.frameCount`
// copies of `media.frame`.
struct RecordedMedia {
    QString clip; // one media file, or one per call separated by commas (the last one repeats)
    QString frame;
    int frameCount = 0;
};

bool InstallRecordingTool(const QString& programFolder, const QString& recordFile,
                          const QString& outputBytes = QString(), int delayMs = 0,
                          const RecordedMedia& media = {});
bool InstallRecordingTool(const QString& programFolder, const QString& recordFile, const QString& outputBytes,
                          const QString& delaysMs, const RecordedMedia& media = {});

// A tiny video of the given length and size (25 frames per second, the rate of the frame run's and
// a background's results; no sound) in the folder, made once: the stand-in's media for results of
// that length and size. Empty when it cannot be made.
QString StandInClip(const QString& folder, double seconds, int width = 32, int height = 32,
                    const QString& frameRate = QStringLiteral("25"));

// Every recorded call, in order, as its argument list.
QList<QStringList> RecordedCalls(const QString& recordFile);

} // namespace vantrel
