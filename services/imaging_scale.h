#pragma once
// Scaling of watermark pictures into PNG files: a picture drawn into a new 32-bit picture with
// transparency (cropped, scaled, or scaled with an overlay) and saved in one of five formats.

#include "services/imaging.h"

#include <QByteArray>
#include <QString>

namespace vantrel {

// Scales the source picture to exactly width x height and saves it as PNG at the destination,
// transparency kept: CropScalePng of the whole picture. True when the destination was written; on
// failure it is left as it was.
bool ResizePicture(const QString& source, const QString& destination, int width, int height);

enum class CropScaleMode {
    Crop,            // the width x height rectangle at (x, y) of the source, unscaled
    Scale,           // the whole source (source width x source height) scaled to width x height
    ScaleWithOverlay // as Scale, then the overlay's top-left part drawn unscaled at (x, y)
};

// Results of CropScalePng.
inline constexpr int kCropScaleSaved = 0;
inline constexpr int kCropScaleNotSaved = 1;
inline constexpr int kCropScaleSourceNotLoaded = -1;

// Draws the source picture into a new transparent width x height picture as the mode says and
// saves it as PNG at the destination.
int CropScalePng(const QString& source, const QString& destination, int x, int y, int sourceWidth,
                 int sourceHeight, CropScaleMode mode, int width, int height,
                 const QString& overlayPath = {}, int overlayWidth = 0, int overlayHeight = 0);

// Format codes of SaveImageAs.
inline constexpr int kSaveAsBmp = 1;
inline constexpr int kSaveAsJpeg = 2; // quality clamped to 0..100
inline constexpr int kSaveAsPng = 3;
inline constexpr int kSaveAsGif = 4;  // no writer is installed: always fails
inline constexpr int kSaveAsTiff = 5; // LZW compressed, 24-bit colour

// Saves the picture in the format of the code. The picture is taken over and released inside the
// call, saved or not. False for an empty picture, an unknown code, a format without a writer or a
// failed write (the target then stays as it was).
bool SaveImageAs(ImageHandle image, const QString& path, int formatCode, int quality);

// The 1-based position of the installed picture writer for the MIME type (compared without
// regard to case) with its format name in `format`, or -1 (and `format` empty) when none writes it.
int GetEncoderClsid(const QString& mimeType, QByteArray& format);

} // namespace vantrel
