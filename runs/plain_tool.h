#pragma once
// The media tool as the edit runs use it: the copy that a run works with in the data folder, and
// the hand-over of a finished work file.

#include <QString>

namespace vantrel {

// Copies the program folder's media tool into the data folder, replacing the copy there. When
// the copy cannot be made, the copy already there is used.
void PlaceMediaTool(const QString& programDir, const QString& appDataDir);

// Copies the source over the target through a staged copy that is renamed into place, so the
// target is never half written; a source that is the target itself is left alone. Links are
// followed. False when the target is not a copy of the source afterwards. A result's work file
// copied over stays noted as the run's (runs/work_file_journal.h).
bool CopyReplacing(const QString& source, const QString& target);

// Moves a finished work file over the target in one step, so the target is never left missing
// or half written. False when the move failed; the target is then as it was.
bool ReplaceFile(const QString& workFile, const QString& target);

} // namespace vantrel
