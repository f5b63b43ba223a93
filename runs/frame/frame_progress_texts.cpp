/*
 * Builds the Chinese status strings by plain concatenation, keeping nothing between calls. Cell
 * texts go to an item's row and mostly carry the elapsed time; panel texts begin with "状态：" and
 * mostly carry the item's place in the run. Callers measure sizes and seconds themselves and pass
 * them in. The wording is not only for display: the item end stage reads a row's cell back to see
 * whether the item failed.
 */
#include "runs/frame/frame_progress_texts.h"

#include "platform/numbers.h"

namespace vantrel {

namespace {

// Opens with a separator, so it only fits after a value; texts without one spell out "耗时："
// themselves.
const QString kElapsedLabel = QStringLiteral("；耗时：");

QString Elapsed(std::int64_t seconds) { return ElapsedText(seconds); }

// Closes a panel text: item 2 of 5 gives "之2/5", so frame 7 of 250 reads "7/250之2/5".
QString OfItems(ItemPosition item)
{
    return QStringLiteral("之") + WholeText(item.number) + QLatin1Char('/') + WholeText(item.count);
}

} // namespace

QString ComposingCellText(std::int64_t frameNumber, std::int64_t frameCount, std::int64_t elapsed)
{
    return QStringLiteral("视频帧编辑中") + WholeText(frameNumber) + QLatin1Char('/') + WholeText(frameCount)
           + kElapsedLabel + Elapsed(elapsed);
}

QString ComposingPanelText(std::int64_t frameNumber, std::int64_t frameCount, ItemPosition item)
{
    return QStringLiteral("状态：视频帧编辑中...") + WholeText(frameNumber) + QLatin1Char('/')
           + WholeText(frameCount) + OfItems(item);
}

QString MainAviCellText(std::int64_t elapsed)
{
    return QStringLiteral("主视频预处理中...耗时：") + Elapsed(elapsed);
}

QString MainAviPanelText(std::int64_t elapsed)
{
    return QStringLiteral("状态：主视频预处理中.耗时：") + Elapsed(elapsed);
}

QString IntroJoinCellText(std::int64_t elapsed)
{
    return QStringLiteral("片头、主视频预处理中...耗时：") + Elapsed(elapsed);
}

QString IntroJoinPanelText(std::int64_t elapsed)
{
    return QStringLiteral("状态：片头、主视频预处理中.耗时：") + Elapsed(elapsed);
}

QString MuxCellText(double megabytes, std::int64_t elapsed)
{
    return QStringLiteral("视频生成中...") + MegabytesText(megabytes) + kElapsedLabel + Elapsed(elapsed);
}

QString MuxPanelText(double megabytes, std::int64_t elapsed, ItemPosition item)
{
    return QStringLiteral("状态：视频生成中...") + MegabytesText(megabytes) + QStringLiteral("；")
           + Elapsed(elapsed) + OfItems(item);
}

QString MuxDoneCellText(std::int64_t elapsed)
{
    return QStringLiteral("视频生成中...耗时：") + Elapsed(elapsed);
}

QString MuxDonePanelText(std::int64_t elapsed)
{
    return QStringLiteral("状态：视频生成中...耗时：") + Elapsed(elapsed);
}

QString EncodesCellText(std::int64_t elapsed)
{
    return QStringLiteral("视频预处理中...耗时：") + Elapsed(elapsed);
}

QString EncodesPanelText(ItemPosition item)
{
    // No value comes before the position here, so it stands without the "之" of OfItems.
    return QStringLiteral("状态：视频预处理中...") + WholeText(item.number) + QLatin1Char('/')
           + WholeText(item.count);
}

// Handed by name to WaitForItemTool as its cell callback, so the parameters must stay size first,
// then seconds.
QString FinalWaitCellText(double megabytes, std::int64_t elapsed)
{
    return QStringLiteral("视频编辑中...") + MegabytesText(megabytes) + kElapsedLabel + Elapsed(elapsed);
}

QString FinalWaitPanelText(double megabytes, ItemPosition item)
{
    return QStringLiteral("状态：视频编辑中...") + MegabytesText(megabytes) + OfItems(item);
}

QString VerdictText(bool accepted, double megabytes, std::int64_t elapsed)
{
    // ItemEndStage searches for a failure cause only when the cell starts with "失败"; rewording
    // this prefix would silently skip that search.
    const QString verdict = accepted ? QStringLiteral("Ok！") : QStringLiteral("失败！");
    return verdict + MegabytesText(megabytes) + QStringLiteral("；") + Elapsed(elapsed);
}

QString SpeedCellText(double megabytes, std::int64_t elapsed)
{
    return QStringLiteral("视频变速中...") + MegabytesText(megabytes) + kElapsedLabel + Elapsed(elapsed);
}

QString SpeedPanelText(double megabytes, ItemPosition item)
{
    return QStringLiteral("状态：视频变速中...") + MegabytesText(megabytes) + OfItems(item);
}

QString ClosingText(double megabytes, std::int64_t elapsed, bool afterSpeedPass)
{
    const QString size = afterSpeedPass ? DoubleText(megabytes) : BareDoubleText(megabytes);
    // The unit is added here because both number forms come without it, unlike MegabytesText.
    return QStringLiteral("Ok！") + size + QStringLiteral("Mb") + kElapsedLabel + Elapsed(elapsed);
}

} // namespace vantrel
