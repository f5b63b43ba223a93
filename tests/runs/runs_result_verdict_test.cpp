// The verdict on a result, on files the real FFmpeg made: a sound result of the expected length,
// size, rate and sound is accepted; a failed job, a small file, garbage, a cut-off file, a wrong
// length, a wrong picture size, a wrong frame rate and missing sound are not.

#include "runs/result_verdict.h"
#include "support/media_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class ResultVerdictTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        ClipSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.seconds = 4;
        ASSERT_TRUE(MakeClip(Clip(), spec));
        QFile clip(Clip());
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        const QByteArray bytes = clip.readAll();
        WriteFile(Path("half.mp4"), bytes.left(bytes.size() / 2));
        WriteFile(Path("garbage.mp4"), QByteArray(300 * 1024, 'x'));
        spec.audio = false;
        ASSERT_TRUE(MakeClip(Path("mute.mp4"), spec));
        spec.frameRate = QStringLiteral("1");
        spec.seconds = 5;
        ASSERT_TRUE(MakeClip(Path("timelapse.mp4"), spec));
    }
    static void TearDownTestSuite() { delete folder_; }

    static QString Path(const QString& name) { return folder_->filePath(name); }
    static QString Clip() { return Path("clip.mp4"); }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static inline QTemporaryDir* folder_ = nullptr;
};

TEST_F(ResultVerdictTest, AcceptsOnlyASoundVideoOfAboutTheExpectedLength)
{
    const struct { const char* name; QString file; ResultExpectation expected; bool jobsSucceeded; ResultFault fault; } cases[] = {
        {"expected length", Clip(), {4, 0}, true, ResultFault::None},
        {"within a few frames", Clip(), {4.25, 0}, true, ResultFault::None},
        {"a quarter missing", Clip(), {5.33, 0}, true, ResultFault::WrongLength},
        {"unknown length", Clip(), {0, 0}, true, ResultFault::None},
        {"a job failed", Clip(), {4, 0}, false, ResultFault::JobFailed},
        {"a whole clip under 0.1 MB", Clip(), {4, 0}, true, ResultFault::None},
        {"garbage", Path("garbage.mp4"), {4, 0}, true, ResultFault::NotVideo},
        {"cut off halfway", Path("half.mp4"), {4, 0}, true, ResultFault::NotVideo},
        {"missing", Path("none.mp4"), {4, 0}, true, ResultFault::NotVideo},
        {"too short", Clip(), {8, 0}, true, ResultFault::WrongLength},
        {"too long", Clip(), {2.5, 0}, true, ResultFault::WrongLength},
        {"longer by a keyframe cut", Clip(), {3, 1}, true, ResultFault::None},
        {"size and sound asked for", Clip(), {4, 0, 64, 48, 4}, true, ResultFault::None},
        {"another size", Clip(), {4, 0, 1280, 720, 4}, true, ResultFault::WrongSize},
        {"turned size", Clip(), {4, 0, 48, 64, 0}, true, ResultFault::WrongSize},
        {"odd sides cropped to even", Clip(), {4, 0, 65, 49, 0}, true, ResultFault::None},
        {"sound dropped", Path("mute.mp4"), {4, 0, 64, 48, 4}, true, ResultFault::NoSound},
        {"no sound asked for", Path("mute.mp4"), {4, 0, 64, 48, 0}, true, ResultFault::None},
        // A cut that ends 0.15 s after the sound began: the tolerance could take it away whole.
        {"a sliver of sound asked for", Path("mute.mp4"), {4, 0, 64, 48, 0.15}, true, ResultFault::None},
        {"a quarter of the sound missing", Clip(), {4, 0, 64, 48, 5.33}, true, ResultFault::NoSound},
        {"the rate asked for", Clip(), {4, 0, 64, 48, 4, 25}, true, ResultFault::None},
        {"another rate", Clip(), {4, 0, 64, 48, 4, 10}, true, ResultFault::WrongRate},
        {"a rounded rate", Clip(), {4, 0, 64, 48, 4, 24000.0 / 1001}, true, ResultFault::WrongRate},
        // Five frames at one frame per second: a cut of 4.4 s ends on the fifth whole frame.
        {"a time-lapse a frame long", Path("timelapse.mp4"), {4.4, 0, 64, 48, 0, 1}, true, ResultFault::None},
        {"a time-lapse six frames short", Path("timelapse.mp4"), {11, 0}, true, ResultFault::WrongLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultVerdict verdict = JudgeResult(c.file, c.expected, c.jobsSucceeded);
        EXPECT_EQ(verdict.fault, c.fault);
        EXPECT_EQ(verdict.Accepted(), c.fault == ResultFault::None);
        EXPECT_EQ(ResultFaultText(verdict).isEmpty(), verdict.Accepted());
    }
}

TEST(ResultVerdict, ToleranceIsFiveFramesOfTheResultsRateAndASmallShare)
{
    EXPECT_DOUBLE_EQ(LengthTolerance(0), 0.2);
    EXPECT_DOUBLE_EQ(LengthTolerance(20), 0.6);
    EXPECT_DOUBLE_EQ(LengthTolerance(60), 1.4);
    EXPECT_DOUBLE_EQ(LengthTolerance(10, 1), 5.2);
    EXPECT_DOUBLE_EQ(LengthTolerance(10, 50), 0.3);
    EXPECT_DOUBLE_EQ(LengthTolerance(10, 0), LengthTolerance(10));
    // A 4 s merge that comes out 3 s, and a quarter missing of a second, are outside it.
    EXPECT_LT(LengthTolerance(4), 1.0);
    EXPECT_LT(LengthTolerance(1), 0.25);
}

TEST(ResultVerdict, FrameRateFitsAsPrintedOrOnAverage)
{
    const struct { double rate; bool variable; double expected; bool fits; } cases[] = {
        {25, false, 25, true},         {10, false, 25, false},    {23.976, false, 24000.0 / 1001, true},
        {24, false, 24000.0 / 1001, false}, {29.97, false, 30000.0 / 1001, true}, {1, false, 1, true},
        {24.9, true, 25, true},        {10, true, 25, false},     {0, false, 25, true},
        {10, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " for " + std::to_string(c.expected));
        EXPECT_EQ(FrameRateFits(c.rate, c.variable, c.expected), c.fits);
    }
}

TEST(ResultVerdict, ExpectedSoundIsWhatLiesInsideTheKeptStretches)
{
    const struct { const char* name; std::optional<double> sound; QList<KeptStretch> kept; double expected; } cases[] = {
        {"no sound", std::nullopt, {{0, 4}}, 0},
        {"whole sound", 3.0, {{0, 4}}, 3},
        {"cut to the result", 10.0, {{0, 4}}, 4},
        {"to the end", 10.0, {{0, 0}}, 10},
        // 4 s of picture, 2 s of sound, cut from 1 s for 2 s: one second of sound.
        {"sound ending inside the cut", 2.0, {{1, 2}}, 1},
        {"percent cut", 2.0, {{0.4, 3.2}}, 1.6},
        {"cut after the sound", 2.0, {{2.5, 1}}, 0},
        // A series copy: 0-1 s, the clip 0.5-1.5 s, then 1-4 s of a source whose sound ends at 2 s.
        {"joined stretches", 2.0, {{0, 1}, {0.5, 1}, {1, 3}}, 3},
        {"joined stretches, the last without sound", 2.0, {{0, 3}, {0.5, 1}, {3, 1}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ExpectedSoundSeconds(c.sound, c.kept), c.expected);
    }
}

} // namespace
} // namespace vantrel
