#include "map/core/MapGeometry.h"

#include <algorithm>
#include <vector>

namespace map {

bool Point_In_Polygon(const Map_Feature_Rec& feature, std::int32_t px, std::int32_t py) {
    const std::vector<Map_Point>& pts = feature.Points;
    const std::size_t n = pts.size();
    if (n == 0)
        return false;
    std::vector<double> crossings;
    // A line a fifth of a unit above the point (below when that gives an odd
    // count) never meets a vertex: every vertex has whole-number coordinates.
    // Separators are vertices like the others.
    for (const double d : {0.2, -0.2}) {
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Map_Point& a = pts[i == 0 ? n - 1 : i - 1];
            const Map_Point& b = pts[i];
            if (a == b)
                continue;
            const double dxA = double(a.x) - px, dyA = double(a.y) - py;
            const double dxB = double(b.x) - px, dyB = double(b.y) - py;
            if (std::min(dyA, dyB) <= d && d <= std::max(dyA, dyB))
                crossings.push_back(dxA == dxB ? dxA : (dxB - dxA) / (dyB - dyA) * (d - dyA) + dxA);
        }
        if (crossings.size() % 2 != 0)
            continue;
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            if (crossings[k] < 0 && crossings[k + 1] > 0)
                return true;
    }
    return false;
}

} // namespace map
