// Cell texts of the attached tables: a stored coordinate text as a compact
// list of pairs and ring terminators, two items to a line, and a reserve
// figure tidied for a cell. Pure functions, shared by the workbook, the text
// files and the basic-information view.
#pragma once

#include <QString>

namespace reports {

// Layout flag of Format_Coordinate_Text: 1 the mining layout (point number,
// X, Y; four trailer values), anything else the area layout (two values a
// point; three terminator values).
inline constexpr int kMiningLayout = 1;
inline constexpr int kAreaLayout = 0;

// Points as "x,y;" (the mining point number left out), a mining terminator
// with all four values, an area terminator with its first two; CR LF after
// every even-numbered item except a terminator that ends the text. Empty
// when the text does not have the expected shape (no comma, a ring of fewer
// than three points, a text cut inside a point).
QString Format_Coordinate_Text(const QString& text, int layout);

// Empty when the text's numeric value is 0 (also an empty text or a word);
// ".5" becomes "0.5"; anything else as it stands.
QString Fix_Decimal_Text(const QString& text);

} // namespace reports
