#include "runs/frame/frame_compositor.h"

#include "platform/event_pump.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_drawing.h"
#include "runs/plain_tool.h"
#include "runs/run_host.h"
#include "services/imaging_files.h"

#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <memory>

namespace vantrel {

namespace {

// The JPEG qualities of the two save paths.
constexpr int kMemoryJpegQuality = 92;
constexpr int kBmpPathJpegQuality = 94;

// How long the wait for a frame sleeps between two looks, in milliseconds: short, because the
// compositor has to keep pace with the extraction.
constexpr int kFramePollMs = 5;

// The extraction's rounding can leave a frame or two beyond the item's length (a 30 fps source of
// 4 s gives 102 frames at 25 fps for a count of 100). The assembly takes every file in the folder,
// so such frames would end the result with pictures that lack the background, watermark and text.
void RemoveFramesFrom(const CompositorItem& item, std::int64_t first)
{
    for (std::int64_t frame = first; QFile::remove(FramePath(item, frame)); ++frame) {
    }
}

// How many frames are drawn at once at most: one per processor, at least two, and no more than
// about 256 MB of canvases (a 4K canvas takes 33 MB).
std::size_t FramesInFlight(QSize canvasSize)
{
    constexpr qint64 kCanvasBudgetBytes = 256LL * 1024 * 1024;
    const qint64 canvasBytes = std::max<qint64>(1, qint64(canvasSize.width()) * canvasSize.height() * 4);
    const qint64 byMemory = kCanvasBudgetBytes / canvasBytes;
    const qint64 byProcessors = std::clamp<qint64>(QThread::idealThreadCount(), 2, 8);
    return static_cast<std::size_t>(std::clamp<qint64>(std::min(byMemory, byProcessors), 1, 8));
}

// Frames are drawn, encoded and staged on worker threads, several at once, and saved on the
// window's thread strictly in their order: the canvas, the save path's files, the copy over the
// next frame, the status texts and the pump of every frame come one after the other, frame by
// frame, as if each frame had been drawn right before its save. A stop drops the frames not yet
// saved. The workers stay for the item: each keeps its fonts and glyphs from frame to frame.
class FramePipeline {
public:
    FramePipeline(RunHost& host, const CompositorItem& item, ImageHandle& watermark)
        : host_(host)
        , item_(item)
        , watermark_(watermark)
        , limit_(FramesInFlight(host.Canvas().size()))
    {
        workers_.setMaxThreadCount(static_cast<int>(limit_));
        workers_.setExpiryTimeout(-1);
        drawing_.canvasSize = host.Canvas().size();
        drawing_.canvasFormat = host.Canvas().format();
        drawing_.textFont = PixelSizedFont(item.font);
        drawing_.backgrounds = &backgrounds_;
    }
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;
    ~FramePipeline() { Drop(); }

    bool Full() const { return pending_.size() >= limit_; }
    bool Empty() const { return pending_.empty(); }
    // The first frame that could not be read, or 0.
    std::int64_t FirstMissing() const { return firstMissing_; }

    void Hand(std::int64_t frame, bool secondLoop)
    {
        // Loaded once per item; a missing working copy is tried again at the next frame.
        if (item_.drawWatermark && watermark_.IsEmpty())
            LoadImageFromFile(item_.watermarkFile, watermark_);
        drawing_.watermark = watermark_.Image();
        auto draw = std::make_shared<std::packaged_task<DrawnFrame()>>(
            [&item = item_, drawing = drawing_, frame, encoding = SaveEncoding()] {
                return DrawFrame(item, drawing, frame, encoding);
            });
        pending_.push_back({frame, secondLoop, draw->get_future()});
        workers_.start([draw] { (*draw)(); });
    }

