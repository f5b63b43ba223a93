// The plain edit run on media as users have it, through the scenario driver with the real FFmpeg:
// a 1080p clip at 16 Mb/s, a clip without sound, an odd-sized WebM, and the same name in several
// folders and containers. Results are judged by probing them and by the files left afterwards.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

using test::Cmd;
using test::LinesOf;
using test::RunScenario;

ClipSpec Spec(int width, int height, double seconds, const char* bitRate)
{
    return SizedClip(width, height, seconds, QStringLiteral("25"), QString::fromUtf8(bitRate));
}

// The clips, made once for this program.
class RealClips {
public:
    static const RealClips& Get()
    {
        static const RealClips clips;
        return clips;
    }

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    bool made = true;
    QTemporaryDir dir;

private:
    RealClips()
    {
        // MediaInfo prints a video of 10 Mb/s or more in Mb/s ("15.2 Mb/s").
        made = Make("hd.mp4", Spec(1920, 1080, 2, "16M")) && made;

        ClipSpec silent = Spec(320, 240, 3, "1500k");
        silent.audio = false;
        made = Make("silent.mp4", silent) && made;

        // The H.264 encoder refuses odd sides; VP8 in WebM keeps them. MediaInfo prints no
        // bit rate for a WebM stream, so the run re-encodes at the encoder's default quality.
        ClipSpec odd = Spec(853, 481, 2, "1500k");
        odd.pattern = QStringLiteral("testsrc");
        odd.videoFilter = QStringLiteral("noise=alls=40:allf=t");
        odd.codec = QStringLiteral("libvpx");
        odd.audioCodec = QStringLiteral("libopus");
        made = Make("odd.webm", odd) && made;

        // One name in two folders and three containers; b/clip.mp4 cannot be read.
        made = Make("scan/a/clip.mp4", Spec(320, 240, 2, "1500k")) && made;
        made = Make("scan/clip.mov", Spec(320, 240, 3, "1500k")) && made;
        ClipSpec avi = Spec(320, 240, 4, "1500k");
        avi.codec = QStringLiteral("mpeg4");
        made = Make("scan/clip.avi", avi) && made;
        QDir().mkpath(Path("scan/b"));
        QFile broken(Path("scan/b/clip.mp4"));
        made = broken.open(QIODevice::WriteOnly) && broken.write("not a video") > 0 && made;
    }

    bool Make(const QString& relative, const ClipSpec& spec)
    {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        return MakeClip(Path(relative), spec);
    }
};

class RealMediaScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RealClips::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out/");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // Collects the files (one open-dialog answer each), sets the options, presses the start
    // button, declines the closing question and dumps the window.
    test::ScenarioResult Start(const QStringList& collect, const QStringList& options)
    {
        QStringList commands = {Cmd({"set", "OptEdit", "1"})};
        commands << collect << Cmd({"set", "LOutDir", out}) << options << Cmd({"get", "TBit"})
                 << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"),
                                      work.path() + QStringLiteral("/")});
    }

    static QStringList AddFile(const QString& relative)
    {
        return {Cmd({"files", RealClips::Get().Path(relative)}), Cmd({"click", "CmdAdd"})};
    }

    // The grid's data rows, each as its cells (name, type, folder, width, height, duration,
    // bit rate, status).
    static QList<QStringList> Rows(const test::ScenarioResult& result)
    {
        QList<QStringList> rows;
        for (const QString& line : LinesOf(result, QStringLiteral("grid")))
            if (line.section(QLatin1Char('\t'), 1, 1) != QLatin1String("0"))
                rows << line.split(QLatin1Char('\t')).mid(2);
        return rows;
    }

    QStringList Outputs() const
    {
        return QDir(out).entryList(QDir::Files, QDir::Name);
    }

    static QStringList Flip() { return {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "5"})}; }

    QTemporaryDir work;
    QString out;
};

