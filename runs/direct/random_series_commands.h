#pragma once
// The random series run's draws, media-tool commands and texts, as pure functions of the run
// settings, the grid row's values and the random draws r in [0, 1) that the run passes in.

#include "runs/run_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

// The all-intra copy of the source: every frame a key frame, so that the later cuts can be
// stream copies starting at any frame. Its sound starts with the picture (silence in front of a
// late start), so that a clip cut before the source's sound begins still has a sound track: the
// join takes its streams from the first part listed and dropped the sound of the whole copy.
QStringList SeriesPreparationArguments(const QString& source, const QString& intraCopy);

// Length L of the inserted clip in seconds: the fixed length when the settings have one, else r + 0.5 rounded to
// three decimals; never above 1.5.
double SeriesClipLength(const RunSettings& options, double r);

// A time point drawn in the source (the clip start S or the insertion point P): duration × r
// rounded to three decimals, 0 at the least.
double SeriesTimePoint(double duration, double r);

// A draw fits when the clip of length L still ends inside the source after the point.
bool SeriesPointFits(double duration, double length, double point);

// The re-encoding arguments of a cut with the series crop: crop cx pixels from the sides and cy, in the
// picture's proportions, from top and bottom, then scale back to the row's size as typed, shown at
// that size: the crop's rounding changes the shape a little, and scaled back the picture would
// carry pixels of the difference's shape (283:281), unlike the parts it is joined with. The bit
// rate is the width cell as typed, as the editor has always done. The sound is copied: a re-encoded
// piece would start with the audio encoder's priming silence, and the joined copy would grow by
// that much per piece.
struct SeriesCrop {
    QStringList cropArguments; // -vf crop=..., -b:v, -y, the quality options, the sound copied
    QStringList sizeArguments; // -s width:height -aspect width:height
};
SeriesCrop SeriesCropFor(const TypedNumber& width, const TypedNumber& height, double r);

// Cuts the intra copy from start, for length seconds (to its end when none), into target: by
// stream copy, or re-encoded with the crop.
QStringList SeriesCutArguments(const QString& intraCopy, double start,
                               std::optional<double> length,
                               const std::optional<SeriesCrop>& crop, const QString& target);

// Joins the listed parts into one copy.
QStringList SeriesJoinArguments(const QString& listPath, const QString& output);

// The output of copy number i: folder, base name, "_", i, ".mp4".
QString SeriesOutputPath(const QString& outputFolder, const QString& baseName, int copy);

QString SeriesPreparationStatus();
QString SeriesPreparationSizeStatus(qint64 intraCopyBytes);
QString SeriesCopyStatus(int copy, const QString& countText);

} // namespace vantrel
