#pragma once
// Where the plain edit run writes, chosen so that no result and no work file ever lands on a
// source file of the grid: an output folder equal to a source's folder would otherwise make a
// job write over (and a failed verdict delete) its own input or another row's source.

#include <QString>
#include <QStringList>

namespace vantrel {

// Whether two paths name the same file (links and "." / ".." resolved where the file exists).
bool SameFile(const QString& a, const QString& b);

// The desired path when it names none of the taken files; otherwise the first free variant
// "NAME(1).EXT", "NAME(2).EXT", ... in the same folder.
QString PathAvoiding(const QString& desired, const QStringList& taken);

// The row's output: LOutDir + name + ".mp4", moved aside when that is a source file.
QString PlainOutputPath(const QString& outputFolder, const QString& name, const QStringList& sources);

// The speed pass's work file: the output's folder + "Tmp.mp4", moved aside when that is the
// output itself or a source file.
QString SpeedWorkFile(const QString& outputPath, const QStringList& sources);

} // namespace vantrel
