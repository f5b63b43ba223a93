/*
 * Builds the status texts by joining a fixed prefix with formatted sizes, times and counts.
 * Editing and speed change share the same two progress functions and differ only in the
 * ProgressTexts passed in.
 */
#include "runs/direct/plain_row_texts.h"

#include "platform/numbers.h"

namespace vantrel {

ProgressTexts EditingTexts()
{
    return {QStringLiteral("视频编辑中..."), QStringLiteral("状态：视频编辑中...")};
}

ProgressTexts SpeedChangeTexts()
{
    return {QStringLiteral("视频变速中..."), QStringLiteral("状态：视频变速中...")};
}

QString ProgressCellText(const ProgressTexts& texts, std::int64_t fileBytes, std::int64_t elapsedSeconds)
{
    return texts.gridText + SizeText(fileBytes) + QStringLiteral("；耗时：") + ElapsedText(elapsedSeconds);
}

QString ProgressPanelText(const ProgressTexts& texts, std::int64_t fileBytes, int rowsBegun, int rowCount)
{
    // The second of five rows ends the text in "之2/5".
    return texts.panelText + SizeText(fileBytes) + QStringLiteral("之") + WholeText(rowsBegun)
           + QLatin1Char('/') + WholeText(rowCount);
}

QString FailedText(std::int64_t resultBytes, std::int64_t elapsedSeconds)
{
    // The size is a bare number of megabytes, without a unit.
    return QStringLiteral("失败!") + DoubleText(SizeInMegabytes(resultBytes)) + QStringLiteral("；")
           + ElapsedText(elapsedSeconds);
}

QString AcceptedText(std::int64_t resultBytes, std::int64_t elapsedSeconds, bool afterSpeedPass)
{
    // SizeText brings its own unit; the other branch gives only the number.
    const QString size = afterSpeedPass ? SizeText(resultBytes) : DoubleText(SizeInMegabytes(resultBytes));
    return QStringLiteral("Ok!") + size + QStringLiteral("；") + ElapsedText(elapsedSeconds);
}

} // namespace vantrel
