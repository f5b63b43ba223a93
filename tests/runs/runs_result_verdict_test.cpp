// The verdict on a result, on files the real FFmpeg made: a sound result of the expected length,
// size and sound is accepted; a failed job, a small file, garbage, a cut-off file, a wrong length,
// a wrong picture size and missing sound are not.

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
        {"a quarter of the sound missing", Clip(), {4, 0, 64, 48, 5.33}, true, ResultFault::NoSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultVerdict verdict = JudgeResult(c.file, c.expected, c.jobsSucceeded);
        EXPECT_EQ(verdict.fault, c.fault);
        EXPECT_EQ(verdict.Accepted(), c.fault == ResultFault::None);
        EXPECT_EQ(ResultFaultText(verdict).isEmpty(), verdict.Accepted());
    }
}

TEST(ResultVerdict, ToleranceIsAFewFramesAndASmallShare)
{
    EXPECT_DOUBLE_EQ(LengthTolerance(0), 0.2);
    EXPECT_DOUBLE_EQ(LengthTolerance(20), 0.6);
    EXPECT_DOUBLE_EQ(LengthTolerance(60), 1.4);
    // A 4 s merge that comes out 3 s, and a quarter missing of a second, are outside it.
    EXPECT_LT(LengthTolerance(4), 1.0);
    EXPECT_LT(LengthTolerance(1), 0.25);
}

TEST(ResultVerdict, ExpectedSoundIsTheSourcesCutToTheResult)
{
    EXPECT_EQ(ExpectedSoundSeconds(std::nullopt, 4), 0);
    EXPECT_EQ(ExpectedSoundSeconds(3.0, 4), 3);
    EXPECT_EQ(ExpectedSoundSeconds(10.0, 4), 4);
    EXPECT_EQ(ExpectedSoundSeconds(10.0, 0), 10);
}

} // namespace
} // namespace vantrel
