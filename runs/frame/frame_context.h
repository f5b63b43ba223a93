#pragma once
// What the stages of the frame edit run hand on to each other: the values held for the whole
// run, the values of the current item, and the context every stage receives.

#include "runs/run_settings.h"
#include "runs/failure_cause.h"
#include "runs/frame/frame_geometry.h"
#include "runs/frame/media_tool_wait.h"
#include "runs/output_names.h"
#include "runs/result_file.h"
#include "runs/result_verdict.h"
#include "runs/run_host.h"
#include "services/imaging.h"
#include "services/tool_jobs.h"

#include "platform/steady_moment.h"
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace vantrel {

// Held from the run start to the run end.
struct FrameRunValues {
    int firstRow = 1;
    int lastRow = 0;
    int itemCount = 0;
    int itemNumber = 1; // 1-based; raised at every item end and for every item that ends early
    QStringList compression; // "-preset fast -crf:v N", or empty
    // Hands out the items' output paths: none lands on a source or on an earlier item's result.
    RunOutputNames outputNames{QStringList()};
    // The failed items whose cause is known, for the status bar.
    FailureNotes failures;
    // The picture watermark as probed at run start (with a picture watermark): size texts in pixels and its
    // extension with the dot (".png"). Its working copy is AppDataDir + "png" + extension.
    QString watermarkWidth;
    QString watermarkHeight;
    QString watermarkExtension;
    // The background picture's extension with the dot (with a background); ".bmp" after the first item.
    QString backgroundExtension;
    std::int64_t introFramesExpected = 0;  // intro duration x 25, rounded
    std::int64_t introFramesExtracted = 0; // frame files in Merg/Head after the intro jobs
    // The picture watermark the compositor draws, loaded at its first use in an item: every item
    // has its own working copy, made at the size of that item's foreground.
    ImageHandle watermarkPicture;
    // What clears a hanging media tool during the guarded waits; made at the first such wait.
    std::unique_ptr<ToolHangGuard> hangGuard;
    // The run's tool jobs: its waits wait for them only, and the run end ends what is left.
    ToolJobGroup jobs;
};

// The values of the current item (one grid row); every item starts from a fresh record.
struct FrameItem {
    int row = 0;
    SteadyMoment startTime = SteadyMoment::Now();     // taken again once the crop and trim stages are over
    double duration = 0;     // seconds, grid column 5
    std::int64_t frameCount = 0; // duration x 25 rounded; the time trim replaces it
    QString sourcePath;      // folder/name.extension
    bool nonSquarePixels = false; // the grid's size is the displayed one, not the stored one
    ResultFile result;       // output folder + name + ".mp4" (moved aside from sources and earlier outputs), named so after the verdict
    QString outputPath;      // where the jobs write it: the result's work name

    // The picture's size, random crop and time trim.
    QString widthText;       // grid columns 3 and 4 made even (852 for 853), as whole numbers
    QString heightText;
    int videoWidth = 0;      // their numbers: the canvas size
    int videoHeight = 0;
    CropGeometry crop;       // the random crop
    QStringList trimFragment; // "-ss START -t LENGTH", or empty

    // Geometry of the canvas, the foreground and the picture watermark.
    int foregroundWidth = 0; // the size at which frames are extracted and drawn
    int foregroundHeight = 0;
    QStringList foregroundScale; // "-s W:H" with a background, else empty
    QStringList cropFilter;      // the crop (and scale) of the frame extraction, or empty
    QString watermarkWidth;      // the watermark's draw size, decimal texts
    QString watermarkHeight;
    QPoint watermarkPosition;    // inside the foreground
    QStringList overlay;         // the media tool's picture-overlay filter, or empty
    QPoint foregroundOffset;     // the foreground's top-left corner on the canvas

    // Text watermark and assembly.
    int textFontSize = 0;        // points
    int textWidth = 0;
    int textHeight = 0;
    QPoint textPosition;
    QString assemblyTarget;      // the file the assembly writes first
    QStringList directAssemblyCommand; // the last job of the direct path without intro

    // Compositing.
    std::int64_t frameNumber = 1;  // the frame file being composed
    bool sourceHasSound = false;   // probed before the extraction: its sound must arrive
    std::optional<double> sourceSoundSeconds; // its length, which the result must carry
    bool sourceIncomplete = false; // the extraction delivered too few frames, or no sound that the source has

    ToolJobRange jobs;             // every job the item starts: the verdict and the failure cause read them
};

// The frame run extracts, composes and assembles at 25 frames per second, whatever the source's rate.
inline constexpr int kFramesPerSecond = 25;

// Whole seconds since the item's start time, for the elapsed-time texts.
inline std::int64_t ItemElapsedSeconds(const FrameItem& item)
{
    return item.startTime.SecondsUntilNow();
}

// The foreground's size: the size at which the item's frames are extracted and drawn.
inline QSize ForegroundOf(const FrameItem& item)
{
    return {item.foregroundWidth, item.foregroundHeight};
}

// What every stage receives.
struct FrameContext {
    RunHost& host;
    RunSettings& options;
    FrameRunValues run;
    FrameItem item;
};

} // namespace vantrel
