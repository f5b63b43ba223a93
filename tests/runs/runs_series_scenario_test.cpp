// The random series run through the window: the scenario driver collects one clip, chooses
// random series mode and presses the start button; the real FFmpeg makes the copies.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;

class SeriesScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        out = work.filePath("out 输出") + '/';
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // Collects the source, asks for two copies with the options and presses the start button;
    // answers are queued for the messages that come after the collection.
    test::ScenarioResult Series(const QString& source, const QStringList& options, const QStringList& answers)
    {
        QStringList commands{Cmd({"set", "OptGen", "1"}), Cmd({"files", source}), Cmd({"click", "CmdAdd"}),
                             Cmd({"set", "TNewMax", "2"}), Cmd({"set", "LOutDir", out})};
        commands << options;
        for (const QString& answer : answers)
            commands << Cmd({"answer", answer});
        commands << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return test::RunScenario(commands, {QString(), work.filePath("data") + '/', work.path() + '/'});
    }

    QTemporaryDir work;
    QString out;
};

TEST_F(SeriesScenario, TwoCopiesOfTheFirstRowAreEachLongerByTheClip)
{
    const QString source = work.filePath("it's 源.mp4");
    ClipSpec spec;
    spec.seconds = 3;
    spec.frameRate = "50";
    ASSERT_TRUE(MakeClip(source, spec));
    const auto result = Series(source, {}, {"no"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(test::LinesOf(result, "status").contains("status\t状态：系列视频生成完毕！"));
    const double expected = ProbeMedia(source).duration + 0.5;
    for (const char* copy : {"it's 源_1.mp4", "it's 源_2.mp4"})
        EXPECT_NEAR(ProbeMedia(out + copy).duration, expected, 0.1) << copy;
    EXPECT_FALSE(QFileInfo::exists(out + "it's 源_3.mp4"));
}

TEST_F(SeriesScenario, AnOddSizedSourceMakesCopiesCroppedToEvenSides)
{
    const QString source = work.filePath("odd.mkv");
    ClipSpec spec = SizedClip(161, 91, 3);
    spec.codec = QStringLiteral("ffv1"); // the only way to store odd sides
    spec.pixelFormat = QStringLiteral("yuv444p");
    ASSERT_TRUE(MakeClip(source, spec));
    for (const char* crop : {"0", "1"}) {
        SCOPED_TRACE(crop);
        const auto result = Series(source, {Cmd({"set", "ChCut", crop})}, {"no"});
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(test::LinesOf(result, "status").contains("status\t状态：系列视频生成完毕！"))
            << test::LinesOf(result, "status").join('\n').toStdString();
        for (const char* copy : {"odd_1.mp4", "odd_2.mp4"}) {
            const ProbedMedia media = ProbeMedia(out + copy);
            EXPECT_EQ(QSize(media.width, media.height), QSize(160, 90)) << copy;
            // A cropped clip is re-encoded with its sound copied: its packets may run a few frames on.
            EXPECT_NEAR(media.duration, 3.5, 0.2) << copy;
        }
    }
}

TEST_F(SeriesScenario, ASourceTooShortIsRefusedAndNeverReportedComplete)
{
    const QString source = work.filePath("short.mp4");
    ClipSpec spec;
    spec.seconds = 1.5;
    ASSERT_TRUE(MakeClip(source, spec));
    const auto result = Series(source, {Cmd({"set", "ChFix", "1"}), Cmd({"set", "TL", "1500"})}, {"ok", "no"});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString refusal = QStringLiteral("源视频时长过短，无法插入随机视频片段！请更换源视频！");
    EXPECT_EQ(test::LinesOf(result, "message").filter(refusal).size(), 1);
    EXPECT_EQ(test::LinesOf(result, "status"), QStringList{"status\t状态：处理完毕！"});
    EXPECT_TRUE(test::LinesOf(result, "grid").filter(QStringLiteral("Ok！")).isEmpty());
    EXPECT_EQ(test::LinesOf(result, "grid").value(1).section('\t', 9, 9), refusal);
    EXPECT_TRUE(QDir(out).isEmpty());
}

} // namespace
} // namespace vantrel
