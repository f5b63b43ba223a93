#pragma once
// The texts that the frame edit run writes into an item's status cell and the status panel while
// it composes, assembles, waits, judges and changes speed. Pure functions, so tests read them as
// tables. `elapsed` is whole seconds since the item's start time; sizes are megabytes rounded to
// three decimals, shown as MegabytesText writes them (0.523Mb).

#include <QString>
#include <cstdint>

namespace vantrel {

// Where an item stands in its run: "之" item number "/" item count in the panel texts.
struct ItemPosition {
    int number = 1;
    int count = 1;
};

// Frame loops, after frame n was composed and copied over frame k = n + 1.
QString ComposingCellText(std::int64_t frameNumber, std::int64_t frameCount, std::int64_t elapsed);
QString ComposingPanelText(std::int64_t frameNumber, std::int64_t frameCount, ItemPosition item);

// Alternative assembly: the main AVI job, the joins with the intro, the mux.
QString MainAviCellText(std::int64_t elapsed);
QString MainAviPanelText(std::int64_t elapsed);
QString IntroJoinCellText(std::int64_t elapsed);
QString IntroJoinPanelText(std::int64_t elapsed);
QString MuxCellText(double megabytes, std::int64_t elapsed);
QString MuxPanelText(double megabytes, std::int64_t elapsed, ItemPosition item);
QString MuxDoneCellText(std::int64_t elapsed);
QString MuxDonePanelText(std::int64_t elapsed);

// Direct assembly with the intro: the two encodes side by side.
QString EncodesCellText(std::int64_t elapsed);
QString EncodesPanelText(ItemPosition item);

// The final wait and the retry wait on the output.
QString FinalWaitCellText(double megabytes, std::int64_t elapsed);
QString FinalWaitPanelText(double megabytes, ItemPosition item);

// A verdict with the size: "Ok！" or "失败！", the size text, "；" and the elapsed time.
QString VerdictText(bool accepted, double megabytes, std::int64_t elapsed);

// The speed pass on the finished output.
QString SpeedCellText(double megabytes, std::int64_t elapsed);
QString SpeedPanelText(double megabytes, ItemPosition item);

// The closing text of an item that needed no retry. Without a speed pass the size keeps the
// bare form (.523) that this text has always shown; after one it reads 0.523.
QString ClosingText(double megabytes, std::int64_t elapsed, bool afterSpeedPass);

// The cause of a failed item whose extraction did not deliver the source's frames or sound.
inline const QString kSourceIncompleteCause = QStringLiteral("源视频的画面或声音未能完整取出（文件被删除、替换或磁盘已满）");

inline const QString kFrameCleanupText = QStringLiteral("状态：临时文件清理中...");

} // namespace vantrel
