#pragma once
// The speed filter arguments as every run's speed pass hands them to the media tool, fitted to the
// file that the pass reads. They are built for a file with sound and even sides ("-filter_complex
// [0:v]setpts=...[v];[0:a]atempo=...[a] -map [v] -map [a]"); a file without a sound track has no
// [0:a], and with it the tool would refuse the whole job, leaving the file at its old speed.

#include <QStringList>

namespace vantrel {

// The same arguments without the chains that read the sound ([0:a...]) and without the -map of
// what those chains made: the picture alone changes its speed.
QStringList SpeedFilterWithoutSound(const QStringList& speedFilterArgs);

// The same arguments with the even-size crop (runs/even_size.h) first in the picture's chain,
// for a file with an odd side, which the encoder would refuse.
QStringList SpeedFilterCroppedToEven(const QStringList& speedFilterArgs);

// The same arguments with the sound's chains brought onto the picture's clock first
// (kSoundFromPictureStartFilter): sound that starts after the picture gets silence in front,
// which the tempo change then scales with the rest. atempo scales the sound, not its start, so a
// late start stayed as it was while the picture's changed.
QStringList SpeedFilterSoundFromPictureStart(const QStringList& speedFilterArgs);

// The same arguments with the picture written at its rate changed by the factor (25 frames per
// second slowed to half are written at 12.5): every frame is shown for its changed time. Kept at
// the file's own rate, the frames were moved to its whole frames: at 5 frames per second a
// length of 5.85 s became 6 s, at 1 per second 3 s became 5 s, against sound of the changed length.
QStringList SpeedFilterAtChangedRate(const QStringList& speedFilterArgs);

// How much longer the result is than the file it reads: the picture's setpts factor ("setpts=0.5*PTS"
// halves the length); 1 when the arguments hold none.
double SpeedLengthFactor(const QStringList& speedFilterArgs);

} // namespace vantrel
