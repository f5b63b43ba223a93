#pragma once
// The texts that the plain edit run writes into a row's status cell and the status panel.

#include <QString>
#include <cstdint>

namespace vantrel {

// What a file progress step shows while a job of the row runs.
struct ProgressTexts {
    QString gridText;  // "视频编辑中..." or "视频变速中..."
    QString panelText; // "状态：视频编辑中..." or "状态：视频变速中..."
};

ProgressTexts EditingTexts();
ProgressTexts SpeedChangeTexts();

// Status cell: T + size text + "；耗时：" + elapsed.
QString ProgressCellText(const ProgressTexts& texts, std::int64_t fileBytes, std::int64_t elapsedSeconds);
// Status panel: P + size text + "之" + rows begun + "/" + row count.
QString ProgressPanelText(const ProgressTexts& texts, std::int64_t fileBytes, int rowsBegun, int rowCount);

// Verdicts: "失败!" or "Ok!" + size + "；" + elapsed; after a speed pass the size ends in "Mb".
QString FailedText(std::int64_t resultBytes, std::int64_t elapsedSeconds);
QString AcceptedText(std::int64_t resultBytes, std::int64_t elapsedSeconds, bool afterSpeedPass);

inline const QString kBadCutText = QStringLiteral("裁剪参数异常，忽略处理！");
inline const QString kRunFinishedText = QStringLiteral("状态：处理完毕！");

} // namespace vantrel
