/*
 * Turns one extracted frame file into a finished picture by painting the layers from back to front
 * onto a canvas in memory, then prepares its files for the compositor. DrawFrame ends by calling
 * EncodeFrame, which can be called again on the same DrawnFrame when the encoding changes, without
 * painting anew. The background cache is the one state that concurrent calls share through
 * FrameDrawing.
 */
#include "runs/frame/frame_drawing.h"

#include "services/imaging.h"
#include "services/imaging_files.h"

#include <QFile>
#include <QFontInfo>
#include <QPainter>

namespace vantrel {

QImage BackgroundPictures::Picture(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Reading happens before the lock, so threads only queue for the comparison and the decoding.
    // An unreadable file counts as empty bytes and replaces the picture held before.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (bytes != bytes_) {
        bytes_ = bytes;
        picture_ = DecodePicture(bytes);
    }
    return picture_;
}

QFont PixelSizedFont(const QFont& font)
{
    QFont pixelFont = font;
    pixelFont.setPixelSize(QFontInfo(font).pixelSize());
    return pixelFont;
}

QString FramePath(const CompositorItem& item, std::int64_t frame)
{
    return item.imagesFolder + FrameFileName(frame, item.frameNameDigits);
}

void EncodeFrame(const CompositorItem& item, std::int64_t frame, DrawnFrame& drawn, FrameEncoding encoding)
{
    // A fresh frame has nothing staged, so the empty test starts its first encoding whatever the
    // quality. One encoding serves both targets.
    if (drawn.framePicture.IsEmpty() || drawn.encoding.jpegQuality != encoding.jpegQuality) {
        const QByteArray jpeg = EncodePicture(drawn.picture, JpegEncoding(encoding.jpegQuality));
        drawn.framePicture = StagePictureBytes(FramePath(item, frame), jpeg);
        drawn.nextPicture = StagePictureBytes(FramePath(item, frame + 1), jpeg);
    }
    // BMP has no quality setting, so a staged one outlives a quality change and goes only when BMP
    // is no longer asked for.
    if (!encoding.bmp)
        drawn.bmpWork.Discard();
    else if (drawn.bmpWork.IsEmpty())
        drawn.bmpWork = StagePicture(drawn.picture, item.bmpWorkFile, {"bmp"});
    drawn.encoding = encoding;
}

DrawnFrame DrawFrame(const CompositorItem& item, const FrameDrawing& drawing, std::int64_t frame,
                     FrameEncoding encoding)
{
    // A frame that the extraction did not deliver is never replaced by a canvas without it.
    ImageHandle picture;
    if (!LoadImageFromFile(FramePath(item, frame), picture))
        return {};
    QImage canvas(drawing.canvasSize, drawing.canvasFormat);
    // A new QImage holds uninitialised pixels, which would show wherever no layer covers them.
    canvas.fill(item.backColour);
    QPainter painter(&canvas);
    if (item.background && drawing.backgrounds != nullptr) {
        const QImage back = drawing.backgrounds->Picture(item.backgroundFile);
        if (!back.isNull())
            painter.drawImage(0, 0, back);
    }

    if (item.flip == FrameFlip::LeftRight)
        FlipHorizontal(picture);
    else if (item.flip == FrameFlip::TopBottom)
        FlipVertical(picture);
    const QRect& fg = item.foreground;
    // Target and source get the same size: the frame is expected at foreground size already.
    DrawImageToHdc(picture, painter, fg.x(), fg.y(), fg.width(), fg.height(), 0, 0, fg.width(), fg.height());
    DisposeImage(picture);

    if (item.drawWatermark) {
        const QRect& wm = item.watermark;
        DrawImageToHdc(ImageHandle(drawing.watermark), painter, wm.x(), wm.y(), wm.width(), wm.height(), 0, 0,
                       wm.width(), wm.height());
    }

    if (item.drawText) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(drawing.textFont);
        painter.setPen(item.textColour);
        const QRect area(item.textPosition, canvas.size());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
    }
    // The painter must let go of the canvas before it is moved.
    painter.end();
    DrawnFrame drawn{true, std::move(canvas), {}, {}, {}, {}};
    EncodeFrame(item, frame, drawn, encoding);
    return drawn;
}

} // namespace vantrel
