#pragma once
// The environment values of the editor and the restarter: where programs are installed, the
// per-user data folder and the program folder.

#include <QString>

namespace vantrel {

// The variable "programfiles" when set, else the install prefix chosen at build time.
QString ProgramFilesDir();

// Whether the installation in programFolder is one that is not written to: it is the
// program-files folder or lies below it, compared by whole path components with letter case as
// written ("/opt/apps-old" is not below "/opt/apps"; an empty programFilesDir contains every
// folder), and a data folder exists. The editor and the restarter both decide by this test.
bool InstalledUnderProgramFiles(const QString& programFolder, const QString& programFilesDir,
                                bool hasProgramData);

// Whether the variable "programdata" is set.
bool HasProgramData();

// The data folder: "programdata" when set, else this user's data folder (UserDataHome).
// Without a final "/".
QString ProgramDataDir();

// This user's data folder: $XDG_DATA_HOME when it is an absolute path (the XDG rules ignore a
// relative one, which would name a folder below whatever folder a program runs in), else
// ~/.local/share. Without a final "/".
QString UserDataHome();

// The data folder of the installation in programDir, ending in "/": the program folder's own
// name below the program-data folder (created with its parents when missing), or the program
// folder itself without a program-data folder. The editor's AppDataDir.
QString DataFolderFor(const QString& programDir, const QString& programDataDir);

// The folder of the running executable, without a final "/" (as the editor names it "App.Path").
QString ProgramFolder();

// Tests point the program folder elsewhere; an empty text restores the real one.
void SetProgramFolder(const QString& folder);

} // namespace vantrel
