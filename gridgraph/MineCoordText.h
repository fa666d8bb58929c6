// The stored boundary text of a mining right (Mine_Coord_String) and the row
// text (Coord_Row_Text) between it and the rows of the coordinate grid.
#pragma once

#include "gridgraph/CellTable.h"
#include "gridgraph/CoordValue.h"

#include <QString>

namespace gridgraph {

// Column layout of the mining grid.
namespace col {
inline constexpr int No = 0, PointNo = 1, X = 2, Y = 3, Mark = 4, Kind = 5, Count = 6;
}

inline const QString kRingEnd = QStringLiteral("*");

// True when row r of the mining grid is a ring-end row ("*" in column 1).
bool isRingEndRow(const CellTable& t, int r);

// The Mine_Coord_String of the grid rows; empty for fewer than three rows.
// Writes "1" into empty kind cells of ring-end rows. Commas are never
// written inside a value: the mark's become "，", a number written with
// thousands commas loses them, any other comma becomes "，".
QString Build_ZB_String(CellTable& grid);

// Mine_Coord_String -> Coord_Row_Text. Reads the text in place: afterwards
// `text` holds what was not read. Empty when the text cannot be read; a
// run-time fault (a count beyond 16 bits, a count that is no number) shows
// the "坐标错误: " message. A ring without points (written for a ring-end
// row with no point above it) is read as its ring-end line alone.
QString Get_XY_Area(QString& text);

// Fills the grid from a Coord_Row_Text. Returns false (grid untouched) when
// the text holds no line feed. Detects the coordinate type from row 1 and
// returns it in coordType.
bool Load_Grid_Rows(const QString& rowText, CellTable& grid, int& coordType);

// The value rule of the mining grid over its data rows (1 .. rows − 2),
// first fault first: coordinates (elevations on ring-end rows) and the kind
// are numbers within the coordinate limit, point number and mark carry no
// control characters. row 0 when every cell passes.
CoordCellCheck checkMiningValues(const CellTable& grid);

// Plane / geographic captions of columns 2 and 3.
void setCoordCaptions(CellTable& grid, int coordType);
// Caption row of the mining grid (plane captions).
void setMiningCaptions(CellTable& grid);

} // namespace gridgraph
