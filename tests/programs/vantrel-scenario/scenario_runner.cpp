/*
 * Plays a scenario against the live window: RunLines splits each line at its TABs, Execute looks
 * the first field up in a table of handlers and checks the argument count, and the handler acts or
 * prints a report. Handlers that imitate a person at a control find it through UsableControl;
 * those that report or scroll use Control and so also accept disabled or hidden ones. Dialog
 * answers go into queues shared with DriverDialogs, so they belong before the command that opens
 * the dialog. Malformed commands and unknown names end the process through FailScenario.
 */
#include "scenario_runner.h"

#include "control_access.h"
#include "driver_dialogs.h"
#include "output_text.h"

#include "platform/numbers.h"
#include "window/controls/own_state.h"
#include "window/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace vantrel {

namespace {

// Leaves button untouched and returns false for any other word. The comparison is case-sensitive,
// so "Left" is refused.
bool ReadButton(const QString& word, Qt::MouseButton& button)
{
    if (word == QLatin1String("left"))
        button = Qt::LeftButton;
    else if (word == QLatin1String("right"))
        button = Qt::RightButton;
    else if (word == QLatin1String("middle"))
        button = Qt::MiddleButton;
    else
        return false;
    return true;
}

// The text as a whole has to be a decimal int: "3" gives 3, while "3x", "1.5" and an empty
// argument end the run with status 1.
int WholeArgument(const QString& text, const QString& what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        FailScenario(1, what + QStringLiteral(" must be a whole number: ") + text);
    return value;
}

// Lets the window handle what its handlers queued.
void Settle()
{
    QCoreApplication::processEvents();
}

QStringList RectFields(const QRect& rect)
{
    return {WholeText(rect.x()), WholeText(rect.y()), WholeText(rect.width()), WholeText(rect.height())};
}

} // namespace

// Callers rely on this not returning: they use the pointer or value they have just checked without
// a further test. std::exit does not destroy main's local objects, so the window's destructor does
// not run on this path.
void FailScenario(int status, const QString& why)
{
    PrintError(why);
    std::exit(status);
}

ScenarioRunner::ScenarioRunner(Form1& form, DriverDialogs& dialogs) : form_(form), dialogs_(dialogs)
{
    // Wraps a member function as a Command. The lambda captures this, so the runner must stay
    // alive and at its address for as long as commands can run.
    auto bind = [this](void (ScenarioRunner::*member)(const QStringList&)) {
        return [this, member](const QStringList& args) { (this->*member)(args); };
    };
    // The number is the least count of arguments after the command's name. Execute checks it
    // before the call, so a handler may read that many without a test of its own; optional ones,
    // such as the count of spin, are tested in the handler.
    commands_ = {
        {QStringLiteral("set"), {2, bind(&ScenarioRunner::Set)}},
        {QStringLiteral("click"), {1, bind(&ScenarioRunner::Click)}},
        {QStringLiteral("select"), {1, bind(&ScenarioRunner::Select)}},
        {QStringLiteral("mouseup"), {2, bind(&ScenarioRunner::MouseUp)}},
        {QStringLiteral("dblclick"), {1, bind(&ScenarioRunner::DblClick)}},
        {QStringLiteral("keyup"), {2, bind(&ScenarioRunner::KeyUp)}},
        {QStringLiteral("type"), {2, bind(&ScenarioRunner::Type)}},
        {QStringLiteral("leave"), {1, bind(&ScenarioRunner::Leave)}},
        {QStringLiteral("spin"), {2, bind(&ScenarioRunner::Spin)}},
        {QStringLiteral("answer"), {1, bind(&ScenarioRunner::Answer)}},
        {QStringLiteral("files"), {1, bind(&ScenarioRunner::Files)}},
        {QStringLiteral("folder"), {1, bind(&ScenarioRunner::Folder)}},
        {QStringLiteral("after"), {2, bind(&ScenarioRunner::After)}},
        {QStringLiteral("wait"), {1, bind(&ScenarioRunner::Wait)}},
        {QStringLiteral("get"), {1, bind(&ScenarioRunner::Get)}},
        {QStringLiteral("dump"), {0, bind(&ScenarioRunner::Dump)}},
        {QStringLiteral("close"), {0, bind(&ScenarioRunner::Close)}},
        {QStringLiteral("grab"), {1, bind(&ScenarioRunner::Grab)}},
        {QStringLiteral("screen"), {0, bind(&ScenarioRunner::Screen)}},
        {QStringLiteral("place"), {1, bind(&ScenarioRunner::Place)}},
        {QStringLiteral("reveal"), {1, bind(&ScenarioRunner::Reveal)}},
        {QStringLiteral("maximize"), {0, bind(&ScenarioRunner::Maximize)}},
        {QStringLiteral("columns"), {0, bind(&ScenarioRunner::Columns)}},
    };
}