    // Saves the frames at the front that are drawn already; stops at a stop request.
    void SaveFinished()
    {
        while (!pending_.empty() && !host_.StopRequested()
               && pending_.front().drawn.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            SaveOldest();
    }

    void SaveOldest()
    {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        Save(next.frame, next.secondLoop, next.drawn.get());
    }

    // Waits for the frames still being drawn and forgets them; returns the first of them, or 0.
    std::int64_t Drop()
    {
        const std::int64_t first = pending_.empty() ? 0 : pending_.front().frame;
        for (Pending& frame : pending_)
            frame.drawn.wait();
        pending_.clear();
        return first;
    }

private:
    struct Pending {
        std::int64_t frame;
        bool secondLoop;
        std::future<DrawnFrame> drawn;
    };

    // The memory path's box is read live: the memory path unless it is off or high-quality text
    // asks for the BMP path.
    bool MemoryPath() const { return host_.MemoryPathTicked() && !item_.highQuality; }
    FrameEncoding SaveEncoding() const
    {
        const bool memoryPath = MemoryPath();
        return {memoryPath ? kMemoryJpegQuality : kBmpPathJpegQuality, !memoryPath};
    }

    void Save(std::int64_t frame, bool secondLoop, DrawnFrame drawn)
    {
        if (firstMissing_ != 0 || !drawn.frameRead) {
            if (firstMissing_ == 0)
                firstMissing_ = frame;
            return;
        }
        host_.Canvas() = drawn.picture;
        if (secondLoop)
            host_.ShowCanvas();
        // The switch may have changed since the frame was handed out: then it is encoded again.
        const FrameEncoding encoding = SaveEncoding();
        EncodeFrame(item_, frame, drawn, encoding);
        // The workers staged the files; they take their places here, in frame order. The BMP
        // path keeps its work file, which holds the last composed frame.
        if (encoding.bmp)
            drawn.bmpWork.Place();
        // Frame n, then the same content over frame n + 1, each replaced in one step. A frame
        // whose save fails keeps its extracted picture, which is copied over the next one.
        if (!drawn.framePicture.Place() || !drawn.nextPicture.Place())
            CopyReplacing(FramePath(item_, frame), FramePath(item_, frame + 1));

        const std::int64_t elapsed = item_.itemStart.SecondsUntilNow();
        host_.SetRowStatus(item_.row, ComposingCellText(frame + 1, item_.frameCount, elapsed));
        host_.SetStatusText(ComposingPanelText(frame + 1, item_.frameCount, item_.item));
        host_.PumpMessages();
    }

    RunHost& host_;
    const CompositorItem& item_;
    ImageHandle& watermark_;
    const std::size_t limit_;
    BackgroundPictures backgrounds_;
    FrameDrawing drawing_;
    std::deque<Pending> pending_;
    std::int64_t firstMissing_ = 0;
    QThreadPool workers_; // last: it waits for its threads before the rest goes
};

} // namespace

FrameFlip FrameFlipOf(const RunSettings& options)
{
    if (!options.rotation.on)
        return FrameFlip::None;
    if (options.rotation.choice == 4)
        return FrameFlip::LeftRight;
    if (options.rotation.choice == 5)
        return FrameFlip::TopBottom;
    return FrameFlip::None;
}

bool CompositorDrawsWatermark(const RunSettings& options)
{
    return options.pictureWatermark.on && (options.crop.on || FrameFlipOf(options) != FrameFlip::None);
}

CompositorItem CompositorSwitchesOf(const RunSettings& options)
{
    CompositorItem item;
    item.frameNameDigits = FrameNameDigits(options);
    item.background = options.background.on;
    item.flip = FrameFlipOf(options);
    item.drawWatermark = CompositorDrawsWatermark(options);
    item.drawText = options.textWatermark.on;
    item.text = options.textWatermark.text;
    item.highQuality = options.textWatermark.highQuality;
    return item;
}

ComposedFrames ComposeItemFrames(RunHost& host, const CompositorItem& item, ImageHandle& watermark,
                                 const ExtractionRunning& extractionRunning)
{
    FramePipeline pipeline(host, item, watermark);
    std::int64_t frame = 1;

    // First loop: only frames that the extraction has finished; finished drawings are saved
    // while the loop waits for the next frame.
    while (extractionRunning() && !host.StopRequested() && pipeline.FirstMissing() == 0) {
        while (!QFileInfo::exists(FramePath(item, frame + 2)) && !host.StopRequested() && extractionRunning()) {
            pipeline.SaveFinished();
            host.PumpMessages();
            PumpEventsOnce(kFramePollMs);
        }
        while (pipeline.Full() && !host.StopRequested())
            pipeline.SaveOldest();
        if (host.StopRequested())
            break;
        pipeline.Hand(frame, false);
        frame += 2;
    }
    while (!pipeline.Empty() && !host.StopRequested())
        pipeline.SaveOldest();

    // Second loop: the frames left, up to the frame count or the first one that is not there.
    while ((frame <= item.frameCount || !pipeline.Empty()) && !host.StopRequested()) {
        const bool handMore = frame <= item.frameCount && pipeline.FirstMissing() == 0
                              && QFileInfo::exists(FramePath(item, frame));
        if (handMore && !pipeline.Full()) {
            pipeline.Hand(frame, true);
            frame += 2;
        } else if (!pipeline.Empty()) {
            pipeline.SaveOldest();
        } else {
            break;
        }
    }
    const std::int64_t firstUnsaved = pipeline.Drop();
    if (firstUnsaved == 0 && pipeline.FirstMissing() == 0 && frame > item.frameCount && !host.StopRequested())
        RemoveFramesFrom(item, frame);
    const std::int64_t nextFrame = firstUnsaved != 0 ? firstUnsaved : frame;
    const std::int64_t firstNotFound = pipeline.FirstMissing() != 0 ? pipeline.FirstMissing() : frame;
    return {nextFrame, firstNotFound - 1};
}

} // namespace vantrel
