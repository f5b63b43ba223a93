#pragma once
// The frame compositor: turns the extracted frames of an item into finished frames on the hidden
// hidden canvas. Every other frame is composed (background, the frame flipped as asked, the
// picture watermark, the text watermark) and saved over its file; the composed picture is also
// copied over the following frame, so frames 1, 3, 5 ... are composed and 2, 4, 6 ... are copies.
//
// The first loop runs while the extraction still writes frames, the second finishes the frames
// left once it has ended. A frame is taken only when it is complete: frame n is taken when frame
// n + 2 exists (the extraction writes its frames one after the other, so n and n + 1 are then
// closed) or when no extraction runs any more. That also keeps the copy over frame n + 1 from
// being overwritten afterwards by the extraction's own frame n + 1.

#include "runs/run_settings.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame_file_names.h"
#include "services/imaging.h"

#include <QColor>
#include "platform/steady_moment.h"
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

namespace vantrel {

class RunHost;

enum class FrameFlip { None, LeftRight, TopBottom };

// The rotation's choice 4 flips left-right, 5 top-bottom; anything else draws unflipped.
FrameFlip FrameFlipOf(const RunSettings& options);

// Whether the compositor draws the picture watermark: with the random crop, whose crop
// filter takes the extraction's place for the overlay, and with a flip, which must mirror the
// video but not the watermark drawn into it. Otherwise the extraction's overlay draws it.
bool CompositorDrawsWatermark(const RunSettings& options);


// What the compositor needs of one item.
struct CompositorItem {
    QString imagesFolder;          // Merg/Images/, ending in "/"
    QString backgroundFile;        // the background at the video's size (AppDataDir/Back.bmp)
    QString watermarkFile;         // the picture watermark's working copy in AppDataDir
    QString bmpWorkFile;           // the BMP path's work file (AppDataDir/Tmp.bmp)
    int frameNameDigits = kFrameNameDigits; // nine for the alternative assembly
    std::int64_t frameCount = 0;
    bool background = false;       // the background file, read again for every frame
    FrameFlip flip = FrameFlip::None;
    QRect foreground;              // where the frame is drawn; the frames have this size
    bool drawWatermark = false;    // CompositorDrawsWatermark: otherwise the extraction drew it
    QRect watermark;               // canvas position and size of the picture watermark
    bool drawText = false;         // the text watermark
    QString text;                  // its text
    QPoint textPosition;           // top-left corner of the text on the canvas
    QFont font;                    // the canvas font at its fitted size
    QColor textColour;
    QColor backColour;             // what the canvas shows where nothing is drawn
    bool highQuality = false;      // frames always go through the BMP work file
    int row = 0;
    ItemPosition item;
    SteadyMoment itemStart = SteadyMoment::Now();
};

// The compositor's switches taken from the run settings; geometry, font and status are the
// caller's.
CompositorItem CompositorSwitchesOf(const RunSettings& options);

// Whether the frame extraction still runs: the run asks whether any of its media tool jobs is
// left (the audio job counts too, as it runs beside the frame job).
using ExtractionRunning = std::function<bool()>;

struct ComposedFrames {
    std::int64_t nextFrame = 1;   // the number of the next frame that would have been composed
    std::int64_t framesFound = 0; // frames 1 to this one were there, as the extraction wrote them
};

// Both frame loops of one item. They end early on a stop request, and at the first frame that
// the extraction did not deliver (missing or unreadable once it has ended): nothing is drawn in
// its place. The item goes on with the assembly either way. `watermark` is the item's picture
// watermark: loaded from the working copy the first time it is drawn (an empty handle) and kept
// for the item.
ComposedFrames ComposeItemFrames(RunHost& host, const CompositorItem& item, ImageHandle& watermark,
                                 const ExtractionRunning& running);

} // namespace vantrel
