// Frame mode end to end: the scenario driver collects tiny clips, ticks options and presses
// CmdDo; the real FFmpeg extracts, the compositor draws, the assembly puts the video together.
// Results are judged by probing them and by the pixels of decoded frames.

#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::FileHash;
using test::LinesOf;
using test::RunScenario;
using test::RowStatusOf;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return ffmpeg.waitForFinished(kToolHangMs) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// A clip whose left half is red and right half dark, with light noise so that the encoder
// reaches its bit rate (the frame run re-encodes at 1.5 times the source's rate, and a result
// below 1.5 MB would be made twice).
bool MakeHalfRedClip(const QString& path, double seconds, const QString& colour = QStringLiteral("red"))
{
    const QString video = QStringLiteral("color=c=0x202020:s=%1x%2:r=25:d=%3,drawbox=x=0:y=0:w=%4:h=%2:color=%5:t=fill,"
                                         "noise=alls=8:allf=t")
                              .arg(kWidth).arg(kHeight).arg(seconds).arg(kWidth / 2).arg(colour);
    return RunFfmpeg({"-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
                      QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-c:v",
                      "libx264", "-b:v", "5000k", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
}

bool MakePicture(const QString& path, QColor left, QColor right, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(right);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixelColor(x, y, left);
    return picture.save(path);
}

// The clips and pictures, made once for this program.
class Media {
public:
    static const Media& Get()
    {
        static const Media media;
        return media;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    bool made = true;
    QTemporaryDir dir;

private:
    Media()
    {
        made = MakeHalfRedClip(Path("clip one.mp4"), 3) && MakeHalfRedClip(Path("片段 二.mp4"), 3)
               && MakeHalfRedClip(Path("three.mkv"), 3) && MakeHalfRedClip(Path("five.mp4"), 5) && MakeHalfRedClip(Path("intro.mp4"), 1, "lime")
               && MakePicture(Path("back.png"), Qt::blue, Qt::blue, QSize(64, 48))
               && MakePicture(Path("halves.png"), Qt::blue, Qt::yellow, QSize(64, 48))
               && MakePicture(Path("mark.png"), Qt::yellow, Qt::yellow, QSize(40, 30));
    }
};

bool Near(QColor a, QColor b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

class FrameScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Media::Get().made);
        ASSERT_TRUE(work.isValid());
        out = work.path() + QStringLiteral("/out 输出/");
        ASSERT_TRUE(QDir().mkpath(out));
        sourceHash = FileHash(Media::Get().Path("clip one.mp4"));
    }

    // Collects the clips, sets the options, presses the start button, declines the closing
    // question and dumps the window.
    test::ScenarioResult Start(const QStringList& options, const QStringList& clips = {"clip one.mp4"})
    {
        QStringList commands = {Cmd({"set", "OptEdit", "1"})};
        QStringList files{QStringLiteral("files")};
        for (const QString& clip : clips)
            files << Media::Get().Path(clip);
        commands << files.join(QLatin1Char('\t')) << Cmd({"click", "CmdAdd"}) << Cmd({"set", "LOutDir", out});
        commands << options << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")});
    }

    QString Output(const QString& name = QStringLiteral("clip one")) const { return out + name + QStringLiteral(".mp4"); }


    // The frame of the output at the given second, decoded.
    QImage FrameAt(double seconds, const QString& name = QStringLiteral("clip one")) const
    {
        const QString picture = work.path() + QStringLiteral("/frame.png");
        QFile::remove(picture);
        if (!RunFfmpeg({"-ss", QString::number(seconds), "-i", Output(name), "-frames:v", "1", picture}))
            return {};
        return QImage(picture);
    }

    // Judges what every frame-mode run must leave: an Ok verdict, a result of the source's size
    // and length with both streams, the source unchanged and no scratch tree.
    void ExpectWholeResult(const test::ScenarioResult& result, double seconds, const QString& name = "clip one")
    {
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QString status = RowStatusOf(result, 1);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Ok！"))) << result.lines.join("\n").left(3000).toStdString();
        const ProbedMedia media = ProbeMedia(Output(name));
        EXPECT_NEAR(media.duration, seconds, 0.2);
        EXPECT_EQ(media.width, kWidth);
        EXPECT_EQ(media.height, kHeight);
        EXPECT_TRUE(media.hasVideo() && media.hasAudio());
        EXPECT_EQ(FileHash(Media::Get().Path("clip one.mp4")), sourceHash);
        EXPECT_FALSE(QFileInfo::exists(work.path() + QStringLiteral("/Merg")));
        EXPECT_TRUE(LinesOf(result, "status").contains(QStringLiteral("status\t状态：处理完毕！")));
    }

    QTemporaryDir work;
    QString out;
    QByteArray sourceHash;
};

TEST_F(FrameScenarioTest, FramesAloneKeepThePicture)
{
    const auto result = Start({});
    ExpectWholeResult(result, 3);
    const QImage frame = FrameAt(1.5);
    EXPECT_TRUE(Near(frame.pixelColor(40, 120), Qt::red));
    EXPECT_TRUE(Near(frame.pixelColor(280, 120), QColor(0x20, 0x20, 0x20)));
}

TEST_F(FrameScenarioTest, BackgroundTextAndFlipAreDrawnOnEveryFrame)
{
    const auto result = Start({Cmd({"files", Media::Get().Path("back.png")}), Cmd({"set", "ChAddBack", "1"}),
                               Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"}),
                               Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", "██████"}),
                               Cmd({"set", "CmbPosSY", "2"})});
    ExpectWholeResult(result, 3);
    const QImage frame = FrameAt(2);
    // The foreground is 256 x 192 in the middle: blue around it, flipped inside (red on the right).
    EXPECT_TRUE(Near(frame.pixelColor(10, 230), Qt::blue));
    EXPECT_TRUE(Near(frame.pixelColor(300, 230), Qt::blue));
    EXPECT_TRUE(Near(frame.pixelColor(260, 150), Qt::red));
    EXPECT_TRUE(Near(frame.pixelColor(60, 150), QColor(0x20, 0x20, 0x20)));
    // The text at the foreground's top-left corner (32, 24), inside the video, in the watermark
    // colour; the background around the video stays clear of it.
    EXPECT_TRUE(Near(frame.pixelColor(8, 8), Qt::blue)) << frame.pixelColor(8, 8).name().toStdString();
    const QColor text = frame.pixelColor(40, 32);
    EXPECT_FALSE(Near(text, Qt::blue) || Near(text, QColor(0x20, 0x20, 0x20))) << text.name().toStdString();
}

TEST_F(FrameScenarioTest, BlurredBackgroundMixesItsHalves)
{
    const auto result = Start({Cmd({"files", Media::Get().Path("halves.png")}), Cmd({"set", "ChAddBack", "1"}),
                               Cmd({"set", "ChBlur", "1"}), Cmd({"set", "ChComp", "1"})});
    ExpectWholeResult(result, 3);
    const QImage frame = FrameAt(1);
    const QColor edge = frame.pixelColor(kWidth / 2, 8);
    EXPECT_FALSE(Near(edge, Qt::blue, 40) || Near(edge, Qt::yellow, 40)) << edge.name().toStdString();
    EXPECT_TRUE(Near(frame.pixelColor(4, 8), Qt::blue));
}

TEST_F(FrameScenarioTest, PictureWatermarkWithTheCropIsDrawnByTheCompositor)
{
    const auto result = Start({Cmd({"set", "ChSHOp", "1"}), Cmd({"files", Media::Get().Path("mark.png")}),
                               Cmd({"set", "ChAddTokens", "1"}),
                               Cmd({"set", "ChZoom", "0"}), Cmd({"set", "CmbSYPic", "2"}),
                               Cmd({"set", "ChSizeCut", "1"})});
    ExpectWholeResult(result, 3);
    const QImage frame = FrameAt(1);
    EXPECT_TRUE(Near(frame.pixelColor(25, 20), Qt::yellow)) << frame.pixelColor(25, 20).name().toStdString();
    EXPECT_TRUE(Near(frame.pixelColor(60, 200), Qt::red));
}

TEST_F(FrameScenarioTest, TimeTrimAndSpeedChangeTheLength)
{
    const auto result = Start({Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "0.5"}), Cmd({"set", "TEnd", "0.5"}),
                               Cmd({"set", "ChSpeed", "1"}), Cmd({"set", "TRateV", "200"}),
                               Cmd({"set", "ChAddTxt", "1"})},
                              {"five.mp4"});
    // Four seconds are left after the trim: enough for a result that needs no second try.
    ExpectWholeResult(result, 2, "five");
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("Tmp.mp4")));
}

