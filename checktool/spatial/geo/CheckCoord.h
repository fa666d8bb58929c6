// The check tool's own reading of coordinate texts: the box of a text, the
// Gauss-Krüger inverse on the ellipsoid chosen by Ellipsoid_Flag and the
// packed-degree conversions that ignore fractions of a second.
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace checktool::spatial {

// True (the start value, as the check tool and the comparison tool set it):
// the projection uses the ellipsoid with semi-major axis 6378140 m; false
// selects the 6378245 m ellipsoid.
extern bool Ellipsoid_Flag;

enum class Ellipsoid { Iag1975, Krassovsky };

// West, east, south, north in decimal degrees; -1 before a text is read.
using Coord_Box = std::array<double, 4>;

// 1 read (box filled; left at -1 when the text ends on a long value without
// its comma, which callers take as unreadable), -1 unreadable.
int Get_Coord_Box(QStringView text, bool miningLayout, Coord_Box& box);

// Inverse projection of plane X (northing) and Y (easting with the zone in
// front); longitude and latitude in decimal degrees, (0, 0) when X or Y is
// below 1000.
void GK_Coor_To_Degree(double zoneWidth, double x, double y, double& lon, double& lat);
void GK_Coor_To_Degree(Ellipsoid ellipsoid, double zoneWidth, double x, double y, double& lon,
                       double& lat);

// Packed degree text (ddd.mmss) to decimal degrees, whole seconds only,
// rounded to eight decimals.
double DMS_Str_To_Degree(QStringView text);
// Decimal degrees to a packed text with exactly four decimals, seconds rounded.
QString Degree_To_DMS_Str(double degrees);

// The coordinate text as one row per point and per ring terminator, count
// first, CR LF after each; "" when the text cannot be read.
QString Get_XY_Area(QStringView text);

} // namespace checktool::spatial
