#pragma once
// The window as every run sees it. A run reads its settings from RunSettings (runs/run_settings.h)
// and talks to the window only through this interface: the grid rows it works on, the status
// surfaces it writes, the message pump of its waits, the stop flag, and the few live window
// objects that later runs draw on. The window implements it (window/run_host_impl.h); tests use
// a recording version (tests/support/recording_run_host.h). Grid cells are read through
// runs/grid_cells.h.
//
// Every run has the same shape, the host first and the settings second:
//   void RunPlainEdit(RunHost& host, const RunSettings& settings);
//   void RunFrameEdit(RunHost& host, RunSettings& settings);   // hands back the last crop drawn
//   void RunMerge(RunHost& host, const RunSettings& settings);
//   SeriesClosing RunRandomSeriesOfFirstRow(RunHost& host, const RunSettings& settings);

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QImage;

namespace vantrel {

class Dialogs;

// Columns of a SourceFileRow in the file grid.
enum GridColumn : int {
    kColumnName = 0,      // file name without extension
    kColumnExtension = 1, // extension without the dot
    kColumnFolder = 2,    // folder, without a final separator
    kColumnWidth = 3,
    kColumnHeight = 4,
    kColumnDuration = 5,  // seconds
    kColumnBitRate = 6,   // kbit/s
    kColumnStatus = 7,    // written by the runs
};

class RunHost {
public:
    virtual ~RunHost() = default;

    // Folders, each ending in "/": the program folder (where the media tool lies), the data
    // and working folder, and the root under which the scratch tree "Merg" lives.
    virtual QString ProgramDir() const = 0;
    virtual QString AppDataDir() const = 0;
    virtual QString ScratchDriveRoot() const = 0;

    // The file grid: row 0 holds the titles, rows 1 to GridRows() - 1 the source files.
    virtual int GridRows() const = 0;
    virtual int CurrentRow() const = 0;
    virtual QString Cell(int row, int column) const = 0;
    // Column kColumnStatus of a row.
    virtual void SetRowStatus(int row, const QString& text) = 0;
    // Makes the row the current one, selected from the first to the last column.
    virtual void SelectRow(int row) = 0;
    // Scrolls so that the row is the top row; a row that cannot be the top row is ignored.
    virtual void SetTopRow(int row) = 0;
    // The full paths of the grid's files; item k belongs to grid row k + 1.
    virtual QStringList SourcePaths() const = 0;

    // The merge list: the selected item's index (-1 when none is selected), and selecting
    // the item that the merge run processes. The defaults suit hosts without a merge list.
    virtual int MergeListIndex() const { return -1; }
    virtual void SelectMergeListItem(int index) { static_cast<void>(index); }

    // The status bar's step panel: the step text, beginning "状态：".
    virtual void SetStatusText(const QString& text) = 0;
    // The progress bar: finished rows in percent, 0 to 100.
    virtual void SetProgress(float percent) = 0;

    // Lets the window handle its pending events once (the stop button, the timer).
    virtual void PumpMessages() = 0;
    // Set by the stop button; runs poll it where their steps say.
    virtual bool StopRequested() const = 0;
    // Whether the frame run may save its composed frames straight from memory rather than
    // through a BMP file; read live: the user may change it while a run goes on.
    virtual bool MemoryPathTicked() const = 0;

    // The hidden canvas, for the runs that draw frames.
    virtual QImage& Canvas() = 0;
    // The size in pixels of the watermark text printed in the canvas font at this many points,
    // for fitting the text to the video.
    virtual QSize MeasureCanvasText(int points) = 0;
    // Makes the canvas width x height pixels.
    virtual void SetCanvasSize(int width, int height) = 0;
    // The canvas's font and text colour, which the text-watermark panel sets; the frame run
    // fits the font's size and prints the watermark text with them.
    virtual QFont CanvasFont() const = 0;
    virtual void SetCanvasFont(const QFont& font) = 0;
    virtual QColor CanvasForeColor() const = 0;
    // What the canvas shows where nothing is drawn.
    virtual QColor CanvasBackColor() const = 0;
    // Shows what was drawn on the canvas (it is hidden, so nothing depends on it but the eye).
    virtual void ShowCanvas() {}

    // SubtitleEncodingTag: the encoding tag of the last subtitle file read ("uni", "ube", "utf",
    // "aisn"; empty before the first). The defaults suit hosts that do not keep it.
    virtual QString SubtitleEncodingTag() const { return QString(); }
    virtual void SetSubtitleEncodingTag(const QString& tag) { static_cast<void>(tag); }

    // Message boxes, titled "消息", through the window's dialog interface.
    virtual Dialogs& MessageBoxes() = 0;
};

} // namespace vantrel
