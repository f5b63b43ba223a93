#pragma once
// The font size of the frame run's watermark text, fitted to the video on the hidden measuring
// label LScale: the label (which holds the text, as plain text, in the canvas font that the
// compositor prints with) grows one point at a time until it is tall or wide enough for the
// video. The media tool's text filter draws with a font file in pixels: runs/drawn_text.h
// measures those texts.

class QLabel;

namespace vantrel {

struct FittedText {
    int fontSize = 0; // points; the text filter takes the number as its font size
    int width = 0;    // the label's size at that font size, in pixels
    int height = 0;
};

// Sets the label's font size to startSize + 1, + 2, ... and stops at the first size at which
// the label is at least 0.2 × videoHeight high or wider than 0.8 × videoWidth. The label keeps
// the fitted size. A label that never grows (an empty text) stops once the font size passes
// the video's height, where any text would have met the height test.
FittedText FitTextSize(QLabel& label, int videoWidth, int videoHeight, int startSize);

} // namespace vantrel
