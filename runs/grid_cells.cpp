/*
 * Reads grid cells through the host afresh on each call and keeps nothing between calls. The
 * number readers differ only in how strictly they take the text.
 */
#include "runs/grid_cells.h"

#include "platform/numbers.h"

#include <algorithm>

namespace vantrel {

QString RowSourcePath(const RunHost& host, int row)
{
    return host.Cell(row, kColumnFolder) + QLatin1Char('/') + host.Cell(row, kColumnName) + QLatin1Char('.')
           + host.Cell(row, kColumnExtension);
}

double CellNumber(const RunHost& host, int row, GridColumn column) { return CellWithNumber(host, row, column).value; }

TypedNumber CellWithNumber(const RunHost& host, int row, GridColumn column)
{
    return ReadTypedNumber(host.Cell(row, column));
}

std::optional<double> CellNumberIfPlain(const RunHost& host, int row, GridColumn column)
{
    static const QString kNumberCharacters = QStringLiteral("0123456789.+-eE");
    const QString text = host.Cell(row, column);
    const QString trimmed = text.trimmed();
    // The digit test turns away an empty cell, "-" and "."; all_of alone would accept the empty
    // one, since it is true for no characters.
    const bool plain = std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isDigit(); })
                       && std::all_of(trimmed.cbegin(), trimmed.cend(),
                                      [](QChar c) { return kNumberCharacters.contains(c); });
    if (!plain)
        return std::nullopt;
    return LeadingNumber(text);
}

std::optional<int> CellWholeNumber(const RunHost& host, int row, GridColumn column)
{
    bool ok = false;
    // toInt also clears ok for a number outside the range of int, so such a cell gives none, not a
    // wrapped value.
    const int value = host.Cell(row, column).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace vantrel
