#include "runs/text_fitting.h"

#include <QLabel>
#include <algorithm>

namespace vantrel {

namespace {

void SetFontSize(QLabel& label, int points)
{
    QFont font = label.font();
    font.setPointSize(points);
    label.setFont(font);
    // The text's whole size: adjustSize would stop at two thirds of the screen's width.
    label.resize(label.sizeHint());
}

} // namespace

FittedText FitTextSize(QLabel& label, int videoWidth, int videoHeight, int startSize)
{
    FittedText fitted{startSize, 0, 0};
    // The canvas prints the text's characters as they are: a tag is text, not formatting.
    label.setTextFormat(Qt::PlainText);
    const int largestSize = std::max(videoHeight, startSize) + 1;
    do {
        ++fitted.fontSize;
        SetFontSize(label, fitted.fontSize);
        fitted.width = label.width();
        fitted.height = label.height();
    } while (fitted.height < 0.2 * videoHeight && fitted.width <= 0.8 * videoWidth
             && fitted.fontSize < largestSize);
    return fitted;
}

} // namespace vantrel
