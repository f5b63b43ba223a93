// The frame edit run's first half with the real media tool on tiny generated clips: the frames
// and audio it extracts, the background and watermark pictures it prepares, the crop-only
// result, the intro's frames and its AVI. Results are judged by probing them; the user's files
// are checked to stay as they were.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_edit.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "services/tool_jobs.h"
#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

int FramesIn(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList({"*.jpg"}, QDir::Files).size());
}

ClipSpec Clip(int width, int height, double seconds)
{
    ClipSpec clip;
    clip.width = width;
    clip.height = height;
    clip.seconds = seconds;
    return clip;
}

class FrameMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        options.scope.mode = RunMode::Edit;
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    void AddClip(const QString& name, const ClipSpec& clip)
    {
        ASSERT_TRUE(MakeClip(Path("in/") + name + ".mp4", clip));
        host.AddRow(name, "mp4", Path("in"), QString::number(clip.width), QString::number(clip.height),
                    QString::number(clip.seconds), "400");
    }

    void MakePicture(const QString& name, int width, int height, Qt::GlobalColor colour)
    {
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(Path("in/") + name));
    }

    // Run start, item start and every stage up to the assembly's preparation, then the jobs' end.
    const FrameItem& PrepareItem(int row)
    {
        context_ = std::make_unique<FrameContext>(FrameContext{host, options, {}});
        EXPECT_TRUE(StartFrameRun(*context_));
        item_ = PrepareFrameItem(*context_, row);
        EXPECT_TRUE(item_);
        context_->run.jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough);
        context_->run.jobs.WaitForToolJobs(kJpgToAviTool, StopPolicy::WaitThrough);
        return *item_;
    }

    test::RunFolders folders_;
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
    RunSettings options;
    std::unique_ptr<FrameContext> context_;
    std::optional<FrameItem> item_;
};

TEST_F(FrameMediaTest, ExtractsTrimmedCroppedFramesOnABackgroundWithWatermarks)
{
    AddClip("clip 一", Clip(320, 240, 2));
    MakePicture("back.png", 100, 50, Qt::blue);
    MakePicture("mark.PNG", 50, 40, Qt::red);
    const QByteArray sourceHash = test::FileHash(Path("in/clip 一.mp4"));
    const QByteArray backHash = test::FileHash(Path("in/back.png"));
    const QByteArray markHash = test::FileHash(Path("in/mark.PNG"));
    options.timeCut.on = true;
    options.timeCut.head = ReadTypedNumber("0.5");
    options.timeCut.tail = ReadNumber("0.5");
    options.crop.on = true;
    options.background.on = true;
    options.background.picture = Path("in/back.png");
    options.pictureWatermark.on = true;
    options.pictureWatermark.picture = Path("in/mark.PNG");
    options.pictureWatermark.zoom = true;
    options.textWatermark.on = true;
    host.measuringLabel->setText("水印文字");
    const FrameItem& item = PrepareItem(1);

    // One second at 25 frames per second, each at the foreground's size (0.8 of 320 x 240).
    EXPECT_EQ(item.trim.frameCount, 25);
    EXPECT_NEAR(FramesIn(Path("scratch/Merg/Images")), 25, 1);
    EXPECT_EQ(QImage(Path("scratch/Merg/Images/000001.jpg")).size(), QSize(256, 192));
    EXPECT_NEAR(ProbeMedia(Path("scratch/Merg/Tmp.mp3")).duration, 1.0, 0.1);
    EXPECT_EQ(item.foreground.offset, QPoint(32, 24));
    EXPECT_EQ(host.canvas.size(), QSize(320, 240));

    // The background stretched to the video; the watermark below 10 % of the foreground grown to
    // 0.1 of its width (25.6 x 20.48, drawn 26 x 20) in the working copy the overlay names.
    EXPECT_EQ(QImage(Path("data/Back.bmp")).size(), QSize(320, 240));
    EXPECT_EQ(item.watermark.width, "25.6");
    EXPECT_EQ(item.watermark.height, "20.48");
    EXPECT_EQ(QImage(Path("data/png.png")).size(), QSize(26, 20));
    EXPECT_EQ(item.watermark.position, QPoint(220, 10));

    const std::int64_t drawn = options.crop.lastDrawn.value_or("").toLongLong();
    EXPECT_GE(drawn, 5);
    EXPECT_LE(drawn, 64); // a quarter of the height: 60, plus 4
    EXPECT_GE(item.text.fontSize, 21);
    EXPECT_GT(item.text.width, 0);

    EXPECT_EQ(test::FileHash(Path("in/clip 一.mp4")), sourceHash);
    EXPECT_EQ(test::FileHash(Path("in/back.png")), backHash);
    EXPECT_EQ(test::FileHash(Path("in/mark.PNG")), markHash);
}

