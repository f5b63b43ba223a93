#pragma once
// The passes that follow the main command of a plain edit row, in their fixed order:
// background loop and trim, picture watermark, background overlay, text watermark. Each pass
// reads the result of the pass before it and never writes the file it reads; the last pass
// leaves the result at the output path. A pass whose job leaves no result ends the row's passes
// and removes the output, so the row's verdict reports the failure instead of passing off a
// result without the pass's work (see docs/plain_run.md for the files each pass uses).

#include "runs/direct/background_pass.h"
#include "runs/direct/plain_commands.h"
#include "runs/run_settings.h"
#include "runs/run_host.h"
#include "runs/watermark_passes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vantrel {

class RunOutputNames;
class ToolJobGroup;

// The scratch folder of the background's stills, made afresh for every row (Merg/Images).
inline const QString kBackgroundStillsFolder = QStringLiteral("Images");

// The row's values that the passes read.
struct PlainRow {
    int width = 0;  // pixels
    int height = 0;
    QString sourcePath;
    QString outputPath;
    QString bitRate;    // kbit/s
    QString lengthText; // the time cut's length, or the duration
    QStringList cut;    // the time cut fragment, empty without one
};

// How the run waits for the passes' jobs and counts a row begun by a pass.
struct PlainRunHooks {
    std::function<void(const QString& file)> waitWithProgress; // file progress step on the file
    std::function<void()> waitQuietly;                          // messages pumped only
    std::function<void()> beginRow;                             // rows begun plus 1
    std::function<void(const QString& file)> removeOldResult;   // before a job writes the file
    std::function<void()> discardResult;                        // the row's result is removed
};

class PlainPasses {
public:
    // The compression fragment is the run's, read when a pass runs (the run sets it at its start).
    // The last pass that re-encodes the picture applies it: the text watermark, else the
    // background overlay, else the picture watermark.
    PlainPasses(RunHost& host, ToolJobGroup& jobs, const RunSettings& options, const RunOutputNames& outputNames,
                const QStringList& compression, PlainRunHooks hooks);

    // Once per run: the picture watermark's copy and size.
    void StartRun();
    // At row start: the background picture and size fragment, the watermark file and fragment,
    // for a video of width × height pixels. Returns why the row cannot have its picture
    // watermark (runs/failure_cause.h); "" when it can or none is asked for. Without its file
    // the filter failed the row with "找不到文件：Failed to inject frame into filter network".
    QString PrepareRow(int width, int height);
    // The fragments the main command takes (empty when their option is not ticked).
    const QStringList& Watermark() const { return watermark_; }
    const QStringList& Size() const { return size_; }
    // Right after the main command started: the background's sound and still video.
    void StartBesideMainJob(const PlainRow& row);
    // After the main job's wait (or in its place for the form that leaves the cut to the text
    // pass): every pass that the options ask for.
    void RunAfterMainJob(const PlainRow& row, MainForm form, const QString& mainResult);
    // A failed row leaves nothing behind: the work files its jobs wrote are removed.
    void DiscardWorkFiles();

private:
    bool LoopAndTrimBackground();
    bool RunPictureWatermark();
    bool OverlayBackground();
    bool DrawTextWatermark(MainForm form);

    // Runs one job that writes `output` (removed first) and tells whether it wrote a result.
    bool RunJob(const QStringList& arguments, const QString& output, bool withProgress);
    // Ends the row's passes: the result and the work files are removed, so the verdict marks
    // the row failed.
    void Fail();
    QString Scratch(const QString& name) const;

    RunHost& host_;
    ToolJobGroup& jobs_;
    const RunSettings& options_;
    const RunOutputNames& outputNames_;
    const QStringList& compression_;
    PlainRunHooks hooks_;
    WatermarkPicture picture_;
    PlainRow row_;
    BackgroundGeometry geometry_;
    QStringList watermark_;
    QStringList size_;
    QString current_; // the file that holds the row's result so far
    QStringList workFiles_; // what the row's jobs wrote besides the output
    bool pictureWatermarkRan_ = false;
    bool oddSide_ = false; // the row's video has an odd width or height
};

} // namespace vantrel