TEST_F(FrameScenarioTest, IntroGoesInFrontInBothAssemblies)
{
    for (const char* backup : {"0", "1"}) {
        QFile::remove(Output());
        const auto result = Start({Cmd({"set", "ChSHOp", "1"}), Cmd({"files", Media::Get().Path("intro.mp4")}),
                                   Cmd({"set", "ChHead", "1"}),
                                   Cmd({"set", "ChBackup", backup})});
        ExpectWholeResult(result, 4);
        EXPECT_TRUE(Near(FrameAt(0.5).pixelColor(40, 120), Qt::green, 90)) << backup;
        EXPECT_TRUE(Near(FrameAt(2.5).pixelColor(40, 120), Qt::red)) << backup;
    }
}

TEST_F(FrameScenarioTest, AlternativeAssemblyWithoutIntro)
{
    const auto result = Start({Cmd({"set", "ChBackup", "1"})});
    ExpectWholeResult(result, 3);
    EXPECT_TRUE(Near(FrameAt(1).pixelColor(40, 120), Qt::red));
}

TEST_F(FrameScenarioTest, BatchOfThreeIncludingAnMkv)
{
    const auto result = Start({Cmd({"set", "ChBat", "1"})}, {"clip one.mp4", "片段 二.mp4", "three.mkv"});
    ExpectWholeResult(result, 3);
    for (const char* name : {"片段 二", "three"}) {
        const ProbedMedia media = ProbeMedia(Output(QString::fromUtf8(name)));
        EXPECT_NEAR(media.duration, 3, 0.2) << name;
        EXPECT_TRUE(media.hasAudio()) << name;
    }
    EXPECT_TRUE(RowStatusOf(result, 3).startsWith(QStringLiteral("Ok！"))) << RowStatusOf(result, 3).toStdString();
    EXPECT_TRUE(LinesOf(result, "pb").contains(QStringLiteral("pb\t0")));
}

} // namespace
} // namespace vantrel
