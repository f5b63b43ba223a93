// The last stages before the frames are composed: the audio and frame jobs, the canvas, the
// text watermark's size and place, and what the assembly will write.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "runs/scratch_folder.h"
#include "runs/text_fitting.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"

#include <QFile>

namespace vantrel {

namespace {

constexpr int kFirstFontSize = 20;

} // namespace

StageOutcome ExtractionStage(FrameContext& context)
{
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const QString root = host.ScratchDriveRoot();
    // An item without a sound track must not be assembled with an earlier item's audio.
    QFile::remove(ScratchPath(root, QStringLiteral("Tmp.mp3")));
    ToolJobGroup& jobs = context.run.jobs;
    const ToolJobHandle audio = jobs.StartToolJob(kMediaTool, AudioExtractionCommand(item, root), host.AppDataDir());
    // A source without sound gives no audio (the tool says so with its exit code); the assembly
    // puts silence in its place. A source with sound must deliver it.
    item.sourceHasSound = HasAudioStream(item.sourcePath);
    item.sourceSoundSeconds = GetStreamFacts(item.sourcePath).soundSeconds; // the same parse
    if (!item.sourceHasSound)
        audio.Excuse();
    const QStringList frameJob = FrameExtractionCommand(item, root, context.options);
    host.SetCanvasSize(item.videoWidth, item.videoHeight);
    item.foregroundOffset = ForegroundOffset({item.videoWidth, item.videoHeight},
                                             {item.foregroundWidth, item.foregroundHeight}, context.options);
    item.frameNumber = 1;
    jobs.StartToolJob(kMediaTool, frameJob, host.AppDataDir());
    return StageOutcome::Continue;
}

StageOutcome TextWatermarkStage(FrameContext& context)
{
    const RunSettings& options = context.options;
    if (!options.textWatermark.on)
        return StageOutcome::Continue;
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const FittedText fitted = FitTextSize([&host](int points) { return host.MeasureCanvasText(points); }, item.videoWidth, item.videoHeight, kFirstFontSize);
    QFont canvasFont = host.CanvasFont();
    canvasFont.setPointSize(fitted.fontSize);
    host.SetCanvasFont(canvasFont);
    item.textFontSize = fitted.fontSize;
    item.textWidth = fitted.width;
    item.textHeight = fitted.height;
    item.textPosition = TextPosition(options.textWatermark.placement, {item.foregroundWidth, item.foregroundHeight},
                                     {fitted.width, fitted.height}, item.videoHeight, fitted.height);
    return StageOutcome::Continue;
}

StageOutcome AssemblyPreparationStage(FrameContext& context)
{
    const RunSettings& options = context.options;
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const QString root = host.ScratchDriveRoot();
    item.assemblyTarget = AssemblyTarget(options, root, item.outputPath);
    const bool alternative = options.alternativeAssembly;
    const bool intro = options.intro.on;
    if (alternative && intro)
        context.run.jobs.StartToolJob(kJpgToAviTool, IntroAviArguments(item, root, context.run.introFramesExtracted), host.ProgramDir());
    if (!alternative && !intro)
        item.directAssemblyCommand = DirectAssemblyCommand(item, root, context.run.compression,
                                                           host.Cell(item.row, kColumnBitRate));
    return StageOutcome::Continue;
}

} // namespace vantrel
