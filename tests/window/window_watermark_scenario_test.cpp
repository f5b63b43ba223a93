// The picture and text watermark passes end to end (support/watermark_scenario.h), bad pictures
// and texts among them.

#include "support/file_contents.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/watermark_scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::FileHash;
using test::kMagenta;
using test::kTopLeft;
using test::RowStatusOf;
using test::RunScenario;
using test::SourceFrame;
using test::WatermarkClips;

// Runs the editor's command scenarios on real clips and judges the results by their pixels. The
// first test drives RunScenario itself with two rows per case, because it needs the status of
// failed rows; the others use RunAccepted, which hands back a frame of the result. Solid magenta
// pictures are probed at single pixels just inside and outside their expected edges, while text,
// whose exact shape is not fixed, is measured with CountChanged over whole areas.
class WatermarkScenarioTest : public test::WatermarkScenario {};

// Pixels of the area that stand out from the source's frame (coding noise stays below).
int CountChanged(const QImage& frame, const QImage& source, const QRect& area)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence <=: QRect(0,
    // 160, 320, 80) covers rows 160 to 239.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += ColoursNear(frame.pixelColor(x, y), source.pixelColor(x, y), 150) ? 0 : 1;
    return count;
}

// Bad pictures and texts: every row ends with a verdict, the next row runs, and no user file
// changes.
TEST_F(WatermarkScenarioTest, BadPicturesAndTextsEndEachRowWithAVerdict)
{
    const QString good = Picture("good.png", 40, 40, kMagenta);
    // The name says PNG but the content does not, so only reading the file can reveal it.
    const QString notAPicture = work.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString missing = work.filePath(QStringLiteral("gone.png"));
    const QString huge = Picture("huge.png", 8000, 8000, kMagenta);
    const QString transparentLarge = Picture("large.png", 400, 300, QColor(255, 0, 255, 128));
    // The two "missing" cases first set a good picture and then overwrite its path, so the path is
    // the only thing wrong with them. Oversized pictures and an empty text are no errors: those
    // rows must succeed.
    const struct {
        const char* name;
        QStringList options;
        bool accepted;
    } cases[] = {
        {"background missing", Background(good) + QStringList{Cmd({"set", "LBack", missing})}, false},
        {"background not a picture", Background(notAPicture), false},
        {"background 8000x8000", Background(huge), true},
        {"watermark missing", PictureWatermark(good) + QStringList{Cmd({"set", "LSYPic", missing})}, false},
        {"watermark not a picture", PictureWatermark(notAPicture), false},
        {"watermark 8000x8000", PictureWatermark(huge), true},
        {"watermark larger than the video", PictureWatermark(transparentLarge, false), true},
        {"empty text", TextWatermark(QString()), true},
        {"thirty Chinese characters", TextWatermark(QString(30, QChar(0x6C34))), true},
    };
    const QStringList sources = {WatermarkClips::Get().mp4, WatermarkClips::Get().silent};
    // Hashes of each input file that exists, taken before the first run; the list after the last
    // run uses the same order, so the two compare directly.
    QList<QByteArray> before;
    for (const QString& file : sources + QStringList{good, notAPicture, huge, transparentLarge})
        before << FileHash(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed row leaves an earlier case's result at its name as it was: each case starts
        // without one.
        for (const QString& source : sources)
            QFile::remove(Output(source));
        QStringList commands = {Cmd({"set", "OptEdit", "1"}), Cmd({"files", sources[0], sources[1]}),
                                Cmd({"click", "CmdAdd"}), Cmd({"set", "LOutDir", out}), Cmd({"set", "ChBat", "1"})};
        // The case's options follow the common ones, so they have the last word over them. The
        // answer is queued before the click that starts the run, and the dump comes after it.
        commands << c.options << Cmd({"set", "ChFrames", "0"}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"})
                 << Cmd({"dump"});
        const auto result = RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"),
                                                   work.path() + QStringLiteral("/")});
        // A failed row is not a failed program: the exit code is 0 even in cases where both rows
        // are refused.
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        // Rows count from 1, sources from 0. Checking row 2 as well shows that a failure in row 1
        // did not stop the run.
        for (int row = 1; row <= 2; ++row) {
            const QString status = RowStatusOf(result, row);
            EXPECT_TRUE(status.startsWith(c.accepted ? QStringLiteral("Ok!") : QStringLiteral("失败!")))
                << row << ": " << status.toStdString();
            // A refused row must leave no file at the output's name, not even a partial one.
            EXPECT_EQ(QFileInfo::exists(Output(sources[row - 1])), c.accepted) << row;
        }
    }
    QList<QByteArray> after;
    for (const QString& file : sources + QStringList{good, notAPicture, huge, transparentLarge})
        after << FileHash(file);
    EXPECT_EQ(after, before);
}

