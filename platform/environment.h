#pragma once
// The environment values of the editor and the restarter: where programs are installed, the
// per-user data folder and the program folder.

#include <QString>

namespace vantrel {

// The variable "programfiles" when set, else the install prefix chosen at build time.
QString ProgramFilesDir();

// Whether the variable "programdata" is set.
bool HasProgramData();

// The data folder: "programdata" when set, else $XDG_DATA_HOME, else ~/.local/share.
// Without a final "/".
QString ProgramDataDir();

// The folder of the running executable, without a final "/" (as the editor names it "App.Path").
QString ProgramFolder();

// Tests point the program folder elsewhere; an empty text restores the real one.
void SetProgramFolder(const QString& folder);

} // namespace vantrel
