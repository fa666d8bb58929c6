/*
 * Builds a bucketed edge index for one ring in tick coordinates and answers two queries from it.
 * buildIndex stores each edge's end points and the ring's bounding box. It then groups edge
 * numbers by horizontal strip of kCell ticks in a compressed layout of start offsets plus one flat
 * edge array. When full is set, it does the same for vertical strips and adds per-entry scan data.
 * stripEdges returns one strip's slice of edge numbers, and collectCrossings walks the matching
 * slice of scan data, so it needs an index built with full.
 */
#include "overlap/engine/RingIndex.h"

#include "overlap/engine/Exact.h"

#include <algorithm>

namespace overlap {

using exact::floorDiv;
using exact::i64;
using exact::kCell;
using exact::samePoint;
using exact::ticksX;
using exact::ticksY;

// Bucket the edges of one ring by strip; strips outside [first, last] are left out.
void buildIndex(RingIndex& ix, const std::vector<Overlap_Point_Rec>& pts, bool clip, i64 rowLast,
                i64 colLast, bool full) {
    // Resetting first keeps no edges or strips from an earlier ring when the same object is
    // reused.
    ix = RingIndex();
    ix.full = full;
    std::size_t n = pts.size();
    // An empty ring still counts as built, with no edges and empty strip tables.
    if (n == 0) {
        ix.built = true;
        return;
    }
    // A closing point equal to the first would add a zero-length edge, so it is dropped; edge i
    // then runs from point i to point i+1, and the last edge runs back to point 0.
    if (n > 1 && samePoint(pts.front(), pts.back()))
        --n;
    ix.x1.resize(n);
    ix.y1.resize(n);
    ix.x2.resize(n);
    ix.y2.resize(n);
    ix.minX = ix.maxX = ticksX(pts[0]);
    ix.minY = ix.maxY = ticksY(pts[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        ix.x1[i] = ticksX(a);
        ix.y1[i] = ticksY(a);
        ix.x2[i] = ticksX(b);
        ix.y2[i] = ticksY(b);
        // Each point starts exactly one edge, so scanning the start points alone covers every
        // vertex for the bounding box.
        ix.minX = std::min(ix.minX, ix.x1[i]);
        ix.maxX = std::max(ix.maxX, ix.x1[i]);
        ix.minY = std::min(ix.minY, ix.y1[i]);
        ix.maxY = std::max(ix.maxY, ix.y1[i]);
    }
    auto build = [&](bool rows, i64& first, std::vector<std::int32_t>& start,
                     std::vector<std::int32_t>& edges, i64 last) {
        const i64 lo = rows ? ix.minY : ix.minX;
        const i64 hi = rows ? ix.maxY : ix.maxX;
        // An edge goes into every strip from floorDiv(lo - 1, kCell) to floorDiv(hi, kCell), so an
        // end lying exactly on a strip line also lands in the strip below: an edge spanning y =
        // kCell to 2*kCell goes into strips 0, 1 and 2.
        i64 f = floorDiv(lo - 1, kCell);
        i64 l = floorDiv(hi, kCell);
        if (clip) {
            f = std::max<i64>(f, 0);
            l = std::min<i64>(l, last);
        }
        first = f;
        // When clipping leaves no strip, start holds a single zero, which stripEdges and
        // collectCrossings read as no strips at all.
        if (l < f) {
            start.assign(1, 0);
            return;
        }
        const std::size_t strips = std::size_t(l - f + 1);
        // start[s+1] first counts the entries of strip s; the prefix sum below turns start[s] into
        // the offset of strip s in edges, with start[strips] as the total.
        start.assign(strips + 1, 0);
        auto range = [&](std::size_t e, i64& s0, i64& s1) {
            const i64 a = rows ? std::min(ix.y1[e], ix.y2[e]) : std::min(ix.x1[e], ix.x2[e]);
            const i64 b = rows ? std::max(ix.y1[e], ix.y2[e]) : std::max(ix.x1[e], ix.x2[e]);
            s0 = std::max(floorDiv(a - 1, kCell), f);
            s1 = std::min(floorDiv(b, kCell), l);
        };
        for (std::size_t e = 0; e < n; ++e) {
            i64 s0, s1;
            range(e, s0, s1);
            for (i64 s = s0; s <= s1; ++s)
                ++start[std::size_t(s - f) + 1];
        }
        for (std::size_t s = 0; s < strips; ++s)
            start[s + 1] += start[s];
        edges.resize(std::size_t(start[strips]));
        // fill holds each strip's next free slot, so the second pass writes edge numbers, in edge
        // order, into the slots counted by the first pass.
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < n; ++e) {
            i64 s0, s1;
            range(e, s0, s1);
            for (i64 s = s0; s <= s1; ++s)
                edges[std::size_t(fill[std::size_t(s - f)]++)] = std::int32_t(e);
        }
    };
    build(true, ix.rowFirst, ix.rowStart, ix.rowEdges, rowLast);
    ix.built = true;
    // Without full, the column tables stay empty and colStart holds one zero, so every column
    // query finds nothing.
    if (!full) {
        ix.colStart.assign(1, 0);
        return;
    }
    build(false, ix.colFirst, ix.colStart, ix.colEdges, colLast);
    auto scan = [&](bool rows, const std::vector<std::int32_t>& edges,
                    std::vector<RingIndex::ScanEdge>& out) {
        out.resize(edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const std::size_t e = std::size_t(edges[k]);
            const double a1 = double(rows ? ix.y1[e] : ix.x1[e]);
            const double a2 = double(rows ? ix.y2[e] : ix.x2[e]);
            const double b1 = double(rows ? ix.x1[e] : ix.y1[e]);
            const double b2 = double(rows ? ix.x2[e] : ix.y2[e]);
            // Each entry holds lo..hi along the strip axis, a start point and the change of the
            // across coordinate per unit along; the slope is 0 for an edge parallel or
            // perpendicular to the scan line, where b1 alone is the crossing.
            out[k] = {std::min(a1, a2), std::max(a1, a2), a1, b1,
                      a1 == a2 || b1 == b2 ? 0.0 : (b2 - b1) / (a2 - a1)};
        }
    };
    scan(true, ix.rowEdges, ix.rowScan);
    scan(false, ix.colEdges, ix.colScan);
}

EdgeSpan stripEdges(const RingIndex& ix, bool rows, i64 s) {
    const i64 first = rows ? ix.rowFirst : ix.colFirst;
    const auto& start = rows ? ix.rowStart : ix.colStart;
    const auto& edges = rows ? ix.rowEdges : ix.colEdges;
    const i64 k = s - first;
    // An s outside the built strips, which is every s when no strip was built, gives an empty
    // span.
    if (k < 0 || k + 1 >= i64(start.size()))
        return {};
    return {edges.data() + start[std::size_t(k)], edges.data() + start[std::size_t(k) + 1]};
}

// Crossings of the ring with the line "coordinate = at" of one strip: rows
// means a horizontal line (crossings are x), else a vertical line.
void collectCrossings(const RingIndex& ix, bool rows, i64 strip, double at,
                      std::vector<double>& out) {
    out.clear();
    const i64 k = strip - (rows ? ix.rowFirst : ix.colFirst);
    const auto& start = rows ? ix.rowStart : ix.colStart;
    if (k < 0 || k + 1 >= i64(start.size()))
        return;
    const RingIndex::ScanEdge* p = (rows ? ix.rowScan : ix.colScan).data();
    const RingIndex::ScanEdge* e = p + start[std::size_t(k) + 1];
    for (p += start[std::size_t(k)]; p != e; ++p)
        if (p->lo <= at && at <= p->hi)
            out.push_back(p->slope * (at - p->a1) + p->b1);
}

} // namespace overlap
