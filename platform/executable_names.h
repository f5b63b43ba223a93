#pragma once
// Outside programs are known by their Windows-style logical names ("DuzEdeda.exe"), while the
// files on disk carry no extension ("DuzEdeda"). These two functions are the only mapping
// between the two, so every name comparison elsewhere can stay a plain text comparison.

#include <QString>

namespace vantrel {

// The file of a logical name: the name without a final ".exe" in any letter case.
// "DuzEdeda.exe" -> "DuzEdeda", "tool.EXE" -> "tool", "Vantrel" -> "Vantrel".
QString ExecutableFileName(const QString& logicalName);

// The logical name of a running process: the last path component of its argv[0] plus ".exe",
// or, when argv[0] is empty (kernel threads, cleared command lines), its kernel name plus ".exe".
QString LogicalProcessName(const QString& argv0, const QString& kernelName);

} // namespace vantrel
