#pragma once

#include "runs/run_settings.h"
#include "window/form1_controls.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vantrel {

// The folders a window works with; each ends in "/". An empty data folder or scratch root
// leaves the choice to the start-up sequence.
struct FormFolders {
    QString programDir;
    QString appDataDir;
    QString scratchDriveRoot;
};

// The window's form-level values, read by the handlers and copied into the run settings.
struct FormState {
    std::int16_t EditOptionCount = 0;
    QString OverlayPosition = kDefaultOverlayPosition;
    QString VideoCodecArgs = kDefaultVideoCodecArgs;
    QStringList SpeedFilterArgs; // one element per argument
    bool StopRequested = false;
    QElapsedTimer StartTime; // restarted at every start; a steady clock that cannot fall short
    QString SubtitleEncodingTag; // the encoding tag of the last subtitle file read


    QString ProgramDir;
    QString AppDataDir;
    QString ScratchDriveRoot;
    QString VideoFilterPatterns;
    QString ProgramFilesDir;
    bool HasProgramData = false;
};

// The editor's main window: the grid of source files, the option panels and the one button that
// starts a run. The handler modules attach themselves to the controls at construction
// (window/handlers.cpp); Start() runs the start-up sequence before the window is shown.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(const FormFolders& folders, QWidget* parent = nullptr);

    // Runs the start-up handlers (FormLoad); call once, before the window shows.
    void Start();

    // Shows the window inside its screen's available area: at its design size where that fits,
    // else at the largest size that does.
    void ShowOnScreen();

    Form1Controls ui;
    FormState state;

signals:
    // Start-up, before the window shows.
    void FormLoad();
    // The window is asked to close; a handler sets cancel to keep it open.
    void FormUnload(bool& cancel);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The caption of the main window; the restarter shows it in its success message.
inline constexpr const char16_t* kProgramCaption = u"Quorlin文件批量处理工厂";

} // namespace vantrel
