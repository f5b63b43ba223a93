#pragma once
// The speed pass that both edit runs end an item with: the finished output goes through the
// speed filters into a work file ("Tmp.mp4" beside it), which then replaces the output.

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

class ToolJobGroup;

// Runs the speed job on the output in the run's job group and waits for it; `progress` runs at
// every pass of the wait with the work file's path (it need not pump). A work file left from an
// earlier run is removed first. The work file replaces the output in one step only when it is
// the result asked for (the job succeeded, and it is a video of the output's length,
// `outputSeconds`, changed by the filters' factor); otherwise it is removed and the output stays
// as it was before the pass, a finished result without the new speed. Returns whether the
// output now has its new speed.
bool RunSpeedPass(ToolJobGroup& jobs, const QString& outputPath, const QString& workFile,
                  const QStringList& speedFilterArgs, double outputSeconds, const QString& appDataDir,
                  const std::function<void(const QString& workFile)>& progress);

// The speed filters fitted to the file they read: without the sound's chain for a file without
// a sound track, with the even-size crop for a file with an odd side.
QStringList SpeedFiltersFor(const QStringList& speedFilterArgs, const QString& file);

// The cause of a row whose speed pass failed: its output was kept without the speed change.
inline const QString kSpeedPassFailedCause = QStringLiteral("变速失败，已保留未变速的结果");

} // namespace vantrel
