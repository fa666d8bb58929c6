// The stored boundary text of areas and exploration rights (Area_Coord_String:
// ring count, per ring its point count, two values per point and a
// three-value ring trailer) and its round trip through the longitude/latitude
// grid of the record windows (header row 0, data rows, one empty entry row).
#pragma once

#include "gridgraph/CellTable.h"
#include "gridgraph/CoordValue.h"

#include <QString>

#include <optional>

namespace gridgraph::area {

// Columns of the longitude/latitude grid.
inline constexpr int kColNo = 0;
inline constexpr int kColLon = 1;
inline constexpr int kColLat = 2;

// True for the texts that end a ring in the grid: "0", "-1", "-2" (blanks
// around them ignored). "0.0", "00" and "1" are point values.
bool isRingMarker(const QString& cellText);

// How the writer closes a last ring the grid leaves open. Marked: "0,0,0,",
// or "-1,0,0" once a ring was ended by a "0" row, as the zoning grids have
// always written it. Outer: always "0,0,0,", so that a further ring the user
// typed stays an outer ring instead of becoming a hole of the one before.
enum class OpenRingClose { Marked, Outer };

// Grid rows to Area_Coord_String; "" when the grid has no data row.
void Put_XY_Area(const gridgraph::CellTable& grid, QString& text,
                 OpenRingClose close = OpenRingClose::Marked);
QString Put_XY_Area(const gridgraph::CellTable& grid, OpenRingClose close = OpenRingClose::Marked);

// Area_Coord_String to the row text (Coord_Row_Text): the line count, then
// one line per grid row, every line ended by CR LF. "" when the text cannot
// be read. The argument is consumed: line breaks removed, the read part cut
// off its front.
QString Get_XY_Area(QString& text);
// The same on a copy.
QString rowTextOf(const QString& coordText);

// Sets the grid up empty (header row and the entry row) and fills it from
// the row text; returns the number of data rows (Point_Rows).
int Init_para(gridgraph::CellTable& grid, const QString& pointText);
// Puts the lines of a row text into a set-up grid; returns the data rows.
int Fill_Grid(gridgraph::CellTable& grid, const QString& pointText);

// The value rule of a committed cell: "0", "-1", "-2" stay ring markers;
// numbers above 10000 (plane metres) get two decimals, others four. An empty
// text gives the marker "0". A text that is not a number, or lies outside
// the coordinate limit, is refused (nullopt) so that a typo never turns into
// a ring marker or an absurd point.
std::optional<QString> Coord_Cell_Value(const QString& typed);

// The number a longitude cell reads as for the save checks: its leading
// number, 0 for an empty or non-numeric text.
double cellNumber(const QString& cellText);

// The ring-separator count of the save checks: data rows whose longitude
// reads 0, 1 or -1, plus the closing row the writer adds to an open last
// ring. More than one means more than one ring.
int separatorRows(const gridgraph::CellTable& grid);

// True when a non-empty coordinate text would read back as an empty grid
// (a ring of fewer than three points); such a boundary must not be stored.
bool readsBackEmpty(const QString& coordText);

// What the save checks find wrong with a grid's data rows, first fault first.
enum class BoundaryFault {
    None,
    BadValue,  // a value the cell rule refuses (row, col; valueFault says why)
    HalfRow,   // a point with one coordinate (row, and col: the empty cell)
    ShortRing  // a ring of fewer than three points (reads back empty)
};
struct BoundaryCheck {
    BoundaryFault fault = BoundaryFault::None;
    int row = 0;
    int col = 0;
    gridgraph::CoordFault valueFault = gridgraph::CoordFault::None;
    // The save's message for a BadValue, naming the row.
    QString valueRefusal() const;
};

// Checks data rows 1..pointRows as they would be written with close, so
// that a broken boundary is refused instead of stored.
BoundaryCheck checkBoundaryRows(const gridgraph::CellTable& grid, int pointRows,
                                OpenRingClose close = OpenRingClose::Outer);

} // namespace gridgraph::area
