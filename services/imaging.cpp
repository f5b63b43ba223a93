/*
 * Loads, changes, draws and saves pictures, either held in an ImageHandle or taken straight from
 * file to file. The operations that change a picture build a new QImage and put it in the handle
 * in place of the old one. Reading, writing and the choice of encoding go through the picture file
 * helpers, which the in-memory and the file-to-file calls share.
 */
#include "services/imaging.h"

#include "services/imaging_blur.h"
#include "services/imaging_files.h"

#include <QPainter>

namespace vantrel {
namespace {

// JPEG quality of ZoomPic, whose callers name no quality.
constexpr int kZoomJpegQuality = 92;

QImage Scaled(const QImage& image, int width, int height)
{
    // A 400x300 picture asked for at 200x200 comes out squeezed to exactly that size.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ImageHandle::ImageHandle(QImage image)
    : image_(std::move(image))
{
}

void ImageWizardStartUp() {}

void ImageWizardShutDown() {}

bool LoadImageFromFile(const QString& path, ImageHandle& image)
{
    // The result is stored before it is checked, so the handle's earlier picture is given up even
    // when loading fails.
    image.Replace(ReadPictureFile(path));
    return !image.IsEmpty();
}

bool ResampleImage(ImageHandle& image, int width, int height)
{
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return false;
    // The handle is changed only after scaling has succeeded, so a null result leaves the old
    // picture in place.
    QImage scaled = Scaled(image.Image(), width, height);
    if (scaled.isNull())
        return false;
    image.Replace(std::move(scaled));
    return true;
}

bool FarBlur(ImageHandle& image, int strength)
{
    if (image.IsEmpty())
        return false;
    image.Replace(BoxBlurred(image.Image(), strength));
    return true;
}

bool FlipHorizontal(ImageHandle& image)
{
    if (image.IsEmpty())
        return false;
    image.Replace(image.Image().mirrored(true, false));
    return true;
}

bool FlipVertical(ImageHandle& image)
{
    if (image.IsEmpty())
        return false;
    image.Replace(image.Image().mirrored(false, true));
    return true;
}

bool DrawImageToHdc(const ImageHandle& image, QPainter& canvas, int x, int y, int width, int height,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    if (image.IsEmpty() || !canvas.isActive() || width <= 0 || height <= 0 || sourceWidth <= 0
        || sourceHeight <= 0)
        return false;
    // The painter belongs to the caller, so its smoothing hint is put back to its earlier state
    // after drawing.
    const bool wasSmooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRect(x, y, width, height), image.Image(),
                     QRect(sourceX, sourceY, sourceWidth, sourceHeight));
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
    return true;
}

bool SaveImageToJpgFile(const ImageHandle& image, const QString& path, int quality)
{
    return WritePictureFile(image.Image(), path, JpegEncoding(quality));
}

bool SaveImageToBmpFile(const ImageHandle& image, const QString& path)
{
    return WritePictureFile(image.Image(), path, {"bmp"});
}

void DisposeImage(ImageHandle& image)
{
    image.Replace({});
}

bool ZoomPic(const QString& source, const QString& destination, int width, int height)
{
    // The format is settled before the source is read, so an unsuitable extension or size costs no
    // decoding.
    PictureEncoding encoding = EncodingOfExtension(destination);
    if (encoding.format.isEmpty() || width <= 0 || height <= 0)
        return false;
    if (encoding.format == "jpeg" || encoding.format == "jpg")
        encoding = JpegEncoding(kZoomJpegQuality);
    // The source is decoded into memory before writing starts, which is what lets both paths name
    // the same file.
    const QImage picture = ReadPictureFile(source);
    if (picture.isNull())
        return false;
    return WritePictureFile(Scaled(picture, width, height), destination, encoding);
}

bool BmpToJpg(const QString& source, const QString& destination, int quality)
{
    return WritePictureFile(ReadPictureFile(source), destination, JpegEncoding(quality));
}

bool GetWidHeight(const QString& path, int& width, int& height)
{
    const QSize size = PictureFileSize(path);
    // An invalid QSize can hold -1, as a default one does, so zeros are given in its place.
    width = size.isValid() ? size.width() : 0;
    height = size.isValid() ? size.height() : 0;
    return size.isValid();
}

} // namespace vantrel
