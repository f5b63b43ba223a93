#pragma once
// The speed pass that both edit runs end an item with: the finished result goes through the
// speed filters into a second work file beside it, which then replaces the result's work file.

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

class ResultFile;
class ToolJobGroup;
struct ResultVerdict;

// Runs the speed job on the result in the run's job group and waits for it to its end (the wait
// reads no stop flag); `progress` runs at every pass of the wait with the work file's path (it
// need not pump). The pass's work file replaces the result's in one step only when it is the
// result asked for: the job succeeded, and it is a video of the picture size of the result
// (`before`, its verdict) whose picture and sound lengths, and frame rate, changed by the
// filters' factor. Otherwise it is removed and the result stays as it was before the pass.
// Returns "" once the result has its new speed, else why not, as a failed row names it: what
// the file system or the speed job shows (FailureCause, asked while the pass's work file still
// fills the disk it filled), else kSpeedPassFailedCause followed by what was wrong with the file
// the job made ("变速失败：结果时长异常（6秒）").
QString RunSpeedPass(ToolJobGroup& jobs, ResultFile& result, const ResultVerdict& before,
                     const QStringList& speedFilterArgs, const QString& appDataDir,
                     const std::function<void(const QString& workFile)>& progress);

// The speed filters fitted to the file they read: the picture at its changed rate
// (SpeedFilterAtChangedRate), without the sound's chain for a file without a sound track, with the
// even-size crop for a file with an odd side.
QStringList SpeedFiltersFor(const QStringList& speedFilterArgs, const QString& file);

// The cause of a row whose speed pass failed for no reason that shows: a result at the old
// speed is not what it asked for, so none is kept.
inline const QString kSpeedPassFailedCause = QStringLiteral("变速失败");

} // namespace vantrel
