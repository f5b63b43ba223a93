#pragma once
// The restarter's command line: one text, split into fields at TAB characters. On this platform
// the text is the program's arguments joined by TABs, so the editor's single argument
// "archive TAB 1 TAB Vantrel TAB caption" and four separate arguments read the same.

#include <QString>
#include <QStringList>

namespace vantrel {

// The command line text of the arguments after the program's own name.
QString RestarterCommandText(const QStringList& argumentsAfterProgram);

// The fields of the text split at TABs (at least one, possibly empty).
QStringList CommandFields(const QString& commandText);

enum class RestarterMode { Close, Restart, Update };

// "close" or "DoFails" in field 0, letter case as written; everything else is an update.
RestarterMode ModeOf(const QString& commandText);

// The update mode's fields, with the defaults for missing ones. The line is split with one TAB
// appended, so a field is missing only when the line has too few TABs.
struct UpdateRequest {
    QString archivePath;
    bool restart = false;
    QString programFile; // the logical executable name to start again: field 2 + ".exe"
    QString title;       // shown in the success message
};

UpdateRequest ParseUpdateRequest(const QString& commandText);

} // namespace vantrel
