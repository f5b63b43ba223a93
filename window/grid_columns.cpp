#include "window/grid_columns.h"

#include "window/controls/flex_grid.h"
#include "window/form1_list_items.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace vantrel {

namespace {

enum Column { kName = 0, kType, kPath, kWidth, kHeight, kDuration, kBitRate, kStatus, kColumnCount };

// The widest value users meet in each column that must show its values whole, and for the status
// a verdict with its size and time.
const char16_t* const kWidestValues[kColumnCount] = {
    nullptr, u"webm", nullptr, u"8888", u"8888", u"8888.88", u"88888", u"Ok!0.523Mb；耗时：0:00:05"};

// A name or a folder shows at least six wide (Chinese) characters, or about twelve narrow ones:
// its start and its end, shortened in the middle, tell "旅行 vlog 01" from "旅行 vlog 02".
constexpr int kReadableWideCharacters = 6;

// The cell's margins and the grid line.
constexpr int kCellPadding = 8;

} // namespace

QVector<int> ReadableGridColumnWidths(const QFontMetrics& metrics)
{
    const QStringList titles = GridTitles();
    const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text) + kCellPadding; };
    const int nameOrFolder = textWidth(QString(kReadableWideCharacters, QChar(u'文')));
    QVector<int> widths(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c)
        widths[c] = std::max(textWidth(titles.at(c)),
                             kWidestValues[c] ? textWidth(QString::fromUtf16(kWidestValues[c])) : nameOrFolder);
    return widths;
}

int GridRoomForFiles(const QFontMetrics& metrics)
{
    const QVector<int> readable = ReadableGridColumnWidths(metrics);
    return std::accumulate(readable.cbegin(), std::next(readable.cbegin(), kStatus), 0);
}

QVector<int> FittedGridColumnWidths(const QFontMetrics& metrics, int available)
{
    QVector<int> widths = ReadableGridColumnWidths(metrics);
    const int spare = available - std::accumulate(widths.begin(), widths.end(), 0);
    if (spare <= 0)
        return widths;
    // The status column grows first, to its part by the design's proportions (3900 of the 8700
    // twips of name, path and status); name and path split what is left evenly (a folder path is
    // often longer than a name, and both are shortened in the middle where they do not fit).
    const int shared = widths[kName] + widths[kPath] + widths[kStatus] + spare;
    const int status = std::clamp(shared * 3900 / 8700, widths[kStatus], widths[kStatus] + spare);
    const int rest = spare - (status - widths[kStatus]);
    widths[kStatus] = status;
    widths[kName] += rest / 2;
    widths[kPath] += rest - rest / 2;
    return widths;
}

void FitGridColumns(FlexGrid& grid)
{
    const QVector<int> widths = FittedGridColumnWidths(grid.fontMetrics(), grid.viewport()->width());
    for (int c = 0; c < std::min<int>(grid.Cols(), widths.size()); ++c)
        grid.setColumnWidth(c, widths[c]);
}

} // namespace vantrel
