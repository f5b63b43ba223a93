#include "window/label_text_measure.h"

#include <QLabel>

namespace vantrel {

QSize MeasureLabelText(QLabel& label, int points)
{
    // The canvas prints the text's characters as they are: a tag is text, not formatting.
    label.setTextFormat(Qt::PlainText);
    QFont font = label.font();
    font.setPointSize(points);
    label.setFont(font);
    // The text's whole size: adjustSize would stop at two thirds of the screen's width.
    label.resize(label.sizeHint());
    return label.size();
}

} // namespace vantrel
