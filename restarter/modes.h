#pragma once
// Rolvane's three modes. Main reads its command line once and runs exactly one of them; every
// mode ends the program when it returns.

#include <QString>
#include <QStringList>

namespace vantrel {

// Chooses the mode by field 0 and runs it.
void RunRestarter(const QStringList& fields);

// Closes windows with the title (field 2) until the value "CloseExe" in section "Default" of
// the settings of the application named in field 1 holds text.
void RunCloseMode(const QStringList& fields);

// Ends the program named in field 1 (three times), waits a second and starts it again with the
// parameter "DoFails"; then ends the restarter.
void RunRestartMode(const QStringList& fields);

// Unpacks the update archive over the restarter's own folder with the archiver, starts the
// program again and reports.
void RunUpdateMode(const QStringList& fields);

// The texts of the update mode's messages.
QString ProgramFilesMessage(const QString& programFiles, const QString& archive,
                            const QString& ownFolder);
QString ManualUnpackMessage(const QString& archive);
QString UpdatedMessage(const QString& title);
// The update is in place, but the program did not start again (whyNot: one of the reasons below).
QString NotRestartedMessage(const QString& title, const QString& whyNot);
// Why the program was not started: a name of field 2 that is not a plain file name, or a start
// that failed (a StartResult code).
QString InvalidProgramNameReason(const QString& programFile);
QString StartFailedReason(const QString& program, int startResult);
// The line added to a failure message when the program did not start again.
QString NotStartedLine(const QString& whyNot);
// The archiver refused the archive or failed; nothing was changed.
QString UnpackFailedMessage(const QString& archive, const QString& reason, const QString& log);
// The archiver was cut short before it had moved anything: nothing was changed.
QString UnpackInterruptedMessage(const QString& archive, const QString& reason, const QString& log);
// The archiver was cut short after it had moved entries; they were put back.
QString UnpackUndoneMessage(const QString& archive, const QString& reason, const QString& log);
// The archiver was cut short and what it moved could not be put back (reason: why not).
QString UnpackCutShortMessage(const QString& archive, const QString& reason, const QString& log);
// The update lock cannot be made (not: another update holds it).
QString UpdateLockFailedMessage(const QString& reason);
// The package does not match the signed version file kept beside it.
QString PackageRefusedMessage(const QString& archive);
inline constexpr const char16_t* kNoArchiverMessage =
    u"本机未安装默认的WinRAR解压缩程序，将立即自动安装！请您务必允许自动安装完毕！";
inline constexpr const char16_t* kUpdateRunningMessage =
    u"另一个更新正在进行中，本次更新已取消！";

} // namespace vantrel