void ScenarioRunner::RunLines(const QStringList& lines)
{
    for (QString line : lines) {
        // The text was split at line feeds only, so a file with CRLF line ends leaves a carriage
        // return here that would become part of the last argument.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Trimming serves this test alone. The line is split as it stands, so spaces inside
        // arguments survive, but a space before a command makes its name unknown.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        Execute(line.split(u'\t'));
        // Events posted by one command are handled before the next line runs, so a following get
        // or dump sees their effect.
        Settle();
    }
}

void ScenarioRunner::Execute(const QStringList& fields)
{
    // Needs at least one field: RunLines gets one from any split, and After passes on at least one
    // because it requires two arguments itself.
    const auto found = commands_.constFind(fields.first());
    if (found == commands_.constEnd())
        FailScenario(1, QStringLiteral("unknown command: ") + fields.first());
    const QStringList args = fields.mid(1);
    if (args.size() < found->first)
        FailScenario(1, QStringLiteral("too few arguments: ") + fields.join(u' '));
    found->second(args);
}

QObject* ScenarioRunner::Control(const QString& name) const
{
    // findChild searches the descendants at every depth but not the form itself, hence the
    // separate comparison.
    QObject* control = name == form_.objectName() ? &form_ : form_.findChild<QObject*>(name);
    // With an empty name findChild can still return an object, for instance one that has no name,
    // so the name is tested as well.
    if (!control || name.isEmpty())
        FailScenario(2, QStringLiteral("unknown control: ") + name);
    return control;
}

// Control ends the run for an unknown name, so nullptr from here means just one thing: the control
// was refused and that has been printed. Callers then do nothing and must not complain about the
// control's kind.
QObject* ScenarioRunner::UsableControl(const QString& name) const
{
    QObject* control = Control(name);
    const auto* widget = qobject_cast<const QWidget*>(control);
    // An object that is no widget has no usability to test and is returned as it is.
    if (widget && !IsUsable(widget)) {
        PrintLine({QStringLiteral("refused"), name});
        return nullptr;
    }
    return control;
}

void ScenarioRunner::Set(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    if (!control)
        return;
    const QString problem = SetControlValue(control, args.at(1));
    if (!problem.isEmpty())
        FailScenario(1, args.at(0) + QStringLiteral(": ") + problem);
}

// Buttons go through click(), while the other kinds have their signal emitted directly, without a
// mouse event. A refused control is nullptr, which fails every cast and reaches the end of the
// chain; the last test keeps it apart from a control of the wrong kind, which ends the run.
// MouseUp, DblClick, KeyUp and Leave use the same pattern.
void ScenarioRunner::Click(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* label = qobject_cast<Label*>(control))
        emit label->Click();
    else if (auto* list = qobject_cast<ListBox*>(control))
        emit list->Click();
    else if (auto* picture = qobject_cast<PictureBox*>(control))
        emit picture->Click();
    else if (control)
        FailScenario(1, args.at(0) + QStringLiteral(" cannot be clicked"));
}

void ScenarioRunner::Select(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    if (!control)
        return;
    auto* list = qobject_cast<ListBox*>(control);
    if (!list)
        FailScenario(1, args.at(0) + QStringLiteral(" is no list box"));
    QList<int> items;
    // Every number is checked before the list is touched: with three items, 0 to 2 are accepted.
    // Without numbers the selection is just cleared, and Click is still raised.
    for (const QString& arg : args.mid(1)) {
        const int item = WholeArgument(arg, QStringLiteral("a list item"));
        if (item < 0 || item >= list->ListCount())
            FailScenario(1, args.at(0) + QStringLiteral(" has no item ") + arg);
        items << item;
    }
    // As a person's clicks: the chosen items end selected and the last one current, with one
    // Click for the whole choice.
    {
        // Holds back the list's own signals during the single steps. The block has to end before
        // the emit below, which would otherwise be swallowed too.
        const QSignalBlocker blocker(list);
        list->clearSelection();
        for (int item : items)
            list->SetSelected(item, true);
        // NoUpdate moves the current row only; the default would change the selection just built.
        if (!items.isEmpty())
            list->setCurrentRow(items.last(), QItemSelectionModel::NoUpdate);
    }
    emit list->Click();
}

