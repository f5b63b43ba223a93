/*
 * Builds the status texts of the frame run that depend on a cause, a count, a size or a clock;
 * each function only joins its arguments to fixed wording, and showing the result is left to the
 * caller.
 */
#include "runs/frame/frame_texts.h"

#include "platform/numbers.h"

namespace vantrel {

QString NoFrameFolderCellText(const QString& cause)
{
    return cause + QStringLiteral("，未做任何处理！");
}

QString IntroProgressText(std::int64_t counted, std::int64_t expected)
{
    return kIntroPreparingText + WholeText(counted) + QLatin1Char('/') + WholeText(expected);
}

QString CropOnlyCellText(const QString& sizeText, std::int64_t elapsedSeconds)
{
    return QStringLiteral("仅视频画面裁剪中...") + sizeText + QStringLiteral("；耗时：") + ElapsedText(elapsedSeconds);
}

QString CropOnlyPanelText(const QString& sizeText, int row, int dataRows, std::int64_t elapsedSeconds)
{
    return QStringLiteral("状态：仅视频画面裁剪中...") + sizeText + QStringLiteral("；") + WholeText(row)
           + QLatin1Char('/') + WholeText(dataRows) + QStringLiteral("；耗时：") + ElapsedText(elapsedSeconds);
}

QString CropOnlyDoneText(const QString& sizeText, std::int64_t elapsedSeconds, bool produced)
{
    // Only the verdict wording depends on `produced`: a failed crop still reports its size and
    // time.
    const QString verdict = produced ? QStringLiteral("仅视频画面裁剪Ok！") : QStringLiteral("仅视频画面裁剪失败！");
    return verdict + sizeText + QStringLiteral("；耗时：") + ElapsedText(elapsedSeconds);
}

} // namespace vantrel
