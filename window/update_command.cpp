#include "window/update_command.h"

#include "platform/app_paths.h"
#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/event_pump.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/update_server.h"
#include "tools/winrar/interrupted_unpack.h"
#include "window/version_test.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace vantrel {

namespace {

const QString kArchiver = QStringLiteral("WinRAR.exe");
const QString kRestarter = QStringLiteral("Rolvane.exe");
const QString kPackageName = QStringLiteral("Vantrel.rar");
const QString kInstallerName = QStringLiteral("wrar411sc.rar");
constexpr int kVersionFileDeadlineSeconds = 30;
int installerWaitSeconds = 60;

const QString kArchiverMissing =
    QStringLiteral("资源文件缺失，请先安装默认经典的WinRAR解压缩应用程序！\r\n")
    + QStringLiteral("对不起！有意不支持您本机安装的非经典的360、2345、便压等等解压缩程序。")
    + QStringLiteral("如果您的系统为win7及以上版本，WinRAR安装完毕之后，请务必： \r\n")
    + QStringLiteral("右键WinRAR.exe->属性->兼容性->兼容xp3且勾选始终以管理员权限运行");

void Warn(const QString& text)
{
    AppDialogs().Message(text, MessageIcon::Exclamation, MessageButtons::Ok);
}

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

// The installer is checked against the release at every start, not only after its download:
// the file may have changed while it waited in the data folder.
void StartCheckedInstaller(const QString& installer, const UpdateManifest& release,
                           const QString& folder)
{
    if (!QFileInfo(installer).isFile())
        return;
    const auto entry = release.files.constFind(kInstallerName);
    if (entry == release.files.cend() || !FileMatches(installer, *entry)) {
        QFile::remove(installer);
        Warn(QString::fromUtf16(kInstallerRefusedMessage));
        return;
    }
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    StartProgramHidden(installer, {}, folder);
}

// Fetches the installer once and starts it until the archiver is registered or the user gives up.
bool MakeSureArchiverIsRegistered(const QString& updateFolder, const UpdateManifest& release)
{
    if (ArchiverRegistered())
        return true;
    const QString installer = updateFolder + ExecutableFileName(kArchiver);
    switch (FetchListedFile(release, kInstallerName, installer)) {
    case FetchResult::NotListed:
        Warn(QString::fromUtf16(kInstallerNotListedMessage));
        break;
    case FetchResult::SizeDiffers:
        Warn(QString::fromUtf16(kInstallerSizeDiffersMessage));
        break;
    case FetchResult::NotAuthentic:
        Warn(QString::fromUtf16(kInstallerRefusedMessage));
        break;
    default: // a failed download: the messages below ask to install the archiver
        break;
    }
    Dialogs& dialogs = AppDialogs();
    for (;;) {
        StartCheckedInstaller(installer, release, updateFolder);
        dialogs.Message(kArchiverMissing, MessageIcon::Information, MessageButtons::Ok);
        if (WaitForArchiverRegistration())
            return true;
        if (dialogs.Message(QStringLiteral("资源文件缺失，请先安装WinRAR解压缩应用程序！"),
                            MessageIcon::Information, MessageButtons::RetryCancel)
            != MessageAnswer::Retry)
            return false;
    }
}

// Why the signed version file of the release cannot be taken; "" when it can: it announces a
// newer version (so that an older release cannot be served in its place) and lists the package.
QString ReleaseRefusal(FetchResult fetched, const UpdateManifest& release, const QString& builtIn)
{
    switch (fetched) {
    case FetchResult::Done:
        break;
    case FetchResult::Failed:
        return QString::fromUtf16(kDownloadFailedMessage);
    case FetchResult::Malformed:
        return QString::fromUtf16(kNoVersionMessage);
    default:
        return QString::fromUtf16(kVersionFileRefusedMessage);
    }
    if (!IsVersionNumber(release.version))
        return QString::fromUtf16(kNoVersionMessage);
    if (!IsNewerVersion(release.version, builtIn))
        return QString::fromUtf16(kNotNewerMessage);
    if (!release.files.contains(kPackageName))
        return QString::fromUtf16(kPackageNotListedMessage);
    return {};
}

bool FetchNewerRelease(const Form1& form, const QString& downloads, SignedManifest* release)
{
    const FetchResult fetched = FetchSignedManifest(downloads, kVersionFileDeadlineSeconds, release);
    const QString refusal = ReleaseRefusal(fetched, release->manifest, form.ui.TV->Text());
    if (!refusal.isEmpty())
        Warn(refusal);
    return refusal.isEmpty();
}

// Downloads the package into the download folder, checks it against the release, and only then
// puts it at the package path, with the release's signed version file beside it for the
// restarter's own check.
bool FetchPackage(const SignedManifest& release, const QString& downloads, const QString& package)
{
    // An old archive is removed first, so that a failed download never hands it on.
    QFile::remove(package);
    const QString download = downloads + kPackageName;
    const FetchResult got = FetchListedFile(release.manifest, kPackageName, download);
    if (got != FetchResult::Done) {
        Warn(QString::fromUtf16(got == FetchResult::Failed          ? kDownloadFailedMessage
                                : got == FetchResult::SizeDiffers ? kPackageSizeDiffersMessage
                                                                  : kPackageRefusedMessage));
        return false;
    }
    if ((download != package && !QFile::rename(download, package))
        || !KeepManifestBeside(package, release)) {
        QFile::remove(download);
        QFile::remove(package);
        Warn(PackageNotPlacedMessage(QFileInfo(package).absolutePath()));
        return false;
    }
    return true;
}

// Everything up to the hand-over; false when the window is to come back.
bool HandOverToRestarter(Form1& form)
{
    const FormState& state = form.state;
    // This user's own files go where this user can write: a data folder shared with other
    // users may not be.
    const QString updateFolder = UserUpdateFolder(state.AppDataDir);
    // Downloads wait outside the program folder until they are checked: in the update folder,
    // or in a folder of our own in the temporary folder when that is the program folder.
    QString downloads = updateFolder;
    std::optional<QTemporaryDir> ownFolder;
    if (QDir(updateFolder) == QDir(state.ProgramDir)) {
        ownFolder.emplace();
        if (!ownFolder->isValid())
            return false;
        downloads = ownFolder->path() + u'/';
    }
    SignedManifest release;
    if (!FetchNewerRelease(form, downloads, &release)
        || !MakeSureArchiverIsRegistered(updateFolder, release.manifest))
        return false;
    const QString package = PackageFolder(state.ProgramDir, state.ProgramFilesDir,
                                          state.HasProgramData, updateFolder)
        + kPackageName;
    if (!FetchPackage(release, downloads, package))
        return false;
    AppDialogs().Message(QStringLiteral("更新升级文件包下载完毕！即将自动解压覆盖原文件以完成更新升级！"),
                         MessageIcon::Information, MessageButtons::Ok);
    if (!QFileInfo(package).isFile())
        return false;
    const int started = StartProgramHidden(state.ProgramDir + ExecutableFileName(kRestarter),
                                           RestarterCommandLine(package, form.windowTitle()),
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
                      bool hasProgramData, const QString& updateFolder)
{
    return InstalledUnderProgramFiles(programDir, programFilesDir, hasProgramData) ? updateFolder
                                                                                   : programDir;
}

void RestoreInterruptedUpdate(const QString& programDir)
{
    const RestoreResult restored = RestoreInterruptedUnpacks(QDir::cleanPath(programDir));
    if (restored.outcome == RestoreOutcome::Undone)
        AppDialogs().Message(QString::fromUtf16(kUpdateRestoredMessage), MessageIcon::Exclamation,
                             MessageButtons::Ok);
    else if (restored.outcome == RestoreOutcome::Failed)
        AppDialogs().Message(UpdateNotRestoredMessage(restored.error), MessageIcon::Critical,
                             MessageButtons::Ok);
}

QString UpdateNotRestoredMessage(const QString& reason)
{
    return QStringLiteral("上次更新未能完成，程序文件夹可能不完整，且未能复原！\r\n原因：") + reason
        + QStringLiteral("\r\n请重新安装本程序！");
}

QString PackageNotPlacedMessage(const QString& folder)
{
    return QStringLiteral("更新升级文件包无法保存到") + folder
        + QStringLiteral("，请检查磁盘空间和写入权限后重试！");
}

QStringList RestarterCommandLine(const QString& packagePath, const QString& caption)
{
    return {packagePath, QStringLiteral("1"), QStringLiteral("Vantrel"), caption};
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
