/*
 * Composes the Chinese texts that tell the user how an update ended, by string building alone.
 * Some functions return a whole message, others a fragment: the reasons why a program did not
 * start carry no closing punctuation, because NotRestartedMessage and NotStartedLine place them
 * inside a longer text. The update mode picks a text by the state in which the program folder was
 * left, so what a text says about the program files has to stay true for the branch that uses it.
 */
#include "restarter/modes.h"

#include "platform/program_start.h"

namespace vantrel {

namespace {

// Opens with a line break, so that it can follow directly on the last sentence of a message.
QString PackageReasonAndLog(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("\r\n升级包【") + archive + QStringLiteral("】\r\n原因：") + reason
        + QStringLiteral("\r\n详细记录见：") + log;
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

QString NotRestartedMessage(const QString& title, const QString& whyNot)
{
    return QStringLiteral("《") + title + QStringLiteral("》已成功更新，但未能重新启动：") + whyNot
        + QStringLiteral("\r\n请手动启动本程序！");
}

QString InvalidProgramNameReason(const QString& programFile)
{
    return QStringLiteral("命令行中的程序名【") + programFile + QStringLiteral("】无效，未启动任何程序");
}

// A FileNotFound for "D:/V/a.exe" gives "【D:/V/a.exe】文件不存在"; a result without a case of its own
// gets the general "启动失败".
QString StartFailedReason(const QString& program, int startResult)
{
    QString why;
    switch (startResult) {
    case StartResult::FileNotFound:
        why = QStringLiteral("文件不存在");
        break;
    case StartResult::AccessDenied:
        why = QStringLiteral("没有执行权限");
        break;
    case StartResult::BadFormat:
        why = QStringLiteral("不是可运行的程序");
        break;
    default:
        why = QStringLiteral("启动失败");
        break;
    }
    return QStringLiteral("【") + program + QStringLiteral("】") + why;
}

QString UnpackFailedMessage(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("自动解压更新失败！程序文件未作任何改动。") + PackageReasonAndLog(archive, reason, log);
}

QString UnpackInterruptedMessage(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("自动解压更新中断！解压程序在替换任何文件之前被终止，程序文件未作任何改动。")
        + PackageReasonAndLog(archive, reason, log);
}

QString UnpackUndoneMessage(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("自动解压更新中断！已替换的文件均已复原，程序文件与更新前相同。")
        + PackageReasonAndLog(archive, reason, log);
}

// Here `reason` is the error of the failed restore, not the archiver's reason as in the two
// messages above. The text itself says that the program was not restarted, since Report shows it
// without trying a start or adding NotStartedLine.
QString UnpackCutShortMessage(const QString& archive, const QString& reason, const QString& log)
{
    return QStringLiteral("自动解压更新中断！程序文件夹可能不完整，且未能复原，程序未重新启动。\r\n"
                          "下次启动本程序时将再次尝试复原；如仍不能启动，请重新安装本程序！")
        + PackageReasonAndLog(archive, reason, log);
}

QString UpdateLockFailedMessage(const QString& reason)
{
    return QStringLiteral("无法建立更新锁，本次更新已取消！程序文件未作任何改动。\r\n原因：") + reason;
}

QString PackageRefusedMessage(const QString& archive)
{
    return QStringLiteral("升级包\r\n【") + archive
        + QStringLiteral("】\r\n与发布的版本不符（未通过数字签名校验），已停止更新，程序文件未作任何改动！");
}

// Appended to a failure message that is already complete, hence the leading line break.
QString NotStartedLine(const QString& whyNot)
{
    return QStringLiteral("\r\n程序未能重新启动：") + whyNot + QStringLiteral("，请手动启动本程序！");
}

} // namespace vantrel
