// The frame compositor on hand-made frame folders: what each composed frame shows, which frames
// are composed and which are copies, the save paths, the status texts, the stop request, and
// frames that an extraction is still writing.

#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_drawing.h"
#include "support/elapsed_text.h"
#include "support/file_contents.h"
#include "support/recording_run_host.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vantrel {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 36;

QByteArray JpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

QImage Solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A distinct colour per frame number, far apart in the red channel.
QColor FrameColour(int frame) { return QColor((frame * 37) % 256, 40, 200); }

bool Near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

using test::FileBytes;

class FrameCompositorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("Images"));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("data"));
        host.canvas = Solid(QSize(kWidth, kHeight), Qt::black);
        host.AddRow("clip", "mp4", Path("in"), "48", "36", "1", "800");
        item.imagesFolder = Path("Images/");
        item.backgroundFile = Path("data/Back.bmp");
        item.watermarkFile = Path("data/png.png");
        item.bmpWorkFile = Path("data/Tmp.bmp");
        item.foreground = QRect(0, 0, kWidth, kHeight);
        item.backColour = QColor(240, 240, 240);
        item.textColour = Qt::white;
        item.row = 1;
        item.item = {2, 3};
        item.itemStart = SteadyMoment::Now();
    }

    QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    QString Frame(int number) const { return item.imagesFolder + FrameFileName(number, item.frameNameDigits); }

    void WriteFrames(int count, QSize size = QSize(kWidth, kHeight))
    {
        for (int k = 1; k <= count; ++k) {
            QFile file(Frame(k));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(JpegOf(Solid(size, FrameColour(k))));
        }
    }

    QImage Composed(int number) const { return QImage(Frame(number)); }

    // The extraction has ended before the compositor starts.
    ComposedFrames ComposeAfterExtraction() { return ComposeItemFrames(host, item, watermark, [] { return false; }); }

    QTemporaryDir dir_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    CompositorItem item;
    ImageHandle watermark; // the run's picture watermark, kept across items
};

TEST_F(FrameCompositorTest, ComposesOddFramesCopiesThemOverTheNextAndReportsEachPair)
{
    item.frameCount = 5;
    WriteFrames(8); // three more than the frame count, as the extraction's rounding can leave
    ComposeAfterExtraction();

    for (int n : {1, 3, 5}) {
        EXPECT_TRUE(Near(Composed(n).pixelColor(20, 20), FrameColour(n))) << n;
        EXPECT_EQ(FileBytes(Frame(n + 1)), FileBytes(Frame(n))) << n;
    }
    // Frame 6 holds the copy of frame 5; the frames beyond it are not the item's and are removed,
    // so that the result does not end on pictures without the composed layers.
    EXPECT_FALSE(QFileInfo::exists(Frame(7)));
    EXPECT_FALSE(QFileInfo::exists(Frame(8)));
    EXPECT_EQ(QDir(item.imagesFolder).entryList(QDir::Files).size(), 6);

    EXPECT_EQ(test::WithoutElapsed(host.RowStatusHistory(1)),
              QStringList({"视频帧编辑中2/5；耗时：t", "视频帧编辑中4/5；耗时：t", "视频帧编辑中6/5；耗时：t"}));
    EXPECT_EQ(host.statusHistory.last(), "状态：视频帧编辑中...6/5之2/3");
    EXPECT_GE(host.pumps, 3);
}

// Frames are drawn several at once on worker threads: each saved frame must still carry its own
// picture, and the saves and texts must come in frame order.
TEST_F(FrameCompositorTest, ManyFramesAreSavedInOrderEachWithItsOwnPicture)
{
    item.frameCount = 41;
    WriteFrames(41);
    ComposeAfterExtraction();
    QStringList expected;
    for (int n = 1; n <= 41; n += 2) {
        EXPECT_TRUE(Near(Composed(n).pixelColor(20, 20), FrameColour(n))) << n;
        EXPECT_EQ(FileBytes(Frame(n + 1)), FileBytes(Frame(n))) << n;
        expected << QStringLiteral("视频帧编辑中%1/41；耗时：t").arg(n + 1);
    }
    EXPECT_EQ(test::WithoutElapsed(host.RowStatusHistory(1)), expected);
}

