#pragma once
// The restarter's command line: fields 0, 1, 2 and so on. A single argument is the command line
// text, split into fields at TAB characters; several arguments are the fields themselves, each
// whole. The editor hands its four fields over as four arguments, so that a field may hold any
// character (a program folder's path with a TAB too); "archive TAB 1 TAB Vantrel TAB caption"
// as one argument reads the same as long as no field holds a TAB.

#include <QString>
#include <QStringList>

namespace vantrel {

// The fields of the arguments after the program's own name (no argument: one empty field).
QStringList CommandFields(const QStringList& argumentsAfterProgram);

enum class RestarterMode { Close, Restart, Update };

// "close" or "DoFails" in field 0, letter case as written; everything else is an update.
RestarterMode ModeOf(const QStringList& fields);

// The update mode's fields, with the defaults for missing ones. The fields are read with one
// empty field appended (the line is split with one TAB appended), so a field is missing only
// when the line has too few TABs.
struct UpdateRequest {
    QString archivePath;
    bool restart = false;
    QString programFile; // the logical executable name to start again: field 2 + ".exe"
    QString title;       // shown in the success message
};

UpdateRequest ParseUpdateRequest(const QStringList& fields);

} // namespace vantrel
