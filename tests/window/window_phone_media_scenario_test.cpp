// Media as phones and cameras write it, through the scenario driver with the real FFmpeg: a
// portrait clip stored on its side with a display rotation, a camera MOV with PCM sound, clips at
// 25 and 29.97 fps in one fast merge group, an odd-sized clip in frame mode and a 10-bit clip.
// Results are judged by probing them, by their decoded sound and by decoded pixels.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::Cmd;
using test::RowStatusOf;

ClipSpec Spec(int width, int height, double seconds, const char* rate = "25")
{
    return SizedClip(width, height, seconds, QString::fromUtf8(rate));
}

// The clips, made once for this program.
class PhoneClips {
public:
    static const PhoneClips& Get()
    {
        static const PhoneClips clips;
        return clips;
    }

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    bool made = true;
    QTemporaryDir dir;

private:
    PhoneClips()
    {
        // Stored 320x180, shown 180x320 (MediaInfo "Rotation 90", display matrix -90).
        ClipSpec phone = Spec(320, 180, 2);
        phone.displayRotation = 90;
        made = MakeClip(Path("phone.mp4"), phone) && made;

        ClipSpec camera = Spec(320, 240, 3);
        camera.audioCodec = QStringLiteral("pcm_s16le");
        made = MakeClip(Path("camera.mov"), camera) && made;

        made = MakeClip(Path("pal.mp4"), Spec(320, 240, 2, "25")) && made;
        made = MakeClip(Path("ntsc.mp4"), Spec(320, 240, 2, "30000/1001")) && made;

        // The H.264 encoder refuses odd sides; VP8 keeps them.
        ClipSpec odd = Spec(853, 481, 2);
        odd.pattern = QStringLiteral("testsrc");
        odd.videoFilter = QStringLiteral("noise=alls=40:allf=t");
        odd.codec = QStringLiteral("libvpx");
        odd.audioCodec = QStringLiteral("libopus");
        made = MakeClip(Path("odd.webm"), odd) && made;

        ClipSpec tenBit = Spec(320, 240, 2);
        tenBit.pixelFormat = QStringLiteral("yuv420p10le");
        tenBit.videoFilter = QStringLiteral("noise=alls=40:allf=t");
        made = MakeClip(Path("ten bit.mp4"), tenBit) && made;

        QImage back(64, 64, QImage::Format_RGB32);
        back.fill(Qt::darkGreen);
        made = back.save(Path("back.png")) && made;
    }
};

