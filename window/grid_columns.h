#pragma once
// The file grid's column widths for the space the window gives it. The start-up widths of the
// design (3200, 500, 1600, 500, 500, 1000, 600 and 3900 twips) are wider together than the grid
// at the default window size, and its number columns narrower than their values: the status
// column lay off-screen and a width showed as "1…". Once the grid has its size, every number
// column gets the width its values need and the name, path and status columns share the rest,
// the status column first.

#include <QFontMetrics>
#include <QVector>

namespace vantrel {

class FlexGrid;

// The widths in pixels of the grid's eight columns for a viewport `available` pixels wide, with
// the grid's font. The columns of text never become narrower than their titles.
QVector<int> FittedGridColumnWidths(const QFontMetrics& metrics, int available);

// Applies FittedGridColumnWidths to the grid at its present viewport width.
void FitGridColumns(FlexGrid& grid);

} // namespace vantrel
