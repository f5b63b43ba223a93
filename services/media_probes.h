#pragma once
// The editor's four media probes. Each reads the facts it names from libmediainfo's text report
// of the file (services/media_report.h has the reading rules).
// std::nullopt means the probe failed (also for a file the library cannot read): the caller
// then skips the step that needed the value, as its own rules say.

#include "services/media_facts.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vantrel {

// The video bit rate in kbit/s ("kb/s" and "Kbps" as printed; "Mb/s" and "Mbps" times 1000).
std::optional<std::int32_t> GetVideoBitRate(const QString& path);

// The duration in seconds.
std::optional<double> GetMediaDuration(const QString& path);

// The video stream's duration in seconds; fails for a file without a video stream.
std::optional<double> GetVideoStreamDuration(const QString& path);

// Width and height in pixels as digits, and the video bit rate as GetVideoBitRate reads it
// (0 for a file without a video stream).
std::optional<MediaFacts> GetVideoInfo(const QString& path);

// The frame rate rounded to a whole number and exact (none for frames that come unsteadily), and
// the video bit rate in kbit/s. A file whose quick reading shows no frame rate (an H.264 MPEG-TS)
// is read whole for it; the rate stays 0 and empty when even that shows none.
std::optional<MediaFacts> GetFrameRateAndBitRate(const QString& path);

// Whether the file's sound can be copied into an MP4 (true without sound; see
// SoundCopiesIntoMp4InReport).
bool SoundCopiesIntoMp4(const QString& path);

// The streams of the file as a stream copy joins them (StreamLayoutInReport); empty when the
// library cannot read the file.
QString StreamLayout(const QString& path);

// The picture size and the stream lengths that a result is judged by, from one parse of the file
// (all empty for a file the library cannot read).
StreamFacts GetStreamFacts(const QString& path);

// Whether the file is an MPEG transport stream (a camcorder's .mts/.m2ts, a broadcast .ts;
// IsTransportStreamInReport).
bool IsTransportStream(const QString& path);

// Whether the video's pixels are not square (NonSquarePixelsInReport).
bool HasNonSquarePixels(const QString& path);

// Whether the file's video stream holds frames that its edit list hides
// (FramesHiddenByEditListInReport).
bool HasFramesHiddenByEditList(const QString& path);

// Whether the file has a sound track (false also for a file the library cannot read).
bool HasAudioStream(const QString& path);

} // namespace vantrel