TEST_F(RealMediaScenarioTest, HighBitRate1080pIsReencodedAtItsOwnRate)
{
    const auto result = Start(AddFile("hd.mp4"), Flip());
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const auto rows = Rows(result);
    ASSERT_EQ(rows.size(), 1);
    // The grid and the merge bit rate read kbit/s, not the "15.2" that MediaInfo prints.
    const qint64 source = ProbeMedia(RealClips::Get().Path("hd.mp4")).videoBitRate;
    EXPECT_NEAR(rows[0][6].toDouble(), source / 1000.0, source / 1000.0 * 0.05);
    EXPECT_EQ(test::ValueOf(result, "TBit"), rows[0][6]);

    EXPECT_TRUE(rows[0][7].startsWith(QStringLiteral("Ok!"))) << rows[0][7].toStdString();
    const ProbedMedia media = ProbeMedia(out + "hd.mp4");
    EXPECT_EQ(media.width, 1920);
    EXPECT_EQ(media.height, 1080);
    EXPECT_NEAR(media.duration, 2, 0.15);
    EXPECT_GT(media.videoBitRate, 8'000'000);
}

TEST_F(RealMediaScenarioTest, SameNamesInOneScanGetOneOutputEach)
{
    const auto result = Start({Cmd({"folder", RealClips::Get().Path("scan")}), Cmd({"click", "CmdIn"}),
                               Cmd({"set", "ChSub", "1"}), Cmd({"click", "CmdReadFiles"})},
                              QStringList{Cmd({"set", "ChBat", "1"})} + Flip());
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const auto rows = Rows(result);
    ASSERT_EQ(rows.size(), 4);
    int failed = 0;
    for (const QStringList& row : rows) {
        const bool broken = row[2].endsWith(QStringLiteral("/b"));
        failed += broken ? 1 : 0;
        EXPECT_TRUE(row[7].startsWith(broken ? QStringLiteral("失败!") : QStringLiteral("Ok!")))
            << row[2].toStdString() << " " << row[7].toStdString();
    }
    EXPECT_EQ(failed, 1);

    // Every good row kept its own result: the failed row deleted only its own (never written).
    const QStringList outputs = Outputs();
    ASSERT_EQ(outputs.size(), 3) << outputs.join(' ').toStdString();
    QList<double> durations;
    for (const QString& name : outputs) {
        EXPECT_TRUE(QStringList({"clip.mp4", "clip(1).mp4", "clip(2).mp4", "clip(3).mp4"}).contains(name));
        durations << ProbeMedia(out + name).duration;
    }
    std::sort(durations.begin(), durations.end());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(durations[i], 2 + i, 0.15) << i;
}

TEST_F(RealMediaScenarioTest, ClipWithoutSoundChangesItsSpeed)
{
    const auto result = Start(AddFile("silent.mp4"),
                              {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "0.5"}),
                               Cmd({"set", "TEnd", "0.5"}), Cmd({"set", "ChSpeed", "1"}),
                               Cmd({"set", "TRateV", "200"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString status = Rows(result).value(0).value(7);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Ok!")) && status.contains(QStringLiteral("Mb；")))
        << status.toStdString();
    const ProbedMedia media = ProbeMedia(out + "silent.mp4");
    EXPECT_NEAR(media.duration, 1, 0.2); // 2 s after the cut, at double speed
    EXPECT_EQ(media.streamKinds, QStringList{"video"});
    EXPECT_EQ(Outputs(), QStringList{"silent.mp4"});
}

TEST_F(RealMediaScenarioTest, CutOfLengthZeroIsRefused)
{
    const auto result = Start(AddFile("silent.mp4"),
                              {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPercent", "1"}),
                               Cmd({"set", "THead", "50"}), Cmd({"set", "TEnd", "50"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(Rows(result).value(0).value(7), QStringLiteral("裁剪参数异常，忽略处理！"));
    EXPECT_TRUE(Outputs().isEmpty());
}

TEST_F(RealMediaScenarioTest, OddSizedWebMIsCroppedToEven)
{
    const auto result = Start(AddFile("odd.webm"), Flip());
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const auto rows = Rows(result);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(3, 2), QStringList({"853", "481"}));
    EXPECT_TRUE(rows[0][7].startsWith(QStringLiteral("Ok!"))) << rows[0][7].toStdString();
    const ProbedMedia media = ProbeMedia(out + "odd.mp4");
    EXPECT_EQ(media.width, 852);
    EXPECT_EQ(media.height, 480);
    EXPECT_NEAR(media.duration, 2, 0.15);
    EXPECT_TRUE(media.hasAudio());
}

} // namespace
} // namespace vantrel
