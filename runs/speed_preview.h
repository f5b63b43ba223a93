#pragma once
// The speed preview: the first ten seconds of a file at the chosen speed, made by the media tool
// for the desktop's player.

#include <QString>
#include <QStringList>

namespace vantrel {

// The preview's arguments: the first ten seconds of the source with the speed filters, written
// over dataDir + "ChangeAVRate.mp4".
QStringList SpeedPreviewArgs(const QString& sourcePath, const QStringList& speedFilterArgs,
                             const QString& dataDir);

inline constexpr const char* kSpeedPreviewFile = "ChangeAVRate.mp4";

// Makes the preview of the source with the speed filters (without the sound's chain for a source
// without sound) and waits for it. The runs' copy of the media tool in the data folder is used
// when there is one, else the program folder's; the preview copies nothing. The previous preview
// is removed first, so that a failed one never shows it as new. Returns the preview's path, or ""
// when the tool did not make it.
QString MakeSpeedPreview(const QString& sourcePath, const QStringList& speedFilterArgs, const QString& programDir,
                         const QString& appDataDir);

} // namespace vantrel
