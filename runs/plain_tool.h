#pragma once
// The media tool as the edit runs use it: the copy that a run works with in the data folder, and
// the hand-over of a finished work file.

#include <QString>

namespace vantrel {

class RunHost;

// Places the media tool at an edit run's start: copies the program folder's media tool into the
// data folder, replacing the copy there; when the copy cannot be made, the copy already there is
// used. True when a runnable copy is there afterwards. Else the run is to end at once without
// processing a row, and the status bar ("状态：" + the text) and the first row's status cell say
// why, in the one text of both edit runs: "媒体工具无法放入数据文件夹，未做任何处理！", with the
// reason where the system gives one the user can act on (a file-size limit, a full disk, a folder
// that cannot be written), as in "媒体工具无法放入数据文件夹（文件大小超出系统限制），未做任何处理！".
bool PlaceMediaToolForRun(RunHost& host, int firstRow);

// Copies the source over the target through a staged copy that is renamed into place, so the
// target is never half written; a source that is the target itself is left alone. Links are
// followed. False when the target is not a copy of the source afterwards. A result's work file
// copied over stays noted as the run's (runs/work_file_journal.h).
bool CopyReplacing(const QString& source, const QString& target);

// Moves a finished work file over the target in one step, so the target is never left missing
// or half written. False when the move failed; the target is then as it was.
bool ReplaceFile(const QString& workFile, const QString& target);

} // namespace vantrel
