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
#include "tools/winrar/interrupted_unpack.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vantrel {

namespace {

const QString kArchiver = QStringLiteral("WinRAR.exe");

// What became of the update, before the program is started again.
struct UpdateReport {
    bool updated = false;
    bool startAgain = true; // false when the folder may hold half an update
    QString failure;        // the message of a failed update
};

// The file of field 2 in the restarter's own folder: a plain file name, "" for a name that would
// lead elsewhere (empty, with "/", "." or "..").
QString ProgramFileToStart(const UpdateRequest& request)
{
    const QString file = ExecutableFileName(request.programFile);
    const bool plain = !file.isEmpty() && !file.contains(u'/') && file != u"." && file != u"..";
    return plain ? file : QString();
}

// The programs the update must leave able to start: the one started again after it, and the
// restarter and the archiver of the folder, which the next update starts.
QStringList ProgramsToKeep(const UpdateRequest& request, const QString& ownFolder,
                           const QString& archiver)
{
    QStringList programs{QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    if (QFileInfo(archiver).absolutePath() == ownFolder)
        programs << QFileInfo(archiver).fileName();
    const QString startedAgain = ProgramFileToStart(request);
    if (request.restart && !startedAgain.isEmpty())
        programs << startedAgain;
    programs.removeDuplicates();
    return programs;
}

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

// An archiver that was ended twice, or that could not take its own moves back, leaves the
// folder undecided: what it moved is put back now, not at some later update, so that the old
// program can start again.
UpdateReport SettleCutShortUnpack(const QString& archive, const QString& ownFolder,
                                  const ArchiverRun& run, const QString& log)
{
    const RestoreResult restored = RestoreInterruptedUnpacks(ownFolder);
    switch (restored.outcome) {
    case RestoreOutcome::Untouched:
        AppendToUpdateLog(log, QStringLiteral("restore"), QStringLiteral("nothing had been moved"));
        return {false, true, UnpackInterruptedMessage(archive, run.reason, log)};
    case RestoreOutcome::Undone:
        AppendToUpdateLog(log, QStringLiteral("restore"),
                          QStringLiteral("the moved entries were put back"));
        return {false, true, UnpackUndoneMessage(archive, run.reason, log)};
    case RestoreOutcome::Busy:
    case RestoreOutcome::Failed:
        break;
    }
    AppendToUpdateLog(log, QStringLiteral("restore failed"), restored.error);
    return {false, false, UnpackCutShortMessage(archive, restored.error, log)};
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
    // Held while the folder changes, let go as soon as it is settled: never over a message.
    const UpdateLock lock(ownFolder);
    if (lock.Status() == UpdateLock::State::Busy)
        return {false, true, QString::fromUtf16(kUpdateRunningMessage)};
    if (lock.Status() == UpdateLock::State::Unavailable)
        return {false, true, UpdateLockFailedMessage(lock.Error())};
    // Checked again at the moment of use: the package may have changed since the editor
    // checked it.
    if (!PackageMatchesItsManifest(archive))
        return {false, true, PackageRefusedMessage(archive)};
    const ArchiverRun run =
        RunArchiver(archiver, archive, ownFolder, log, ProgramsToKeep(request, ownFolder, archiver));
    switch (run.result) {
    case ArchiverRun::Result::Unpacked:
        return {true, true, {}};
    case ArchiverRun::Result::Failed:
        return {false, true, UnpackFailedMessage(archive, run.reason, log)};
    case ArchiverRun::Result::CutShort:
        break;
    }
    return SettleCutShortUnpack(archive, ownFolder, run, log);
}

struct Restart {
    bool started = false;
    QString whyNot; // when not started
};

// Starts the program of field 2 (the updated one, or after a failure the one that was there
// before): the editor ended itself for the hand-over. Only a plain file name in the restarter's
// own folder is started, never a path that leads elsewhere.
Restart StartAgain(const UpdateRequest& request, const QString& ownFolder)
{
    const QString file = ProgramFileToStart(request);
    if (file.isEmpty())
        return {false, InvalidProgramNameReason(request.programFile)};
    const QString program = ownFolder + u'/' + file;
    const int result = StartProgramHidden(program, {}, ownFolder);
    if (result == StartResult::Started)
        return {true, {}};
    return {false, StartFailedReason(program, result)};
}

void Report(const UpdateRequest& request, const QString& ownFolder, const UpdateReport& report)
{
    Dialogs& dialogs = AppDialogs();
    if (!request.restart || !report.startAgain) {
        if (!report.updated)
            dialogs.Message(report.failure, MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    const Restart restart = StartAgain(request, ownFolder);
    if (report.updated && restart.started)
        dialogs.Message(UpdatedMessage(request.title), MessageIcon::Information, MessageButtons::Ok);
    else if (report.updated)
        dialogs.Message(NotRestartedMessage(request.title, restart.whyNot), MessageIcon::Critical,
                        MessageButtons::Ok);
    else
        dialogs.Message(report.failure + (restart.started ? QString() : NotStartedLine(restart.whyNot)),
                        MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace

void RunUpdateMode(const QStringList& fields)
{
    const UpdateRequest request = ParseUpdateRequest(fields);
    if (request.archivePath.isEmpty()) {
        AppDialogs().Beep();
        return;
    }
    if (request.restart)
        RestarterWait(2); // the editor ends meanwhile
    const QString ownFolder = ProgramFolder();
    const QString log =
        UserUpdateFolder(DataFolderFor(ownFolder, ProgramDataDir())) + QStringLiteral("Rolvane.log");
    Report(request, ownFolder, Update(request, ownFolder, log));
}

} // namespace vantrel
