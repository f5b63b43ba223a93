// The random crop stage: a crop drawn for every item; when the crop is all the item asks for,
// the crop-only job is its whole processing.

#include "platform/numbers.h"
#include "platform/random_draws.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_stages.h"
#include "runs/frame/frame_texts.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"
#include <QFileInfo>

namespace vantrel {

namespace {

// The crop-only job is the whole processing of the item: its result, the whole source at the
// row's size at the source's frame rate with the source's sound, gets its final name once the
// verdict accepted it.
void RunCropOnlyJob(FrameContext& context, ItemSource& source, const CropGeometry& crop)
{
    RunHost& host = context.host;
    const int dataRows = host.GridRows() - 1;
    ToolJobGroup& jobs = context.run.jobs;
    jobs.StartToolJob(kMediaTool, CropOnlyCommand(source, crop, context.run.compression), host.AppDataDir());
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] {
        const std::int64_t elapsed = ItemElapsedSeconds(source);
        const QString size = SizeText(QFileInfo(source.outputPath).size(), true);
        host.SetStatusText(CropOnlyPanelText(size, source.row, dataRows, elapsed));
        host.SetRowStatus(source.row, CropOnlyCellText(size, elapsed));
        host.PumpMessages();
    });
    const std::int64_t bytes = QFileInfo(source.outputPath).size();
    const StreamFacts sourceFacts = GetStreamFacts(source.sourcePath);
    ResultExpectation expected;
    expected.seconds = source.duration;
    expected.width = source.videoWidth;
    expected.height = source.videoHeight;
    expected.soundSeconds = ExpectedSoundSeconds(sourceFacts.soundSeconds, {{0, source.duration}});
    expected.framesPerSecond = ConstantFrameRate(sourceFacts); // the crop keeps the source's timing
    const ResultVerdict verdict = JudgeResult(source.outputPath, expected, source.jobs.AllSucceeded());
    QString cause = ResultFaultText(verdict);
    if (verdict.Accepted())
        cause = source.result.Publish();
    source.result.Discard();
    host.SetRowStatus(source.row, CropOnlyDoneText(SizeText(bytes, true), ItemElapsedSeconds(source), cause.isEmpty()));
    context.run.failures.Note(host, RowLabel(source.row), cause);
}

} // namespace

std::optional<CropGeometry> RandomCropStage(FrameContext& context, ItemSource& source)
{
    RunSettings& options = context.options;
    if (options.scope.mode != RunMode::Edit || !options.crop.on)
        return CropGeometry{};
    SeedRandomDraws(SecondsSinceMidnight());
    const CropGeometry crop = DrawCrop(source.videoWidth, source.videoHeight, options.crop.inPixels, RandomDraw());
    options.crop.lastDrawn = crop.drawnText;
    if (!options.crop.only)
        return crop;
    RunCropOnlyJob(context, source, crop);
    return std::nullopt;
}

} // namespace vantrel
