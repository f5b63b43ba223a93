#pragma once
// The font size of a watermark or subtitle text, fitted to the video on the hidden measuring
// label LScale: the label (which holds the text in the watermark's font) grows one point at a
// time until it is tall or wide enough for the video.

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
