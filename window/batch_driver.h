#pragma once
// The start button CmdDo, the stop button CmdStop and the elapsed-time timer Timer1: one press
// of the start button checks the chosen mode's input, locks the window, takes the run settings,
// runs exactly one run, offers to open the output folder and unlocks the window.

#include <QString>
#include <cstdint>

namespace vantrel {

class Form1;

void CmdDo_Click(Form1& form);
void CmdStop_Click(Form1& form);
void Timer1_Timer(Form1& form);

// "已耗时：" + days and "天" when there are any + hh:mm:ss.
QString ElapsedCaption(std::int64_t elapsedSeconds);

// What an edit run's row says until the run reaches it, and after a stop that came first: no
// earlier run's verdict may stand for a file this run did not make.
inline const QString kRowNotProcessedText = QStringLiteral("状态：未处理");

// Connects the three handlers.
void AttachBatchDriver(Form1& form);

} // namespace vantrel