// Frames drawn ahead of the stop were written beside their files already: none of them may
// take a frame's place or the work file's, and nothing of them may stay behind.
TEST_F(FrameCompositorTest, StopDuringTheSecondLoopSavesNoFrameDrawnAfterIt)
{
    item.frameCount = 21;
    WriteFrames(21);
    host.memoryPathTicked = false; // the BMP path: Tmp.bmp too
    const QByteArray extracted5 = FileBytes(Frame(5));
    host.onPump = [](RecordingRunHost& h) {
        if (h.pumps >= 2)
            h.stopRequested = true;
    };
    EXPECT_EQ(ComposeAfterExtraction().nextFrame, 5);
    EXPECT_EQ(host.RowStatusHistory(1).size(), 2);
    EXPECT_EQ(FileBytes(Frame(5)), extracted5); // drawn ahead, but never saved
    EXPECT_TRUE(Near(QImage(Path("data/Tmp.bmp")).pixelColor(20, 20), FrameColour(3)));
    EXPECT_EQ(QDir(Path("Images")).entryList(QDir::Files).size(), 21);
    EXPECT_EQ(QDir(Path("data")).entryList(QDir::Files), QStringList({"Tmp.bmp"}));
}

// The background file is read for every frame but decoded again only when its content changed.
TEST_F(FrameCompositorTest, BackgroundPictureFollowsItsFile)
{
    BackgroundPictures backgrounds;
    const QString back = Path("data/Back.bmp");
    EXPECT_TRUE(backgrounds.Picture(back).isNull());
    for (const QColor colour : {QColor(Qt::blue), QColor(Qt::red)}) {
        ASSERT_TRUE(Solid(QSize(kWidth, kHeight), colour).save(back, "JPEG"));
        EXPECT_TRUE(Near(backgrounds.Picture(back).pixelColor(3, 3), colour));
        EXPECT_TRUE(Near(backgrounds.Picture(back).pixelColor(3, 3), colour));
    }
    QFile::remove(back);
    EXPECT_TRUE(backgrounds.Picture(back).isNull());
}

// A source that vanished or filled the disk mid-run leaves fewer frames, or a last one cut off:
// the compositor stops there and tells how many it found, and draws no canvas in their place.
TEST_F(FrameCompositorTest, StopsAtTheFirstFrameTheExtractionDidNotDeliver)
{
    item.frameCount = 9;
    for (const bool cutOff : {false, true}) {
        SCOPED_TRACE(cutOff);
        QDir(Path("Images")).removeRecursively();
        ASSERT_TRUE(QDir(dir_.path()).mkpath("Images"));
        WriteFrames(cutOff ? 6 : 4);
        if (cutOff) {
            QFile five(Frame(5));
            ASSERT_TRUE(five.open(QIODevice::WriteOnly | QIODevice::Truncate));
            five.write(JpegOf(Solid(QSize(kWidth, kHeight), FrameColour(5))).left(20));
        }
        const QByteArray five = FileBytes(Frame(5));
        EXPECT_EQ(ComposeAfterExtraction().framesFound, 4);
        EXPECT_TRUE(Near(Composed(3).pixelColor(20, 20), FrameColour(3)));
        EXPECT_EQ(FileBytes(Frame(5)), five);
        EXPECT_EQ(QFileInfo::exists(Frame(6)), cutOff);
        EXPECT_FALSE(QFileInfo::exists(Frame(7)));
    }
}

