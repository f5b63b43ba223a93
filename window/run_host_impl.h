#pragma once
// The main window as the runs' host: the grid MSF, the path list List2, the status panel, the
// progress bar Pb, the stop flag and the live ChClip of Form1.

#include "runs/run_host.h"

namespace vantrel {

class Form1;

class WindowRunHost : public RunHost {
public:
    explicit WindowRunHost(Form1& form) : form_(form) {}

    QString ProgramDir() const override;
    QString AppDataDir() const override;
    QString ScratchDriveRoot() const override;

    int GridRows() const override;
    int CurrentRow() const override;
    QString Cell(int row, int column) const override;
    void SetRowStatus(int row, const QString& text) override;
    void SelectRow(int row) override;
    void SetTopRow(int row) override;
    QStringList SourcePaths() const override;
    int MergeListIndex() const override;
    void SelectMergeListItem(int index) override;

    void SetStatusText(const QString& text) override;
    void SetProgress(float percent) override;

    void PumpMessages() override;
    bool StopRequested() const override;
    bool MemoryPathTicked() const override;

    QImage& Canvas() override;
    QSize MeasureCanvasText(int points) override;
    void SetCanvasSize(int width, int height) override;
    QFont CanvasFont() const override;
    void SetCanvasFont(const QFont& font) override;
    QColor CanvasForeColor() const override;
    QColor CanvasBackColor() const override;
    void ShowCanvas() override;
    QString SubtitleEncodingTag() const override;
    void SetSubtitleEncodingTag(const QString& tag) override;
    Dialogs& MessageBoxes() override;

private:
    Form1& form_;
};

} // namespace vantrel
