#include "runs/frame/frame_compositor.h"

#include "platform/event_pump.h"
#include "platform/numbers.h"
#include "runs/direct/media_tool.h"
#include "runs/direct/plain_tool.h"
#include "runs/run_host.h"
#include "services/process_test.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPainter>

namespace vantrel {

namespace {

// The JPEG qualities of the two save paths.
constexpr int kMemoryJpegQuality = 92;
constexpr int kBmpPathJpegQuality = 94;

// How long the wait for a frame sleeps between two looks, in milliseconds: short, because the
// compositor has to keep pace with the extraction.
constexpr int kFramePollMs = 5;

QString FramePath(const CompositorItem& item, std::int64_t frame)
{
    return item.imagesFolder + FrameFileName(frame, item.nineDigitNames);
}

bool DefaultExtractionRunning() { return IsProcessRunning(kMediaTool, false); }

// Copies a frame file over another one in one step, so the target is never half written.
void CopyFrameOver(const QString& source, const QString& target)
{
    const QString staged = target + QStringLiteral(".part");
    QFile::remove(staged);
    if (!QFile::copy(source, staged) || !ReplaceFile(staged, target))
        QFile::remove(staged);
}

// The canvas prints its text in pixels as the measuring label showed it on the screen.
QFont PixelSizedFont(const QFont& font)
{
    QFont pixelFont = font;
    pixelFont.setPixelSize(QFontInfo(font).pixelSize());
    return pixelFont;
}

void DrawFrame(QImage& canvas, const CompositorItem& item, ImageHandle& watermark, std::int64_t frame)
{
    canvas.fill(item.backColour);
    QPainter painter(&canvas);
    if (item.background) {
        ImageHandle back;
        if (LoadImageFromFile(item.backgroundFile, back))
            painter.drawImage(0, 0, back.Image());
    }

    ImageHandle picture;
    // A frame that is missing (the frame count above what the extraction wrote) draws nothing;
    // the canvas is saved all the same.
    if (LoadImageFromFile(FramePath(item, frame), picture)) {
        if (item.flip == FrameFlip::LeftRight)
            FlipHorizontal(picture);
        else if (item.flip == FrameFlip::TopBottom)
            FlipVertical(picture);
        const QRect& fg = item.foreground;
        DrawImageToHdc(picture, painter, fg.x(), fg.y(), fg.width(), fg.height(), 0, 0, fg.width(), fg.height());
    }
    DisposeImage(picture);

    if (item.drawWatermark) {
        // Loaded once per run; a missing working copy is tried again at the next frame.
        if (watermark.IsEmpty())
            LoadImageFromFile(item.watermarkFile, watermark);
        const QRect& wm = item.watermark;
        DrawImageToHdc(watermark, painter, wm.x(), wm.y(), wm.width(), wm.height(), 0, 0, wm.width(), wm.height());
    }

    if (item.drawText) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(PixelSizedFont(item.font));
        painter.setPen(item.textColour);
        const QRect area(item.textPosition, QSize(canvas.width(), canvas.height()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item.text);
    }
}

void SaveFrame(RunHost& host, const CompositorItem& item, const QString& framePath)
{
    const ImageHandle composed(host.Canvas());
    // The memory path encodes the canvas directly at the clipboard path's quality; the desktop
    // clipboard, which holds what the user copied elsewhere, is never touched.
    if (host.ClipboardSwitchTicked() && !item.highQuality) {
        SaveImageToJpgFile(composed, framePath, kMemoryJpegQuality);
        return;
    }
    SaveImageToBmpFile(composed, item.bmpWorkFile);
    BmpToJpg(item.bmpWorkFile, framePath, kBmpPathJpegQuality);
}

void ComposeFrame(RunHost& host, const CompositorItem& item, ImageHandle& watermark, std::int64_t frame,
                  bool secondLoop)
{
    DrawFrame(host.Canvas(), item, watermark, frame);
    if (secondLoop)
        host.ShowCanvas();
    const QString framePath = FramePath(item, frame);
    SaveFrame(host, item, framePath);
    CopyFrameOver(framePath, FramePath(item, frame + 1));

    const std::int64_t elapsed = item.itemStart.secsTo(QDateTime::currentDateTime());
    host.SetRowStatus(item.row, ComposingCellText(frame + 1, item.frameCount, elapsed));
    host.SetStatusText(ComposingPanelText(frame + 1, item.frameCount, item.item));
    host.PumpMessages();
}

} // namespace

FrameFlip FrameFlipOf(const EditOptions& options)
{
    if (!IsTicked(options.ChRotate))
        return FrameFlip::None;
    if (options.CmbRotate == 4)
        return FrameFlip::LeftRight;
    if (options.CmbRotate == 5)
        return FrameFlip::TopBottom;
    return FrameFlip::None;
}

QString FrameFileName(std::int64_t number, bool nineDigitNames)
{
    return QStringLiteral("%1.jpg").arg(number, nineDigitNames ? 9 : 6, 10, QLatin1Char('0'));
}

CompositorItem CompositorSwitchesOf(const EditOptions& options)
{
    CompositorItem item;
    item.nineDigitNames = IsTicked(options.ChBackup);
    item.background = IsTicked(options.ChAddBack);
    item.flip = FrameFlipOf(options);
    item.drawWatermark = IsTicked(options.ChSizeCut) && IsTicked(options.ChAddTokens);
    item.drawText = IsTicked(options.ChAddTxt);
    item.text = options.TSY;
    item.highQuality = options.ChHigh != kUnticked;
    return item;
}

std::int64_t ComposeItemFrames(RunHost& host, const CompositorItem& item, ImageHandle& watermark,
                               const ExtractionRunning& running)
{
    const ExtractionRunning extractionRunning = running ? running : DefaultExtractionRunning;
    std::int64_t frame = 1;

    // First loop: only frames that the extraction has finished.
    while (extractionRunning() && !host.StopRequested()) {
        while (!QFileInfo::exists(FramePath(item, frame + 2)) && !host.StopRequested() && extractionRunning()) {
            host.PumpMessages();
            PumpEventsOnce(kFramePollMs);
        }
        if (host.StopRequested())
            break;
        ComposeFrame(host, item, watermark, frame, false);
        frame += 2;
    }

    // Second loop: the frames left, up to the frame count, without waiting for files.
    while (frame <= item.frameCount && !host.StopRequested()) {
        ComposeFrame(host, item, watermark, frame, true);
        frame += 2;
    }
    return frame;
}

} // namespace vantrel
