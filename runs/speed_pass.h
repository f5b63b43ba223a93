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
// earlier run is removed first, and the output is replaced in one step only by a work file of a
// job that succeeded, so a failed job leaves the output as it was. Returns whether the output
// now has its new speed.
bool RunSpeedPass(ToolJobGroup& jobs, const QString& outputPath, const QString& workFile, const QStringList& speedFilterArgs,
                  const QString& appDataDir, const std::function<void(const QString& workFile)>& progress);

// The speed filters fitted to the file they read: without the sound's chain for a file without
// a sound track, with the even-size crop for a file with an odd side.
QStringList SpeedFiltersFor(const QStringList& speedFilterArgs, const QString& file);

} // namespace vantrel
