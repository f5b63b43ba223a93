/*
 * Exercises the picture functions on files and images that the tests generate themselves: loading,
 * flips, blur and resampling in memory, drawing on a canvas, saving, and scaling from file to
 * file. The helpers paint pictures with known colours at known places, write them under awkward
 * names, and read results back for comparison by size, by pixel, or by leading bytes. Results on
 * disk are mostly read back through the loader under test, so a broken loader makes save and scale
 * tests fail too. Failure cases first put known bytes in the targets, then check that neither
 * those bytes nor the folder's list of files has changed. Each test works in its own temporary
 * folder, so none depends on another's files.
 */
#include "services/imaging.h"
#include "services/imaging_files.h"
#include "services/imaging_scale.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;

namespace {

// The channels of these colours are 0 or 255, so any two of them differ by 255 in at least one
// channel, far beyond the tolerances used below.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kMagenta(255, 0, 255);

// Four coloured quadrants (red, green / blue, yellow), so that flips, crops and draws show
// where each part of a picture went.
QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // The right and bottom parts take the remainder of an odd size: a width of 5 splits into 2 and
    // 3, so no pixel stays unpainted.
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kRed);
    painter.fillRect(halfWidth, 0, width - halfWidth, halfHeight, kGreen);
    painter.fillRect(0, halfHeight, halfWidth, height - halfHeight, kBlue);
    painter.fillRect(halfWidth, halfHeight, width - halfWidth, height - halfHeight, kYellow);
    return image;
}

// A transparent picture with an opaque square of `colour` in its middle half.
QImage SquareOnTransparent(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so the area around the square must be cleared
    // first.
    image.fill(Qt::transparent);
    // For 40 x 30 the square covers x 10 to 29 and y 7 to 21. The temporary painter ends with this
    // statement, before the image is returned.
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, colour);
    return image;
}

QImage Solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, and KindOf reports
    // both as "missing".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE needs a function that returns void, and it leaves only this helper: the calling
    // test runs on after a failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The file's format as its first bytes tell it.
QString KindOf(const QString& path)
{
    const QByteArray head = Bytes(path).left(4);
    if (head.startsWith("\x89PNG"))
        return "png";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith("BM"))
        return "bmp";
    // The explicit length of 4 keeps the zero byte inside each signature; as plain C strings they
    // would end there, and "MM" alone would be compared.
    if (head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4))
        return "tiff";
    return head.isEmpty() ? "missing" : "other";
}

QString Save(const QImage& image, const QString& path, const char* format)
{
    // The format argument decides what is written whatever the suffix, which lets a test store
    // JPEG data under a .bmp name.
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QImage Read(const QString& path)
{
    ImageHandle image;
    // The result of the load is not checked here, so a failure shows up in the caller's comparison
    // of size or pixels.
    LoadImageFromFile(path, image);
    return image.Image();
}

// The colour at a point, without premultiplication, for comparing with the test colours.
QColor At(const QImage& image, int x, int y)
{
    // QColor's == also compares the colour model, so both sides have to be in RGB.
    return image.pixelColor(x, y).toRgb();
}

// Colours of a lossless result are exact; a small tolerance covers smooth scaling at the
// middle of a flat area.
bool Near(const QColor& a, const QColor& b, int tolerance = 2)
{
    // Alpha counts as well, so a transparent pixel does not pass for an opaque one with the same
    // red, green and blue.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::string Name(const QColor& colour)
{
    // HexArgb puts alpha first, so opaque red appears as #ffff0000 in a failure message.
    return colour.name(QColor::HexArgb).toStdString();
}

// A folder whose name holds blanks, quotes and Chinese characters, like users' folders do.
QString OddFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("水印 图片 'a' \"b\""));
    QDir().mkpath(folder);
    // The trailing slash lets the tests append a file name directly.
    return folder + '/';
}

// A picture wider than JPEG allows: the JPEG writer fails only after it has started writing.
QImage TooWideForJpeg()
{
    // JPEG stores its width in 16 bits, so 65535 is the format's limit. One row keeps the picture
    // small at 280000 bytes.
    return Solid(70000, 1, kRed);
}

} // namespace

