#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace vantrel {

class Form1;
class DriverDialogs;

// Runs the commands of a scenario on a window, one line at a time; fields are separated by TAB.
// A command that names no control of the window ends the program with status 2, a malformed
// command with status 1.
class ScenarioRunner {
public:
    ScenarioRunner(Form1& form, DriverDialogs& dialogs);

    void RunLines(const QStringList& lines);
    void Execute(const QStringList& fields);

private:
    using Command = std::function<void(const QStringList& args)>;

    QObject* Control(const QString& name) const;
    // The control as a person reaches it: absent names end the run; a control inside a disabled
    // or hidden panel is reported as refused and nullptr returned.
    QObject* UsableControl(const QString& name) const;

    void Set(const QStringList& args);
    void Click(const QStringList& args);
    void Select(const QStringList& args);
    void MouseUp(const QStringList& args);
    void DblClick(const QStringList& args);
    void KeyUp(const QStringList& args);
    void Type(const QStringList& args);
    void Leave(const QStringList& args);
    void Spin(const QStringList& args);
    void Answer(const QStringList& args);
    void Files(const QStringList& args);
    void Folder(const QStringList& args);
    void After(const QStringList& args);
    void Wait(const QStringList& args);
    void Get(const QStringList& args);
    void Dump(const QStringList& args);
    void Close(const QStringList& args);
    void Grab(const QStringList& args);
    void Screen(const QStringList& args);
    void Place(const QStringList& args);
    void Reveal(const QStringList& args);
    void Maximize(const QStringList& args);
    void Columns(const QStringList& args);

    bool PrintFormValue(const QString& name) const;

    Form1& form_;
    DriverDialogs& dialogs_;
    QHash<QString, std::pair<int, Command>> commands_; // name -> (least argument count, command)
};

[[noreturn]] void FailScenario(int status, const QString& why);

} // namespace vantrel
