// Edges of a ring bucketed by 15-second strip (internal).
#pragma once

#include "overlap/engine/Engine.h"

#include <cstdint>
#include <vector>

namespace overlap {

// Strips outside [0, rowLast] and [0, colLast] are left out when clip is set.
// Without full only the row strips are built (all the answers need), not the
// column strips and scan-line data of the one-second refinement.
void buildIndex(RingIndex& ix, const std::vector<Overlap_Point_Rec>& pts, bool clip,
                std::int64_t rowLast, std::int64_t colLast, bool full);

// Edge numbers of strip s of an index (empty outside it).
struct EdgeSpan {
    const std::int32_t* b = nullptr;
    const std::int32_t* e = nullptr;
};
EdgeSpan stripEdges(const RingIndex& ix, bool rows, std::int64_t s);

// Crossings of the ring with the line "coordinate = at" of one strip: rows
// means a horizontal line (crossings are x), else a vertical line.
void collectCrossings(const RingIndex& ix, bool rows, std::int64_t strip, double at,
                      std::vector<double>& out);

} // namespace overlap
