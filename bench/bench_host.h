/*
 * Answers a run's questions from plain public members, which the benchmark fills in before the run
 * starts and reads afterwards. Row 0 of the grid stands for the heading, so the item to process is
 * appended as row 1, the row given as current. Stop requests are never reported, so a run is not
 * cut short from here.
 */
#pragma once
// The cheapest RunHost for benchmarks: the grid is a table, texts go nowhere but the status
// column, so the figures show the runs themselves.

#include "runs/run_host.h"
#include "window/label_text_measure.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <cstdlib>

namespace vantrel {

class BenchHost : public RunHost {
public:
    QString programDir, dataDir, scratchRoot;
    QList<QStringList> grid{{QStringList(8)}};
    QString ProgramDir() const override { return programDir; }
    QString AppDataDir() const override { return dataDir; }
    QString ScratchDriveRoot() const override { return scratchRoot; }
    int GridRows() const override { return static_cast<int>(grid.size()); }
    int CurrentRow() const override { return 1; }
    // Neither this nor SetRowStatus checks its indexes: the row must have been appended with a
    // cell for the status column.
    QString Cell(int row, int column) const override { return grid[row][column]; }
    void SetRowStatus(int row, const QString& text) override { grid[row][kColumnStatus] = text; }
    void SelectRow(int) override {}
    void SetTopRow(int) override {}
    QStringList SourcePaths() const override { return {}; }
    void SetStatusText(const QString&) override {}
    void SetProgress(float) override {}
    void PumpMessages() override { QCoreApplication::processEvents(); }
    bool StopRequested() const override { return false; }
    bool MemoryPathTicked() const override { return true; }
    QImage& Canvas() override { return canvas; }
    // Measures the label, not the font member, so the benchmark gives both the same font.
    QSize MeasureCanvasText(int points) override { return MeasureLabelText(label, points); }
    void SetCanvasSize(int width, int height) override
    {
        canvas = QImage(width, height, QImage::Format_RGB32);
        // A new QImage starts with undefined pixels.
        canvas.fill(CanvasBackColor());
    }
    QFont CanvasFont() const override { return font; }
    void SetCanvasFont(const QFont& newFont) override { font = newFont; }
    QColor CanvasForeColor() const override { return Qt::white; }
    QColor CanvasBackColor() const override { return QColor(240, 240, 240); }
    // There is no dialog to return, and nobody to answer one.
    Dialogs& MessageBoxes() override { std::abort(); }
    QImage canvas;
    // A widget, so the QApplication must exist before the host is constructed.
    QLabel label;
    QFont font;
};

} // namespace vantrel