TEST_F(FrameMediaTest, SilentSourceWithBlurredBackgroundAndJpegWatermark)
{
    ClipSpec silent = Clip(160, 120, 1);
    silent.audio = false;
    AddClip("silent", silent);
    MakePicture("back.jpg", 640, 480, Qt::green);
    MakePicture("mark.jpg", 500, 500, Qt::yellow);
    options.background.on = true;
    options.background.picture = Path("in/back.jpg");
    options.background.blur = true;
    options.pictureWatermark.on = true;
    options.pictureWatermark.picture = Path("in/mark.jpg");
    options.pictureWatermark.zoom = true;
    ASSERT_TRUE(QDir().mkpath(Path("scratch/Merg")));
    ASSERT_TRUE(MakeTone(Path("scratch/Merg/Tmp.mp3"), 1)); // an earlier item's audio
    PrepareItem(1);

    EXPECT_NEAR(FramesIn(Path("scratch/Merg/Images")), 25, 1);
    EXPECT_FALSE(QFile::exists(Path("scratch/Merg/Tmp.mp3")));
    EXPECT_EQ(QImage(Path("data/Back.bmp")).size(), QSize(160, 120));
    // Above 30 % of the 128 x 96 foreground: 0.3 of its width.
    EXPECT_EQ(QImage(Path("data/png.jpg")).size(), QSize(38, 38));
    // The media tool's overlay put the yellow watermark into the frames' top right corner.
    const QColor corner = QImage(Path("scratch/Merg/Images/000001.jpg")).pixelColor(105, 20);
    EXPECT_GT(corner.red(), 200);
    EXPECT_GT(corner.green(), 200);
    EXPECT_LT(corner.blue(), 80);
}

TEST_F(FrameMediaTest, IntroFramesAndTheirAviAtTheItemsSize)
{
    ClipSpec intro = Clip(96, 64, 2.5);
    intro.frameRate = "50";
    ASSERT_TRUE(MakeClip(Path("in/intro.mp4"), intro));
    AddClip("clip", Clip(160, 120, 1));
    options.intro.on = true;
    options.intro.file = Path("in/intro.mp4");
    options.alternativeAssembly = true;
    const FrameItem& item = PrepareItem(1);
    const FrameContext& context = *context_;

    EXPECT_NEAR(context.run.introFramesExtracted, 63, 2); // 2.5 s at 25 frames per second, as the tool rounds
    EXPECT_EQ(FramesIn(Path("scratch/Merg/Head")), context.run.introFramesExtracted);
    EXPECT_EQ(QImage(Path("scratch/Merg/Head/000000001.jpg")).size(), QSize(96, 64));
    EXPECT_NEAR(ProbeMedia(Path("scratch/Merg/HeadA.mp3")).duration, 2.5, 0.1);
    const ProbedMedia avi = ProbeMedia(Path("scratch/Merg/Head.avi"));
    EXPECT_EQ(avi.width, 160);
    EXPECT_EQ(avi.height, 120);
    EXPECT_EQ(CountVideoFrames(Path("scratch/Merg/Head.avi")), context.run.introFramesExtracted);
    EXPECT_EQ(item.assembly.target, Path("scratch/Merg/Main.avi"));
}

TEST_F(FrameMediaTest, CropOnlyResultKeepsTheSourceSize)
{
    AddClip("phone", Clip(360, 640, 1)); // portrait
    options.crop.on = true;
    options.crop.only = true;
    const QByteArray sourceHash = test::FileHash(Path("in/phone.mp4"));
    RunFrameEdit(host, options);

    const ProbedMedia result = ProbeMedia(Path("out/phone.mp4"));
    EXPECT_EQ(result.width, 360);
    EXPECT_EQ(result.height, 640);
    EXPECT_NEAR(result.duration, 1.0, 0.1);
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith("仅视频画面裁剪Ok！")) << host.Cell(1, kColumnStatus).toStdString();
    EXPECT_EQ(test::FileHash(Path("in/phone.mp4")), sourceHash);
}

} // namespace
} // namespace vantrel
