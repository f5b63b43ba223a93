#include "restarter/archiver_run.h"
#include "restarter/command_line.h"
#include "restarter/modes.h"
#include "restarter/restarter_wait.h"
#include "restarter/update_lock.h"

#include "platform/app_paths.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/update_server.h"

namespace vantrel {

namespace {

const QString kArchiver = QStringLiteral("WinRAR.exe");

// What became of the update, before the program is started again.
struct UpdateReport {
    bool updated = false;
    bool startAgain = true; // false when the folder may hold half an update
    QString failure;        // the message of a failed update
};

QString ArchiverPath()
{
    const QString archiver = AppPath(kArchiver);
    return archiver.isEmpty() ? AppPath(QStringLiteral("HaoZipC.exe")) : archiver;
}

// The registered archiver, or the one that its installer (beside the restarter) registers.
QString FindOrInstallArchiver(const QString& ownFolder)
{
    const QString archiver = ArchiverPath();
    if (!archiver.isEmpty())
        return archiver;
    AppDialogs().Message(QString::fromUtf16(kNoArchiverMessage), MessageIcon::Critical,
                         MessageButtons::Ok);
    StartProgramHidden(ownFolder + u'/' + ExecutableFileName(QStringLiteral("WinRar.exe")), {},
                       ownFolder);
    RestarterWait(8);
    return AppPath(kArchiver);
}

UpdateReport Update(const UpdateRequest& request, const QString& ownFolder, const QString& log)
{
    const QString& archive = request.archivePath;
    // The editor's test for its package folder, with the same data folder.
    if (InstalledUnderProgramFiles(ownFolder, ProgramFilesDir(), !ProgramDataDir().isEmpty())) {
        ShowInFolder(archive);
        return {false, true, ProgramFilesMessage(ProgramFilesDir(), archive, ownFolder)};
    }
    const QString archiver = FindOrInstallArchiver(ownFolder);
    if (archiver.isEmpty()) {
        ShowInFolder(archive);
        return {false, true, ManualUnpackMessage(archive)};
    }
    // Checked again at the moment of use: the package may have changed since the editor
    // checked it.
    if (!PackageMatchesItsManifest(archive))
        return {false, true, PackageRefusedMessage(archive)};
    const ArchiverRun run = RunArchiver(archiver, archive, ownFolder, log);
    switch (run.result) {
    case ArchiverRun::Result::Unpacked:
        return {true, true, {}};
    case ArchiverRun::Result::Failed:
        return {false, true, UnpackFailedMessage(archive, run.reason, log)};
    case ArchiverRun::Result::CutShort:
        break;
    }
    return {false, false, UnpackCutShortMessage(archive, log)};
}

// The program of field 2: a plain file name in the restarter's own folder, never a path that
// leads elsewhere.
QString ProgramToStart(const UpdateRequest& request, const QString& ownFolder)
{
    const QString file = ExecutableFileName(request.programFile);
    if (file.isEmpty() || file.contains(u'/') || file == u"." || file == u"..")
        return {};
    return ownFolder + u'/' + file;
}

// Starts the program (the updated one, or after a failure the one that was there before): the
// editor ended itself for the hand-over. True when it started.
bool StartAgain(const QString& program, const QString& ownFolder)
{
    return !program.isEmpty()
        && StartProgramHidden(program, {}, ownFolder) == StartResult::Started;
}

void Report(const UpdateRequest& request, const QString& ownFolder, const UpdateReport& report)
{
    Dialogs& dialogs = AppDialogs();
    if (!request.restart || !report.startAgain) {
        if (!report.updated)
            dialogs.Message(report.failure, MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    QString program = ProgramToStart(request, ownFolder);
    const bool started = StartAgain(program, ownFolder);
    if (program.isEmpty())
        program = ownFolder + u'/' + ExecutableFileName(request.programFile);
    if (report.updated && started)
        dialogs.Message(UpdatedMessage(request.title), MessageIcon::Information, MessageButtons::Ok);
    else if (report.updated)
        dialogs.Message(NotRestartedMessage(request.title, program), MessageIcon::Critical,
                        MessageButtons::Ok);
    else
        dialogs.Message(report.failure + (started ? QString() : NotStartedLine(program)),
                        MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace

void RunUpdateMode(const QString& commandText)
{
    const UpdateRequest request = ParseUpdateRequest(commandText);
    if (request.archivePath.isEmpty()) {
        AppDialogs().Beep();
        return;
    }
    if (request.restart)
        RestarterWait(2); // the editor ends meanwhile
    const QString ownFolder = ProgramFolder();
    const QString dataFolder = DataFolderFor(ownFolder, ProgramDataDir());
    const UpdateLock lock(dataFolder + QStringLiteral("Rolvane.lock"));
    if (!lock.Held()) {
        // The update that holds it starts the program again.
        AppDialogs().Message(QString::fromUtf16(kUpdateRunningMessage), MessageIcon::Critical,
                             MessageButtons::Ok);
        return;
    }
    Report(request, ownFolder, Update(request, ownFolder, dataFolder + QStringLiteral("Rolvane.log")));
}

} // namespace vantrel
