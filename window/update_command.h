#pragma once
// The update button CmdUpdate and the web-page panels of the status bar. The update command makes
// sure the archiver is registered (fetching and starting its installer when it is not), fetches
// the signed update archive, and hands it to the restarter Rolvane, which unpacks it over the
// installation and starts the editor again; once the restarter runs, the editor ends.

#include <QString>

namespace vantrel {

class Form1;

void CmdUpdate_Click(Form1& form);
void Stb_PanelDblClick(Form1& form, int panel);

// The folder that receives the update archive: the data folder when the installation is under
// the program-files folder (InstalledUnderProgramFiles, the restarter's test too), else the
// program folder.
QString PackageFolder(const QString& programDir, const QString& programFilesDir,
                      bool hasProgramData, const QString& appDataDir);

// The restarter's command line: package TAB "1" TAB "Vantrel" TAB caption.
QString RestarterCommandLine(const QString& packagePath, const QString& caption);

// How long one attempt waits for the archiver's installer to register it (60 s); tests shorten it.
void SetInstallerWaitSeconds(int seconds);

// Connects the update button and the status bar's double click.
void AttachUpdateCommand(Form1& form);

} // namespace vantrel
