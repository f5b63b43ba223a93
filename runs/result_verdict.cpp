#include "runs/result_verdict.h"

#include "platform/numbers.h"
#include "runs/working_frame_rate.h"
#include "services/media_probes.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kToleranceFrames = 5;
constexpr double kToleranceShare = 0.02;

bool LengthFits(double seconds, const ResultExpectation& expected)
{
    if (expected.seconds <= 0)
        return true;
    const double tolerance = LengthTolerance(expected.seconds);
    return seconds >= expected.seconds - tolerance
           && seconds <= expected.seconds + tolerance + expected.extraSecondsAllowed;
}

bool SoundFits(const std::optional<double>& seconds, const ResultExpectation& expected)
{
    if (expected.soundSeconds <= 0)
        return true;
    return seconds && *seconds >= expected.soundSeconds - LengthTolerance(expected.soundSeconds);
}

QString SizeText(int width, int height)
{
    return WholeText(width) + QLatin1Char('x') + WholeText(height);
}

} // namespace

double LengthTolerance(double expectedSeconds)
{
    return kToleranceFrames / kWorkingFrameRate + kToleranceShare * std::fabs(expectedSeconds);
}

bool PictureSizeFits(int width, int height, int expectedWidth, int expectedHeight)
{
    const auto sideFits = [](int side, int expected) { return side == expected || side == expected - 1; };
    return expectedWidth <= 0 || expectedHeight <= 0
           || (sideFits(width, expectedWidth) && sideFits(height, expectedHeight));
}

double ExpectedSoundSeconds(std::optional<double> sourceSoundSeconds, double resultSeconds)
{
    if (!sourceSoundSeconds || *sourceSoundSeconds <= 0)
        return 0;
    return resultSeconds > 0 ? std::min(*sourceSoundSeconds, resultSeconds) : *sourceSoundSeconds;
}

ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded)
{
    ResultVerdict verdict;
    verdict.megabytes = SizeInMegabytes(QFileInfo(path).size());
    if (!jobsSucceeded) {
        verdict.fault = ResultFault::JobFailed;
        return verdict;
    }
    // One parse of the file answers every question below.
    const StreamFacts facts = GetStreamFacts(path);
    verdict.videoSeconds = facts.videoSeconds;
    verdict.soundSeconds = facts.soundSeconds;
    verdict.width = facts.width;
    verdict.height = facts.height;
    if (!verdict.videoSeconds || facts.width <= 0)
        verdict.fault = ResultFault::NotVideo;
    else if (!LengthFits(*verdict.videoSeconds, expected))
        verdict.fault = ResultFault::WrongLength;
    else if (!PictureSizeFits(facts.width, facts.height, expected.width, expected.height))
        verdict.fault = ResultFault::WrongSize;
    else if (!SoundFits(facts.soundSeconds, expected))
        verdict.fault = ResultFault::NoSound;
    return verdict;
}

QString ResultFaultText(const ResultVerdict& verdict)
{
    switch (verdict.fault) {
    case ResultFault::None:
        return QString();
    case ResultFault::JobFailed:
        return QStringLiteral("媒体工具报告失败");
    case ResultFault::NotVideo:
        return QStringLiteral("结果不是可播放的视频");
    case ResultFault::WrongLength:
        return QStringLiteral("结果时长异常（") + DoubleText(RoundToDecimals(verdict.videoSeconds.value_or(0), 3))
               + QStringLiteral("秒）");
    case ResultFault::WrongSize:
        return QStringLiteral("结果画面尺寸异常（") + SizeText(verdict.width, verdict.height) + QStringLiteral("）");
    case ResultFault::NoSound:
        if (!verdict.soundSeconds)
            return QStringLiteral("结果缺少声音");
        return QStringLiteral("结果声音不完整（") + DoubleText(RoundToDecimals(*verdict.soundSeconds, 3))
               + QStringLiteral("秒）");
    }
    return QString();
}

} // namespace vantrel
