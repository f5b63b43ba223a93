#pragma once
// The driver's output: one line per event, fields separated by TAB. A field's own backslashes,
// TABs, carriage returns and line feeds are written as \\, \t, \r and \n, so every line splits
// cleanly at TAB.

#include <QString>
#include <QStringList>

namespace vantrel {

QString EscapedField(const QString& text);

// Writes the fields, escaped and TAB-separated, as one line on standard output, flushed at once.
void PrintLine(const QStringList& fields);

// Writes a message on standard error.
void PrintError(const QString& text);

} // namespace vantrel