TEST(ImagingLoad, PicturesAreRecognisedByContentWhateverTheirName)
{
    QTemporaryDir dir;
    const QString odd = OddFolder(dir);
    const QImage picture = Quadrants(40, 30);
    // "JPEG in.bmp" has a misleading suffix and "PNG without extension" has none, so a loader that
    // went by the name would fail on them.
    const struct { QString name; const char* format; } cases[] = {
        {"a.png", "png"},
        {"a.jpg", "jpeg"},
        {"a.bmp", "bmp"},
        {"JPEG in.bmp", "jpeg"},
        {"PNG without extension", "png"},
        {"背景 'x' \"y\".png", "png"},
    };
    for (const auto& c : cases) {
        const QString path = Save(picture, odd + c.name, c.format);
        ImageHandle image;
        EXPECT_TRUE(LoadImageFromFile(path, image)) << c.name.toStdString();
        EXPECT_EQ(image.Image().size(), QSize(40, 30)) << c.name.toStdString();
        int width = 0;
        int height = 0;
        EXPECT_TRUE(GetWidHeight(path, width, height)) << c.name.toStdString();
        EXPECT_EQ(QSize(width, height), QSize(40, 30)) << c.name.toStdString();
    }
}

TEST(ImagingLoad, UnreadableInputsLeaveAnEmptyHandleAndZeroSize)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.png");
    WriteBytes(text, "not a picture");
    const QString truncated = Save(Quadrants(40, 30), dir.filePath("cut.png"), "png");
    // Twenty bytes keep the PNG signature and the header chunk only as far as the width, so the
    // file looks like a PNG but has no complete header.
    WriteBytes(truncated, Bytes(truncated).left(20));
    for (const QString& path : {dir.filePath("missing.png"), text, truncated, dir.path(), QString()}) {
        // The handle starts with a picture, so it can only be empty afterwards if the failed load
        // cleared it.
        ImageHandle image(Quadrants(4, 4));
        EXPECT_FALSE(LoadImageFromFile(path, image)) << path.toStdString();
        EXPECT_TRUE(image.IsEmpty()) << path.toStdString();
        // Starting from 7 shows that a failed call sets both sizes to zero and does not just leave
        // them alone.
        int width = 7;
        int height = 7;
        EXPECT_FALSE(GetWidHeight(path, width, height)) << path.toStdString();
        EXPECT_EQ(QSize(width, height), QSize(0, 0)) << path.toStdString();
    }
}

