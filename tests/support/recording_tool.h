#pragma once
// The recording stand-in of the media tool (tools/recording_tool) in a test's program folder:
// it records every call's argument list and can make its output file of a chosen size.

#include <QList>
#include <QString>
#include <QStringList>

namespace vantrel {

// Where the build puts the stand-in.
QString RecordingToolPath();

// Copies the stand-in into the folder under the media tool's file name "DuzEdeda" and points
// its record at recordFile. outputBytes: "" makes no output file; "3145728" one of that size for
// every call; "3145728,50000" one size per call (the last one repeats). delayMs keeps each call
// running that long. The settings go into this process's environment, which the runs' tool
// jobs inherit.
bool InstallRecordingTool(const QString& programFolder, const QString& recordFile,
                          const QString& outputBytes = QString(), int delayMs = 0);

// Every recorded call, in order, as its argument list.
QList<QStringList> RecordedCalls(const QString& recordFile);

} // namespace vantrel
