#pragma once
// The timing of the picture that a job re-encodes: its frames converted to the rate the job
// writes inside the filter graph. Converted at the output instead, the media tool repeats the
// last frame as often as it repeated the frames before it, so a video of long stills (a screen
// recording: four frames over six seconds) came out seconds longer than it is (8.9 s for 6 s).
// Inside the graph each frame lasts until the next one, the last one until the video's end.

#include <QString>
#include <QStringList>

namespace vantrel {

// The filter that writes the frames at `rate` ("25", "24000/1001"); without one at the source's
// own rate ("source_fps": the rate the tool writes when it is given none).
QString FrameRateFilter(const QString& rate = QString());

// A job's arguments with the rate filter at the end of their video filter (the last "-vf", the
// one the tool takes), or with a "-vf" of the rate filter alone in front of the output when they
// have none.
QStringList WithFrameRateFilter(const QStringList& arguments, const QString& rate = QString());

} // namespace vantrel