TEST(ImagingInMemory, FlipsMirrorAndResampleGivesTheExactSize)
{
    ImageHandle image(Quadrants(40, 30));
    ASSERT_TRUE(FlipHorizontal(image));
    EXPECT_EQ(At(image.Image(), 0, 0), kGreen);
    EXPECT_EQ(At(image.Image(), 39, 29), kBlue);
    // Works on the picture already mirrored left to right. Both flips together turn it by 180
    // degrees, so yellow from the bottom right ends at the top left.
    ASSERT_TRUE(FlipVertical(image));
    EXPECT_EQ(At(image.Image(), 0, 0), kYellow);
    EXPECT_EQ(At(image.Image(), 39, 29), kRed);

    // 17 x 91 has a quite different shape from 40 x 30, so a resample that kept the proportions
    // would miss the size.
    ASSERT_TRUE(ResampleImage(image, 17, 91));
    EXPECT_EQ(image.Image().size(), QSize(17, 91));
    // A zero or negative side is refused, and the picture keeps the 17 x 91 size of the last good
    // call.
    EXPECT_FALSE(ResampleImage(image, 0, 5));
    EXPECT_FALSE(ResampleImage(image, 5, -1));
    EXPECT_EQ(image.Image().size(), QSize(17, 91));

    // From here on the handle is empty, and each operation must report failure without putting a
    // picture into it.
    DisposeImage(image);
    EXPECT_TRUE(image.IsEmpty());
    const std::function<bool(ImageHandle&)> operations[] = {
        FlipHorizontal,
        FlipVertical,
        [](ImageHandle& h) { return ResampleImage(h, 5, 5); },
        [](ImageHandle& h) { return FarBlur(h, 30); },
    };
    for (const auto& operation : operations) {
        EXPECT_FALSE(operation(image));
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(ImagingInMemory, FarBlurTurnsAnEdgeIntoASmoothRamp)
{
    // Black in columns 0 to 99 and white in 100 to 199, so the edge lies exactly in the middle.
    QImage edge = Solid(200, 10, Qt::black);
    QPainter(&edge).fillRect(100, 0, 100, 10, kWhite);
    ImageHandle image(edge);
    ASSERT_TRUE(FarBlur(image, 30));
    const QImage blurred = image.Image();
    ASSERT_EQ(blurred.size(), edge.size());
    int largestStep = 0;
    for (int x = 1; x < 200; ++x) {
        const int step = At(blurred, x, 5).red() - At(blurred, x - 1, 5).red();
        // The brightness may never fall from left to right; a dip would be ringing or a stripe in
        // the ramp.
        EXPECT_GE(step, 0) << "at " << x;
        largestStep = std::max(largestStep, step);
    }
    // The reds climb by at least 247 - 8 = 239 in all by the limits below, so with steps of at
    // most 6 the ramp has to spread over 40 columns or more.
    EXPECT_LE(largestStep, 6);
    // The two columns beside the edge mirror each other around mid-grey, so their sum stays at 255
    // but for rounding; a blur shifted to one side would move it.
    EXPECT_NEAR(At(blurred, 99, 5).red() + At(blurred, 100, 5).red(), 255, 4);
    EXPECT_LE(At(blurred, 0, 5).red(), 8);
    EXPECT_GE(At(blurred, 199, 5).red(), 247);
    // Row 0 and row 9 have no neighbours beyond the border, so this fails if the blur treats the
    // vertical border differently from column to column or darkens one side.
    EXPECT_EQ(At(blurred, 50, 0), At(blurred, 50, 9)) << "rows of a vertical edge stay alike";
}

TEST(ImagingInMemory, FarBlurKeepsFlatAreasAndTransparentColours)
{
    ImageHandle flat(Solid(30, 20, QColor(90, 140, 200)));
    ASSERT_TRUE(FarBlur(flat, 30));
    // Corners have the most neighbours outside the picture. A blur that counted those as black
    // would darken them, so the flat colour must come back exactly.
    for (const QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 19), QPoint(29, 19)})
        EXPECT_EQ(At(flat.Image(), corner.x(), corner.y()), QColor(90, 140, 200));

    ImageHandle square(SquareOnTransparent(80, 80, kRed));
    ASSERT_TRUE(FarBlur(square, 10));
    ASSERT_TRUE(square.Image().hasAlphaChannel());
    // The square covers 20 to 59, so x = 18 lies two pixels outside it, within reach of a blur of
    // 10. The corner at 0,0 is 20 pixels away on both axes and must stay fully transparent.
    const QColor fringe = At(square.Image(), 18, 40);
    EXPECT_GT(fringe.alpha(), 0);
    EXPECT_LT(fringe.alpha(), 255);
    // The colour is rebuilt without alpha because Near compares alpha too. Averaging colours
    // without weighting them by alpha would mix in the black of the transparent pixels and darken
    // the red.
    EXPECT_TRUE(Near(QColor(fringe.red(), fringe.green(), fringe.blue()), kRed, 3))
        << "a half-transparent fringe keeps the square's colour: " << Name(fringe);
    EXPECT_EQ(At(square.Image(), 0, 0).alpha(), 0);
}

TEST(ImagingCanvas, DrawImageToHdcDrawsTheSourceRectangleIntoTheDestination)
{
    struct Probe { QPoint point; QColor colour; };
    // The probes sit on the last pixel inside a destination and the first one outside: 10 + 20
    // makes 29 the last and 30 the first free. In the last case half of each source side lies
    // beyond the 20 x 20 picture, so only the top-left quarter is drawn at its own scale and the
    // rest stays white, not stretched over.
    const struct {
        const char* what;
        QImage picture;
        QRect destination;
        QRect source;
        std::vector<Probe> probes;
    } cases[] = {
        {"top-left part of a frame, unscaled", Quadrants(40, 40), {10, 10, 20, 20}, {0, 0, 20, 20},
         {{{10, 10}, kRed}, {{29, 29}, kRed}, {{30, 30}, kWhite}, {{9, 9}, kWhite}}},
        {"whole picture scaled up", Quadrants(4, 4), {0, 0, 40, 40}, {0, 0, 4, 4},
         {{{5, 5}, kRed}, {{35, 5}, kGreen}, {{5, 35}, kBlue}, {{35, 35}, kYellow}, {{45, 45}, kWhite}}},
        {"inner part scaled", Quadrants(40, 40), {0, 0, 60, 60}, {20, 20, 20, 20},
         {{{1, 1}, kYellow}, {{58, 58}, kYellow}}},
        {"source beyond the picture", Solid(20, 20, kMagenta), {0, 0, 40, 40}, {0, 0, 40, 40},
         {{{10, 10}, kMagenta}, {{19, 19}, kMagenta}, {{30, 30}, kWhite}, {{30, 5}, kWhite}}},
    };
    for (const auto& c : cases) {
        // A fresh canvas for each case, so that nothing drawn earlier can satisfy a probe.
        QImage canvas = Solid(60, 60, kWhite);
        {
            // The painter lives in its own block so that painting has ended before the canvas
            // pixels are read.
            QPainter painter(&canvas);
            const QRect& d = c.destination;
            const QRect& s = c.source;
            EXPECT_TRUE(DrawImageToHdc(ImageHandle(c.picture), painter, d.x(), d.y(), d.width(),
                                       d.height(), s.x(), s.y(), s.width(), s.height()))
                << c.what;
        }
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(Near(At(canvas, probe.point.x(), probe.point.y()), probe.colour))
                << c.what << " at " << probe.point.x() << "," << probe.point.y() << ": "
                << Name(At(canvas, probe.point.x(), probe.point.y()));
    }
}

