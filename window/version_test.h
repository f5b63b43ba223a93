#pragma once
// The version test of start-up: the update folder publishes the current version in the signed
// version file Vantrel.txt; when it announces a version newer than the built-in version text,
// the update button is enabled and painted green, the mark that makes the start button refuse
// until the update is applied.

#include <QString>

namespace vantrel {

class Form1;

// Whether the text is a well-formed version: 1 to 9 digits, leading zeros allowed. Anything
// else (a page, "-1", "abc", "0031.0") announces nothing.
bool IsVersionNumber(const QString& text);

// Whether `published` is a well-formed version newer than the built-in one.
bool IsNewerVersion(const QString& published, const QString& builtIn);

// Downloads the signed version file into this user's update folder (UserUpdateFolder of the data
// folder), compares, flags the update button,
// and deletes the file again. Without a server, or with a file that does not hold a newer signed
// version, nothing is flagged; the test takes a few seconds at most.
void RunVersionTest(Form1& form);

// How long start-up waits for the version file and its signature together.
inline constexpr int kVersionTestDeadlineSeconds = 5;

// The update button's colour when an update is waiting: pure green.
inline constexpr int kUpdateWaitingColor = 65280;

} // namespace vantrel