TEST_F(FrameCompositorTest, DrawsBackgroundFrameWatermarkAndTextWhereTheItemSays)
{
    item.frameCount = 1;
    item.background = true;
    item.foreground = QRect(8, 6, 32, 24);
    item.drawWatermark = true;
    item.watermark = QRect(30, 2, 10, 8);
    item.drawText = true;
    item.text = QStringLiteral("██");
    item.font.setPixelSize(12);
    item.textPosition = QPoint(2, 22);
    ASSERT_TRUE(Solid(QSize(kWidth, kHeight), Qt::blue).save(Path("data/Back.bmp"), "JPEG"));
    ASSERT_TRUE(Solid(QSize(10, 8), Qt::yellow).save(Path("data/png.png")));
    WriteFrames(1, QSize(32, 24));
    ComposeAfterExtraction();

    const QImage frame = Composed(1);
    EXPECT_TRUE(Near(frame.pixelColor(2, 2), Qt::blue));            // background around the foreground
    EXPECT_TRUE(Near(frame.pixelColor(20, 12), FrameColour(1)));    // the frame in its rectangle
    EXPECT_TRUE(Near(frame.pixelColor(35, 5), Qt::yellow));         // watermark, canvas coordinates
    EXPECT_TRUE(Near(frame.pixelColor(5, 29), Qt::white));          // text from its top-left corner

    // The next item of the run draws the watermark loaded for the first one.
    ASSERT_TRUE(Solid(QSize(10, 8), Qt::red).save(Path("data/png.png")));
    WriteFrames(1, QSize(32, 24));
    ComposeAfterExtraction();
    EXPECT_TRUE(Near(Composed(1).pixelColor(35, 5), Qt::yellow));
}

TEST_F(FrameCompositorTest, WatermarkOnlyWithCropAndMissingBackgroundLeavesTheBackColour)
{
    const struct { bool crop; bool tokens; bool drawn; } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}};
    ASSERT_TRUE(Solid(QSize(10, 8), Qt::yellow).save(Path("data/png.png")));
    for (const auto& c : cases) {
        RunSettings options;
        options.crop.on = c.crop;
        options.pictureWatermark.on = c.tokens;
        options.background.on = true;
        CompositorItem switches = CompositorSwitchesOf(options);
        EXPECT_EQ(switches.drawWatermark, c.drawn);
        switches.imagesFolder = item.imagesFolder;
        switches.backgroundFile = item.backgroundFile;
        switches.watermarkFile = item.watermarkFile;
        switches.foreground = QRect(8, 6, 32, 24);
        switches.watermark = QRect(30, 2, 10, 8);
        switches.backColour = item.backColour;
        switches.frameCount = 1;
        WriteFrames(1, QSize(32, 24));
        ComposeItemFrames(host, switches, watermark, [] { return false; });
        const QImage frame = Composed(1);
        EXPECT_EQ(Near(frame.pixelColor(35, 4), Qt::yellow), c.drawn);
        EXPECT_TRUE(Near(frame.pixelColor(2, 30), item.backColour)); // no Back.bmp
    }
}

TEST_F(FrameCompositorTest, FlipsOnlyWithTheRotateOptionAndIndexFourOrFive)
{
    const struct { bool rotate; int index; FrameFlip flip; } cases[] = {
        {true, 4, FrameFlip::LeftRight}, {true, 5, FrameFlip::TopBottom},
        {false, 4, FrameFlip::None},     {true, 1, FrameFlip::None}};
    for (const auto& c : cases) {
        RunSettings options;
        options.rotation.on = c.rotate;
        options.rotation.choice = c.index;
        EXPECT_EQ(FrameFlipOf(options), c.flip) << c.index;
    }

    // Left half red, right half green; top half of the left side blue.
    QImage source = Solid(QSize(kWidth, kHeight), Qt::green);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x)
            source.setPixelColor(x, y, y < kHeight / 2 ? Qt::blue : Qt::red);
    const struct { FrameFlip flip; QColor topLeft; } draws[] = {
        {FrameFlip::None, Qt::blue}, {FrameFlip::LeftRight, Qt::green}, {FrameFlip::TopBottom, Qt::red}};
    for (const auto& d : draws) {
        QFile file(Frame(1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegOf(source));
        file.close();
        item.flip = d.flip;
        item.frameCount = 1;
        ComposeAfterExtraction();
        EXPECT_TRUE(Near(Composed(1).pixelColor(4, 4), d.topLeft)) << static_cast<int>(d.flip);
    }
}

