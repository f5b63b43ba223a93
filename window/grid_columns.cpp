#include "window/grid_columns.h"

#include "window/controls/flex_grid.h"
#include "window/form1_list_items.h"

#include <QStringList>

#include <algorithm>

namespace vantrel {

namespace {

enum Column { kName = 0, kType, kPath, kWidth, kHeight, kDuration, kBitRate, kStatus, kColumnCount };

// The widest value users meet in each column that must show its values whole.
const char16_t* const kWidestValues[kColumnCount] = {
    nullptr, u"webm", nullptr, u"8888", u"8888", u"8888.88", u"88888", nullptr};

// The status column has room for a verdict with its size and time, as far as the width allows.
constexpr const char16_t* kStatusValue = u"Ok!0.523Mb；耗时：0:00:05";

// The cell's margins and the grid line.
constexpr int kCellPadding = 8;

} // namespace

QVector<int> FittedGridColumnWidths(const QFontMetrics& metrics, int available)
{
    const QStringList titles = GridTitles();
    const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text) + kCellPadding; };
    QVector<int> widths(kColumnCount);
    int fixed = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        widths[c] = textWidth(titles.at(c));
        if (kWidestValues[c]) {
            widths[c] = std::max(widths[c], textWidth(QString::fromUtf16(kWidestValues[c])));
            fixed += widths[c];
        }
    }
    // The name, path and status columns share the rest: the status first gets its part by the
    // design's proportions (3900 of 8700 twips), or more up to its verdict's width while name
    // and path keep their titles; name and path split what is left evenly (a folder path is
    // often longer than a name, and both are shortened in the middle where they do not fit).
    const int rest = std::max(available - fixed, 0);
    const int nameAndPathTitles = widths[kName] + widths[kPath];
    const int statusWanted = std::min(textWidth(QString::fromUtf16(kStatusValue)), rest - nameAndPathTitles);
    widths[kStatus] = std::max({widths[kStatus], rest * 3900 / 8700, statusWanted});
    const int extra = std::max(rest - widths[kStatus] - nameAndPathTitles, 0);
    widths[kName] += extra / 2;
    widths[kPath] += extra - extra / 2;
    return widths;
}

void FitGridColumns(FlexGrid& grid)
{
    const QVector<int> widths = FittedGridColumnWidths(grid.fontMetrics(), grid.viewport()->width());
    for (int c = 0; c < std::min<int>(grid.Cols(), widths.size()); ++c)
        grid.setColumnWidth(c, widths[c]);
}

} // namespace vantrel
