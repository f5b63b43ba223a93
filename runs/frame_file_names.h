#pragma once
// The numbered JPEG frames that the media tool writes and reads (the frame run's items and
// intro, the background pass's stills): one name rule for the tool's pattern and the files.

#include <QString>

#include <cstdint>

namespace vantrel {

// Six digits: 000001.jpg; nine for the frame run's alternative assembly (its JpgToAvi job reads
// any number of digits, the longer names keep long items in order).
inline constexpr int kFrameNameDigits = 6;
inline constexpr int kLongFrameNameDigits = 9;

// The media tool's pattern of the frame files: "%06d.jpg" ("%09d.jpg").
QString FrameFilePattern(int digits = kFrameNameDigits);

// The file of frame `number`: "000042.jpg" ("000000042.jpg").
QString FrameFileName(std::int64_t number, int digits = kFrameNameDigits);

} // namespace vantrel
