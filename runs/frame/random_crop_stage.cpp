// The random crop stage: a crop drawn for every item; when the crop is all the item asks for,
// the crop-only job is its whole processing.

#include "platform/numbers.h"
#include "platform/random_draws.h"
#include "runs/direct/plain_commands.h"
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
// row's size with the source's sound, gets its final name once the verdict accepted it.
void RunCropOnlyJob(FrameContext& context)
{
    RunHost& host = context.host;
    FrameItem& item = context.item;
    const int dataRows = host.GridRows() - 1;
    ToolJobGroup& jobs = context.run.jobs;
    jobs.StartToolJob(kMediaTool, CropOnlyCommand(item, context.run.compression), host.AppDataDir());
    jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] {
        const std::int64_t elapsed = ItemElapsedSeconds(item);
        const QString size = SizeText(QFileInfo(item.outputPath).size(), true);
        host.SetStatusText(CropOnlyPanelText(size, item.row, dataRows, elapsed));
        host.SetRowStatus(item.row, CropOnlyCellText(size, elapsed));
        host.PumpMessages();
    });
    const std::int64_t bytes = QFileInfo(item.outputPath).size();
    ResultExpectation expected;
    expected.seconds = item.duration;
    expected.width = item.videoWidth;
    expected.height = item.videoHeight;
    expected.soundSeconds = ExpectedSoundSeconds(GetStreamFacts(item.sourcePath).soundSeconds, item.duration);
    const ResultVerdict verdict = JudgeResult(item.outputPath, expected, item.jobs.AllSucceeded());
    QString cause = ResultFaultText(verdict);
    if (verdict.Accepted())
        cause = item.result.Publish();
    item.result.Discard();
    host.SetRowStatus(item.row, CropOnlyDoneText(SizeText(bytes, true), ItemElapsedSeconds(item), cause.isEmpty()));
    context.run.failures.Note(host, RowLabel(item.row), cause);
}

} // namespace

StageOutcome RandomCropStage(FrameContext& context)
{
    RunSettings& options = context.options;
    if (options.scope.mode != RunMode::Edit || !options.crop.on)
        return StageOutcome::Continue;
    FrameItem& item = context.item;
    SeedRandomDraws(SecondsSinceMidnight());
    item.crop = DrawCrop(context.item.videoWidth, context.item.videoHeight, options.crop.inPixels, RandomDraw());
    options.crop.lastDrawn = item.crop.drawnText;
    if (!options.crop.only)
        return StageOutcome::Continue;
    RunCropOnlyJob(context);
    return StageOutcome::ItemEndedEarly;
}

} // namespace vantrel
