// The value rule of a committed coordinate cell of the longitude/latitude
// grids, for a typed value and a pasted one alike.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace gridgraph {

enum class CoordFault {
    None,
    NotANumber,
    OutOfRange,       // beyond kCoordLimit
    OutOfDegrees,     // a degree value past 180 (longitude) or 90 (latitude)
    ControlCharacter, // a text cell holding a NUL or another control character
};

// Which value a cell holds: the longitude/latitude grids know their
// columns; the mining grid's columns may hold plane values or degrees.
enum class CoordAxis { Any, Longitude, Latitude };

// Magnitude a coordinate cell may reach: degrees, or plane metres with
// their zone prefix (below 10^8).
inline constexpr double kCoordLimit = 1e8;
// Values up to this size are degrees, larger ones plane metres.
inline constexpr double kDegreeValues = 10000;

// What a cell's text is worth as a coordinate. An empty text is fine here
// (the committed value is then a ring marker, or the row stays empty).
CoordFault coordFault(const QString& text, CoordAxis axis = CoordAxis::Any);

// A text cell (point number, ore-body mark): no control characters.
CoordFault textCellFault(const QString& text);

// The committed text: "0", "-1", "-2" stay ring markers; numbers above
// 10000 (plane metres) get two decimals, others four. An empty text gives
// the marker "0". nullopt, with the reason in fault, for a text that is not
// a number or lies outside the limit, so that a typo never becomes a point.
std::optional<QString> coordCellValue(const QString& typed, CoordFault* fault = nullptr,
                                      CoordAxis axis = CoordAxis::Any);

// The refusal's message, naming the grid row; pasted: the paste was not
// done, otherwise typed (asked again). A save names the row alone.
enum class CoordAction { Typed, Pasted, Saved };
QString coordRefusal(int row, CoordFault fault, CoordAction action,
                     CoordAxis axis = CoordAxis::Any);
inline QString coordRefusal(int row, CoordFault fault, bool pasted) {
    return coordRefusal(row, fault, pasted ? CoordAction::Pasted : CoordAction::Typed);
}

// The first faulty value among data rows 1..rows of a grid, reading the
// given columns with their axes; row 0 when every value passes.
struct CoordCellCheck {
    int row = 0;
    int col = 0;
    CoordFault fault = CoordFault::None;
    CoordAxis axis = CoordAxis::Any;
};
class CellTable;
CoordCellCheck firstCoordFault(const CellTable& grid, int rows,
                               std::initializer_list<std::pair<int, CoordAxis>> columns);

} // namespace gridgraph
