// vantrel-scenario: runs the main window offscreen from a scenario file, one command per line,
// arguments separated by one TAB, "#" lines are comments. It prints, one line each and as they
// happen, the message boxes, dialogs and beeps of the window and what get and dump report.
//
//   vantrel-scenario [--program-dir DIR] [--data-dir DIR] [--scratch-root DIR] [--as-editor]
//                    [--font-points N] SCENARIO
//
// --as-editor: the driver ends as the editor does: a termination signal runs the closing
// sequence, and the closing sequence ends the process (nothing is ended by name all the same).
//
// Commands: set NAME VALUE · click NAME · select NAME I... · mouseup NAME left|right|middle ·
// dblclick NAME [PANEL] · keyup NAME KEYCODE · type NAME TEXT · leave NAME ·
// spin NAME up|down [COUNT] · answer ok|cancel|yes|no|retry|abort|ignore · files PATH... ·
// folder PATH · after SECONDS COMMAND... · wait SECONDS · get NAME · dump · close · grab PNG ·
// screen · place NAME · reveal NAME · maximize · columns
//
// --font-points N: the application's font at N points, as a desktop's font setting gives it.
// Qt's own options apply too (-style Fusion).
//
// Exit status: 0 done, 1 malformed scenario, 2 a command names no control of the window.

#include "driver_dialogs.h"
#include "output_text.h"
#include "scenario_runner.h"

#include "platform/termination_signals.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFont>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

QString Folder(const QString& path)
{
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

// Start-up and closing run as in the editor, but reach no process of the machine: scenarios run
// side by side with each other and with tool jobs of other tests, and the driver itself goes on.
class QuietLifecycle : public vantrel::EditorLifecycle {
public:
    pid_t OtherInstance() override { return 0; }
    void EndInstance(pid_t) override {}
    void KillProcessByName(const QString&) override {}
    void ImageLibraryStartUp() override {}
    void ImageLibraryShutDown() override {}
    void EndEditor() override {}
};

class EndingLifecycle : public QuietLifecycle {
public:
    void EndEditor() override
    {
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    vantrel::IgnoreFileSizeLimitSignal(); // as the editor does
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption programDir(QStringLiteral("program-dir"),
                                        QStringLiteral("The program folder."), QStringLiteral("dir"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("AppDataDir."),
                                     QStringLiteral("dir"));
    const QCommandLineOption scratchRoot(QStringLiteral("scratch-root"),
                                         QStringLiteral("ScratchDriveRoot."), QStringLiteral("dir"));
    const QCommandLineOption asEditor(QStringLiteral("as-editor"),
                                      QStringLiteral("End as the editor does (signals, closing)."));
    const QCommandLineOption fontPoints(QStringLiteral("font-points"),
                                        QStringLiteral("The application font's size."), QStringLiteral("points"));
    parser.addOptions({programDir, dataDir, scratchRoot, asEditor, fontPoints});
    parser.addPositionalArgument(QStringLiteral("scenario"), QStringLiteral("The scenario file."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        vantrel::FailScenario(1, QStringLiteral("usage: vantrel-scenario [options] SCENARIO"));

    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly))
        vantrel::FailScenario(1, QStringLiteral("cannot read ") + file.fileName());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');

    if (parser.isSet(fontPoints)) {
        QFont font = QApplication::font();
        font.setPointSizeF(parser.value(fontPoints).toDouble());
        QApplication::setFont(font);
    }

    vantrel::DriverDialogs dialogs;
    vantrel::SetAppDialogs(&dialogs);
    QuietLifecycle quiet;
    EndingLifecycle ending;
    vantrel::SetAppLifecycle(parser.isSet(asEditor) ? &ending : &quiet);
    vantrel::Form1 form({Folder(parser.value(programDir)), Folder(parser.value(dataDir)),
                         Folder(parser.value(scratchRoot))});
    if (parser.isSet(asEditor))
        vantrel::AttachTermination(form);
    form.Start();
    form.ShowOnScreen();
    if (!QTest::qWaitForWindowExposed(&form))
        vantrel::FailScenario(1, QStringLiteral("the window did not show"));
    QApplication::processEvents();

    vantrel::ScenarioRunner(form, dialogs).RunLines(lines);
    vantrel::SetAppDialogs(nullptr);
    return 0;
}
