// Coordinate values: packed degree texts (ddd.mmss…), their display text,
// the kind of a coordinate pair and the Gauss-Krüger projections on the
// IAG-75 ellipsoid that every part handling boundaries shares.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace common {

// First and second coordinate of one point: plane X then Y in metres, or
// longitude then latitude in decimal degrees.
struct XY_Pair {
    double X = 0;
    double Y = 0;
};

// A geographic coordinate as typed, stored and exchanged: ddd.mmss with up
// to four further digits of ten-thousandths of a second.
using Packed_DMS = QString;

// Ellipsoid and constants of both projections.
inline constexpr double kSemiMajor = 6378140.0;
inline constexpr double kE2 = 0.00669438499958795;       // first eccentricity squared
inline constexpr double kE2Second = 0.00673950181947293; // second eccentricity squared
inline constexpr double kPi = 3.14159265358979;          // as used in every conversion

// Kind of a pair: 2 plane, 1 geographic (packed degrees), 0 neither.
std::uint8_t Get_CoorType(double a, double b);

// Packed degree text (116.3020 = 116°30′20″) to decimal degrees. Missing
// digits read as zeros; nothing is validated; no number gives 0.
double DMS_To_Degree(QStringView text);
inline double DMS_To_Degree(const QString& text) {
    return DMS_To_Degree(QStringView(text));
}

// Decimal degrees to packed degree text with four decimals, or eight when
// the second has a fraction. "" for a non-finite input.
QString Degree_To_DMS(double degrees);

// Display text such as 116°30′20″ (seconds truncated). "" for a non-finite input.
QString Degree_To_DMSText(double degrees);

// Inverse projection: plane X, Y (Y with the zone number in front) to
// longitude, latitude in decimal degrees. zoneWidth 1.5, 3 or 6; 0 chooses
// the width from Y and writes it back (a Y in no zone shows "错误坐标系统:…"
// and leaves it 0). Returns (0, 0) unless X >= 1000 and Y >= 1000.
XY_Pair Plane_To_Degree(double& zoneWidth, const XY_Pair& point);
// The form of the callers that keep their previous pair: out is written only
// when the point converts (X >= 1000 and Y >= 1000); true then.
bool Plane_To_Degree(XY_Pair& out, double& zoneWidth, double x, double y);
// The same with a width that is never written back and never asks anyone:
// a Y in no zone gives ok = false (for callers that must not show messages).
XY_Pair planeToDegreeQuiet(double zoneWidth, const XY_Pair& point, bool* ok = nullptr);

// The inverse formulas with the width exactly as given (0 gives a central
// meridian of 0°); (0, 0) unless X >= 1000 and Y >= 1000. Shows nothing.
XY_Pair planeToDegreeRaw(double zoneWidth, const XY_Pair& point);

// Which zone a Y of exactly 24,000,000 lies in. The projection and what
// reads through it (coordinate texts, map features) take it as the first Y
// of the 3° zones; the ring readers of the coordinate grid, the check tool,
// the GIS export and the overlap engine take it as lying in no zone. The
// two readings differ on purpose and stay apart.
enum class ZoneBound {
    Inclusive24, // 24,000,000 gives 3
    Exclusive24, // 24,000,000 gives 0
};

// Zone width chosen from the size of Y: 1.5 above 48,000,000, 3 below it,
// 6 below 24,000,000 down to above 11,000,000, 0 when Y lies in no zone
// (48,000,000 and 11,000,000 themselves lie in none; 24,000,000 as bound
// says).
double zoneWidthOfY(double y, ZoneBound bound);

// Forward projection: longitude, latitude in decimal degrees to plane X, Y
// in the zone of the given width (1.5, 3 or 6).
XY_Pair Degree_To_Plane(const XY_Pair& lonLat, double zoneWidth);

} // namespace common
