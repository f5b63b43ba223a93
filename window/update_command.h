#pragma once
// The update button CmdUpdate and the web-page panels of the status bar. The update command makes
// sure the archiver is registered (fetching and starting its installer when it is not), fetches
// the signed update archive, and hands it to the restarter Rolvane, which unpacks it over the
// installation and starts the editor again; once the restarter runs, the editor ends.

#include <QString>
#include <QStringList>

namespace vantrel {

class Form1;

void CmdUpdate_Click(Form1& form);
void Stb_PanelDblClick(Form1& form, int panel);

// The folder that receives the update archive: this user's update folder (UserUpdateFolder of the
// data folder) when the installation is under the program-files folder
// (InstalledUnderProgramFiles, the restarter's test too), else the program folder.
QString PackageFolder(const QString& programDir, const QString& programFilesDir,
                      bool hasProgramData, const QString& updateFolder);

// At start-up: an update whose unpacking was cut short and not put back (the restarter could not,
// or was itself ended) left the program folder a mix of versions. Its moves are put back now,
// without waiting for another release, and the user is told; an archiver at work in the folder
// is left alone, and staging left by an unpack that had moved nothing is removed silently.
void RestoreInterruptedUpdate(const QString& programDir);
inline constexpr const char16_t* kUpdateRestoredMessage =
    u"上次更新未能完成，已替换的文件均已复原，程序文件与更新前相同。\r\n请关闭并重新启动本程序，然后重新更新！";
QString UpdateNotRestoredMessage(const QString& reason);

// What the user reads when an update is refused; each says what failed.
inline constexpr const char16_t* kDownloadFailedMessage = u"更新升级文件包下载失败，请稍后重试！";
inline constexpr const char16_t* kVersionFileRefusedMessage =
    u"更新版本文件未通过数字签名校验，本次不更新！请稍后重试或到官网下载。";
inline constexpr const char16_t* kNoVersionMessage =
    u"更新版本文件中没有有效的版本号，本次不更新！请稍后重试或到官网下载。";
inline constexpr const char16_t* kNotNewerMessage =
    u"服务器发布的版本不比本机版本新，已拒绝安装旧版本！";
inline constexpr const char16_t* kPackageNotListedMessage =
    u"更新版本文件中没有列出更新升级文件包，本次不更新！请稍后重试或到官网下载。";
inline constexpr const char16_t* kPackageSizeDiffersMessage =
    u"更新升级文件包的大小与发布的版本不符，已删除！请稍后重试或到官网下载。";
inline constexpr const char16_t* kPackageRefusedMessage =
    u"更新升级文件包与发布的版本不符（未通过数字签名校验），已删除！请稍后重试或到官网下载。";
inline constexpr const char16_t* kInstallerNotListedMessage =
    u"更新版本文件中没有列出WinRAR安装程序，无法自动安装！";
inline constexpr const char16_t* kInstallerSizeDiffersMessage =
    u"WinRAR安装程序的大小与发布的版本不符，已删除，不会运行！";
inline constexpr const char16_t* kInstallerRefusedMessage =
    u"WinRAR安装程序未通过数字签名校验，已删除，不会运行！";
QString PackageNotPlacedMessage(const QString& folder);

// The restarter's command line: the package, "1", "Vantrel" and the caption, one argument each,
// so that a path or caption with any character (a TAB too) stays one field.
QStringList RestarterCommandLine(const QString& packagePath, const QString& caption);

// How long one attempt waits for the archiver's installer to register it (60 s); tests shorten it.
void SetInstallerWaitSeconds(int seconds);

// Connects the update button and the status bar's double click.
void AttachUpdateCommand(Form1& form);

} // namespace vantrel
