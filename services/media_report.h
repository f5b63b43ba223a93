#pragma once
// Reading media facts out of a MediaInfo text report (default English wording). These are pure
// functions of the report text, so that every report shape can be checked as a table.
//
// A report is a list of sections (General first, then one per stream: "Video", "Audio", ...),
// each a heading line followed by "label   : value" lines and ended by an empty line. Lines may end
// in CR LF (older libraries) or LF. Searches go by a line's label, never by text anywhere in the
// report, so a path, a format name ("Audio Video Interleave") or a neighbouring line cannot stand
// in for the value that is meant. Both the older wording ("1 580 Kbps", "25.000 fps") and the
// current one ("1 580 kb/s", "25.000 FPS") are read.
//
// std::nullopt means the probe failed: the caller's rule for a failed probe applies.

#include "services/media_facts.h"

#include <QStringView>
#include <cstdint>
#include <optional>

namespace vantrel {

// Width and height of the first "Width"/"Height" lines, as digits, as the picture is displayed
// (the width of a "Display aspect ratio" that the stored sides do not make: 720x576 at 16:9 gives
// 1024x576; swapped when the video's "Rotation" is 90 or 270 degrees); the video bit rate in
// kbit/s (a value printed in "Mb/s" or "Mbps" is multiplied by 1000: 12.5 Mb/s gives 12500). Fails
// when a Width or Height line with the unit "pixels" is missing. The bit rate is 0 without a video
// section or when the video section has no "Bit rate" line (the probes below read it the same
// way).
std::optional<MediaFacts> VideoInfoInReport(QStringView report);

// The video bit rate in kbit/s, read as VideoInfoInReport reads it. Fails like VideoInfoInReport, and also
// when there is no video section.
std::optional<std::int32_t> VideoBitRateInReport(QStringView report);

// The video frame rate rounded to a whole number (29.970 gives 30) and exact (ExactFrameRateText;
// both 0 and empty when the video section has no "Frame rate" line, as in an H.264 MPEG-TS; the
// exact rate empty when its "Minimum frame rate" is under half its "Frame rate": frames that come
// unsteadily have no rate to write), and the video bit rate in kbit/s as above. Fails like
// VideoBitRateInReport.
std::optional<MediaFacts> FrameRateAndBitRateInReport(QStringView report);

// A frame rate printed with three decimals as the media tool takes it: the rates of N × 1000/1001
// frames per second (23.976, 29.970, 59.940) as that fraction ("24000/1001"), any other in its
// shortest decimal form ("25", "12.5"); empty for 0. A rate written rounded ("-r 24" for 23.976)
// adds or drops a frame every 42 seconds.
QString ExactFrameRateText(double rate);

// The frames per second of such a text ("30000/1001" gives 29.97...); 0 for an empty text.
double FrameRateValue(QStringView exactRate);

// Whether every sound track can be copied into an MP4 as it is (true without sound). PCM and
// other formats that MP4 cannot hold must be encoded (to AAC).
bool SoundCopiesIntoMp4InReport(QStringView report);

// What a stream copy joins by: per stream, the format, profile, displayed size, frame rate
// rounded to a whole number, chroma and bit depth (video), format, channels and sampling rate
// (audio). Two files whose layouts are equal can be joined by stream copy.
QString StreamLayoutInReport(QStringView report);

// Whether the video's pixels are not square: its "Display aspect ratio" differs from its stored
// sides' (VideoInfoInReport then gives the displayed width).
bool NonSquarePixelsInReport(QStringView report);

// Whether the general section's format is an MPEG transport stream: "MPEG-TS", or "BDAV" for
// the 192-byte packets of a Blu-ray or AVCHD .m2ts.
bool TransportStreamInReport(QStringView report);

// Whether the report has an audio stream section ("Audio", "Audio #1", ...).
bool AudioStreamInReport(QStringView report);

// The duration in seconds from a complete report: the first HH:MM:SS.mmm "Duration" line of the
// stream sections (the first stream's, normally the video), counted from where the file starts
// playing (StreamFacts). Fails when there is none.
std::optional<double> DurationInReport(QStringView completeReport);

// The video stream's duration in seconds from a complete report: the first HH:MM:SS.mmm
// "Duration" line of the first video section, counted as DurationInReport counts. Fails without a
// video section or such a line.
std::optional<double> VideoDurationInReport(QStringView completeReport);

// Whether the video stream holds frames that its edit list does not show: its "Source duration"
// (all its frames) is longer than its "Duration" (what it shows), from a complete report. An MP4
// cut by stream copy at a frame that is no key frame keeps the frames from the key frame before
// the cut and hides them so; a late start (an empty edit) makes the source duration no longer.
bool FramesHiddenByEditListInReport(QStringView completeReport);

// The facts of StreamFacts from both reports of one file: the size as VideoInfoInReport reads it
// and the video's "Frame rate", "Frame rate mode" and "Original frame rate" (a rate that is no
// single one: variable, or another original rate) from the normal report, the first video and
// the first sound stream's HH:MM:SS.mmm "Duration" from the complete one. MP4 and MOV count the
// empty time in front of a late track into its "Duration"; when every video and sound track
// starts late ("Source_Delay" from the "Container"), the time in front of the first one is taken
// off every length, since it plays nothing.
StreamFacts StreamFactsInReports(QStringView report, QStringView completeReport);

} // namespace vantrel