TEST(ImagingCanvas, NothingIsDrawnWithoutAPictureOrAnActiveCanvas)
{
    QImage canvas = Solid(10, 10, kWhite);
    // A painter without a device is not active, so there is nothing to draw on.
    QPainter inactive;
    EXPECT_FALSE(DrawImageToHdc(ImageHandle(Solid(4, 4, kRed)), inactive, 0, 0, 10, 10, 0, 0, 4, 4));
    QPainter painter(&canvas);
    EXPECT_FALSE(DrawImageToHdc(ImageHandle(), painter, 0, 0, 10, 10, 0, 0, 4, 4));
    // A source rectangle of width 0 counts as nothing to draw, though the picture and the canvas
    // are both usable.
    EXPECT_FALSE(DrawImageToHdc(ImageHandle(Solid(4, 4, kRed)), painter, 0, 0, 10, 10, 0, 0, 0, 4));
    // Painting ends before the comparison, which then shows that the refused calls left every
    // pixel white.
    painter.end();
    EXPECT_EQ(canvas, Solid(10, 10, kWhite));
}

TEST(ImagingSaves, JpegAndBmpSavesWriteTheirFormatAndClampTheQuality)
{
    QTemporaryDir dir;
    const QString odd = OddFolder(dir);
    // Varied detail in all three channels makes the JPEG size depend on the quality; a flat colour
    // would compress to nearly the same size at 10 and 95.
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const ImageHandle image(noisy);
    // Saves under a name that holds the quality and returns the bytes, so that clamped and limit
    // values can be compared as whole files.
    const auto jpeg = [&](int quality) {
        const QString path = odd + QStringLiteral("帧 q%1.jpg").arg(quality);
        EXPECT_TRUE(SaveImageToJpgFile(image, path, quality)) << quality;
        EXPECT_EQ(KindOf(path), "jpeg") << quality;
        return Bytes(path);
    };
    EXPECT_LT(jpeg(10).size(), jpeg(95).size());
    // Equal bytes show that 150 was clamped to 100, and below that -5 to 0, with neither refused.
    EXPECT_EQ(jpeg(150), jpeg(100));
    EXPECT_EQ(jpeg(-5), jpeg(0));

    const QString bmp = odd + "Tmp.bmp";
    ASSERT_TRUE(SaveImageToBmpFile(image, bmp));
    EXPECT_EQ(KindOf(bmp), "bmp");
    // QImage's == also compares the pixel format, which the loader may choose differently, so the
    // result is converted first. BMP loses nothing, hence the exact match.
    EXPECT_EQ(Read(bmp).convertToFormat(QImage::Format_RGB32), noisy);
}

TEST(ImagingSaves, AFailedSaveLeavesTheTargetAsItWasAndNoStrayFiles)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("frame.jpg");
    WriteBytes(target, "old frame");
    // A plain file that one case uses as if it were a folder.
    const QString notAFolder = dir.filePath("file");
    WriteBytes(notAFolder, "x");
    const struct { const char* what; std::function<bool()> save; } cases[] = {
        {"writer fails midway", [&] { return SaveImageToJpgFile(ImageHandle(TooWideForJpeg()), target, 90); }},
        {"empty handle, JPEG", [&] { return SaveImageToJpgFile(ImageHandle(), target, 90); }},
        {"empty handle, BMP", [&] { return SaveImageToBmpFile(ImageHandle(), target); }},
        {"target is a folder", [&] { return SaveImageToBmpFile(ImageHandle(Quadrants(4, 4)), dir.path()); }},
        {"folder is a file", [&] { return SaveImageToBmpFile(ImageHandle(Quadrants(4, 4)), notAFolder + "/a.bmp"); }},
        {"missing folder", [&] { return SaveImageToJpgFile(ImageHandle(Quadrants(4, 4)), dir.filePath("no/a.jpg"), 90); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.save()) << c.what;
        EXPECT_EQ(Bytes(target), "old frame") << c.what;
        // The list is sorted by name and includes folders, so it would show a leftover temporary
        // file as well as a "no" folder created for the last case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList({"file", "frame.jpg"}))
            << c.what;
    }
}

