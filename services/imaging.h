#pragma once
// The editor's picture operations: pictures held in memory (load, resample, blur,
// flips, drawing onto a canvas, JPEG and BMP saves) and file-to-file operations (scale a file,
// convert a file to JPEG, read a file's size). Files are recognised by content, and every save
// replaces its target only when the whole picture was written (services/imaging_files.h), so a
// failed call leaves its output missing or as it was, never half written.
//
// The calls keep the names the editor has always used for them. The constant trailing arguments
// of the old picture libraries (load flags, resample quality, draw modes, save options) meant
// nothing to the callers and are not taken.

#include <QImage>
#include <QString>

#include <utility>

class QPainter;

namespace vantrel {

// An owned picture. An empty handle holds no picture. Handles move but never copy, so every
// picture has one owner and is released once (by DisposeImage or when the handle goes).
class ImageHandle {
public:
    ImageHandle() = default;
    explicit ImageHandle(QImage image);
    ImageHandle(ImageHandle&&) noexcept = default;
    ImageHandle& operator=(ImageHandle&&) noexcept = default;
    ImageHandle(const ImageHandle&) = delete;
    ImageHandle& operator=(const ImageHandle&) = delete;

    bool IsEmpty() const { return image_.isNull(); }
    const QImage& Image() const { return image_; }
    void Replace(QImage image) { image_ = std::move(image); }

private:
    QImage image_;
};

// Start-up and shut-down of the picture library. Qt's picture support needs neither; the
// start-up and closing sequences call them at their places all the same.
void ImageWizardStartUp();
void ImageWizardShutDown();

// Loads the picture file into `image`. On failure `image` is left empty.
bool LoadImageFromFile(const QString& path, ImageHandle& image);

// Resizes the picture in place to exactly width x height (smooth filter, proportions not kept).
bool ResampleImage(ImageHandle& image, int width, int height);

// Blurs the picture in place; the strength is the blur radius in pixels (the editor uses 30).
bool FarBlur(ImageHandle& image, int strength);

// Mirrors the picture in place, left-right or top-bottom.
bool FlipHorizontal(ImageHandle& image);
bool FlipVertical(ImageHandle& image);

// Draws the source rectangle of the picture scaled into the destination rectangle of the canvas.
// Parts of the source rectangle beyond the picture draw nothing.
bool DrawImageToHdc(const ImageHandle& image, QPainter& canvas, int x, int y, int width, int height,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight);

// Saves the picture as JPEG (quality clamped to 0..100) or as BMP.
bool SaveImageToJpgFile(const ImageHandle& image, const QString& path, int quality);
bool SaveImageToBmpFile(const ImageHandle& image, const QString& path);

// Releases the picture; the handle is empty afterwards.
void DisposeImage(ImageHandle& image);

// Scales the source picture to exactly width x height and writes it to the destination in the
// format its extension names (.jpg, .png with transparency kept, .bmp, .tif...). Source and
// destination may be the same file. False, with the destination untouched, for an extension that
// names no writable format (.gif).
bool ZoomPic(const QString& source, const QString& destination, int width, int height);

// Writes the source picture to the destination as JPEG of that quality, whatever the
// destination's extension; source and destination may be the same file.
bool BmpToJpg(const QString& source, const QString& destination, int quality);

// The picture's width and height in pixels; both 0 (and false) when it cannot be read.
bool GetWidHeight(const QString& path, int& width, int& height);

} // namespace vantrel
