#pragma once
// The texts that the frame edit run writes into a row's status cell and the status panel.

#include <QString>
#include <cstdint>

namespace vantrel {

inline const QString kScratchCleaningPanelText = QStringLiteral("状态：临时文件清理中...");
inline const QString kScratchCleaningCellText = QStringLiteral("临时文件清理中...");
inline const QString kIntroPreparingText = QStringLiteral("状态：片头预处理中...");
inline const QString kIntroPreparedText = QStringLiteral("状态：片头预处理Ok");
inline const QString kBadTrimText = QStringLiteral("时间裁剪参数异常，忽略处理！");
inline const QString kBadSizeText = QStringLiteral("视频尺寸异常，忽略处理！");
// The run's first row when the intro has no picture; the status bar names the intro
// (IntroWithoutPictureCause).
inline const QString kNoIntroPictureCellText = QStringLiteral("片头视频没有画面，未做任何处理！");
// A run that ends before its first row because a frame folder has no place: what the first row's
// status cell says (the status panel says it after "状态：").
QString NoFrameFolderCellText(const QString& cause);

// "状态：片头预处理中..." + frames counted + "/" + frames expected.
QString IntroProgressText(std::int64_t counted, std::int64_t expected);

// The crop-only job: while it runs, and after it.
QString CropOnlyCellText(const QString& sizeText, std::int64_t elapsedSeconds);
QString CropOnlyPanelText(const QString& sizeText, int row, int dataRows, std::int64_t elapsedSeconds);
QString CropOnlyDoneText(const QString& sizeText, std::int64_t elapsedSeconds, bool produced);

} // namespace vantrel
