// The yardstick of the overlap benchmarks: a GEOS pass over the same rings
// that a check tests, in the same run. Polygons and an STRtree of all
// rights, then per tested right a prepared geometry queried against the
// tree; two rights overlap when they intersect and do not merely touch.
#pragma once

#include <utility>
#include <vector>

namespace bench {

struct GeosRight {
    std::vector<std::pair<double, double>> ring; // degrees, the first point not repeated
    bool tested = true;                           // queried against the others
};

struct GeosResult {
    double ms = 0;
    long long overlapping = 0; // tested rights overlapping at least one other
    long long pairs = 0;       // overlapping pairs found (when every candidate is tested)
};

// firstHitOnly: a tested right stops at its first overlap (a yes/no check);
// otherwise every candidate is tested (a check that lists what it meets).
// Rings of fewer than three points take no part.
GeosResult geosPass(const std::vector<GeosRight>& rights, bool firstHitOnly);

} // namespace bench
