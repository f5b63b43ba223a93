#pragma once
// Reading the grid's cells: the source path a row names, and its number cells (width, height,
// duration, bit rate). The file collection writes numbers there, but a cell may hold anything;
// each reader keeps the rule it has always had for what is not a plain number.

#include "runs/run_host.h"
#include "runs/run_settings.h"

#include <QString>

#include <optional>

namespace vantrel {

// The top row that shows ten rows above `currentRow`, so that the rows just done stay in sight:
// where the runs and the file collection scroll the grid to their current row.
inline int TopRowShowingRowsAbove(int currentRow)
{
    return currentRow - 10;
}

// folder + "/" + name + "." + extension.
QString RowSourcePath(const RunHost& host, int row);

// The cell's leading number; 0 when it begins with none ("12abc" 12, "" 0).
double CellNumber(const RunHost& host, int row, GridColumn column);

// A number cell as it stands, for commands that carry it as typed, with its leading number
// (ReadTypedNumber, as the record reads a number box).
TypedNumber CellWithNumber(const RunHost& host, int row, GridColumn column);

// The cell's number when the whole cell (blanks around aside) is written in digits, sign, point
// and exponent with at least one digit; none otherwise ("12abc", "").
std::optional<double> CellNumberIfPlain(const RunHost& host, int row, GridColumn column);

// The cell as a whole number (blanks around aside); none when it is not one ("853.0", "").
std::optional<int> CellWholeNumber(const RunHost& host, int row, GridColumn column);

} // namespace vantrel
