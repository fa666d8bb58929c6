// The single rules of the spatial check of a record.
#pragma once

#include "checktool/spatial/geo/CheckCoord.h"

#include <QString>

namespace checktool::spatial {

class Work_Stop; // geo/Interrupt.h

// A stored box value differs from the coordinates' by more than 0.01 degree.
bool Box_Value_Differs(double a, double b);
// A plausible box: mining layout at most 0.8 wide and 0.5 high; area layout
// not flat, its longer side at most 50 times the shorter.
bool Check_Box_Shape(const Coord_Box& box, bool miningLayout);
// A ring crosses itself, or (area layout) a later ring crosses or touches the first.
bool Check_Ring_Cross(const QString& text, bool miningLayout, Work_Stop* stop = nullptr);

} // namespace checktool::spatial
