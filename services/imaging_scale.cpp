/*
 * Draws a picture file onto a transparent canvas and writes the result through Qt's image writers.
 * ResizePicture is the whole-picture case of CropScalePng, which loads the source, draws it as the
 * mode says and hands the canvas to SaveImageAs. That function turns a format code into a MIME
 * type, has GetEncoderClsid look up an installed writer for it, and leaves the replacing of the
 * target to WritePictureFile.
 */
#include "services/imaging_scale.h"

#include "services/imaging_files.h"

#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace vantrel {
namespace {

struct SaveFormat {
    int code;
    const char* mimeType;
};

constexpr SaveFormat kSaveFormats[] = {
    {kSaveAsBmp, "image/bmp"},  {kSaveAsJpeg, "image/jpeg"}, {kSaveAsPng, "image/png"},
    {kSaveAsGif, "image/gif"},  {kSaveAsTiff, "image/tiff"},
};

constexpr int kTiffLzwCompression = 1;

// The quality argument that CropScalePng passes; PNG ignores it.
constexpr int kCropScaleQuality = 80;

// An unknown code yields nullptr, which SaveImageAs tests before it looks for a writer.
const char* MimeTypeOfCode(int formatCode)
{
    const auto* found = std::find_if(std::begin(kSaveFormats), std::end(kSaveFormats),
                                     [&](const SaveFormat& f) { return f.code == formatCode; });
    return found == std::end(kSaveFormats) ? nullptr : found->mimeType;
}

void DrawByMode(QPainter& painter, const QImage& source, int x, int y, int sourceWidth,
                int sourceHeight, CropScaleMode mode, int width, int height,
                const QString& overlayPath, int overlayWidth, int overlayHeight)
{
    const QRect target(0, 0, width, height);
    if (mode == CropScaleMode::Crop) {
        // Both rectangles measure width x height, so pixels are copied one to one; sourceWidth and
        // sourceHeight play no part here.
        painter.drawImage(target, source, QRect(x, y, width, height));
        return;
    }
    painter.drawImage(target, source, QRect(0, 0, sourceWidth, sourceHeight));
    if (mode == CropScaleMode::ScaleWithOverlay) {
        const QImage overlay = ReadPictureFile(overlayPath);
        // An overlay that cannot be read is skipped: the scaled picture is still saved and
        // reported as saved.
        if (!overlay.isNull())
            painter.drawImage(QPoint(x, y), overlay, QRect(0, 0, overlayWidth, overlayHeight));
    }
}

} // namespace

bool ResizePicture(const QString& source, const QString& destination, int width, int height)
{
    int sourceWidth = 0;
    int sourceHeight = 0;
    // The result needs no check: CropScalePng loads the source itself and returns for an
    // unreadable one before it uses these sizes.
    GetWidHeight(source, sourceWidth, sourceHeight);
    return CropScalePng(source, destination, 0, 0, sourceWidth, sourceHeight, CropScaleMode::Scale, width, height)
        == kCropScaleSaved;
}

int CropScalePng(const QString& source, const QString& destination, int x, int y, int sourceWidth,
                 int sourceHeight, CropScaleMode mode, int width, int height,
                 const QString& overlayPath, int overlayWidth, int overlayHeight)
{
    // Loading comes before the size check, so an unreadable source gives -1 even when width or
    // height is invalid too.
    const QImage picture = ReadPictureFile(source);
    if (picture.isNull())
        return kCropScaleSourceNotLoaded;
    if (width <= 0 || height <= 0)
        return kCropScaleNotSaved;
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return kCropScaleNotSaved;
    canvas.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must finish with the canvas before the
        // canvas is moved into the handle below.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawByMode(painter, picture, x, y, sourceWidth, sourceHeight, mode, width, height,
                   overlayPath, overlayWidth, overlayHeight);
    }
    return SaveImageAs(ImageHandle(std::move(canvas)), destination, kSaveAsPng, kCropScaleQuality)
        ? kCropScaleSaved
        : kCropScaleNotSaved;
}

bool SaveImageAs(ImageHandle image, const QString& path, int formatCode, int quality)
{
    const char* mimeType = MimeTypeOfCode(formatCode);
    QByteArray format;
    if (image.IsEmpty() || mimeType == nullptr || GetEncoderClsid(mimeType, format) < 0)
        return false;
    PictureEncoding encoding{format};
    QImage picture = image.Image();
    // Only JPEG takes the caller's quality, clamped (150 becomes 100); the other formats keep the
    // writer's default of -1.
    if (formatCode == kSaveAsJpeg)
        encoding = JpegEncoding(quality);
    if (formatCode == kSaveAsTiff) {
        encoding.compression = kTiffLzwCompression;
        picture = picture.convertToFormat(QImage::Format_RGB888);
    }
    return WritePictureFile(picture, path, encoding);
}

int GetEncoderClsid(const QString& mimeType, QByteArray& format)
{
    // Cleared first, so both failing returns below leave it empty.
    format.clear();
    const QList<QByteArray> mimeTypes = QImageWriter::supportedMimeTypes();
    for (qsizetype i = 0; i < mimeTypes.size(); ++i) {
        const QString installed = QString::fromLatin1(mimeTypes[i]);
        if (installed.compare(mimeType, Qt::CaseInsensitive) != 0)
            continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mimeTypes[i]);
        if (formats.isEmpty())
            return -1;
        format = formats.first();
        // Counting from 1 makes a match at index 0 return 1, and a negative result always means
        // that no writer was found.
        return int(i + 1);
    }
    return -1;
}

} // namespace vantrel
