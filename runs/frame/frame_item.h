#pragma once
// What the stages of one frame-run item hand on: each preparing stage returns one of these small
// records, and the sequence (PrepareFrameItem, frame_stages.h) passes it to the stages that need
// it. `FrameItem` is their plain composition, complete once the item is prepared.

#include "runs/frame/frame_geometry.h"
#include "runs/result_file.h"
#include "runs/working_frame_rate.h"
#include "services/tool_jobs.h"

#include "platform/steady_moment.h"
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantrel {

// The item start's facts of the row: its source, the picture's size, the result and the item's
// clock and jobs.
struct ItemSource {
    int row = 0;
    SteadyMoment startTime = SteadyMoment::Now(); // taken again once the crop and trim stages are over
    double duration = 0;          // seconds, grid column 5
    QString sourcePath;           // folder/name.extension
    bool nonSquarePixels = false; // the grid's size is the displayed one, not the stored one
    ResultFile result;            // output folder + name + ".mp4" (moved aside from sources and earlier outputs), named so after the verdict
    QString outputPath;           // where the jobs write it: the result's work name
    int videoWidth = 0;           // grid columns 3 and 4 made even (852 for 853): the canvas size
    int videoHeight = 0;
    ToolJobRange jobs;            // every job the item starts: the verdict and the failure cause read them
};

// The time trim: what of the source the extraction takes.
struct ItemTrim {
    QStringList fragment;         // "-ss START -t LENGTH", or empty
    std::int64_t frameCount = 0;  // the length taken x 25, rounded
    double startSeconds = 0;      // where in the source it starts
};

// The foreground: the size at which frames are extracted and drawn, and its place on the canvas.
struct ForegroundLayout {
    QSize size;
    QPoint offset;                // its top-left corner on the canvas
    QStringList scale;            // the extraction's "-s W:H" (a background, non-square pixels), or empty
};

// The picture watermark as the item draws it; empty without one.
struct WatermarkPlacement {
    QString width;                // its draw size, decimal texts
    QString height;
    QPoint position;              // inside the foreground
    QStringList overlay;          // the media tool's picture-overlay filter, or empty
};

// The source's sound, probed before the extraction.
struct SourceSound {
    bool present = false;                 // it must arrive: silence does not stand in for it
    std::optional<double> seconds;        // its length, which the result must carry
};

// The text watermark as the item prints it; empty without one.
struct TextPlacement {
    int fontSize = 0;             // points
    int width = 0;
    int height = 0;
    QPoint position;              // inside the foreground
};

// Where the assembly goes.
struct AssemblyPlan {
    QString target;               // the file the assembly writes first
    QStringList directCommand;    // the last job of the direct path without intro, else empty
};

// A prepared item: every preparing stage's result, filled in the order the stages run.
struct FrameItem {
    ItemSource source;
    CropGeometry crop;            // the random crop, or none
    ItemTrim trim;
    ForegroundLayout foreground;
    QStringList cropFilter;       // the crop (and scale) of the frame extraction, or empty
    WatermarkPlacement watermark;
    SourceSound sound;
    TextPlacement text;
    AssemblyPlan assembly;
};

// Whole seconds since the item's start time, for the elapsed-time texts.
inline std::int64_t ItemElapsedSeconds(const ItemSource& source)
{
    return source.startTime.SecondsUntilNow();
}

} // namespace vantrel
