#pragma once
// What every stage of the frame edit run receives: the host, the settings and the values held
// for the whole run. What one item's stages hand on is in runs/frame/frame_item.h.

#include "runs/run_settings.h"
#include "runs/failure_cause.h"
#include "runs/frame/frame_progress_texts.h"
#include "runs/frame/media_tool_wait.h"
#include "runs/output_names.h"
#include "runs/run_host.h"
#include "services/tool_jobs.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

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
    std::int64_t introFramesExtracted = 0; // frame files in Merg/Head after the intro jobs
    // What clears a hanging media tool during the guarded waits; made at the first such wait.
    std::unique_ptr<ToolHangGuard> hangGuard;
    // The run's tool jobs: its waits wait for them only, and the run end ends what is left.
    ToolJobGroup jobs;

    // The current item's place in the run, as the panel texts show it.
    ItemPosition Position() const { return {itemNumber, itemCount}; }
};

// What every stage receives.
struct FrameContext {
    RunHost& host;
    RunSettings& options;
    FrameRunValues run;
};

} // namespace vantrel
