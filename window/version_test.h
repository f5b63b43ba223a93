#pragma once
// The version test of start-up: the update folder publishes the current version in Vantrel.txt;
// when its first line differs from the built-in version text, the update button is enabled and
// painted green, the mark that makes the start button refuse until the update is applied.

#include <QString>

namespace vantrel {

class Form1;

// The published version in a downloaded version file: its first line without the blanks around
// it. Empty when the file cannot be read or holds no line.
QString PublishedVersion(const QString& versionFile);

// Downloads the version file into the data folder, compares, flags the update button, and
// deletes the file again. Without a server nothing is flagged.
void RunVersionTest(Form1& form);

// The update button's colour when an update is waiting: pure green.
inline constexpr int kUpdateWaitingColor = 65280;

} // namespace vantrel
