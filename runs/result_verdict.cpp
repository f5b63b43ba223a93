#include "runs/result_verdict.h"

#include "platform/numbers.h"
#include "services/media_probes.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kSmallestToleranceSeconds = 1.0;
constexpr double kToleranceShare = 0.05;

bool LengthFits(double seconds, const ResultExpectation& expected)
{
    if (expected.seconds <= 0)
        return true;
    const double tolerance = LengthTolerance(expected.seconds);
    return seconds >= expected.seconds - tolerance
           && seconds <= expected.seconds + tolerance + expected.extraSecondsAllowed;
}

} // namespace

double LengthTolerance(double expectedSeconds)
{
    return std::max(kSmallestToleranceSeconds, kToleranceShare * std::fabs(expectedSeconds));
}

ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded)
{
    ResultVerdict verdict;
    verdict.megabytes = SizeInMegabytes(QFileInfo(path).size());
    if (!jobsSucceeded) {
        verdict.fault = ResultFault::JobFailed;
        return verdict;
    }
    if (verdict.megabytes < expected.smallestMegabytes) {
        verdict.fault = ResultFault::TooSmall;
        return verdict;
    }
    verdict.videoSeconds = GetVideoStreamDuration(path);
    if (!verdict.videoSeconds)
        verdict.fault = ResultFault::NotVideo;
    else if (!LengthFits(*verdict.videoSeconds, expected))
        verdict.fault = ResultFault::WrongLength;
    return verdict;
}

QString ResultFaultText(const ResultVerdict& verdict)
{
    switch (verdict.fault) {
    case ResultFault::None:
        return QString();
    case ResultFault::JobFailed:
        return QStringLiteral("媒体工具报告失败");
    case ResultFault::TooSmall:
        return QStringLiteral("结果过小");
    case ResultFault::NotVideo:
        return QStringLiteral("结果不是可播放的视频");
    case ResultFault::WrongLength:
        return QStringLiteral("结果时长异常（") + DoubleText(RoundToDecimals(verdict.videoSeconds.value_or(0), 3))
               + QStringLiteral("秒）");
    }
    return QString();
}

} // namespace vantrel
