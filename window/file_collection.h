#pragma once
// How video files enter and leave the file grid MSF and the path list List2: the open dialog
// (CmdAdd), the input folder scan (CmdReadFiles), the three folder pickers (CmdIn, CmdOut,
// CmdZimu), the grid's wheel scrolling while it has the focus and its right-click clearing.

#include <QString>
#include <QStringList>

namespace vantrel {

class Form1;
struct SourceFileRow;

void AttachFileCollection(Form1& form);

// An open dialog's answer split as the window reads it: one NUL appended, then split at NULs.
// One chosen file gives its path and an empty piece; several give the folder, each file name
// and an empty piece.
QStringList SplitDialogAnswer(const QString& answer);

// Appends the row to the grid and its path to List2, in one step, so that List2 item k and
// grid row k + 1 always name the same file.
void AppendSourceRow(Form1& form, const SourceFileRow& row);

// After confirmation: the grid back to its title row, List2 emptied, the commands that need
// files disabled. The merge and subtitle lists stay.
void AskAndClearCollectedFiles(Form1& form);

// Handlers, attached by AttachFileCollection.
void CmdAdd_Click(Form1& form);
void CmdReadFiles_Click(Form1& form);
void CmdIn_Click(Form1& form);
void CmdOut_Click(Form1& form);
void CmdZimu_Click(Form1& form);

} // namespace vantrel
