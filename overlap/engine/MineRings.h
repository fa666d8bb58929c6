// Mining-layout coordinate text (point number, X, Y per point and a
// four-value trailer per ring) to one area-layout text per ring, every point
// as a packed degree value. The conversions of the shared services come in
// through MineRingOptions, so that the main program and the check tool pass
// their own (degree form, projection, smallest ring) instead of keeping copies.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace overlap {

struct MineRingOptions {
    // Rings with fewer points make the whole text unreadable.
    int minPoints = 3;
    // Leading number of a value text (blanks skipped); 0 when there is none.
    std::function<double(std::string_view)> val;
    // Plane point (X northing, Y easting with the zone number in front) to
    // longitude and latitude in decimal degrees; false when refused.
    std::function<bool(double zoneWidth, double x, double y, double& lon, double& lat)>
        planeToDegree;
    // Decimal degrees, already rounded to six decimals, to packed degree text.
    std::function<std::string(double)> degreeToDms;
    // A number in its general text form (no leading blank, no trailing zeros).
    std::function<std::string(double)> generalNumber;
    // Rounding of a converted degree value to six decimals.
    std::function<double(double)> round6;
};

// Zone width of a plane point from the size of its Y: 1.5, 3, 6, or 0 for none.
double mineZoneWidth(double y);

// Number of ring texts written into rings (replaced), 0 for a text without
// rings, -1 for an unreadable text (no comma, a ring with too few points, a
// point or trailer value without its comma, a plane point in no zone or
// refused by the projection). rings is valid only for a result of 1 or more.
int Mine_To_Area_Rings(std::string_view text, std::vector<std::string>& rings,
                       const MineRingOptions& options);

// An area-layout text with its plane points (metres) turned into packed
// degrees as Mine_To_Area_Rings writes them, so that the engine (degrees
// only) places rights stored in plane coordinates. Degree points and
// everything else stay as written; "" when a plane point lies in no zone or
// the projection refuses it.
std::string Plane_Area_To_Degree(std::string_view text, const MineRingOptions& options);

} // namespace overlap
