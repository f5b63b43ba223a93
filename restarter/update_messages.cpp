#include "restarter/modes.h"

namespace vantrel {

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

QString NotRestartedMessage(const QString& title, const QString& program)
{
    return QStringLiteral("《") + title + QStringLiteral("》已成功更新，但未能重新启动！\r\n请手动启动：")
        + program;
}

QString UnpackFailedMessage(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("自动解压更新失败！程序文件未作任何改动。\r\n升级包【") + archive
        + QStringLiteral("】\r\n原因：") + reason + QStringLiteral("\r\n详细记录见：") + log;
}

QString UnpackCutShortMessage(const QString& archive, const QString& log)
{
    return QStringLiteral("自动解压更新中断！程序文件夹可能不完整，下次更新时将自动复原。\r\n"
                          "请重新更新，或重新安装本程序！\r\n升级包【")
        + archive + QStringLiteral("】\r\n详细记录见：") + log;
}

QString PackageRefusedMessage(const QString& archive)
{
    return QStringLiteral("升级包\r\n【") + archive
        + QStringLiteral("】\r\n与发布的版本不符（未通过数字签名校验），已停止更新，程序文件未作任何改动！");
}

QString NotStartedLine(const QString& program)
{
    return QStringLiteral("\r\n程序未能重新启动：") + program;
}

} // namespace vantrel
