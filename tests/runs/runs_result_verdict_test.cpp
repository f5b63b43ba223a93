// The verdict on a result, on files the real FFmpeg made: a sound result of the expected length
// is accepted; a failed job, a small file, garbage, a cut-off file and a wrong length are not.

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
        {"expected length", Clip(), {4, 0, 0}, true, ResultFault::None},
        {"within a second", Clip(), {4.9, 0, 0}, true, ResultFault::None},
        {"unknown length", Clip(), {0, 0, 0}, true, ResultFault::None},
        {"a job failed", Clip(), {4, 0, 0}, false, ResultFault::JobFailed},
        {"below the size rule", Clip(), {4, 0, 0.1}, true, ResultFault::TooSmall},
        {"garbage", Path("garbage.mp4"), {4, 0, 0.1}, true, ResultFault::NotVideo},
        {"cut off halfway", Path("half.mp4"), {4, 0, 0}, true, ResultFault::NotVideo},
        {"missing", Path("none.mp4"), {4, 0, 0}, true, ResultFault::NotVideo},
        {"too short", Clip(), {8, 0, 0}, true, ResultFault::WrongLength},
        {"too long", Clip(), {2.5, 0, 0}, true, ResultFault::WrongLength},
        {"longer by a keyframe cut", Clip(), {2.5, 1, 0}, true, ResultFault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultVerdict verdict = JudgeResult(c.file, c.expected, c.jobsSucceeded);
        EXPECT_EQ(verdict.fault, c.fault);
        EXPECT_EQ(verdict.Accepted(), c.fault == ResultFault::None);
        EXPECT_EQ(ResultFaultText(verdict).isEmpty(), verdict.Accepted());
    }
}

TEST(ResultVerdict, ToleranceIsASecondOrAShareOfALongResult)
{
    EXPECT_EQ(LengthTolerance(0.2), 1.0);
    EXPECT_EQ(LengthTolerance(20), 1.0);
    EXPECT_EQ(LengthTolerance(60), 3.0);
}

} // namespace
} // namespace vantrel
