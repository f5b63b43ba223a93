#pragma once
// A RunHost for tests: the grid is a table of texts, and everything a run writes to the window
// is recorded in order, so tests can judge texts, progress and the selection a run leaves.

#include "runs/run_host.h"
#include "window/label_text_measure.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

namespace vantrel {

class RecordingRunHost : public RunHost {
public:
    // The folders are given ending in "/" or not; the host hands them on ending in "/".
    RecordingRunHost(const QString& programDir, const QString& appDataDir,
                     const QString& scratchDriveRoot);

    // Adds one data row (and its List2 path), as the file collection fills the grid.
    void AddRow(const QString& name, const QString& extension, const QString& folder,
                const QString& width, const QString& height, const QString& duration,
                const QString& bitRate);

    QString ProgramDir() const override { return programDir_; }
    QString AppDataDir() const override { return appDataDir_; }
    QString ScratchDriveRoot() const override { return scratchDriveRoot_; }

    int GridRows() const override { return static_cast<int>(grid.size()); }
    int CurrentRow() const override { return currentRow; }
    QString Cell(int row, int column) const override;
    void SetRowStatus(int row, const QString& text) override;
    void SelectRow(int row) override;
    void SetTopRow(int row) override;
    QStringList SourcePaths() const override { return sourcePaths; }

    void SetStatusText(const QString& text) override;
    void SetProgress(float percent) override;

    void PumpMessages() override;
    bool StopRequested() const override { return stopRequested; }
    bool MemoryPathTicked() const override { return memoryPathTicked; }

    QImage& Canvas() override { return canvas; }
    QSize MeasureCanvasText(int points) override { return MeasureLabelText(*measuringLabel, points); }
    void SetCanvasSize(int width, int height) override;
    QFont CanvasFont() const override { return canvasFont; }
    void SetCanvasFont(const QFont& font) override { canvasFont = font; }
    QColor CanvasForeColor() const override { return canvasForeColor; }
    QColor CanvasBackColor() const override { return canvasBackColor; }
    QString SubtitleEncodingTag() const override { return subtitleEncodingTag; }
    void SetSubtitleEncodingTag(const QString& tag) override { subtitleEncodingTag = tag; }
    Dialogs& MessageBoxes() override;

    // The status texts a row received, in order.
    QStringList RowStatusHistory(int row) const;

    QList<QStringList> grid; // row 0 holds the titles
    QStringList sourcePaths;
    int currentRow = 1;
    int topRow = 1;
    QStringList selectedRows; // every SelectRow, as the row number's text
    QString statusText;
    QStringList statusHistory;
    float progress = 0;
    QList<float> progressHistory;
    bool stopRequested = false;
    bool memoryPathTicked = true;
    int pumps = 0;
    // Runs on every pump, so a test can act while a run waits (press stop, change a file).
    std::function<void(RecordingRunHost&)> onPump;
    QImage canvas;
    std::unique_ptr<QLabel> measuringLabel = std::make_unique<QLabel>();
    QFont canvasFont;
    QColor canvasForeColor = Qt::black;
    QColor canvasBackColor = QColor(240, 240, 240);
    QString subtitleEncodingTag;

private:
    QString programDir_;
    QString appDataDir_;
    QString scratchDriveRoot_;
    QList<QPair<int, QString>> rowStatuses_;
};

} // namespace vantrel
