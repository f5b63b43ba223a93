/*
 * Sets up the main window in a fixed order, with folders first, then controls, then the handlers
 * that connect to them, and turns start-up and closing into the signals FormLoad and FormUnload.
 */
#include "window/form1.h"

#include "platform/window_placement.h"
#include "window/form1_layout.h"
#include "window/handlers.h"

#include <QCloseEvent>

namespace vantrel {

Form1::Form1(const FormFolders& folders, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf16(kProgramCaption));
    state.ProgramDir = folders.programDir;
    state.AppDataDir = folders.appDataDir;
    state.ScratchDriveRoot = folders.scratchDriveRoot;
    BuildForm1Controls(*this);
    AttachHandlers(*this);
}

void Form1::Start()
{
    emit FormLoad();
}

void Form1::ShowOnScreen()
{
    ShowInsideScreen(*this, kForm1DesignSize, [this](int width) { ArrangeForm1ForWidth(*this, width); });
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Starts false, so the window closes unless a connected handler sets it during the emit.
    bool cancel = false;
    emit FormUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

} // namespace vantrel
