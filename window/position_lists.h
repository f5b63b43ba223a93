#pragma once
// The drop-down lists of the watermark and size options and what each choice turns into: the
// overlay position expression, the text colour, the output size fields.

#include <QColor>
#include <QString>

#include <optional>

namespace vantrel {

class Form1;

// Copies the text watermark settings (text, font, boldness, colour) onto the hidden canvas and its
// measuring label, where the frame edit run finds them, and onto the colour swatch.
void RefreshTextWatermarkPreview(Form1& form);

// Connects the position, rotation, colour, font and size lists of the window.
void AttachPositionListHandlers(Form1& form);

// The overlay x:y expression of the picture watermark for an entry of the position list
// (0 top right, 1 bottom right, 2 top left, 3 bottom left, 4 bottom centre, 5 top centre);
// nothing for any other index.
std::optional<QString> OverlayPositionFor(int positionIndex);

// The text watermark colour of the frame edit run by the entry of the font colour list:
// white, red, yellow, and magenta for every other entry.
QColor TextWatermarkColour(int colourIndex);

// A colour written as "red,green,blue" (each 0 to 255).
QColor ColourFromComponents(const QString& components);

// The first rotation entry that a run may use; the entries before it are refused.
inline constexpr int kFirstAllowedRotation = 4;

// A size text split at its separator: "x" when the text holds one, else "×". Both sides stay as
// typed ("640×480 " gives "640" and "480 ").
struct SizeSides {
    QString width;
    QString height;
};
std::optional<SizeSides> SplitSizeText(const QString& sizeText);

// A size text after the list loses the focus: without separator or with a side that is not a whole
// number it falls back to 1280x720; an odd side is raised by one. Each correction beeps once.
struct CheckedSize {
    SizeSides sides;
    QString text; // width, "x", height
    int beeps = 0;
};
CheckedSize CheckSizeText(const QString& sizeText);

inline constexpr const char* kDefaultSizeText = "1280x720";

} // namespace vantrel
