#include "restarter/command_line.h"
#include "restarter/modes.h"

#include "platform/app_paths.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/waits.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace vantrel {

namespace {

const QString kArchiver = QStringLiteral("WinRAR.exe");

// The same test as the editor's package folder: under the program-files folder (an empty one
// counts) with a program-data folder, the installation is not to be written.
bool InstalledUnderProgramFiles(const QString& ownFolder)
{
    return ownFolder.contains(ProgramFilesDir()) && !ProgramDataDir().isEmpty();
}

QString ArchiverPath()
{
    const QString archiver = AppPath(kArchiver);
    return archiver.isEmpty() ? AppPath(QStringLiteral("HaoZipC.exe")) : archiver;
}

// Runs the archiver to its end, sleeping in the event loop meanwhile. True only when it ran
// and reported success.
bool Unpack(const QString& archiver, const QString& archive, const QString& ownFolder)
{
    QProcess process;
    process.setProgram(archiver);
    process.setArguments({QStringLiteral("x"), QStringLiteral("-y"), archive, ownFolder});
    process.setWorkingDirectory(QFileInfo(archiver).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.error() == QProcess::UnknownError && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void AskForManualUnpack(const QString& archive)
{
    ShowInFolder(archive);
    AppDialogs().Message(ManualUnpackMessage(archive), MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace

QString ProgramFilesMessage(const QString& programFiles, const QString& archive,
                            const QString& ownFolder)
{
    return QStringLiteral("自动解压更新失败！请不要将本程序安装到系统盘的只读\r\n") + programFiles
        + QStringLiteral("下！\r\n请重新安装并更改安装目录！\r\n本次自动更新解压失败！请人工将升级包\r\n【")
        + archive + QStringLiteral("】\r\n复制到\r\n") + ownFolder
        + QStringLiteral("下，然后右键之，人工解压到当前文件夹下覆盖所有方能成功完成自动更新！");
}

QString ManualUnpackMessage(const QString& archive)
{
    return QStringLiteral("自动解压更新失败！请自行成功安装默认的WinRAR支持程序！\r\n"
                          "本次自动更新解压失败！请人工右键升级包\r\n【")
        + archive + QStringLiteral("】\r\n，选择人工解压到当前文件夹下覆盖所有方能成功完成自动更新！");
}

QString UpdatedMessage(const QString& title)
{
    return QStringLiteral("《") + title + QStringLiteral("》已成功更新并重启！");
}

void RunUpdateMode(const QString& commandText)
{
    const UpdateRequest request = ParseUpdateRequest(commandText);
    Dialogs& dialogs = AppDialogs();
    if (request.archivePath.isEmpty()) {
        dialogs.Beep();
        return;
    }
    if (request.restart)
        WaitSeconds(2); // the editor ends meanwhile
    const QString ownFolder = ProgramFolder();
    if (InstalledUnderProgramFiles(ownFolder)) {
        ShowInFolder(request.archivePath);
        dialogs.Message(ProgramFilesMessage(ProgramFilesDir(), request.archivePath, ownFolder),
                        MessageIcon::Critical, MessageButtons::Ok);
        return;
    }
    QString archiver = ArchiverPath();
    if (archiver.isEmpty()) {
        dialogs.Message(QString::fromUtf16(kNoArchiverMessage), MessageIcon::Critical,
                        MessageButtons::Ok);
        StartProgramHidden(ownFolder + u'/' + ExecutableFileName(QStringLiteral("WinRar.exe")), {},
                           ownFolder);
        WaitSeconds(8);
        archiver = AppPath(kArchiver);
    }
    // The success message is shown only for an archive that was unpacked whole; a failed or
    // refused one leaves the installation as it was and asks for the manual way.
    if (archiver.isEmpty() || !Unpack(archiver, request.archivePath, ownFolder)) {
        AskForManualUnpack(request.archivePath);
        return;
    }
    if (request.restart) {
        StartProgramHidden(ownFolder + u'/' + ExecutableFileName(request.programFile), {},
                           ownFolder);
        dialogs.Message(UpdatedMessage(request.title), MessageIcon::Information,
                        MessageButtons::Ok);
    }
}

} // namespace vantrel
