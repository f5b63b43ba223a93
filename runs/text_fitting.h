#pragma once
// The font size of the frame run's watermark text, fitted to the video: the text, measured in
// the canvas font that the compositor prints with, grows one point at a time until it is tall or
// wide enough for the video. The media tool's text filter draws with a font file in pixels:
// runs/drawn_text.h measures those texts.

#include <QSize>

#include <functional>

namespace vantrel {

struct FittedText {
    int fontSize = 0; // points; the text filter takes the number as its font size
    int width = 0;    // the text's size at that font size, in pixels
    int height = 0;
};

// The text's size in pixels at a font size in points.
using TextMeasure = std::function<QSize(int points)>;

// Measures at startSize + 1, + 2, ... and stops at the first size at which the text is at least
// 0.2 × videoHeight high or wider than 0.8 × videoWidth. A text that never grows (an empty one)
// stops once the font size passes the video's height, where any text would have met the height
// test.
FittedText FitTextSize(const TextMeasure& measure, int videoWidth, int videoHeight, int startSize);

} // namespace vantrel