void ScenarioRunner::MouseUp(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    Qt::MouseButton button = Qt::NoButton;
    // Checked even when the control was refused, so a misspelt button fails in any state of the
    // window.
    if (!ReadButton(args.at(1), button))
        FailScenario(1, QStringLiteral("unknown mouse button: ") + args.at(1));
    if (auto* list = qobject_cast<ListBox*>(control))
        emit list->MouseUp(button, Qt::NoModifier);
    else if (auto* grid = qobject_cast<FlexGrid*>(control))
        emit grid->MouseUp(button, Qt::NoModifier);
    else if (auto* label = qobject_cast<Label*>(control))
        emit label->MouseUp(button, Qt::NoModifier);
    else if (control)
        FailScenario(1, args.at(0) + QStringLiteral(" has no mouse-up event"));
}

// Only the status bar reads the optional second argument, the panel number, which is 1 when
// absent.
void ScenarioRunner::DblClick(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    if (auto* list = qobject_cast<ListBox*>(control))
        emit list->DblClick();
    else if (auto* label = qobject_cast<Label*>(control))
        emit label->DblClick();
    else if (auto* bar = qobject_cast<StatusBar*>(control))
        emit bar->PanelDblClick(args.size() > 1 ? WholeArgument(args.at(1), QStringLiteral("a panel")) : 1);
    else if (control)
        FailScenario(1, args.at(0) + QStringLiteral(" has no double-click event"));
}

void ScenarioRunner::KeyUp(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    const int keyCode = WholeArgument(args.at(1), QStringLiteral("a key code"));
    if (auto* list = qobject_cast<ListBox*>(control))
        emit list->KeyUp(keyCode, Qt::NoModifier);
    else if (control)
        FailScenario(1, args.at(0) + QStringLiteral(" has no key-up event"));
}

void ScenarioRunner::Type(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    QWidget* target = qobject_cast<TextBox*>(control);
    // A combo box is typed into through its line edit. If it has none, target stays null and the
    // command fails below.
    if (auto* combo = qobject_cast<ComboBox*>(control))
        target = combo->lineEdit();
    if (control && !target)
        FailScenario(1, args.at(0) + QStringLiteral(" takes no typing"));
    // One key press per character, carrying the character as typed text (any script).
    for (int i = 0; target && i < args.at(1).size(); ++i)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(args.at(1).at(i)),
                            Qt::NoModifier);
}

// Calls the control's validation directly; the command itself moves no keyboard focus.
void ScenarioRunner::Leave(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    if (auto* text = qobject_cast<TextBox*>(control))
        text->RaiseValidate();
    else if (auto* combo = qobject_cast<ComboBox*>(control))
        combo->RaiseValidate();
    else if (control)
        FailScenario(1, args.at(0) + QStringLiteral(" has no validation"));
}

void ScenarioRunner::Spin(const QStringList& args)
{
    QObject* control = UsableControl(args.at(0));
    auto* spinner = qobject_cast<UpDown*>(control);
    if (control && !spinner)
        FailScenario(1, args.at(0) + QStringLiteral(" is no spinner"));
    if (args.at(1) != QLatin1String("up") && args.at(1) != QLatin1String("down"))
        FailScenario(1, QStringLiteral("spin takes up or down"));
    // "up" with a count of 3 makes three separate calls of Spin(1), "down" makes calls of
    // Spin(-1); a count of 0 or less makes none.
    const int times = args.size() > 2 ? WholeArgument(args.at(2), QStringLiteral("a count")) : 1;
    for (int i = 0; spinner && i < times; ++i)
        spinner->Spin(args.at(1) == QLatin1String("up") ? 1 : -1);
}

void ScenarioRunner::Answer(const QStringList& args)
{
    MessageAnswer answer = MessageAnswer::Ok;
    if (!AnswerFromName(args.at(0), answer))
        FailScenario(1, QStringLiteral("unknown answer: ") + args.at(0));
    // Answers are appended, so several answer commands queue up in the order of the scenario.
    dialogs_.answers.messageAnswers.enqueue(answer);
}