// The compositor's workers stage files that its window thread places later, or never (a stop):
// a staged picture changes its target only when placed, once, and leaves nothing behind.
TEST(ImagingSaves, AStagedPictureReplacesItsTargetOnlyWhenPlacedAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("000002.jpg");
    WriteBytes(target, "extracted frame");
    // Lists the folder anew on each call, so every check sees its current state.
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files); };
    {
        StagedPicture staged = StagePictureBytes(target, "composed frame");
        ASSERT_FALSE(staged.IsEmpty());
        StagedPicture moved = std::move(staged);
        // The move hands the staged file over, so the old object has nothing left to place and the
        // target stays untouched.
        EXPECT_FALSE(staged.Place());
        // While staged, the new picture is a second file in the target's own folder; the
        // destructor at the end of this block removes it.
        EXPECT_EQ(files().size(), 2);
        EXPECT_EQ(Bytes(target), "extracted frame");
    } // dropped unplaced
    EXPECT_EQ(files(), QStringList({"000002.jpg"}));
    EXPECT_EQ(Bytes(target), "extracted frame");

    // The format is given explicitly, so BMP data ends up under the .jpg name of the target.
    StagedPicture bmp = StagePicture(Quadrants(4, 4), target, {"bmp"});
    EXPECT_TRUE(bmp.Place());
    EXPECT_EQ(Read(target), Quadrants(4, 4).convertToFormat(Read(target).format()));
    // Placing uses up the staged file, so a second call reports failure and changes nothing.
    EXPECT_FALSE(bmp.Place());
    // Empty content stages nothing at all, so an extracted frame cannot be replaced by an empty
    // file.
    EXPECT_TRUE(StagePictureBytes(target, {}).IsEmpty());
    EXPECT_EQ(files(), QStringList({"000002.jpg"}));
}

TEST(ImagingFileOps, ZoomPicWritesTheFormatThatTheDestinationNames)
{
    QTemporaryDir dir;
    const QString odd = OddFolder(dir);
    const QString source = Save(SquareOnTransparent(40, 30, kRed), odd + "水印 'w'.png", "png");
    // The suffix of the destination picks the writer, without regard to case. This differs from
    // loading, where the content decides.
    const struct { const char* name; const char* kind; } cases[] = {
        {"z.png", "png"}, {"z.PNG", "png"}, {"z.jpg", "jpeg"}, {"z.JPEG", "jpeg"},
        {"z.bmp", "bmp"}, {"z.tif", "tiff"}, {"缩放 \"z\".png", "png"},
    };
    for (const auto& c : cases) {
        const QString destination = odd + QString::fromUtf8(c.name);
        EXPECT_TRUE(ZoomPic(source, destination, 25, 13)) << c.name;
        EXPECT_EQ(KindOf(destination), c.kind) << c.name;
        EXPECT_EQ(Read(destination).size(), QSize(25, 13)) << c.name;
    }
    // The square covers the middle half of each side, so 12,6 in the 25 x 13 result lies well
    // inside it and the smooth scaling leaves its red exact.
    const QImage png = Read(odd + "z.png");
    EXPECT_EQ(At(png, 0, 0).alpha(), 0) << "transparency kept";
    EXPECT_EQ(At(png, 12, 6), kRed);
}

TEST(ImagingFileOps, BackgroundIsScaledAndConvertedInPlace)
{
    // The background work file: scaled into itself, then rewritten as JPEG under its .bmp name.
    QTemporaryDir dir;
    const QString back = Save(Quadrants(40, 30), dir.filePath("Back.bmp"), "bmp");
    // Source and destination are the same path, so the picture has to be read completely before
    // the file is replaced.
    ASSERT_TRUE(ZoomPic(back, back, 64, 36));
    EXPECT_EQ(KindOf(back), "bmp");
    EXPECT_EQ(Read(back).size(), QSize(64, 36));
    // The name stays Back.bmp while the content becomes JPEG, which works because later loads go
    // by content.
    ASSERT_TRUE(BmpToJpg(back, back, 88));
    EXPECT_EQ(KindOf(back), "jpeg");
    const QImage converted = Read(back);
    EXPECT_EQ(converted.size(), QSize(64, 36));
    // Point 8,8 lies inside the red quadrant of 32 x 18 pixels; the wider tolerance of 12 allows
    // for JPEG loss.
    EXPECT_TRUE(Near(At(converted, 8, 8), kRed, 12)) << Name(At(converted, 8, 8));

    // The converter takes other formats than BMP as its source, here a PNG with transparency.
    const QString png = Save(SquareOnTransparent(20, 20, kBlue), dir.filePath("p.png"), "png");
    ASSERT_TRUE(BmpToJpg(png, dir.filePath("p.jpg"), 94));
    EXPECT_EQ(KindOf(dir.filePath("p.jpg")), "jpeg");
}

