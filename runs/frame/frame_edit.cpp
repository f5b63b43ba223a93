#include "runs/frame/frame_edit.h"

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/failure_cause.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/media_tool.h"
#include "runs/plain_tool.h"
#include "runs/scratch_folder.h"
#include "runs/watermark_passes.h"
#include "services/imaging_files.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <algorithm>

namespace vantrel {

namespace {

QString ExtensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot);
}

void NoteRowRange(FrameContext& context)
{
    FrameRunValues& run = context.run;
    if (context.options.scope.allRows) {
        run.firstRow = 1;
        run.lastRow = context.host.GridRows() - 1;
    } else {
        run.firstRow = run.lastRow = context.host.CurrentRow();
    }
    // Row 0 holds the titles: a grid without data rows has nothing to process.
    run.firstRow = std::max(run.firstRow, 1);
    run.itemCount = std::max(run.lastRow - run.firstRow + 1, 0);
    run.itemNumber = 1;
}

void CopyWatermark(FrameContext& context)
{
    const RunSettings& options = context.options;
    if (!options.pictureWatermark.on)
        return;
    FrameRunValues& run = context.run;
    run.watermarkExtension = WatermarkCopyExtension(options.pictureWatermark.picture);
    const auto facts = GetVideoInfo(options.pictureWatermark.picture);
    if (!facts || facts->width.isEmpty() || facts->height.isEmpty()) {
        // No size, no watermark: an earlier run's copy must not be drawn in its place.
        QFile::remove(WatermarkCopyPath(context));
        return;
    }
    run.watermarkWidth = facts->width;
    run.watermarkHeight = facts->height;
    CopyReplacing(options.pictureWatermark.picture, WatermarkCopyPath(context));
}

// The frame folder made afresh. False when it could not be emptied or made: then no item has a
// place for its frames, and the run ends before its first row, which says why.
bool RecreateFrameFolder(FrameContext& context, const QString& folder)
{
    const QString root = context.host.ScratchDriveRoot();
    if (!RecreateScratchFolder(root, folder).isEmpty())
        return true;
    ShowRunEndsBeforeFirstRow(context.host, context.run.firstRow,
                              NoFrameFolderCellText(ScratchFolderFailureCause(root, folder)));
    return false;
}

// False when the frame folder could not be emptied or made.
bool ResetScratch(FrameContext& context)
{
    RunHost& host = context.host;
    host.SetStatusText(kScratchCleaningPanelText);
    host.SetRowStatus(context.run.firstRow, kScratchCleaningCellText);
    return RecreateFrameFolder(context, kItemFramesFolder);
}

void SetIntroTexts(FrameContext& context, const QString& text)
{
    context.host.SetStatusText(text);
    context.host.SetRowStatus(context.run.firstRow, text);
}

// The intro's frames and audio are made once and serve every item of the run. False when the
// intro has no picture or its frame folder could not be emptied or made: no item could have its
// intro.
bool PrepareIntro(FrameContext& context)
{
    const RunSettings& options = context.options;
    if (options.scope.mode != RunMode::Edit || !options.intro.on)
        return true;
    RunHost& host = context.host;
    if (const QString cause = IntroWithoutPictureCause(options.intro.file); !cause.isEmpty()) {
        host.SetStatusText(QStringLiteral("状态：") + cause);
        host.SetRowStatus(context.run.firstRow, kNoIntroPictureCellText);
        return false;
    }
    const QString root = host.ScratchDriveRoot();
    host.SetStatusText(kIntroPreparingText);
    if (!RecreateFrameFolder(context, kIntroFramesFolder))
        return false;
    ToolJobGroup& jobs = context.run.jobs;
    jobs.StartToolJob(kMediaTool, IntroFramesCommand(options.intro.file, root, options), host.AppDataDir());
    jobs.StartToolJob(kMediaTool, IntroAudioCommand(options.intro.file, root), host.AppDataDir());
    const auto duration = GetMediaDuration(options.intro.file);
    const std::int64_t framesExpected = duration ? RoundToWhole(*duration * kWorkingFrameRate) : 0;
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] {
        host.PumpMessages();
        SetIntroTexts(context, IntroProgressText(CountFiles(IntroFramesPath(root)), framesExpected));
    });
    SetIntroTexts(context, kIntroPreparedText);
    context.run.introFramesExtracted = CountFiles(IntroFramesPath(root));
    return true;
}

