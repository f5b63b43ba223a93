#include "window/update_command.h"

#include "platform/app_paths.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/event_pump.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/update_server.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

const QString kArchiver = QStringLiteral("WinRAR.exe");
const QString kRestarter = QStringLiteral("Rolvane.exe");
int installerWaitSeconds = 60;

const QString kArchiverMissing =
    QStringLiteral("资源文件缺失，请先安装默认经典的WinRAR解压缩应用程序！\r\n")
    + QStringLiteral("对不起！有意不支持您本机安装的非经典的360、2345、便压等等解压缩程序。")
    + QStringLiteral("如果您的系统为win7及以上版本，WinRAR安装完毕之后，请务必： \r\n")
    + QStringLiteral("右键WinRAR.exe->属性->兼容性->兼容xp3且勾选始终以管理员权限运行");

bool ArchiverRegistered()
{
    return !AppPath(kArchiver).isEmpty();
}

// Polls the registration until it appears or the wait is over, with the window live.
bool WaitForArchiverRegistration()
{
    QElapsedTimer waited;
    waited.start();
    while (!ArchiverRegistered()) {
        if (waited.elapsed() >= installerWaitSeconds * 1000LL)
            return false;
        PumpEventsOnce();
    }
    return true;
}

void StartInstaller(const QString& installer, const QString& folder)
{
    // Only a file that passed the signature check is still there.
    if (!QFileInfo(installer).isFile())
        return;
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    StartProgramHidden(installer, {}, folder);
}

// Fetches the installer once and starts it until the archiver is registered or the user gives up.
bool MakeSureArchiverIsRegistered(const FormState& state)
{
    if (ArchiverRegistered())
        return true;
    const QString installer = state.AppDataDir + ExecutableFileName(kArchiver);
    DownloadSignedFile(UpdateBaseUrl() + QStringLiteral("wrar411sc.rar"), installer);
    Dialogs& dialogs = AppDialogs();
    for (;;) {
        StartInstaller(installer, state.AppDataDir);
        dialogs.Message(kArchiverMissing, MessageIcon::Information, MessageButtons::Ok);
        if (WaitForArchiverRegistration())
            return true;
        if (dialogs.Message(QStringLiteral("资源文件缺失，请先安装WinRAR解压缩应用程序！"),
                            MessageIcon::Information, MessageButtons::RetryCancel)
            != MessageAnswer::Retry)
            return false;
    }
}

// Everything up to the hand-over; false when the window is to come back.
bool HandOverToRestarter(Form1& form)
{
    const FormState& state = form.state;
    if (!MakeSureArchiverIsRegistered(state))
        return false;
    const QString package = PackageFolder(state.ProgramDir, state.ProgramFilesDir,
                                          state.HasProgramData, state.AppDataDir)
        + QStringLiteral("Vantrel.rar");
    Dialogs& dialogs = AppDialogs();
    // An old archive is removed first, so that a failed download never hands it on.
    if (!DownloadSignedFile(UpdateBaseUrl() + QStringLiteral("Vantrel.rar"), package)) {
        dialogs.Message(QStringLiteral("更新升级文件包下载失败，请稍后重试！"), MessageIcon::Exclamation,
                        MessageButtons::Ok);
        return false;
    }
    dialogs.Message(QStringLiteral("更新升级文件包下载完毕！即将自动解压覆盖原文件以完成更新升级！"),
                    MessageIcon::Information, MessageButtons::Ok);
    if (!QFileInfo(package).isFile())
        return false;
    const int started = StartProgramHidden(state.ProgramDir + ExecutableFileName(kRestarter),
                                           {RestarterCommandLine(package, form.windowTitle())},
                                           state.ProgramDir);
    return started == StartResult::Started;
}

} // namespace

void CmdUpdate_Click(Form1& form)
{
    form.hide();
    if (HandOverToRestarter(form)) {
        // No closing sequence: it would end the restarter that is about to replace our files.
        AppLifecycle().EndEditor();
        return;
    }
    form.show();
}

void Stb_PanelDblClick(Form1&, int panel)
{
    if (panel == 1) {
        const MessageAnswer answer =
            AppDialogs().Message(QStringLiteral("是——访问官网1\r\n否——访问官网2"),
                                 MessageIcon::Information, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Yes)
            OpenWithDesktop(HomeSiteUrl());
        else if (answer == MessageAnswer::No)
            OpenWithDesktop(UpdateBaseUrl() + QStringLiteral("Index.html"));
    } else if (panel == 5) {
        OpenWithDesktop(HomeSiteUrl() + QStringLiteral("/bbs"));
    }
}

QString PackageFolder(const QString& programDir, const QString& programFilesDir,
                      bool hasProgramData, const QString& appDataDir)
{
    return InstalledUnderProgramFiles(programDir, programFilesDir, hasProgramData) ? appDataDir
                                                                                   : programDir;
}

QString RestarterCommandLine(const QString& packagePath, const QString& caption)
{
    return packagePath + QStringLiteral("\t1\tVantrel\t") + caption;
}

void SetInstallerWaitSeconds(int seconds)
{
    installerWaitSeconds = seconds;
}

void AttachUpdateCommand(Form1& form)
{
    Form1* window = &form;
    QObject::connect(form.ui.CmdUpdate, &CommandButton::Click, window,
                     [window] { CmdUpdate_Click(*window); });
    QObject::connect(form.ui.Stb, &StatusBar::PanelDblClick, window,
                     [window](int panel) { Stb_PanelDblClick(*window, panel); });
}

} // namespace vantrel
