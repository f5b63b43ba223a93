#pragma once
// Text measured the way the frame run fits its watermark text: on a label that holds the text,
// as plain text, in the canvas font.

#include <QSize>

class QLabel;

namespace vantrel {

// Sets the label's font to this many points and makes the label as large as its text; the label
// keeps that size. Returns the size.
QSize MeasureLabelText(QLabel& label, int points);

} // namespace vantrel
