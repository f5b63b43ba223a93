#pragma once
// Runs the scenario driver (vantrel-scenario) on a list of commands and returns what it printed,
// so that window tests are tables of scenarios. Output lines are TAB-separated fields; a field's
// own backslash, TAB, CR and LF are printed as \\, \t, \r and \n.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

namespace vantrel::test {

struct ScenarioFolders {
    QString programDir; // the driver's --program-dir; empty: the build's program folder
    QString dataDir;    // --data-dir (AppDataDir)
    QString scratchRoot; // --scratch-root (ScratchDriveRoot)
};

// How long a driver may run before it counts as hung and is killed. Only a hang reaches it: a
// scenario's batch takes many times longer on a busy machine than on a quiet one, and the suite's
// time limit per test program stays the budget.
inline constexpr int kScenarioHangMs = 480000;

struct ScenarioResult {
    int exitCode = -1;    // -1 when the driver could not run or did not finish in time
    QStringList lines;    // standard output, one entry per line
    QString errors;       // standard error
};

// One command line from its fields: Cmd({"set", "ChCutTime", "1"}) -> "set\tChCutTime\t1".
QString Cmd(std::initializer_list<QString> fields);

// The driver started offscreen on the commands and left running, for tests that end it from
// outside. `extraArguments` go before the scenario file ("--as-editor"); `environment` holds
// "NAME=VALUE" settings for the driver (a display of its own: "QT_QPA_PLATFORM=xcb",
// "DISPLAY=:7").
class StartedScenario {
public:
    StartedScenario(const QStringList& commands, const ScenarioFolders& folders = {},
                    const QStringList& extraArguments = {}, const QStringList& environment = {});
    ~StartedScenario();
    StartedScenario(const StartedScenario&) = delete;
    StartedScenario& operator=(const StartedScenario&) = delete;

    bool Started() const { return started_; }
    QProcess& Driver() { return driver_; }
    // Waits for the driver's end; the result of a driver that does not end in time is killed
    // and keeps exit code -1.
    ScenarioResult Finish(int timeoutMs = kScenarioHangMs);

private:
    QTemporaryDir dir_;
    QProcess driver_;
    bool started_ = false;
};

// Writes the commands into a temporary scenario file and runs the driver on it offscreen.
ScenarioResult RunScenario(const QStringList& commands, const ScenarioFolders& folders = {},
                           int timeoutMs = kScenarioHangMs);

// The output lines that begin with the given first field ("message", "value", "grid", ...).
QStringList LinesOf(const ScenarioResult& result, const QString& kind);

// The value field that "get NAME" printed last for NAME; empty when there is none.
QString ValueOf(const ScenarioResult& result, const QString& name);

// The status column of a grid row as the dump printed it; empty when the row has none.
QString RowStatusOf(const ScenarioResult& result, int row);

} // namespace vantrel::test
