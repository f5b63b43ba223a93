#pragma once
// The tool commands of the frame edit run as pure functions of the settings and the item's
// values. Every command is an argument list, one element per argument; an empty fragment is an
// empty list. Paths under the scratch tree come from runs/scratch_folder.h.

#include "runs/frame/frame_context.h"

#include <QString>
#include <QStringList>

namespace vantrel {

// Frame files: six-digit numbers, nine with ChBackup ("%06d.jpg" / "%09d.jpg").
QString FramePattern(const EditOptions& options);

// The intro's frames into Merg/Head and its audio into Merg/HeadA.mp3, once per run.
QStringList IntroFramesCommand(const QString& introPath, const QString& scratchRoot, const EditOptions& options);
QStringList IntroAudioCommand(const QString& introPath, const QString& scratchRoot);

} // namespace vantrel
