#pragma once
// The geometry of one frame-run item as pure functions: the random crop, the foreground on its
// background, the picture watermark's size and place, and the text watermark's place. Every rounding goes to the nearest whole number, halves to even.

#include "runs/run_settings.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

namespace vantrel {

// The text watermark's font size is fitted by runs/text_fitting.h.

// One crop draw of an item.
struct CropGeometry {
    std::int64_t cap = 0;        // pixel mode: the largest random part of the draw
    QString drawnText;           // handed back as the last crop drawn, in its unit
    std::int64_t horizontal = 0; // off the left and off the right
    std::int64_t vertical = 0;   // off the top and off the bottom
    std::int64_t croppedWidth = 0;
    std::int64_t croppedHeight = 0;
};

// r is a uniform draw in [0, 1). Pixel mode draws floor(r x cap) + 5 pixels, the cap being a
// quarter of the smaller side; percent mode draws r x 9 + 1 percent of the width. The vertical
// crop keeps the aspect ratio. At least 2 pixels of each side stay (a 16 x 16 picture drawn 8).
CropGeometry DrawCrop(int width, int height, bool pixelMode, double r);

// The foreground's size: the video size, or with a background 0.8 of it (or the video width
// less twice the margin, with a fixed margin), each odd side made one larger.
QSize ForegroundSize(int videoWidth, int videoHeight, const RunSettings& options);

// The foreground's top-left corner on the canvas, by the background placement, else centred.
QPoint ForegroundOffset(QSize video, QSize foreground, const RunSettings& options);

// The picture watermark's draw size from its probed size: zoomed, a picture above 30 % of
// the foreground's area gets 0.3 of its width, one below 10 % gets 0.1 of it; the height keeps
// the aspect ratio. `scaled` says whether the size changed.
struct WatermarkSize {
    double width = 0;
    double height = 0;
    bool scaled = false;
};
WatermarkSize FitWatermark(double probedWidth, double probedHeight, QSize foreground, bool zoom);

// The watermark's top-left corner inside the foreground by its placement, 10 pixels from the edges.
QPoint WatermarkPosition(int place, QSize foreground, double width, double height);

// The text's top-left corner by its placement inside the foreground, never negative, and never so
// low that the label reaches below the video.
QPoint TextPosition(int place, QSize foreground, QSize text, int videoHeight, double labelHeight);

} // namespace vantrel
