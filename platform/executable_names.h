#pragma once
// Outside programs are known by their Windows-style logical names ("DuzEdeda.exe"), while the
// files on disk carry no extension ("DuzEdeda"). These two functions are the only mapping
// between the two, so every name comparison elsewhere can stay a plain text comparison.

#include <QString>
#include <QStringList>

namespace vantrel {

// The file of a logical name: the name without a final ".exe" in any letter case.
// "DuzEdeda.exe" -> "DuzEdeda", "tool.EXE" -> "tool", "Vantrel" -> "Vantrel".
QString ExecutableFileName(const QString& logicalName);

// The logical name of a running process: the file it was started as plus ".exe". That is the
// last path component of argv[0]; for a script ("/bin/sh /x/DuzEdeda ...", which the kernel
// names "DuzEdeda") the script's file; without arguments (kernel threads, cleared command
// lines) the kernel's name.
QString LogicalProcessName(const QStringList& arguments, const QString& kernelName);

} // namespace vantrel
