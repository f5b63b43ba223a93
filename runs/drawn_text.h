#pragma once
// A text measured as the media tool's drawtext filter draws it, with FreeType as the filter
// does: the first face of the font file it is given, at its font size in pixels. drawtext sets
// the font to that many pixels per em, advances by each glyph's whole-pixel advance (kerned),
// and places the top of the tallest glyph of the text at its y; a line is as high as the glyphs
// of all the text's characters reach from the highest top to the lowest bottom (the line breaks'
// glyphs too), and the lines of a text follow each other at that height.

#include <QString>

namespace vantrel {

struct DrawnTextSize {
    int width = 0;      // the widest line's advance, drawtext's text_w
    int height = 0;     // from the highest glyph top to the lowest bottom over all lines, text_h
    int lineHeight = 0; // the font's line spacing (ascent + descent) times the number of lines
};

// The text's size in the font file at the pixel size; all 0 when the file holds no font.
DrawnTextSize MeasureDrawnText(const QString& fontFile, int pixelSize, const QString& text);

struct FittedDrawnText {
    int fontSize = 0; // pixels: drawtext's fontsize
    DrawnTextSize size;
};

// The font size for the video: startSize + 1, + 2, ... up to the first size at which the text's
// lines are at least 0.2 × videoHeight high (by the font's line spacing, as a label of the text
// would be) or its width is above 0.8 × videoWidth. A text that never grows (empty, or a font
// file that cannot be read) stops once the size passes the video's height.
FittedDrawnText FitDrawnText(const QString& fontFile, const QString& text, int videoWidth, int videoHeight,
                             int startSize);

// The filters that draw the text (escaped here) with the font file at x, y in pixels, at the font
// size and in the colour (the media tool's colour name), without shadow. The place and size are
// measured in displayed pixels, so non-square pixels are made square first (SquarePixelsFilter):
// drawn on the stored 720 pixels of a 1024x576 picture, the text was widened with them and ran
// off the right edge.
QString DrawnTextFilter(const QString& fontFile, const QString& text, double x, double y, int fontSize,
                        const QString& colour);

} // namespace vantrel
