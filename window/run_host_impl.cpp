/*
 * Forwards the calls of a run to the controls and state of Form1 and keeps no copies, so each
 * answer shows the window as it stands at that moment. PumpMessages lets the window handle events
 * in the middle of a run, which is why StopRequested and MemoryPathTicked can change between two
 * calls and are worth asking again. The form is held by reference and must outlive this object.
 */
#include "window/run_host_impl.h"

#include "platform/dialogs.h"
#include "window/form1.h"
#include "window/label_text_measure.h"

#include <QCoreApplication>

namespace vantrel {

QString WindowRunHost::ProgramDir() const { return form_.state.ProgramDir; }
QString WindowRunHost::AppDataDir() const { return form_.state.AppDataDir; }
QString WindowRunHost::ScratchDriveRoot() const { return form_.state.ScratchDriveRoot; }

int WindowRunHost::GridRows() const { return form_.ui.MSF->Rows(); }
int WindowRunHost::CurrentRow() const { return form_.ui.MSF->Row(); }

QString WindowRunHost::Cell(int row, int column) const
{
    return form_.ui.MSF->TextMatrix(row, column);
}

void WindowRunHost::SetRowStatus(int row, const QString& text)
{
    form_.ui.MSF->SetTextMatrix(row, kColumnStatus, text);
}

void WindowRunHost::SelectRow(int row)
{
    FlexGrid& grid = *form_.ui.MSF;
    // The current cell is the anchor of the selection, so row and first column are set before
    // SetColSel stretches it to the last column, 9 in a grid of 10. If the row or column is
    // refused, the later steps are skipped.
    if (grid.SetRow(row) && grid.SetCol(0))
        grid.SetColSel(grid.Cols() - 1);
}

void WindowRunHost::SetTopRow(int row) { form_.ui.MSF->SetTopRow(row); }

QStringList WindowRunHost::SourcePaths() const { return form_.ui.List2->Items(); }
int WindowRunHost::MergeListIndex() const { return form_.ui.List1->ListIndex(); }
void WindowRunHost::SelectMergeListItem(int index) { form_.ui.List1->SetListIndex(index); }

void WindowRunHost::SetStatusText(const QString& text)
{
    form_.ui.Stb->SetPanelText(kStatusPanel, text);
}

void WindowRunHost::SetProgress(float percent) { form_.ui.Pb->SetValue(percent); }

// Other handlers may run before this returns, so a caller must not count on the window being
// unchanged afterwards.
void WindowRunHost::PumpMessages() { QCoreApplication::processEvents(); }
bool WindowRunHost::StopRequested() const { return form_.state.StopRequested; }
// Only state 1 gives true here, unlike IsTicked, which also accepts the greyed state 2.
bool WindowRunHost::MemoryPathTicked() const { return form_.ui.ChClip->Value() == 1; }

// Returns a reference to the image of Picture1, so drawing on it needs no copying back; ShowCanvas
// then schedules the repaint, which Qt carries out when events are handled.
QImage& WindowRunHost::Canvas() { return form_.ui.Picture1->Canvas(); }
QSize WindowRunHost::MeasureCanvasText(int points) { return MeasureLabelText(*form_.ui.LScale, points); }
void WindowRunHost::SetCanvasSize(int width, int height) { form_.ui.Picture1->SetCanvasSize(QSize(width, height)); }
QFont WindowRunHost::CanvasFont() const { return form_.ui.Picture1->font(); }
void WindowRunHost::SetCanvasFont(const QFont& font) { form_.ui.Picture1->setFont(font); }
QColor WindowRunHost::CanvasForeColor() const { return form_.ui.Picture1->ForeColor(); }
QColor WindowRunHost::CanvasBackColor() const { return form_.ui.Picture1->BackColor(); }
void WindowRunHost::ShowCanvas() { form_.ui.Picture1->update(); }
QString WindowRunHost::SubtitleEncodingTag() const { return form_.state.SubtitleEncodingTag; }
void WindowRunHost::SetSubtitleEncodingTag(const QString& tag) { form_.state.SubtitleEncodingTag = tag; }
Dialogs& WindowRunHost::MessageBoxes() { return AppDialogs(); }

} // namespace vantrel