// One path is answered as it is; several as the dialog answers a multiple choice: the folder of
// the first, then each file name, separated by NUL characters.
void ScenarioRunner::Files(const QStringList& args)
{
    if (args.size() == 1) {
        dialogs_.answers.openFileAnswers.enqueue(args.at(0));
        return;
    }
    // For /a/x.mp4 and /a/y.mp4 the pieces are "/a", "x.mp4" and "y.mp4". The folders of later
    // paths are dropped, so all the files should lie in the folder of the first.
    QStringList pieces{QFileInfo(args.at(0)).absolutePath()};
    for (const QString& path : args)
        pieces << QFileInfo(path).fileName();
    dialogs_.answers.openFileAnswers.enqueue(pieces.join(QChar(0)));
}

void ScenarioRunner::Folder(const QStringList& args)
{
    dialogs_.answers.folderAnswers.enqueue(args.at(0));
}

void ScenarioRunner::After(const QStringList& args)
{
    const double seconds = LeadingNumber(args.at(0));
    const QStringList command = args.mid(1);
    QTimer::singleShot(static_cast<int>(RoundToWhole(seconds * 1000)), &form_,
                       [this, command] { Execute(command); });
}

void ScenarioRunner::Wait(const QStringList& args)
{
    QElapsedTimer clock;
    clock.start();
    const auto milliseconds = RoundToWhole(LeadingNumber(args.at(0)) * 1000);
    // Events are handled throughout, so timers set by after can fire during the wait. The clock is
    // read between rounds, so a slow handler can make the wait longer than asked.
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Answers for names that are fields of the form's state and not controls. For any other name it
// prints nothing and returns false, and Get goes on to look for a control.
bool ScenarioRunner::PrintFormValue(const QString& name) const
{
    const FormState& state = form_.state;
    QStringList value;
    if (name == QLatin1String("EditOptionCount"))
        value << WholeText(state.EditOptionCount);
    else if (name == QLatin1String("OverlayPosition"))
        value << state.OverlayPosition;
    else if (name == QLatin1String("VideoCodecArgs"))
        value << state.VideoCodecArgs;
    else if (name == QLatin1String("SpeedFilterArgs"))
        value << state.SpeedFilterArgs;
    else if (name == QLatin1String("AppDataDir"))
        value << state.AppDataDir;
    else if (name == QLatin1String("ScratchDriveRoot"))
        value << state.ScratchDriveRoot;
    else if (name == QLatin1String("ProgramDir"))
        value << state.ProgramDir;
    else if (name == QLatin1String("StopRequested"))
        value << (state.StopRequested ? QStringLiteral("1") : QStringLiteral("0"));
    else
        return false;
    // value holds exactly one element here, so even an empty text gives a third field. A control's
    // line has five fields, as Get adds the enabled and visible words.
    PrintLine(QStringList{QStringLiteral("value"), name} + value);
    return true;
}

void ScenarioRunner::Get(const QStringList& args)
{
    const QString& name = args.at(0);
    if (PrintFormValue(name))
        return;
    // Control and not UsableControl, because a disabled or hidden control is to be reported here,
    // not refused.
    const QObject* control = Control(name);
    PrintLine({QStringLiteral("value"), name, ControlValue(control), EnabledWord(control),
               VisibleWord(control)});
}

void ScenarioRunner::Dump(const QStringList&)
{
    const Form1Controls& ui = form_.ui;
    for (int row = 0; row < ui.MSF->Rows(); ++row) {
        QStringList line{QStringLiteral("grid"), WholeText(row)};
        for (int col = 0; col < ui.MSF->Cols(); ++col)
            line << ui.MSF->TextMatrix(row, col);
        PrintLine(line);
    }
    PrintLine({QStringLiteral("status"), ui.Stb->PanelText(kStatusPanel)});
    PrintLine({QStringLiteral("files"), ui.Stb->PanelText(kFileCountPanel)});
    PrintLine({QStringLiteral("pb"), SingleText(ui.Pb->Value())});
    PrintLine({QStringLiteral("time"), ui.LTime->Caption()});
    // The items follow as further fields, so an empty list prints just the word and its name.
    for (const ListBox* list : {ui.List1, ui.List2, ui.List3, ui.List4, ui.List5})
        PrintLine(QStringList{QStringLiteral("list"), list->objectName()} + list->Items());
    QList<Label*> labels = form_.findChildren<Label*>();
    // Sorting by name keeps the output independent of the order in which the labels were created.
    // The comparison is case-sensitive, with "Z" before "a".
    std::sort(labels.begin(), labels.end(),
              [](const Label* a, const Label* b) { return a->objectName() < b->objectName(); });
    for (const Label* label : labels)
        PrintLine({QStringLiteral("label"), label->objectName(), label->Caption()});
}

void ScenarioRunner::Close(const QStringList&)
{
    // close() returns false when the window declines to close; that prints 0 and the scenario goes
    // on. If the closing sequence ends the process during the call, no "closed" line appears.
    const bool closed = form_.close();
    PrintLine({QStringLiteral("closed"), closed ? QStringLiteral("1") : QStringLiteral("0")});
}

void ScenarioRunner::Grab(const QStringList& args)
{
    // No format is passed, so Qt chooses it from the file name's suffix.
    if (!form_.grab().save(args.at(0)))
        FailScenario(1, QStringLiteral("cannot save the picture to ") + args.at(0));
}

void ScenarioRunner::Screen(const QStringList&)
{
    // The available geometry of the screen the window is on leaves out space reserved by the
    // desktop, such as panels.
    PrintLine(QStringList{QStringLiteral("screen")} + RectFields(form_.screen()->availableGeometry()));
}

// The window: its frame on the screen, its state and its minimum size. A control: where it lies
// on the screen and whether all of it shows ("whole"), only a part ("cut": a scroll area or the
// window's edge hides the rest) or nothing ("hidden").
void ScenarioRunner::Place(const QStringList& args)
{
    const QString& name = args.at(0);
    if (name == form_.objectName()) {
        const QString state = form_.isMaximized() ? QStringLiteral("maximized") : QStringLiteral("normal");
        // The frame's rectangle includes the title bar and borders that the window manager adds,
        // whereas the minimum sizes are those of the window without them.
        PrintLine(QStringList{QStringLiteral("place"), name} + RectFields(form_.frameGeometry())
                  << state << WholeText(form_.minimumWidth()) << WholeText(form_.minimumHeight()));
        return;
    }
    auto* control = qobject_cast<QWidget*>(Control(name));
    if (!control)
        FailScenario(1, name + QStringLiteral(" is no control with a place"));
    // The visible region is in the control's own coordinates, like rect(), so the two can be
    // compared directly. A 100x20 control with its right 30 pixels scrolled away gives 70x20 and
    // is "cut".
    const QRect shown = control->visibleRegion().boundingRect();
    const QString whole = !control->isVisible() ? QStringLiteral("hidden")
                          : shown == control->rect() ? QStringLiteral("whole")
                                                      : QStringLiteral("cut");
    PrintLine(QStringList{QStringLiteral("place"), name}
              + RectFields(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())) << whole);
}

