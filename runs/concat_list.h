#pragma once
// The list files that the media tool joins with its concat input ("-f concat"): one line
// "file '<path>'" CR LF per part. Paths are quoted the way the tool reads them, so blanks,
// apostrophes and any other character except a line break pass through unchanged.

#include <QString>
#include <QStringList>

namespace vantrel {

// One list line for a part: "file '", the quoted path, "'", CR LF. A single quote inside the
// path closes the quote, adds an escaped quote and opens it again: '\''.
QString ConcatListLine(const QString& partPath);

// The lines of all parts, in order.
QString ConcatListText(const QStringList& partPaths);

// The media tool's input options that read the list: "-f concat -safe 0 -i LIST". The lists
// name absolute scratch paths, which the concat input only reads outside its safe mode.
QStringList ConcatInputArguments(const QString& listPath);

// How the merge run ends its list: it writes the lines and then one more line end.
enum class ConcatListEnd { AfterLastLine, ExtraEmptyLine };

// Replaces the list file with the parts' lines, as UTF-8. The tool reads the list line by line,
// so a path holding a line break cannot be listed: then no list is left behind (an old one is
// removed too, so that the tool never joins stale parts) and the result is false, as it is
// when the file cannot be written.
bool WriteConcatList(const QString& listPath, const QStringList& partPaths,
                     ConcatListEnd end = ConcatListEnd::AfterLastLine);

} // namespace vantrel
