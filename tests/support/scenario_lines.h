#pragma once
// Scenario tables written compactly: fields separated by "|" instead of TAB, for commands and
// for the lines the driver is expected to print.

#include "support/scenario.h"

#include <QStringList>
#include <initializer_list>

namespace vantrel::test {

// "set|ChRotate|1" -> "set\tChRotate\t1".
QStringList BarLines(std::initializer_list<QString> lines);

// What the scenario printed, without the lines of the given kinds (e.g. "openfile").
QStringList PrintedWithout(const ScenarioResult& result, const QStringList& kinds);

// The expected lines with every "*" field replaced by the printed line's field at the same place,
// so that a table can leave out values it does not judge (a panel's caption) and still compare
// whole outputs: WithWildcards({"value\tFrame2\t*\tenabled"}, printed).
QStringList WithWildcards(const QStringList& expected, const QStringList& printed);

// Runs the commands after choosing edit mode, the mode the editor starts in.
ScenarioResult RunInEditMode(const QStringList& commands, const ScenarioFolders& folders);

// Expects the driver to have ended well and printed exactly the expected lines ("*" fields
// match anything), the lines of the left-out kinds aside.
void ExpectPrinted(const ScenarioResult& result, const QStringList& expected,
                   const QStringList& leftOutKinds = {});

// One row of a scenario table that starts in edit mode.
struct EditModeScenario {
    const char* title;
    QStringList commands;
    QStringList expected;
};

// Runs the row in fresh program and data folders and expects exactly its lines.
void CheckEditModeScenario(const EditModeScenario& scenario);

} // namespace vantrel::test
