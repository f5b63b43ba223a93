// The text watermark stage: the font size fitted to the video, and the text placed.

#include "runs/frame/frame_stages.h"
#include "runs/text_fitting.h"

namespace vantrel {

namespace {

constexpr int kFirstFontSize = 20;

} // namespace

TextPlacement TextWatermarkStage(FrameContext& context, const ItemSource& source, QSize foreground)
{
    const RunSettings& options = context.options;
    // When the watermark is off, the host's canvas font stays untouched.
    if (!options.textWatermark.on)
        return {};
    RunHost& host = context.host;
    // The fit measures through the host and is bounded by the source's size, not by `foreground`.
    const FittedText fitted = FitTextSize([&host](int points) { return host.MeasureCanvasText(points); },
                                          source.videoWidth, source.videoHeight, kFirstFontSize);
    // This is a copy: only its point size changes, and the host must be given it back for the
    // change to count.
    QFont canvasFont = host.CanvasFont();
    canvasFont.setPointSize(fitted.fontSize);
    host.SetCanvasFont(canvasFont);
    TextPlacement text;
    text.fontSize = fitted.fontSize;
    text.width = fitted.width;
    text.height = fitted.height;
    // The place is worked out within `foreground`, though the size was fitted to the source.
    text.position = TextPosition(options.textWatermark.placement, foreground, {fitted.width, fitted.height},
                                 source.videoHeight, fitted.height);
    return text;
}

} // namespace vantrel
