#pragma once
// The file grid's column widths for the space the window gives it. The start-up widths of the
// design (3200, 500, 1600, 500, 500, 1000, 600 and 3900 twips) are wider together than the grid
// at the default window size, and its number columns narrower than their values: the status
// column lay off-screen and a width showed as "1…". Once the grid has its size, every column gets
// at least a readable width: the number and type columns the width of their values, the name and
// path columns room to tell two names apart, the status column a verdict with its size and time.
// Spare width goes to the status column first and then to the name and path; where the readable
// widths do not fit, the grid scrolls sideways.

#include <QFontMetrics>
#include <QVector>

namespace vantrel {

class FlexGrid;

// The readable width in pixels of each of the grid's eight columns, with the grid's font.
QVector<int> ReadableGridColumnWidths(const QFontMetrics& metrics);

// The room a row's file and its facts need: the readable widths of every column but the status,
// which may lie beyond the grid's view.
int GridRoomForFiles(const QFontMetrics& metrics);

// The widths in pixels of the grid's eight columns for a viewport `available` pixels wide, with
// the grid's font: never below the readable widths; together as wide as the viewport where they
// fit in it.
QVector<int> FittedGridColumnWidths(const QFontMetrics& metrics, int available);

// Applies FittedGridColumnWidths to the grid at its present viewport width.
void FitGridColumns(FlexGrid& grid);

} // namespace vantrel
