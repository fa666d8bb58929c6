// The value rule of a committed coordinate cell of the longitude/latitude
// grids, for a typed value and a pasted one alike.
#pragma once

#include <QString>

#include <optional>

namespace gridgraph {

enum class CoordFault { None, NotANumber, OutOfRange };

// Magnitude a coordinate cell may reach: degrees, or plane metres with
// their zone prefix (below 10^8).
inline constexpr double kCoordLimit = 1e8;

// What a cell's text is worth as a coordinate. An empty text is fine here
// (the committed value is then a ring marker, or the row stays empty).
CoordFault coordFault(const QString& text);

// The committed text: "0", "-1", "-2" stay ring markers; numbers above
// 10000 (plane metres) get two decimals, others four. An empty text gives
// the marker "0". nullopt, with the reason in fault, for a text that is not
// a number or lies outside the limit, so that a typo never becomes a point.
std::optional<QString> coordCellValue(const QString& typed, CoordFault* fault = nullptr);

// The refusal's message, naming the grid row.
QString coordRefusal(int row, CoordFault fault, bool pasted);

} // namespace gridgraph
