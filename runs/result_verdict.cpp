/*
 * Judges a finished result by probing its file once and comparing what was found with what the row
 * expected. The checks run from the most basic to the finest and stop at the first that fails, so
 * a verdict carries one fault, together with the measured values. An expectation of zero or less
 * switches its check off. The same tolerance rule serves picture and sound length, and the fault
 * text is later built from the verdict alone, without reading the file again.
 */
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
// A rate printed with three decimals is within half a thousandth of the true one.
constexpr double kPrintedRateError = 0.0005;
// Narrow enough to tell 23.976 from 24: they differ by 0.024, while 24 allows 0.0005 + 0.0048 =
// 0.0053.
constexpr double kConstantRateShare = 0.0002;
constexpr double kVariableRateShare = 0.05;

bool LengthFits(double seconds, double framesPerSecond, const ResultExpectation& expected)
{
    if (expected.seconds <= 0)
        return true;
    // For 100 seconds expected at 25 frames per second the tolerance is 5/25 + 2 = 2.2, so 97.8 to
    // 102.2 pass. The extra seconds widen the upper end only.
    const double tolerance = LengthTolerance(expected.seconds, framesPerSecond);
    return seconds >= expected.seconds - tolerance
           && seconds <= expected.seconds + tolerance + expected.extraSecondsAllowed;
}

// The sound's end moves with the sound encoder's blocks and padding, and in a join with the
// picture's whole frames: its frames are counted at the picture's rate, but never shorter than at
// the working rate (a 60 fps result's sound is allowed as much as a 25 fps one's).
bool SoundFits(const std::optional<double>& seconds, double framesPerSecond, const ResultExpectation& expected)
{
    const double rate = framesPerSecond > 0 ? std::min<double>(framesPerSecond, kWorkingFrameRate) : kWorkingFrameRate;
    const double tolerance = LengthTolerance(expected.soundSeconds, rate);
    // Sound that the tolerance could take away whole is not asked for.
    if (expected.soundSeconds <= tolerance)
        return true;
    // Only sound that is missing or ends early fails; there is no upper limit here.
    return seconds && *seconds >= expected.soundSeconds - tolerance;
}

QString SizeText(int width, int height)
{
    return WholeText(width) + QLatin1Char('x') + WholeText(height);
}

QString ThreeDecimalsText(double value)
{
    return DoubleText(RoundToDecimals(value, 3));
}

} // namespace

double LengthTolerance(double expectedSeconds, double framesPerSecond)
{
    const double rate = framesPerSecond > 0 ? framesPerSecond : kWorkingFrameRate;
    return kToleranceFrames / rate + kToleranceShare * std::fabs(expectedSeconds);
}

bool PictureSizeFits(int width, int height, int expectedWidth, int expectedHeight)
{
    // One pixel less passes because 4:2:0 video needs even sides: 853 expected accepts 852, but
    // not 854.
    const auto sideFits = [](int side, int expected) { return side == expected || side == expected - 1; };
    return expectedWidth <= 0 || expectedHeight <= 0
           || (sideFits(width, expectedWidth) && sideFits(height, expectedHeight));
}

bool FrameRateFits(double framesPerSecond, bool variable, double expectedFramesPerSecond)
{
    // An unknown rate on either side passes. The negated comparisons also catch NaN, which "<= 0"
    // would let through to the calculation.
    if (!(framesPerSecond > 0) || !(expectedFramesPerSecond > 0))
        return true;
    const double share = variable ? kVariableRateShare : kConstantRateShare;
    return std::fabs(framesPerSecond - expectedFramesPerSecond) <= kPrintedRateError + share * expectedFramesPerSecond;
}

double ConstantFrameRate(const StreamFacts& source)
{
    // Zero means no rate to hold the result to: FrameRateFits then accepts whatever rate it has.
    return source.variableFrameRate ? 0 : source.framesPerSecond;
}

// Follows the kept stretches in order and notes where the last sound falls in the joined result.
// With sound ending at 10 s and stretches 0 to 4 and 8 to 13, the first gives 4 and the second 4 +
// 10 - 8 = 6, so 6 seconds are expected. Zero, for a source without sound or an empty list, asks
// for no sound.
double ExpectedSoundSeconds(std::optional<double> sourceSoundSeconds, const QList<KeptStretch>& stretches)
{
    if (!sourceSoundSeconds || *sourceSoundSeconds <= 0)
        return 0;
    const double soundEnd = *sourceSoundSeconds;
    double offset = 0; // where the stretch starts in the result
    double end = 0;
    for (const KeptStretch& stretch : stretches) {
        // A stretch without a positive length runs to the end of the sound.
        const double stretchEnd = stretch.seconds > 0 ? stretch.start + stretch.seconds : soundEnd;
        if (soundEnd > stretch.start)
            end = std::max(end, offset + std::min(soundEnd, stretchEnd) - stretch.start);
        // The stretch takes up its full length even where the sound has run out, so later sound
        // keeps its place. The lower bound stops an open stretch that starts after the sound's end
        // from moving the offset back.
        offset += std::max(stretchEnd - stretch.start, 0.0);
    }
    return end;
}

ResultVerdict JudgeResult(const QString& path, const ResultExpectation& expected, bool jobsSucceeded)
{
    ResultVerdict verdict;
    verdict.megabytes = SizeInMegabytes(QFileInfo(path).size());
    // A failed job's file is not probed: the verdict then holds only its size and the fault.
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
    verdict.framesPerSecond = facts.framesPerSecond;
    // This has to come first, as the length check below dereferences videoSeconds.
    if (!verdict.videoSeconds || facts.width <= 0)
        verdict.fault = ResultFault::NotVideo;
    else if (!LengthFits(*verdict.videoSeconds, facts.framesPerSecond, expected))
        verdict.fault = ResultFault::WrongLength;
    else if (!PictureSizeFits(facts.width, facts.height, expected.width, expected.height))
        verdict.fault = ResultFault::WrongSize;
    else if (!FrameRateFits(facts.framesPerSecond, facts.variableFrameRate, expected.framesPerSecond))
        verdict.fault = ResultFault::WrongRate;
    else if (!SoundFits(facts.soundSeconds, facts.framesPerSecond, expected))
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
        return QStringLiteral("结果时长异常（") + ThreeDecimalsText(verdict.videoSeconds.value_or(0)) + QStringLiteral("秒）");
    case ResultFault::WrongSize:
        return QStringLiteral("结果画面尺寸异常（") + SizeText(verdict.width, verdict.height) + QStringLiteral("）");
    case ResultFault::WrongRate:
        return QStringLiteral("结果帧率异常（") + ThreeDecimalsText(verdict.framesPerSecond) + QStringLiteral("帧/秒）");
    case ResultFault::NoSound:
        // One fault covers two cases, told apart by whether a sound length was found: no sound at
        // all, or sound that ends too early.
        if (!verdict.soundSeconds)
            return QStringLiteral("结果缺少声音");
        return QStringLiteral("结果声音不完整（") + ThreeDecimalsText(*verdict.soundSeconds) + QStringLiteral("秒）");
    }
    return QString();
}

} // namespace vantrel