TEST_F(FrameCompositorTest, MemoryPathBoxIsReadPerFrameAndTheDesktopClipboardIsLeftAlone)
{
    QGuiApplication::clipboard()->setText("what the user copied");
    item.frameCount = 5;
    item.frameNameDigits = kLongFrameNameDigits;
    WriteFrames(5);
    host.memoryPathTicked = true;
    // The user unticks ChClip after the first frame: later frames go through Tmp.bmp.
    host.onPump = [this](RecordingRunHost& h) {
        if (QFileInfo::exists(Frame(2)) && FileBytes(Frame(2)) == FileBytes(Frame(1)))
            h.memoryPathTicked = false;
    };
    ComposeAfterExtraction();
    EXPECT_EQ(FrameFileName(3, kLongFrameNameDigits), "000000003.jpg");
    EXPECT_TRUE(QFileInfo::exists(Path("data/Tmp.bmp")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "what the user copied");
    EXPECT_TRUE(Near(Composed(5).pixelColor(10, 10), FrameColour(5)));
}

TEST_F(FrameCompositorTest, MemoryPathWritesNoWorkFileAndHighQualityAlwaysDoes)
{
    item.frameCount = 1;
    for (bool highQuality : {false, true}) {
        QFile::remove(Path("data/Tmp.bmp"));
        WriteFrames(1);
        item.highQuality = highQuality;
        host.memoryPathTicked = true;
        ComposeAfterExtraction();
        EXPECT_EQ(QFileInfo::exists(Path("data/Tmp.bmp")), highQuality);
    }
}

TEST_F(FrameCompositorTest, StopWhileWaitingForAFrameLeavesBothLoops)
{
    item.frameCount = 10;
    WriteFrames(1);
    host.onPump = [](RecordingRunHost& h) {
        if (h.pumps >= 3)
            h.stopRequested = true;
    };
    ComposeItemFrames(host, item, watermark, [] { return true; });
    EXPECT_TRUE(host.RowStatusHistory(1).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Frame(2)));
}

// An extraction that writes each frame in two halves with a pause between, as slowly as a busy
// encoder, into the final file names. Every composed frame must show its whole picture, and
// every copy must survive the extraction's own later frame.
TEST_F(FrameCompositorTest, TakesOnlyFramesTheExtractionHasFinished)
{
    constexpr int kFrames = 12;
    item.frameCount = kFrames;
    std::atomic<bool> extracting{true};
    std::thread extraction([this, &extracting] {
        for (int k = 1; k <= kFrames; ++k) {
            const QByteArray bytes = JpegOf(Solid(QSize(kWidth, kHeight), FrameColour(k)));
            QFile file(Frame(k));
            if (!file.open(QIODevice::WriteOnly))
                break;
            file.write(bytes.left(bytes.size() / 2));
            file.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            file.write(bytes.mid(bytes.size() / 2));
            file.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        extracting = false;
    });
    ComposeItemFrames(host, item, watermark, [&extracting] { return extracting.load(); });
    extraction.join();

    for (int n = 1; n < kFrames; n += 2) {
        const QImage frame = Composed(n);
        ASSERT_FALSE(frame.isNull()) << n;
        EXPECT_TRUE(Near(frame.pixelColor(kWidth / 2, kHeight - 2), FrameColour(n))) << n;
        EXPECT_EQ(FileBytes(Frame(n + 1)), FileBytes(Frame(n))) << n;
    }
}

} // namespace
} // namespace vantrel