// Every item ends early or goes through all stages; the item end raises the item number itself.
void RunItem(FrameContext& context, int row)
{
    std::optional<FrameItem> item = PrepareFrameItem(context, row);
    if (!item) {
        ++context.run.itemNumber;
        return;
    }
    const bool framesArrived = ComposeFramesStage(context, *item);
    const AssemblyJob assembly = AssemblyStage(context, *item, framesArrived);
    ItemVerdict verdict = WaitAndVerdictStage(context, *item, assembly);
    SpeedPassStage(context, item->source, verdict);
    ItemEndStage(context, item->source, verdict);
}

} // namespace

bool StartFrameRun(FrameContext& context)
{
    RunHost& host = context.host;
    NoteRowRange(context);
    context.run.outputNames = RunOutputNames(RunInputFiles(host, context.options));
    context.run.compression = CompressionFragment(context.options);
    if (!PlaceMediaToolForRun(host, context.run.firstRow))
        return false;
    CopyWatermark(context);
    if (context.options.background.on) {
        // The first item scales the picture into "Back" + this extension: a format that cannot be
        // written (GIF) takes the BMP name that later items use anyway.
        const QString extension = ExtensionOf(context.options.background.picture);
        context.run.backgroundExtension =
            EncodingOfExtension(context.options.background.picture).format.isEmpty() ? QStringLiteral(".bmp") : extension;
    }
    return ResetScratch(context) && PrepareIntro(context);
}

std::optional<FrameItem> PrepareFrameItem(FrameContext& context, int row)
{
    std::optional<ItemSource> source = StartFrameItem(context, row);
    if (!source)
        return std::nullopt;
    const std::optional<CropGeometry> crop = RandomCropStage(context, *source);
    if (!crop)
        return std::nullopt;
    const std::optional<ItemTrim> trim = TimeTrimStage(context, *source);
    if (!trim)
        return std::nullopt;
    // The later stages count their elapsed time from here.
    source->startTime = SteadyMoment::Now();
    FrameItem item;
    item.source = std::move(*source);
    item.crop = *crop;
    item.trim = *trim;
    item.foreground = ForegroundStage(context, item.source);
    item.cropFilter = CropFilterStage(context, item.source, item.crop, item.foreground.size);
    item.watermark = PictureWatermarkStage(context, item.source, item.foreground.size);
    item.sound = ExtractionStage(context, item.source, item.trim,
                                 {item.watermark.overlay, item.cropFilter, item.foreground.scale});
    item.text = TextWatermarkStage(context, item.source, item.foreground.size);
    item.assembly = AssemblyPreparationStage(context, item.source);
    return item;
}

void RunFrameEdit(RunHost& host, RunSettings& options)
{
    // Subtitle mode prepares no intro and draws no crop: the later stages then use neither.
    RunSettings runOptions = options;
    if (runOptions.scope.mode != RunMode::Edit) {
        runOptions.intro.on = false;
        runOptions.crop.on = false;
    }
    FrameContext context{host, runOptions, {}};
    context.run.jobs.SetStopTest([&host] { return host.StopRequested(); });
    context.run.jobs.SetLogFolder(ScratchLogFolder(host.ScratchDriveRoot()));
    if (!StartFrameRun(context))
        return;
    for (int row = context.run.firstRow; row <= context.run.lastRow; ++row) {
        if (host.StopRequested())
            break;
        RunItem(context, row);
    }
    EndFrameRun(context);
    options.crop.lastDrawn = runOptions.crop.lastDrawn;
}

} // namespace vantrel