// Scrolls the scroll areas that hold the control until it shows, as they do for a control that
// gets the keyboard focus.
void ScenarioRunner::Reveal(const QStringList& args)
{
    auto* control = qobject_cast<QWidget*>(Control(args.at(0)));
    // Climbs through all ancestors because scroll areas can be nested, the innermost scrolling
    // first. An object that is no widget gives nullptr and the loop does not run.
    for (QWidget* outer = control ? control->parentWidget() : nullptr; outer; outer = outer->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(outer))
            area->ensureWidgetVisible(control, 0, 0);
    }
}

// Maximises the window and waits until the window manager has given it the maximised size.
void ScenarioRunner::Maximize(const QStringList&)
{
    const QSize before = form_.size();
    form_.showMaximized();
    // Both conditions are needed, since the maximised state can be set before the new size
    // arrives; the window therefore has to start at another size. Running out of the 3000 ms is
    // reported on standard error but does not end the run.
    if (!QTest::qWaitFor([this, before] { return form_.isMaximized() && form_.size() != before; }, 3000))
        PrintError(QStringLiteral("the window was not maximised in time"));
    // qWait keeps handling events, which gives layout work that follows the resize time to finish.
    QTest::qWait(300);
}

// The grid's view width, the width of one wide (Chinese) character in its font, and the widths
// of its columns.
void ScenarioRunner::Columns(const QStringList&)
{
    const FlexGrid& grid = *form_.ui.MSF;
    // The viewport leaves out the grid's frame and scroll bars, so its width is the room the
    // columns really have. The widths follow in column order after the two fixed numbers.
    QStringList line{QStringLiteral("columns"), WholeText(grid.viewport()->width()),
                     WholeText(grid.fontMetrics().horizontalAdvance(QChar(u'文')))};
    for (int c = 0; c < grid.Cols(); ++c)
        line << WholeText(grid.columnWidth(c));
    PrintLine(line);
}

} // namespace vantrel