TEST(ImagingFileOps, FailedFileOperationsLeaveTheirTargetsAsTheyWere)
{
    QTemporaryDir dir;
    const QString source = Save(Quadrants(40, 30), dir.filePath("src.jpg"), "jpeg");
    const QByteArray sourceBytes = Bytes(source);
    const QString text = dir.filePath("text.png");
    WriteBytes(text, "not a picture");
    const QString target = dir.filePath("target.png");
    const QString gif = dir.filePath("target.gif");
    const QString jpegTarget = dir.filePath("target.jpg");
    for (const QString& path : {target, gif, jpegTarget})
        WriteBytes(path, "old");
    // The in-place case is the most delicate: source and target are one file and the writer fails
    // on the width, so the original bytes must survive.
    const struct { const char* what; std::function<bool()> call; } cases[] = {
        {"GIF has no writer", [&] { return ZoomPic(source, gif, 10, 10); }},
        {"no extension", [&] { return ZoomPic(source, dir.filePath("noext"), 10, 10); }},
        {"missing source", [&] { return ZoomPic(dir.filePath("missing.png"), target, 10, 10); }},
        {"unreadable source", [&] { return ZoomPic(text, target, 10, 10); }},
        {"zero width", [&] { return ZoomPic(source, target, 0, 10); }},
        {"in place, writer fails", [&] { return ZoomPic(source, source, 70000, 1); }},
        {"convert, missing source", [&] { return BmpToJpg(dir.filePath("missing.bmp"), jpegTarget, 88); }},
        {"convert, unreadable source", [&] { return BmpToJpg(text, jpegTarget, 88); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(Bytes(source), sourceBytes) << c.what;
        for (const QString& path : {target, gif, jpegTarget})
            EXPECT_EQ(Bytes(path), "old") << c.what;
        EXPECT_FALSE(QFile::exists(dir.filePath("noext"))) << c.what;
        // The five files are the source, the text file and the three targets; a sixth would be a
        // leftover from a failed call.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5) << c.what;
    }
}

// ---- Watermark scaling into PNG

namespace {

// Reads a 16- or 32-bit value of a little-endian TIFF's first directory entry with the tag.
int TiffTag(const QByteArray& tiff, int tag)
{
    // Low byte first; the shift binds tighter than the |, so bytes 2A 00 give 42. The uchar casts
    // stop bytes above 127 from turning negative.
    const auto u16 = [&](int at) { return int(uchar(tiff[at])) | int(uchar(tiff[at + 1])) << 8; };
    // Bytes 4 to 7 of the header hold the offset of the first directory.
    const int directory = u16(4) | u16(6) << 16;
    for (int i = 0; i < u16(directory); ++i) {
        // A directory starts with a 2-byte count, followed by entries of 12 bytes: tag, type,
        // count and value, with the value at byte 8.
        const int entry = directory + 2 + 12 * i;
        if (u16(entry) == tag)
            return u16(entry + 8);
    }
    // No real value read above can be negative, so -1 clearly means that the tag is absent.
    return -1;
}

} // namespace

TEST(PictureScaling, ResizePictureWritesTheScaledPngWithItsTransparency)
{
    QTemporaryDir dir;
    const QString odd = OddFolder(dir);
    const QString source = Save(SquareOnTransparent(40, 30, kRed), odd + "SYTmp.png", "png");
    const QString destination = odd + "png.png";
    ASSERT_TRUE(ResizePicture(source, destination, 80, 60));
    EXPECT_EQ(KindOf(destination), "png");
    const QImage scaled = Read(destination);
    EXPECT_EQ(scaled.size(), QSize(80, 60));
    // Doubling the size moves the square to x 20 to 59 and y 14 to 43, so 2,2 stays transparent
    // and 40,30 is solid red.
    EXPECT_EQ(At(scaled, 2, 2).alpha(), 0);
    EXPECT_EQ(At(scaled, 40, 30), kRed);

    const QString jpeg = Save(Quadrants(40, 30), odd + "photo.jpg", "jpeg");
    // The destination already exists from the first call and is replaced; a JPEG source still
    // gives a PNG.
    ASSERT_TRUE(ResizePicture(jpeg, destination, 20, 15));
    EXPECT_EQ(KindOf(destination), "png");
    EXPECT_EQ(Read(destination).size(), QSize(20, 15));
}

TEST(PictureScaling, ResizePictureReportsWhatItCouldNotDo)
{
    QTemporaryDir dir;
    const QString source = Save(SquareOnTransparent(40, 30, kRed), dir.filePath("w.png"), "png");
    const QString text = dir.filePath("text.png");
    WriteBytes(text, "not a picture");
    const QString destination = dir.filePath("png.png");
    WriteBytes(destination, "old");
    EXPECT_FALSE(ResizePicture(text, destination, 20, 20));
    EXPECT_FALSE(ResizePicture(dir.filePath("missing.png"), destination, 20, 20));
    // A size of zero is a failure, and like the two bad sources it must leave the old destination
    // bytes in place.
    EXPECT_FALSE(ResizePicture(source, destination, 0, 0)) << "the check box's trial passes no size";
    EXPECT_EQ(Bytes(destination), "old");
}

TEST(PictureScaling, CropScalePngDrawsByMode)
{
    QTemporaryDir dir;
    const QString source = Save(Quadrants(40, 40), dir.filePath("q.png"), "png");
    const QString overlay = Save(Solid(10, 10, kMagenta), dir.filePath("o.png"), "png");
    const QString target = dir.filePath("out.png");
    struct Probe { QPoint point; QColor colour; };
    // The meaning of x and y depends on the mode: the corner of the cut in Crop, the place of the
    // overlay in ScaleWithOverlay. A crop at 30,30 finds only 10 x 10 pixels of the 40 x 40
    // picture, so 9,9 is yellow and 15,15 transparent. An overlay of 6 x 6 at 5,5 ends at 10,10,
    // which leaves 11,11 red.
    const struct {
        const char* what;
        int x, y;
        CropScaleMode mode;
        QSize size;
        std::vector<Probe> probes;
    } cases[] = {
        {"crop the top-right quadrant", 20, 0, CropScaleMode::Crop, {20, 20},
         {{{0, 0}, kGreen}, {{19, 19}, kGreen}}},
        {"crop reaching beyond the picture", 30, 30, CropScaleMode::Crop, {20, 20},
         {{{0, 0}, kYellow}, {{9, 9}, kYellow}, {{15, 15}, Qt::transparent}}},
        {"scale down", 0, 0, CropScaleMode::Scale, {10, 10},
         {{{2, 2}, kRed}, {{7, 2}, kGreen}, {{2, 7}, kBlue}, {{7, 7}, kYellow}}},
        {"scale with overlay at 5,5 (6 x 6 of it)", 5, 5, CropScaleMode::ScaleWithOverlay, {40, 40},
         {{{5, 5}, kMagenta}, {{10, 10}, kMagenta}, {{11, 11}, kRed}, {{4, 4}, kRed}}},
    };
    for (const auto& c : cases) {
        // The overlay is passed in every mode. In the Scale case it would cover 2,2 if it were
        // drawn, so the red probe there shows that this mode ignores it.
        ASSERT_EQ(CropScalePng(source, target, c.x, c.y, 40, 40, c.mode, c.size.width(),
                               c.size.height(), overlay, 6, 6),
                  kCropScaleSaved)
            << c.what;
        EXPECT_EQ(KindOf(target), "png") << c.what;
        const QImage result = Read(target);
        EXPECT_EQ(result.size(), c.size) << c.what;
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(Near(At(result, probe.point.x(), probe.point.y()), probe.colour))
                << c.what << " at " << probe.point.x() << "," << probe.point.y() << ": "
                << Name(At(result, probe.point.x(), probe.point.y()));
    }
}

TEST(PictureScaling, CropScalePngResults)
{
    QTemporaryDir dir;
    const QString source = Save(Quadrants(40, 40), dir.filePath("q.png"), "png");
    const QString target = dir.filePath("out.png");
    EXPECT_EQ(CropScalePng(dir.filePath("none.png"), target, 0, 0, 40, 40, CropScaleMode::Scale, 10, 10),
              kCropScaleSourceNotLoaded);
    EXPECT_EQ(CropScalePng(source, target, 0, 0, 40, 40, CropScaleMode::Scale, 0, 10), kCropScaleNotSaved);
    EXPECT_EQ(CropScalePng(source, dir.filePath("no/out.png"), 0, 0, 40, 40, CropScaleMode::Scale, 10, 10),
              kCropScaleNotSaved);
    // Has to come before the next call, which does write the target; until here no failed call may
    // have created it.
    EXPECT_FALSE(QFile::exists(target));
    // The scaled picture alone is saved, and the result code does not tell the caller that the
    // overlay was absent.
    EXPECT_EQ(CropScalePng(source, target, 0, 0, 40, 40, CropScaleMode::ScaleWithOverlay, 10, 10,
                           dir.filePath("no overlay.png"), 5, 5),
              kCropScaleSaved)
        << "a missing overlay is left out";
}

TEST(PictureScaling, SaveImageAsWritesTheFormatOfItsCode)
{
    QTemporaryDir dir;
    const QImage picture = SquareOnTransparent(32, 32, kBlue);
    // GIF and the codes 0 and 6 must write nothing, so KindOf finds no file for them.
    const struct { int code; const char* kind; } cases[] = {
        {kSaveAsBmp, "bmp"}, {kSaveAsJpeg, "jpeg"}, {kSaveAsPng, "png"}, {kSaveAsTiff, "tiff"},
        {kSaveAsGif, "missing"}, {0, "missing"}, {6, "missing"},
    };
    for (const auto& c : cases) {
        // The names have no suffix, so only the code can choose the format.
        const QString path = dir.filePath(QStringLiteral("out%1").arg(c.code));
        const bool saved = SaveImageAs(ImageHandle(picture), path, c.code, 80);
        // The return value has to agree with the disk: true exactly when there is a file.
        EXPECT_EQ(saved, KindOf(path) != "missing") << c.code;
        EXPECT_EQ(KindOf(path), c.kind) << c.code;
    }
    // The names out3 and out5 are built from the codes above, so this part relies on kSaveAsPng
    // being 3 and kSaveAsTiff being 5.
    EXPECT_EQ(At(Read(dir.filePath("out3")), 0, 0).alpha(), 0) << "PNG keeps transparency";
    const QByteArray tiff = Bytes(dir.filePath("out5"));
    ASSERT_TRUE(tiff.startsWith("II*"));
    EXPECT_EQ(TiffTag(tiff, 259), 5) << "LZW compression";
    // The picture has an alpha channel, so three samples per pixel show that the TIFF writer drops
    // it.
    EXPECT_EQ(TiffTag(tiff, 277), 3) << "three 8-bit samples: 24-bit colour";

    const auto jpeg = [&](int quality) {
        const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(quality));
        EXPECT_TRUE(SaveImageAs(ImageHandle(Quadrants(64, 64)), path, kSaveAsJpeg, quality));
        return Bytes(path);
    };
    // Quality is clamped here just as in SaveImageToJpgFile: 150 gives the same bytes as 100.
    EXPECT_EQ(jpeg(150), jpeg(100));
    EXPECT_FALSE(SaveImageAs(ImageHandle(), dir.filePath("empty.png"), kSaveAsPng, 80));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.png")));
}

TEST(PictureScaling, GetEncoderClsidFindsInstalledWriters)
{
    const QList<QByteArray> installed = QImageWriter::supportedMimeTypes();
    for (const char* mimeType : {"image/png", "IMAGE/BMP", "Image/jpeg", "image/tiff"}) {
        QByteArray format;
        const int position = GetEncoderClsid(mimeType, format);
        // Positions count from 1, so a found writer is never 0, and the index into the list below
        // is one less.
        ASSERT_GE(position, 1) << mimeType;
        EXPECT_EQ(QString::fromLatin1(installed[position - 1]).compare(mimeType, Qt::CaseInsensitive), 0);
        // The format returned has to be a name that QImageWriter accepts, not just the MIME type's
        // own text.
        EXPECT_TRUE(QImageWriter::supportedImageFormats().contains(format)) << mimeType;
    }
    // "image/pngx" begins with an installed type, so a comparison by prefix would wrongly find it.
    for (const char* missing : {"image/gif", "", "image/pngx"}) {
        // The old content must be cleared on failure, or a caller could go on with the format of
        // an earlier lookup.
        QByteArray format = "stale";
        EXPECT_EQ(GetEncoderClsid(missing, format), -1) << missing;
        EXPECT_TRUE(format.isEmpty()) << missing;
    }
}
