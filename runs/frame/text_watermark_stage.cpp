// The text watermark stage: the font size fitted to the video, and the text placed.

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

} // namespace vantrel
