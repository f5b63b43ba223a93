#pragma once
// What a failed tool job's own log says, in the words the status bar shows: a Chinese text for
// the failures a user can act on (a full disk, too little memory, a file that is not there, a
// name too long for the file system), else the tool's last error line as it wrote it.

#include <QByteArray>
#include <QString>

namespace vantrel {

// The cause found in the end of a tool's log; "" when the log holds no line that could be one.
QString CauseFromToolLog(const QByteArray& logTail);

// The cause of a tool that was ended: by a signal (`signal`, 0 when unknown), or exiting with a
// code of 128 or more, as a program reports the signal that ended the program it ran. Its last
// log lines are not why it ended (a file-size limit showed "媒体工具报告：vendor_id : ..."):
// only a failure a user can act on (a full disk, too little memory ...) or the signal the tool
// says it received counts, else that it was ended: "媒体工具被系统终止（信号SIGXFSZ）",
// "媒体工具异常退出（退出码139）".
QString EndedToolCause(const QByteArray& logTail, int signal, int exitCode);
// The exit codes from which on a tool counts as ended (128 + the signal's number).
inline constexpr int kEndedToolExitCodes = 128;

// The causes of jobs that ended without a word of their own.
inline constexpr const char16_t* kToolHungCause = u"媒体工具停止响应，已被终止";
inline constexpr const char16_t* kToolNotStartedCause = u"媒体工具无法启动：";
inline constexpr const char16_t* kToolKilledCause = u"媒体工具被系统终止";

} // namespace vantrel