TEST_F(WatermarkScenarioTest, PictureWatermarkSizedByTheVideosArea)
{
    // The video has 320 x 240 = 76800 pixels, so the bounds are a tenth and three tenths of its
    // area. 40x40 is 1600 pixels, below 7680, and becomes 32 wide; 200x150 is 30000, above 23040,
    // and becomes 96 wide; 120x100 is 12000 and keeps its size. A 1x1 picture is enlarged to 32.
    const struct {
        const char* name;
        int width, height;
        bool zoom;
        int shownWidth; // 320x240 video: 7680 and 23040 pixels bound the two rules
    } cases[] = {
        {"small: a tenth of the width", 40, 40, true, 32},
        {"large: three tenths of the width", 200, 150, true, 96},
        {"between: unscaled", 120, 100, true, 120},
        {"zoom off: unscaled", 200, 150, false, 200},
        {"tiny", 1, 1, true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString picture = Picture(QStringLiteral("wm %1.png").arg(c.width), c.width, c.height, kMagenta);
        const QImage frame = RunAccepted(WatermarkClips::Get().mp4, PictureWatermark(picture, c.zoom));
        ASSERT_FALSE(frame.isNull());
        // The watermark starts at x = 10, so a shown width of 32 ends at 42 and the probes are at
        // x = 39 and x = 46. The gaps of 3 and 4 pixels keep them off the edge that scaling and
        // coding blur.
        const int right = std::min(10 + c.shownWidth, 320);
        EXPECT_TRUE(ColoursNear(frame.pixelColor(right - 3, 12), kMagenta));
        // Keeps the outer probe inside the frame; the widest row here ends at 210.
        if (right + 4 < 320) {
            EXPECT_FALSE(ColoursNear(frame.pixelColor(right + 4, 12), kMagenta));
        }
    }
}

TEST_F(WatermarkScenarioTest, JpegWatermarkIsTheOneDrawn)
{
    // An earlier run's working copy of another picture must not stand in for the JPEG's.
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("data"))));
    // Differs from the logo in colour and size, so drawing it by mistake would fail at both
    // magenta probes below.
    QImage stale(40, 40, QImage::Format_RGB32);
    stale.fill(Qt::green);
    ASSERT_TRUE(stale.save(work.filePath(QStringLiteral("data/png.png"))));
    QImage logo(120, 100, QImage::Format_RGB32);
    logo.fill(kMagenta);
    const QString picture = work.filePath(QStringLiteral("Logo.JPG"));
    ASSERT_TRUE(logo.save(picture, "JPEG"));
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4, PictureWatermark(picture, false));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(ColoursNear(frame.pixelColor(20, 20), kMagenta));
    // The 120x100 logo placed at (10, 10) reaches to (129, 109). This point near its far corner
    // shows that it is drawn whole, and x = 140 below lies outside it.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(125, 105), kMagenta));
    EXPECT_FALSE(ColoursNear(frame.pixelColor(140, 20), kMagenta));
}

TEST_F(WatermarkScenarioTest, TransparentPartsOfAWatermarkShowTheVideo)
{
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the image is finished before it is saved.
    QPainter(&image).fillRect(0, 0, 40, 80, kMagenta);
    const QString picture = work.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(image.save(picture));
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4, PictureWatermark(picture, false));
    ASSERT_FALSE(frame.isNull());
    // The opaque half covers x = 10 to 49 and the transparent half x = 50 to 89, so x = 75 must
    // show the source's own colour.
    EXPECT_TRUE(ColoursNear(frame.pixelColor(20, 40), kMagenta));
    EXPECT_TRUE(ColoursNear(frame.pixelColor(75, 40), SourceFrame().pixelColor(75, 40), 90));
}

TEST_F(WatermarkScenarioTest, TextWatermarkAloneAndWithThePreciseCut)
{
    const QRect bottom(0, 160, 320, 80);
    ASSERT_FALSE(SourceFrame().isNull());
    // Quote, percent, colon, comma, brackets, semicolon and backslash all have a meaning in
    // FFmpeg's filter syntax; the text must still be drawn.
    const QImage alone = RunAccepted(WatermarkClips::Get().mp4, TextWatermark(QStringLiteral("it's 50%: 水印,[x];\\")));
    ASSERT_FALSE(alone.isNull());
    // More than 300 changed pixels of the 25600 in the bottom band show that text is there; fewer
    // than 50 in the top 150 rows show that the rest of the picture was left alone.
    EXPECT_GT(CountChanged(alone, SourceFrame(), bottom), 300);
    EXPECT_LT(CountChanged(alone, SourceFrame(), QRect(0, 0, 320, 150)), 50);

    const QImage cut = RunAccepted(WatermarkClips::Get().mp4,
                                   QStringList{Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "ChPrecise", "1"})}
                                       + TextWatermark(QStringLiteral("水印")),
                                   2);
    ASSERT_FALSE(cut.isNull());
    // One second into the cut result is two seconds into the source.
    const QImage sourceLater = DecodeFrame(WatermarkClips::Get().mp4, 2);
    EXPECT_GT(CountChanged(cut, sourceLater, bottom), 300);
    EXPECT_LT(CountChanged(cut, sourceLater, QRect(0, 0, 320, 150)), 50);
}

TEST_F(WatermarkScenarioTest, TextWatermarkKeepsTheOtherOptionsWork)
{
    // The flip and the text: the text is drawn onto the flipped video, not onto the source.
    const QImage frame = RunAccepted(WatermarkClips::Get().mp4, QStringList{Cmd({"set", "ChRotate", "1"}),
                                                                   Cmd({"set", "CmbRotate", "5"})}
                                                           + TextWatermark(QStringLiteral("水印"), kTopLeft));
    ASSERT_FALSE(frame.isNull());
    // Mirrored top to bottom only. Text drawn before the flip would land in the bottom rows, where
    // the first check allows almost no change, and be absent from the top 80 rows, where the
    // second requires it.
    const QImage flipped = SourceFrame().mirrored(false, true);
    EXPECT_LT(CountChanged(frame, flipped, QRect(0, 100, 320, 140)), 50);
    EXPECT_GT(CountChanged(frame, flipped, QRect(0, 0, 320, 80)), 300);
}

} // namespace
} // namespace vantrel