// Mean difference of the grey levels of two pictures of one size; 255 when they differ in size.
class PhoneMediaScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PhoneClips::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out/");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    test::ScenarioResult Run(const QStringList& commands)
    {
        QStringList all = commands;
        all << Cmd({"set", "LOutDir", out}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return test::RunScenario(all, {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")},
                                 180000);
    }

    // Edit mode with one clip collected and the options set.
    test::ScenarioResult Edit(const QString& clip, const QStringList& options)
    {
        return Run(QStringList{Cmd({"set", "OptEdit", "1"}), Cmd({"files", PhoneClips::Get().Path(clip)}),
                               Cmd({"click", "CmdAdd"})}
                   + options);
    }

    static QString Cells(const test::ScenarioResult& result)
    {
        for (const QString& line : test::LinesOf(result, QStringLiteral("grid")))
            if (line.section(QLatin1Char('\t'), 1, 1) == QLatin1String("1"))
                return line.section(QLatin1Char('\t'), 5, 6);
        return QString();
    }

    QTemporaryDir work;
    QString out;
};

// Frame mode and the background pass work on the displayed picture: upright, 180x320.
TEST_F(PhoneMediaScenarioTest, ARotatedPhoneClipIsWorkedOnUpright)
{
    const QString source = PhoneClips::Get().Path("phone.mp4");
    const QImage upright = DecodeFrame(source, 1);
    ASSERT_EQ(upright.size(), QSize(180, 320));

    // Frame mode: the flip and a text watermark (two options keep the frame run).
    auto result = Edit("phone.mp4", {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChRotate", "1"}),
                                     Cmd({"set", "CmbRotate", "5"}), Cmd({"set", "ChAddTxt", "1"}),
                                     Cmd({"set", "TSY", "."})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(Cells(result), QStringLiteral("180\t320"));
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
    ProbedMedia media = ProbeMedia(out + "phone.mp4");
    EXPECT_EQ(QSize(media.width, media.height), QSize(180, 320));
    EXPECT_EQ(media.rotation, 0);
    // Flipped top to bottom, the frame is the upright source's picture upside down.
    EXPECT_LT(MeanGreyDifference(DecodeFrame(out + "phone.mp4", 1).mirrored(false, true), upright), 20);

    // The background pass: the picture on the background keeps its shape.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    result = Edit("phone.mp4", {Cmd({"files", PhoneClips::Get().Path("back.png")}), Cmd({"set", "ChAddBack", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    media = ProbeMedia(out + "phone.mp4");
    EXPECT_EQ(QSize(media.width, media.height), QSize(180, 320));
    // The foreground is the picture at 80 %, 10 % in from the left and the top.
    const QImage composed = DecodeFrame(out + "phone.mp4", 1);
    ASSERT_EQ(composed.size(), QSize(180, 320));
    EXPECT_LT(MeanGreyDifference(composed.copy(18, 32, 144, 256), upright.scaled(144, 256)), 20);
}

// PCM cannot be copied into an MP4: the flip with a cut encodes it to AAC, as long as the picture.
TEST_F(PhoneMediaScenarioTest, ACameraMovWithPcmSoundKeepsItsSound)
{
    const auto result = Edit("camera.mov", {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"}),
                                            Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "0.5"}),
                                            Cmd({"set", "TEnd", "0.5"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    const ProbedMedia media = ProbeMedia(out + "camera.mp4");
    EXPECT_EQ(media.audioCodec, QStringLiteral("aac"));
    EXPECT_NEAR(media.duration, 2, 0.15);
    EXPECT_NEAR(DecodedSoundSeconds(out + "camera.mp4"), 2, 0.1);
}

// A 10-bit source is written as 8-bit 4:2:0 H.264, which every player plays; an odd-sized one in
// frame mode is cropped to even.
TEST_F(PhoneMediaScenarioTest, TenBitAndOddSizedSourcesGivePlayableResults)
{
    auto result = Edit("ten bit.mp4", {Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    ProbedMedia media = ProbeMedia(out + "ten bit.mp4");
    EXPECT_EQ(media.videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(media.pixelFormat, QStringLiteral("yuv420p"));
    EXPECT_EQ(media.videoProfile, QStringLiteral("High"));

    result = Edit("odd.webm", {Cmd({"set", "ChFrames", "1"}), Cmd({"set", "ChRotate", "1"}),
                               Cmd({"set", "CmbRotate", "5"}), Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "."})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok"))) << RowStatusOf(result, 1).toStdString();
    media = ProbeMedia(out + "odd.mp4");
    EXPECT_EQ(QSize(media.width, media.height), QSize(852, 480));
    EXPECT_NEAR(media.duration, 2, 0.15);
}

// Clips at 25 and 29.97 fps cannot be joined by stream copy: the group is re-encoded, and picture
// and sound both last as long as the clips together.
TEST_F(PhoneMediaScenarioTest, AFastMergeOfMixedFrameRatesStaysInTime)
{
    const auto result = Run({Cmd({"set", "OptMerger", "1"}),
                             Cmd({"files", PhoneClips::Get().Path("pal.mp4"), PhoneClips::Get().Path("ntsc.mp4")}),
                             Cmd({"click", "CmdAdd"}), Cmd({"select", "List2", "0", "1"}), Cmd({"click", "CmdAddTo"}),
                             Cmd({"set", "ChFast", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QString merged = out + "0000.mp4";
    const ProbedMedia media = ProbeMedia(merged);
    EXPECT_NEAR(media.duration, 4, 0.2);
    // Re-encoded at 25 fps: 100 frames, none frozen or slowed down.
    EXPECT_NEAR(CountVideoFrames(merged), 100, 3);
    EXPECT_NEAR(DecodedSoundSeconds(merged), 4, 0.2);
}

} // namespace
} // namespace vantrel
