#pragma once
// The random series run: near-duplicate copies of one source. The source is first rewritten as
// an all-intra copy; every copy then takes a short clip from a random place and inserts it at
// another random place, optionally cropping a few pixels per side and scaling back.

#include "runs/run_settings.h"
#include "runs/run_host.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel {

// Texts of the messages the run shows.
inline const QString kSeriesBadSourceText = QStringLiteral("源视频异常！请更换源视频！");
inline const QString kSeriesShortSourceText =
    QStringLiteral("源视频时长过短，无法插入随机视频片段！请更换源视频！");

// How often one copy may draw its clip and insertion point before the run gives up on the
// source as too short.
inline constexpr int kSeriesDrawsPerCopy = 100;

struct SeriesOutcome {
    int copiesMade = 0;   // copies that passed their verdict and got their final names
    QString failureCause; // why the last copy that was not made failed; empty when none failed
    bool refused = false; // the source cannot make copies; the run told the user so
    bool stopped = false; // a stop ended the run (and its running job) before the last copy
};

// Makes the settings' count of copies, 1 to count, as the output folder + baseName + "_" + i +
// ".mp4" from the source of the host's current row (its width and height serve the crop and the
// verdict; its status cell shows progress). Each copy is joined under a work name and named only
// when it is a video of the row's size, as long as the source with the clip inserted, and with the
// source's sound. A refused source leaves the refusal in the row's status cell.
SeriesOutcome RunRandomSeries(RunHost& host, const RunSettings& options, const QString& sourcePath,
                              const QString& baseName, double durationSeconds);

// What the series run leaves for the window to show when it ends.
struct SeriesClosing {
    QString statusText;                // the status bar's closing text
    std::optional<QString> rowVerdict; // the source row's; none after a refusal, whose text the row keeps
};

// The series run as the start button runs it: the copies of the grid's first data row (made the
// current row), into the output folder, named after the row. A stopped run, and a run without a
// single copy, do not read as finished or successful; copies that were not made say why (where the
// source or the output folder shows it, else what the verdict found).
SeriesClosing RunRandomSeriesOfFirstRow(RunHost& host, const RunSettings& settings);

} // namespace vantrel
