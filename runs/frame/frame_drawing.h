#pragma once
// Drawing, encoding and writing one composed frame away from the window, so that several frames
// can be drawn at once on worker threads while the compositor saves them one after the other.
// The files are only staged beside their targets (services/imaging_files.h): which frame replaces
// a frame file or the work file, and when, is the compositor's. Nothing here touches the host or
// the status texts.

#include "runs/frame/frame_compositor.h"
#include "services/imaging_files.h"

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

// One frame drawn, encoded and staged. A file that could not be staged stays empty.
struct DrawnFrame {
    bool frameRead = false; // false: the frame file was missing or unreadable, and nothing was drawn
    QImage picture;
    FrameEncoding encoding;
    StagedPicture framePicture; // the JPEG for frame n
    StagedPicture nextPicture;  // the same JPEG for frame n + 1
    StagedPicture bmpWork;      // the BMP work file; empty unless encoding.bmp
};

// Where frame `frame` of the item lies.
QString FramePath(const CompositorItem& item, std::int64_t frame);

// The canvas font as the measuring label showed it on the screen, in pixels, for drawing on
// pictures outside the window's thread.
QFont PixelSizedFont(const QFont& font);

// Draws frame `frame` of the item as the compositor composes it: the canvas's background colour,
// the background file, the frame (flipped as asked; a missing frame draws nothing), the picture
// watermark and the text; then encodes and stages it.
DrawnFrame DrawFrame(const CompositorItem& item, const FrameDrawing& drawing, std::int64_t frame,
                     FrameEncoding encoding);

// Encodes and stages drawn frame `frame` (again) as the encoding says: the JPEGs when their
// quality differs, the BMP when it is asked for and not staged yet.
void EncodeFrame(const CompositorItem& item, std::int64_t frame, DrawnFrame& drawn, FrameEncoding encoding);

} // namespace vantrel
