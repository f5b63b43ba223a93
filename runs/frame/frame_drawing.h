#pragma once
// Drawing and encoding one composed frame away from the window, so that several frames can be
// drawn at once on worker threads while the compositor saves them one after the other. Nothing
// here touches the host, the frame folder's files (other than reading them) or the status texts.

#include "runs/frame/frame_compositor.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <mutex>

namespace vantrel {

// The background file is read again for every frame, so a changed file shows from the next frame
// on; it is decoded again only when its content changed. Safe to share between threads.
class BackgroundPictures {
public:
    QImage Picture(const QString& path);

private:
    std::mutex mutex_;
    QByteArray bytes_;
    QImage picture_;
};

// What every frame of an item is drawn with, fixed when the frame is handed out.
struct FrameDrawing {
    QSize canvasSize;
    QImage::Format canvasFormat = QImage::Format_RGB32;
    QImage watermark;    // the run's picture watermark (null when none is loaded)
    QFont textFont;      // the canvas font at its pixel size
    BackgroundPictures* backgrounds = nullptr;
};

// How a drawn frame is encoded: as JPEG at a quality, and for the BMP save path also as BMP.
struct FrameEncoding {
    int jpegQuality = 0;
    bool bmp = false;
};

// One frame drawn and encoded.
struct DrawnFrame {
    bool frameRead = false; // false: the frame file was missing or unreadable, and nothing was drawn
    QImage picture;
    FrameEncoding encoding;
    QByteArray jpeg;
    QByteArray bmp; // empty unless encoding.bmp
};

// The canvas font as the measuring label showed it on the screen, in pixels, for drawing on
// pictures outside the window's thread.
QFont PixelSizedFont(const QFont& font);

// Draws frame `frame` of the item as the compositor composes it: the canvas's background colour,
// the background file, the frame (flipped as asked; a missing frame draws nothing), the picture
// watermark and the text; then encodes it.
DrawnFrame DrawFrame(const CompositorItem& item, const FrameDrawing& drawing, std::int64_t frame,
                     FrameEncoding encoding);

// Encodes a drawn frame (again) as the encoding says.
void EncodeFrame(DrawnFrame& frame, FrameEncoding encoding);

} // namespace vantrel
