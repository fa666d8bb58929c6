// Text-level operations on stored coordinate texts for the spatial checks:
// value validators, mining-to-area conversion, the split into one text per
// ring and the reading of a one-ring text into points.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace checktool::spatial {

struct XY_Rec {
    double X = 0;
    double Y = 0;
};

// A ring as points; values of 1000 or more are plane metres, smaller ones
// decimal degrees. Read from a ring text it is closed (last = first).
struct Ring_Rec {
    int Count = 0;
    std::vector<XY_Rec> Pts;
};

// A packed degree value whose minutes and seconds are below 60.
bool Is_DMS_Value(QStringView value);
// A plane value with at most four decimals.
bool Is_Plane_Value(QStringView value);
// Every coordinate value of an area-layout text passes the validator; a
// text that ends early is valid as far as it goes.
bool Check_Coord_DMS(QStringView text);
bool Check_Coord_Plane(QStringView text);

// Mining layout to area layout, values unchanged; "" when unreadable.
QString Mine_To_Area_Coord(QStringView text);
// Mining layout to area layout with plane points turned into packed degree
// values; "" when unreadable (also for a plane point in no zone).
QString Mine_To_Degree_Coord(QStringView text);

// A value written with the pattern "0.0000####" (four to eight decimals).
QString fourToEightDecimals(double v);

// One ring text per ring of an area-layout text ("1,n,x,y,...,0,0,0,", the
// ring closed); the number of rings, or -1 when the text is unreadable.
int Split_Rings(QStringView text, QStringList& rings);

// Points of a one-ring text; false when unreadable or under three points
// (the record is then left as it was, or partly filled on a short text).
bool Ring_To_Points(QStringView text, Ring_Rec& ring);

} // namespace checktool::spatial
