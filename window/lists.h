#pragma once
// The lists beside the file grid and the single-file labels that the runs read: merge groups
// (List1) built from selected paths of List2, subtitle files (List3), watermark and background
// pictures (List4, List5) with their preview box Pre, and the intro clip, watermark picture and
// background picture labels (LHeadV, LSYPic, LBack).

#include <QString>
#include <QStringList>

namespace vantrel {

class Form1;

void AttachLists(Form1& form);

// A merge group's text: each path followed by one TAB.
QString MergeGroupText(const QStringList& paths);

// The first List2 item becomes the current one and List2's click handling runs (bit rate into
// TBit, CmdUnselect's state), also when it already was current.
void MakeFirstPathCurrent(Form1& form);

// TBit shows the video bit rate of List2's current path; a file the probe cannot read leaves it.
void ShowCurrentPathBitRate(Form1& form);

// The pickers of the three single-file labels; the option boxes also run them when the file
// they need is missing.
void LHeadV_DblClick(Form1& form);
void LSYPic_DblClick(Form1& form);
void LBack_DblClick(Form1& form);

void CmdAddTo_Click(Form1& form);
void CmdUnselect_Click(Form1& form);
void CmdAddSub_Click(Form1& form);
void CmdAddLogos_Click(Form1& form);
void CmdAddBacks_Click(Form1& form);

} // namespace vantrel
