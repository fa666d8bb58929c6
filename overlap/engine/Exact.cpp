#include "overlap/engine/Exact.h"

#include "overlap/engine/RingIndex.h"

#include <algorithm>
#include <utility>

namespace overlap::exact {

i128 twiceSignedArea(const std::vector<Overlap_Point_Rec>& pts) {
    i128 s = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        s += i128(ticksX(a)) * ticksY(b) - i128(ticksX(b)) * ticksY(a);
    }
    return s;
}

bool onSegment(i64 px, i64 py, i64 x1, i64 y1, i64 x2, i64 y2) {
    if (px < std::min(x1, x2) || px > std::max(x1, x2) || py < std::min(y1, y2) ||
        py > std::max(y1, y2))
        return false;
    return cross(x2 - x1, y2 - y1, px - x1, py - y1) == 0;
}

namespace {

// The strip that holds q = v + eps d.
i64 rayStrip(i64 vy, i64 dy) {
    return dy >= 0 ? floorDiv(vy, kCell) : floorDiv(vy - 1, kCell);
}

// Does the edge cross the ray from q = v + eps d towards +x? An end at q's
// height counts as below q when d points up or sideways (the usual half-open
// rule at eps = 0).
bool crossesRay(i64 ax, i64 ay, i64 bx, i64 by, i64 vx, i64 vy, i64 dx, i64 dy) {
    auto below = [&](i64 y) { return y < vy || (y == vy && dy >= 0); };
    if (below(ay) == below(by))
        return false;
    // (crossing x - q.x) * (by - ay) as c0 + eps c1.
    const i64 ey = by - ay, ex = bx - ax;
    const i128 c0 = i128(ax - vx) * ey + i128(ex) * (vy - ay);
    const i128 c1 = i128(ex) * dy - i128(dx) * ey;
    return (c0 != 0 ? sign(c0) : sign(c1)) * (ey > 0 ? 1 : -1) > 0;
}

} // namespace

bool insideRingNear(const RingIndex& ix, i64 vx, i64 vy, i64 dx, i64 dy) {
    const EdgeSpan sp = stripEdges(ix, true, rayStrip(vy, dy));
    bool inside = false;
    for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
        const std::size_t e = std::size_t(*p);
        if (crossesRay(ix.x1[e], ix.y1[e], ix.x2[e], ix.y2[e], vx, vy, dx, dy))
            inside = !inside;
    }
    return inside;
}

namespace {

struct Edge {
    i64 x1, y1, x2, y2;
};

// A direction leaving a vertex along an edge.
struct HalfEdge {
    i64 dx, dy;
};

// 0 for directions in [0, pi), 1 for [pi, 2 pi).
int half(i64 x, i64 y) {
    return (y > 0 || (y == 0 && x > 0)) ? 0 : 1;
}

// Angle order of directions from the positive x axis.
bool angleLess(i64 ax, i64 ay, i64 bx, i64 by) {
    const int ha = half(ax, ay), hb = half(bx, by);
    if (ha != hb)
        return ha < hb;
    return cross(ax, ay, bx, by) > 0;
}

bool sameDirection(i64 ax, i64 ay, i64 bx, i64 by) {
    return half(ax, ay) == half(bx, by) && cross(ax, ay, bx, by) == 0;
}

// Not every corner of the cell strictly on one side of the edge's line
// (the edge's box meets the cell: the caller has seen to that).
bool segmentMeetsCell(i64 x0, i64 y0, i64 ex1, i64 ey1, i64 ex2, i64 ey2) {
    int pos = 0, neg = 0;
    for (int c = 0; c < 4; ++c) {
        const i64 cx = x0 + (c & 1 ? kCell : 0), cy = y0 + (c & 2 ? kCell : 0);
        const int s = sign(cross(ex2 - ex1, ey2 - ey1, cx - ex1, cy - ey1));
        pos += s > 0;
        neg += s < 0;
    }
    return pos != 4 && neg != 4;
}

bool properCross(const Edge& s, const Edge& t) {
    return Segments_Cross({s.x1, s.y1, s.x2, s.y2}, {t.x1, t.y1, t.x2, t.y2});
}

void halfEdgesAt(const std::vector<Edge>& edges, i64 vx, i64 vy, std::vector<HalfEdge>& out) {
    out.clear();
    for (const Edge& e : edges) {
        if (!onSegment(vx, vy, e.x1, e.y1, e.x2, e.y2))
            continue;
        if (!(vx == e.x2 && vy == e.y2))
            out.push_back({e.x2 - vx, e.y2 - vy});
        if (!(vx == e.x1 && vy == e.y1))
            out.push_back({e.x1 - vx, e.y1 - vy});
    }
}

// The area's rule at v + eps d: inside the main ring and outside every other
// ring, each by the parity of its crossings as the cells are told.
bool areaNear(const Overlap_Grid_Rec& g, i64 vx, i64 vy, i64 dx, i64 dy) {
    if (!insideRingNear(g.index[0], vx, vy, dx, dy))
        return false;
    for (std::size_t k = 1; k < g.index.size(); ++k)
        if (insideRingNear(g.index[k], vx, vy, dx, dy))
            return false;
    return true;
}

// One direction strictly inside each sector around v between two
// neighbouring directions of the edges through v (of either area).
void sectorDirections(const std::vector<HalfEdge>& ha, const std::vector<HalfEdge>& hb,
                      std::vector<HalfEdge>& dirs, std::vector<HalfEdge>& out) {
    dirs.assign(ha.begin(), ha.end());
    dirs.insert(dirs.end(), hb.begin(), hb.end());
    std::sort(dirs.begin(), dirs.end(), [](const HalfEdge& p, const HalfEdge& q) {
        return angleLess(p.dx, p.dy, q.dx, q.dy);
    });
    dirs.erase(std::unique(dirs.begin(), dirs.end(),
                           [](const HalfEdge& p, const HalfEdge& q) {
                               return sameDirection(p.dx, p.dy, q.dx, q.dy);
                           }),
               dirs.end());
    out.clear();
    const std::size_t m = dirs.size();
    for (std::size_t i = 0; i < m; ++i) {
        const HalfEdge& u = dirs[i];
        const HalfEdge& w = dirs[(i + 1) % m];
        const i128 c = cross(u.dx, u.dy, w.dx, w.dy);
        if (m == 1)
            out.push_back({-u.dx, -u.dy});
        else if (c > 0)
            out.push_back({u.dx + w.dx, u.dy + w.dy});
        else if (c == 0) // opposite directions
            out.push_back({-u.dy, u.dx});
        else
            out.push_back({-(u.dx + w.dx), -(u.dy + w.dy)});
    }
}

// Is some sector around v, between two neighbouring edge directions of
// either area, inside both areas?
bool sectorInBoth(const Overlap_Grid_Rec& a, const std::vector<Edge>& ea, const Overlap_Grid_Rec& b,
                  const std::vector<Edge>& eb, i64 vx, i64 vy, std::vector<HalfEdge>& ha,
                  std::vector<HalfEdge>& hb, std::vector<HalfEdge>& dirs,
                  std::vector<HalfEdge>& sectors) {
    halfEdgesAt(ea, vx, vy, ha);
    halfEdgesAt(eb, vx, vy, hb);
    // Away from an area's boundary its answer is the same for every sector.
    if (ha.empty() && !areaNear(a, vx, vy, 0, 0))
        return false;
    if (hb.empty() && !areaNear(b, vx, vy, 0, 0))
        return false;
    sectorDirections(ha, hb, dirs, sectors);
    for (const HalfEdge& d : sectors)
        if (areaNear(a, vx, vy, d.dx, d.dy) && areaNear(b, vx, vy, d.dx, d.dy))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Cells that many edges cross (a densely digitised boundary shared by two
// rights). The edges near the cell are sorted into small boxes, so that the
// crossings, the edges through a vertex and the edges about a ray's start
// are looked for among a few; the rest of every ray is counted for all the
// vertices of the cell at once by a sweep. Such a cell costs O(n log n)
// instead of O(n^2); the answers are those of the plain path.

int g_indexedFrom = 48;

struct NearEdge {
    i64 x1, y1, x2, y2;
    i64 minX, maxX;
    std::uint32_t ring; // number in its grid's index
    std::uint8_t side;  // 0 grid A, 1 grid B
    bool meets;         // the segment itself meets the closed cell
};

struct BoxEntry {
    std::uint32_t bx;
    std::uint32_t edge;
};

struct CellBoxes {
    std::vector<NearEdge> edges; // every edge whose box meets the closed cell
    std::vector<BoxEntry> boxed; // by row of boxes, then column
    std::vector<std::uint32_t> rowStart;
    std::vector<std::uint32_t> wide;  // over too many boxes: looked at every time
    std::vector<std::uint8_t> touches; // per edge: meets the other boundary
    i64 x0 = 0, y0 = 0, wx = 1, wy = 1, nx = 1, ny = 1;

    i64 boxX(i64 x) const { return std::clamp<i64>(floorDiv(x - x0, wx), 0, nx - 1); }
    i64 boxY(i64 y) const { return std::clamp<i64>(floorDiv(y - y0, wy), 0, ny - 1); }
    // f(edge) for every edge whose box holds the point of the closed cell.
    template <class F>
    void near(i64 x, i64 y, F&& f) const {
        const std::uint32_t bx = std::uint32_t(boxX(x));
        const std::size_t by = std::size_t(boxY(y));
        auto it = boxed.begin() + rowStart[by];
        const auto end = boxed.begin() + rowStart[by + 1];
        if (end - it > 8)
            it = std::lower_bound(it, end, bx,
                                  [](const BoxEntry& e, std::uint32_t v) { return e.bx < v; });
        for (; it != end && it->bx <= bx; ++it)
            if (it->bx == bx)
                f(edges[it->edge]);
        for (std::uint32_t w : wide)
            f(edges[w]);
    }
};

// The edges of a row strip whose x-range meets the closed column `col`: the
// whole strip when it is short, else its bucket of column buckets (made once
// per strip and kept with the ring's index).
EdgeSpan stripColumnEdges(const RingIndex& ix, i64 row, i64 col) {
    const EdgeSpan sp = stripEdges(ix, true, row);
    if (sp.e - sp.b < 256)
        return sp;
    const std::size_t k = std::size_t(row - ix.rowFirst);
    if (ix.columns.size() != ix.rowStart.size() - 1)
        ix.columns.assign(ix.rowStart.size() - 1, RingIndex::StripColumns());
    RingIndex::StripColumns& sc = ix.columns[k];
    if (sc.whole)
        return sp;
    if (!sc.made) {
        sc.made = true;
        i64 lo = 0, hi = -1, total = 0;
        auto span = [&](std::size_t e, i64& c0, i64& c1) {
            c0 = floorDiv(std::min(ix.x1[e], ix.x2[e]) - 1, kCell);
            c1 = floorDiv(std::max(ix.x1[e], ix.x2[e]), kCell);
        };
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            i64 c0, c1;
            span(std::size_t(*p), c0, c1);
            lo = p == sp.b ? c0 : std::min(lo, c0);
            hi = p == sp.b ? c1 : std::max(hi, c1);
            total += c1 - c0 + 1;
        }
        // Long edges across many columns would fill the buckets many times over.
        const i64 n = sp.e - sp.b;
        sc.whole = total > 16 * n + 4096 || hi - lo > 16 * n + 4096;
        if (sc.whole)
            return sp;
        sc.first = lo;
        sc.start.assign(std::size_t(hi - lo + 2), 0);
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            i64 c0, c1;
            span(std::size_t(*p), c0, c1);
            for (i64 c = c0; c <= c1; ++c)
                ++sc.start[std::size_t(c - lo) + 1];
        }
        for (std::size_t c = 0; c + 1 < sc.start.size(); ++c)
            sc.start[c + 1] += sc.start[c];
        sc.edges.resize(std::size_t(sc.start.back()));
        std::vector<std::int32_t> fill(sc.start.begin(), sc.start.end() - 1);
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            i64 c0, c1;
            span(std::size_t(*p), c0, c1);
            for (i64 c = c0; c <= c1; ++c)
                sc.edges[std::size_t(fill[std::size_t(c - lo)]++)] = *p;
        }
    }
    const i64 c = col - sc.first;
    if (c < 0 || c + 1 >= i64(sc.start.size()))
        return {};
    return {sc.edges.data() + sc.start[std::size_t(c)], sc.edges.data() + sc.start[std::size_t(c) + 1]};
}

void collectNear(const Overlap_Grid_Rec& g, std::uint8_t side, i64 x0, i64 y0, i64 row,
                 std::vector<NearEdge>& out) {
    for (std::size_t k = 0; k < g.index.size(); ++k) {
        const RingIndex& ix = g.index[k];
        const EdgeSpan sp = stripColumnEdges(ix, row, floorDiv(x0, kCell));
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t e = std::size_t(*p);
            const i64 ex1 = ix.x1[e], ey1 = ix.y1[e], ex2 = ix.x2[e], ey2 = ix.y2[e];
            const i64 minX = std::min(ex1, ex2), maxX = std::max(ex1, ex2);
            if (maxX < x0 || minX > x0 + kCell)
                continue;
            if (std::max(ey1, ey2) < y0 || std::min(ey1, ey2) > y0 + kCell)
                continue;
            // An edge whose box lies in the cell meets it without asking.
            const bool within = minX >= x0 && maxX <= x0 + kCell && std::min(ey1, ey2) >= y0 &&
                                std::max(ey1, ey2) <= y0 + kCell;
            out.push_back({ex1, ey1, ex2, ey2, minX, maxX, std::uint32_t(k), side,
                           within || segmentMeetsCell(x0, y0, ex1, ey1, ex2, ey2)});
        }
    }
}

// Boxes over the closed rectangle of width w and height h at (x0, y0).
void buildBoxes(CellBoxes& cb, i64 x0, i64 y0, i64 w, i64 h) {
    cb.x0 = x0;
    cb.y0 = y0;
    cb.boxed.clear();
    cb.wide.clear();
    cb.touches.assign(cb.edges.size(), 0);
    // Boxes about twice the mean extent of an edge within the rectangle, in each
    // direction apart, so that long flat or tall thin edges stay in few; no
    // more boxes along a side than a few per edge.
    const i64 x1 = x0 + w, y1 = y0 + h;
    i128 sx = 0, sy = 0;
    for (const NearEdge& e : cb.edges) {
        sx += std::max<i64>(std::min(e.maxX, x1) - std::max(e.minX, x0), 0);
        sy += std::max<i64>(
            std::min(std::max(e.y1, e.y2), y1) - std::max(std::min(e.y1, e.y2), y0), 0);
    }
    const i64 n = i64(std::max<std::size_t>(cb.edges.size(), 1));
    cb.wx = std::clamp<i64>(i64(2 * sx / n), w / (4 * n + 16) + 1, w + 1);
    cb.wy = std::clamp<i64>(i64(2 * sy / n), h / (4 * n + 16) + 1, h + 1);
    cb.nx = w / cb.wx + 1;
    cb.ny = h / cb.wy + 1;
    constexpr i64 kMostBoxes = 64;
    // Counted by column, then (keeping that order) into rows.
    struct Span {
        i64 bx0, bx1, by0, by1;
    };
    thread_local std::vector<Span> spans;
    thread_local std::vector<std::uint32_t> count;
    thread_local std::vector<BoxEntry> byColumn;
    spans.resize(cb.edges.size());
    count.assign(std::size_t(cb.nx) + 1, 0);
    cb.rowStart.assign(std::size_t(cb.ny) + 1, 0);
    for (std::size_t i = 0; i < cb.edges.size(); ++i) {
        const NearEdge& e = cb.edges[i];
        Span& sp = spans[i];
        sp = {cb.boxX(e.minX), cb.boxX(e.maxX), cb.boxY(std::min(e.y1, e.y2)),
              cb.boxY(std::max(e.y1, e.y2))};
        if ((sp.bx1 - sp.bx0 + 1) * (sp.by1 - sp.by0 + 1) > kMostBoxes) {
            cb.wide.push_back(std::uint32_t(i));
            sp.by1 = sp.by0 - 1;
            continue;
        }
        const std::uint32_t rows = std::uint32_t(sp.by1 - sp.by0 + 1);
        const std::uint32_t cols = std::uint32_t(sp.bx1 - sp.bx0 + 1);
        for (i64 bx = sp.bx0; bx <= sp.bx1; ++bx)
            count[std::size_t(bx) + 1] += rows;
        for (i64 by = sp.by0; by <= sp.by1; ++by)
            cb.rowStart[std::size_t(by) + 1] += cols;
    }
    for (std::size_t c = 0; c < std::size_t(cb.nx); ++c)
        count[c + 1] += count[c];
    for (std::size_t r = 0; r < std::size_t(cb.ny); ++r)
        cb.rowStart[r + 1] += cb.rowStart[r];
    // byColumn holds (row, edge) pairs in column order, the row in bx.
    byColumn.resize(count.back());
    for (std::size_t i = 0; i < cb.edges.size(); ++i) {
        const Span& sp = spans[i];
        for (i64 bx = sp.bx0; bx <= sp.bx1 && sp.by1 >= sp.by0; ++bx)
            for (i64 by = sp.by0; by <= sp.by1; ++by)
                byColumn[count[std::size_t(bx)]++] = {std::uint32_t(by), std::uint32_t(i)};
    }
    // count[c] is now the end of column c: walk the columns in order.
    cb.boxed.resize(cb.rowStart.back());
    thread_local std::vector<std::uint32_t> fill;
    fill.assign(cb.rowStart.begin(), cb.rowStart.end() - 1);
    std::size_t k = 0;
    for (std::size_t c = 0; c < std::size_t(cb.nx); ++c)
        for (; k < count[c]; ++k) {
            const BoxEntry& x = byColumn[k];
            cb.boxed[fill[x.bx]++] = {std::uint32_t(c), x.edge};
        }
}

// 2 when the segments cross properly (as Segments_Cross), 1 when they meet
// otherwise (an end on the other, or along a common piece), 0 when apart.
int segmentsMeet(const NearEdge& s, const NearEdge& t) {
    if (s.maxX < t.minX || t.maxX < s.minX || std::max(s.y1, s.y2) < std::min(t.y1, t.y2) ||
        std::max(t.y1, t.y2) < std::min(s.y1, s.y2))
        return 0;
    const int d1 = sign(cross(s.x2 - s.x1, s.y2 - s.y1, t.x1 - s.x1, t.y1 - s.y1));
    const int d2 = sign(cross(s.x2 - s.x1, s.y2 - s.y1, t.x2 - s.x1, t.y2 - s.y1));
    const int d3 = sign(cross(t.x2 - t.x1, t.y2 - t.y1, s.x1 - t.x1, s.y1 - t.y1));
    const int d4 = sign(cross(t.x2 - t.x1, t.y2 - t.y1, s.x2 - t.x1, s.y2 - t.y1));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return 2;
    if ((d1 == 0 && onSegment(t.x1, t.y1, s.x1, s.y1, s.x2, s.y2)) ||
        (d2 == 0 && onSegment(t.x2, t.y2, s.x1, s.y1, s.x2, s.y2)) ||
        (d3 == 0 && onSegment(s.x1, s.y1, t.x1, t.y1, t.x2, t.y2)) ||
        (d4 == 0 && onSegment(s.x2, s.y2, t.x1, t.y1, t.x2, t.y2)))
        return 1;
    return 0;
}

// A proper crossing of the two boundaries at a point of the closed cell
// (one elsewhere is found in the cell that holds it). On the way, every
// edge that meets the other boundary in the cell is marked.
bool boundariesCross(CellBoxes& cb) {
    thread_local std::vector<std::uint32_t> sa, sb;
    auto pair = [&](std::uint32_t p, std::uint32_t q) {
        const int m = segmentsMeet(cb.edges[p], cb.edges[q]);
        if (m == 1) {
            cb.touches[p] = 1;
            cb.touches[q] = 1;
        }
        return m == 2;
    };
    for (std::size_t r = 0; r + 1 < cb.rowStart.size(); ++r)
        for (std::size_t i = cb.rowStart[r], end = cb.rowStart[r + 1]; i < end;) {
            std::size_t j = i;
            sa.clear();
            sb.clear();
            for (; j < end && cb.boxed[j].bx == cb.boxed[i].bx; ++j) {
                const NearEdge& e = cb.edges[cb.boxed[j].edge];
                if (e.meets)
                    (e.side == 0 ? sa : sb).push_back(cb.boxed[j].edge);
            }
            for (std::uint32_t p : sa)
                for (std::uint32_t q : sb)
                    if (pair(p, q))
                        return true;
            i = j;
        }
    for (std::uint32_t w : cb.wide) {
        if (!cb.edges[w].meets)
            continue;
        for (std::uint32_t t = 0; t < cb.edges.size(); ++t)
            if (cb.edges[t].meets && cb.edges[t].side != cb.edges[w].side && pair(w, t))
                return true;
    }
    return false;
}

struct RayQuery {
    i64 vx, vy, dx, dy;
};

// Fenwick tree of parities.
struct ParityTree {
    std::vector<std::uint8_t> bit;
    void reset(std::size_t n) { bit.assign(n + 1, 0); }
    void flip(std::size_t i) {
        for (++i; i < bit.size(); i += i & (~i + 1))
            bit[i] ^= 1;
    }
    // Parity of positions 0 .. n - 1.
    std::uint8_t prefix(std::size_t n) const {
        std::uint8_t r = 0;
        for (; n > 0; n -= n & (~n + 1))
            r ^= bit[n];
        return r;
    }
};

// Whether query points lie in the area of one grid, as areaNear tells:
// inside the main ring and outside every other ring, each by the parity of
// the edges its ray crosses. An edge reaching back past the ray's start is
// tried exactly (it lies in the start's box); the edges wholly east of the
// start cross the ray exactly when they span its height, counted per strip by
// a sweep from the east with a parity tree over the edges' end heights.
class AreaRays {
public:
    // The rings: the main ring first, then the others (nr of them at ix).
    AreaRays(const RingIndex* ix, std::size_t nr, std::uint8_t side, const CellBoxes& cb)
        : m_ix(ix), m_nr(nr), m_side(side), m_cb(cb) {}

    void answer(const std::vector<RayQuery>& qs, std::vector<std::uint8_t>& inside) {
        const std::size_t nq = qs.size(), nr = m_nr;
        inside.assign(nq, 0);
        if (nq == 0 || nr == 0)
            return;
        // A few questions are cheaper asked one by one.
        if (nq <= 8) {
            for (std::size_t q = 0; q < nq; ++q) {
                const RayQuery& r = qs[q];
                bool in = insideRingNear(m_ix[0], r.vx, r.vy, r.dx, r.dy);
                for (std::size_t k = 1; in && k < nr; ++k)
                    in = !insideRingNear(m_ix[k], r.vx, r.vy, r.dx, r.dy);
                inside[q] = in;
            }
            return;
        }
        m_par.assign(nr * nq, 0);
        for (std::size_t q = 0; q < nq; ++q) {
            const RayQuery& r = qs[q];
            m_cb.near(r.vx, r.vy, [&](const NearEdge& e) {
                if (e.side != m_side || e.minX > r.vx || e.maxX < r.vx)
                    return;
                if (crossesRay(e.x1, e.y1, e.x2, e.y2, r.vx, r.vy, r.dx, r.dy))
                    m_par[e.ring * nq + q] ^= 1;
            });
        }
        // Queries by strip, from the east.
        m_order.resize(nq);
        m_strip.resize(nq);
        for (std::size_t q = 0; q < nq; ++q) {
            m_order[q] = std::uint32_t(q);
            m_strip[q] = rayStrip(qs[q].vy, qs[q].dy);
        }
        std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t p, std::uint32_t q) {
            return m_strip[p] != m_strip[q] ? m_strip[p] < m_strip[q] : qs[p].vx > qs[q].vx;
        });
        for (std::size_t k = 0; k < nr; ++k)
            for (std::size_t b = 0; b < nq;) {
                const i64 strip = m_strip[m_order[b]];
                std::size_t e = b;
                while (e < nq && m_strip[m_order[e]] == strip)
                    ++e;
                const Ends& ends = endsOf(k, strip);
                m_tree.reset(ends.heights.size());
                std::size_t next = 0;
                for (std::size_t i = b; i < e; ++i) {
                    const std::uint32_t q = m_order[i];
                    const RayQuery& r = qs[q];
                    for (; next < ends.minX.size() && ends.minX[next] > r.vx; ++next)
                        m_tree.flip(ends.at[next]);
                    // Ends below the ray's height (odd, so never an end's).
                    const i64 h = 2 * r.vy + (r.dy >= 0 ? 1 : -1);
                    const std::size_t below = std::size_t(
                        std::lower_bound(ends.heights.begin(), ends.heights.end(), h) -
                        ends.heights.begin());
                    m_par[k * nq + q] ^= m_tree.prefix(below);
                }
                b = e;
            }
        for (std::size_t q = 0; q < nq; ++q) {
            bool in = m_par[q] != 0;
            for (std::size_t k = 1; in && k < nr; ++k)
                in = m_par[k * nq + q] == 0;
            inside[q] = in;
        }
    }

private:
    using Ends = RingIndex::SweepEnds;
    // Kept with the ring's index, so that the cells of one strip share them.
    const Ends& endsOf(std::size_t ring, i64 strip) {
        static const Ends none;
        const RingIndex& ix = m_ix[ring];
        const i64 k = strip - ix.rowFirst;
        if (k < 0 || k + 1 >= i64(ix.rowStart.size()))
            return none;
        if (ix.sweep.size() != ix.rowStart.size() - 1)
            ix.sweep.assign(ix.rowStart.size() - 1, Ends());
        Ends& out = ix.sweep[std::size_t(k)];
        if (out.made)
            return out;
        out.made = true;
        struct End {
            i64 minX, y2;
        };
        std::vector<End> ends;
        const EdgeSpan sp = stripEdges(ix, true, strip);
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t i = std::size_t(*p);
            if (ix.y1[i] == ix.y2[i])
                continue;
            const i64 mx = std::min(ix.x1[i], ix.x2[i]);
            ends.push_back({mx, 2 * ix.y1[i]});
            ends.push_back({mx, 2 * ix.y2[i]});
        }
        std::sort(ends.begin(), ends.end(),
                  [](const End& p, const End& q) { return p.minX > q.minX; });
        for (const End& x : ends)
            out.heights.push_back(x.y2);
        std::sort(out.heights.begin(), out.heights.end());
        out.heights.erase(std::unique(out.heights.begin(), out.heights.end()), out.heights.end());
        for (const End& x : ends) {
            out.minX.push_back(x.minX);
            out.at.push_back(std::uint32_t(
                std::lower_bound(out.heights.begin(), out.heights.end(), x.y2) -
                out.heights.begin()));
        }
        return out;
    }

    const RingIndex* m_ix;
    std::size_t m_nr;
    std::uint8_t m_side;
    const CellBoxes& m_cb;
    std::vector<std::uint8_t> m_par;
    std::vector<std::uint32_t> m_order;
    std::vector<i64> m_strip;
    ParityTree m_tree;
};

// The cell decided on its edges in boxes (cb.edges collected already).
bool interiorsMeetIndexed(const Overlap_Grid_Rec& a, const Overlap_Grid_Rec& b, CellBoxes& cb,
                          i64 x0, i64 y0) {
    buildBoxes(cb, x0, y0, kCell, kCell);
    if (boundariesCross(cb))
        return true;
    // The ends of the edges in the cell, one for the two edges of a ring
    // that follow each other there.
    const i64 x1 = x0 + kCell, y1 = y0 + kCell;
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    struct End {
        i64 x, y;
        std::uint8_t side;
        bool clear; // an edge of it meets the other boundary nowhere
    };
    thread_local std::vector<End> ends;
    thread_local std::vector<std::uint32_t> endOf, up;
    ends.clear();
    endOf.assign(2 * cb.edges.size(), kNone);
    for (std::size_t i = 0; i < cb.edges.size(); ++i) {
        const NearEdge& e = cb.edges[i];
        if (!e.meets)
            continue;
        for (int k = 0; k < 2; ++k) {
            const i64 px = k ? e.x2 : e.x1, py = k ? e.y2 : e.y1;
            if (px < x0 || px > x1 || py < y0 || py > y1)
                continue;
            std::uint32_t id = kNone;
            if (k == 0 && i > 0) {
                const NearEdge& f = cb.edges[i - 1];
                if (endOf[2 * i - 1] != kNone && f.side == e.side && f.ring == e.ring &&
                    f.x2 == px && f.y2 == py)
                    id = endOf[2 * i - 1];
            }
            if (id == kNone) {
                id = std::uint32_t(ends.size());
                ends.push_back({px, py, e.side, false});
            }
            ends[id].clear = ends[id].clear || !cb.touches[i];
            endOf[2 * i + std::size_t(k)] = id;
        }
    }
    // Along an edge that meets the other boundary nowhere the other area's
    // answer stays the same: its two ends share it.
    up.resize(ends.size());
    for (std::uint32_t i = 0; i < ends.size(); ++i)
        up[i] = i;
    auto root = [](std::vector<std::uint32_t>& u, std::uint32_t i) {
        while (u[i] != i)
            i = u[i] = u[u[i]];
        return i;
    };
    for (std::size_t i = 0; i < cb.edges.size(); ++i) {
        const std::uint32_t p = endOf[2 * i], q = endOf[2 * i + 1];
        if (p != kNone && q != kNone && !cb.touches[i])
            up[root(up, p)] = root(up, q);
    }
    AreaRays raysA(a.index.data(), a.index.size(), 0, cb);
    AreaRays raysB(b.index.data(), b.index.size(), 1, cb);
    thread_local std::vector<RayQuery> qs;
    thread_local std::vector<std::uint8_t> in;
    thread_local std::vector<std::uint32_t> live;
    // An end clear of the other boundary whose group lies outside the other
    // area can start no common part: one question a group, asked below the
    // cell's top line (a candidate's rings are kept only in the strips of
    // the checked right's rows, and a ray from the top line runs in the
    // strip above).
    thread_local std::vector<std::uint8_t> outside;
    thread_local std::vector<std::uint32_t> asker;
    outside.assign(ends.size(), 0);
    asker.assign(ends.size(), kNone);
    for (std::uint32_t i = 0; i < ends.size(); ++i)
        if (ends[i].clear && ends[i].y < y1 && asker[root(up, i)] == kNone)
            asker[root(up, i)] = i;
    for (std::uint8_t side = 0; side < 2; ++side) {
        qs.clear();
        live.clear();
        for (std::uint32_t i = 0; i < ends.size(); ++i)
            if (ends[i].side == side && asker[i] != kNone) {
                live.push_back(i);
                qs.push_back({ends[asker[i]].x, ends[asker[i]].y, 0, 0});
            }
        (side == 0 ? raysB : raysA).answer(qs, in);
        for (std::size_t k = 0; k < live.size(); ++k)
            outside[live[k]] = !in[k];
    }
    // The rest, one vertex a point, with the edges through each.
    thread_local std::vector<std::pair<i64, i64>> verts;
    verts.clear();
    for (std::uint32_t i = 0; i < ends.size(); ++i)
        if (!(ends[i].clear && outside[root(up, i)]))
            verts.push_back({ends[i].x, ends[i].y});
    std::sort(verts.begin(), verts.end());
    verts.erase(std::unique(verts.begin(), verts.end()), verts.end());
    struct Vertex {
        i64 x, y;
        std::uint32_t firstSector, sectors;
        bool onA, onB;
    };
    thread_local std::vector<Vertex> vs;
    thread_local std::vector<HalfEdge> ha, hb, dirs, sectors, allSectors;
    vs.clear();
    allSectors.clear();
    for (const auto& v : verts) {
        // Plain copies: the lambda below may not capture structured bindings everywhere.
        const i64 vx = v.first, vy = v.second;
        ha.clear();
        hb.clear();
        cb.near(vx, vy, [&](const NearEdge& e) {
            if (!onSegment(vx, vy, e.x1, e.y1, e.x2, e.y2))
                return;
            auto& h = e.side == 0 ? ha : hb;
            if (!(vx == e.x2 && vy == e.y2))
                h.push_back({e.x2 - vx, e.y2 - vy});
            if (!(vx == e.x1 && vy == e.y1))
                h.push_back({e.x1 - vx, e.y1 - vy});
        });
        sectorDirections(ha, hb, dirs, sectors);
        vs.push_back({vx, vy, std::uint32_t(allSectors.size()), std::uint32_t(sectors.size()),
                      !ha.empty(), !hb.empty()});
        allSectors.insert(allSectors.end(), sectors.begin(), sectors.end());
    }
    // Away from an area's boundary one answer holds for every sector.
    auto dropOutside = [&](bool sideA) {
        qs.clear();
        live.clear();
        for (std::uint32_t i = 0; i < vs.size(); ++i)
            if (!(sideA ? vs[i].onA : vs[i].onB)) {
                live.push_back(i);
                qs.push_back({vs[i].x, vs[i].y, 0, 0});
            }
        (sideA ? raysA : raysB).answer(qs, in);
        for (std::size_t k = 0; k < live.size(); ++k)
            if (!in[k])
                vs[live[k]].sectors = 0;
    };
    dropOutside(true);
    dropOutside(false);
    // The sectors inside A (where A's boundary passes), then those of them
    // inside B.
    thread_local std::vector<std::uint32_t> secs;
    secs.clear();
    qs.clear();
    for (const Vertex& v : vs)
        for (std::uint32_t k = 0; k < v.sectors; ++k) {
            secs.push_back(v.firstSector + k);
            if (v.onA) {
                const HalfEdge& d = allSectors[v.firstSector + k];
                qs.push_back({v.x, v.y, d.dx, d.dy});
            }
        }
    // secs and the A queries in step: a sector of a vertex off A needs none.
    thread_local std::vector<std::uint32_t> keep;
    keep.clear();
    {
        raysA.answer(qs, in);
        std::size_t qa = 0;
        std::size_t s = 0;
        for (const Vertex& v : vs)
            for (std::uint32_t k = 0; k < v.sectors; ++k, ++s) {
                bool inA = true;
                if (v.onA)
                    inA = in[qa++] != 0;
                if (inA)
                    keep.push_back(secs[s]);
            }
    }
    // Which vertex each kept sector belongs to, for its B query.
    qs.clear();
    thread_local std::vector<std::uint8_t> offB;
    offB.clear();
    {
        std::size_t vi = 0;
        for (std::uint32_t sec : keep) {
            while (!(sec >= vs[vi].firstSector && sec < vs[vi].firstSector + vs[vi].sectors))
                ++vi;
            const Vertex& v = vs[vi];
            if (!v.onB)
                return true; // inside B all round and inside A here
            const HalfEdge& d = allSectors[sec];
            qs.push_back({v.x, v.y, d.dx, d.dy});
        }
    }
    raysB.answer(qs, in);
    for (std::uint8_t x : in)
        if (x)
            return true;
    return false;
}

} // namespace

bool allStrictlyInside(const RingIndex& ix, const std::vector<Overlap_Point_Rec>& pts) {
    auto alone = [&](i64 px, i64 py) {
        const EdgeSpan sp = stripEdges(ix, true, floorDiv(py, kCell));
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t e = std::size_t(*p);
            if (onSegment(px, py, ix.x1[e], ix.y1[e], ix.x2[e], ix.y2[e]))
                return false;
        }
        return insideRingNear(ix, px, py, 0, 0);
    };
    // The points strip by strip; a strip with many edges and many points
    // is looked at through boxes and one sweep, as a dense cell is.
    thread_local std::vector<std::pair<i64, std::uint32_t>> byStrip;
    byStrip.clear();
    for (std::uint32_t i = 0; i < pts.size(); ++i)
        byStrip.push_back({floorDiv(ticksY(pts[i]), kCell), i});
    std::sort(byStrip.begin(), byStrip.end());
    thread_local CellBoxes cb;
    thread_local std::vector<RayQuery> qs;
    thread_local std::vector<std::uint8_t> in;
    for (std::size_t b = 0; b < byStrip.size();) {
        const i64 strip = byStrip[b].first;
        std::size_t e = b;
        while (e < byStrip.size() && byStrip[e].first == strip)
            ++e;
        const EdgeSpan sp = stripEdges(ix, true, strip);
        const std::size_t edges = std::size_t(sp.e - sp.b);
        if (edges * (e - b) <= 4096) {
            for (std::size_t k = b; k < e; ++k) {
                const auto& p = pts[byStrip[k].second];
                if (!alone(ticksX(p), ticksY(p)))
                    return false;
            }
            b = e;
            continue;
        }
        i64 rx0 = ticksX(pts[byStrip[b].second]), rx1 = rx0;
        i64 ry0 = ticksY(pts[byStrip[b].second]), ry1 = ry0;
        for (std::size_t k = b; k < e; ++k) {
            const auto& p = pts[byStrip[k].second];
            rx0 = std::min(rx0, ticksX(p));
            rx1 = std::max(rx1, ticksX(p));
            ry0 = std::min(ry0, ticksY(p));
            ry1 = std::max(ry1, ticksY(p));
        }
        cb.edges.clear();
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t i = std::size_t(*p);
            const i64 minX = std::min(ix.x1[i], ix.x2[i]), maxX = std::max(ix.x1[i], ix.x2[i]);
            if (maxX < rx0 || minX > rx1 || std::max(ix.y1[i], ix.y2[i]) < ry0 ||
                std::min(ix.y1[i], ix.y2[i]) > ry1)
                continue;
            cb.edges.push_back({ix.x1[i], ix.y1[i], ix.x2[i], ix.y2[i], minX, maxX, 0, 0, true});
        }
        buildBoxes(cb, rx0, ry0, rx1 - rx0, ry1 - ry0);
        qs.clear();
        for (std::size_t k = b; k < e; ++k) {
            const auto& p = pts[byStrip[k].second];
            const i64 px = ticksX(p), py = ticksY(p);
            bool on = false;
            cb.near(px, py, [&](const NearEdge& n) {
                on = on || onSegment(px, py, n.x1, n.y1, n.x2, n.y2);
            });
            if (on)
                return false;
            qs.push_back({px, py, 0, 0});
        }
        AreaRays rays(&ix, 1, 0, cb);
        rays.answer(qs, in);
        for (std::uint8_t x : in)
            if (!x)
                return false;
        b = e;
    }
    return true;
}

int setIndexedCellThreshold(int edges) {
    return std::exchange(g_indexedFrom, edges);
}

bool interiorsMeetInCell(const Overlap_Grid_Rec& a, const Overlap_Grid_Rec& b, int col, int row) {
    thread_local CellBoxes cb;
    thread_local std::vector<Edge> ea, eb;
    thread_local std::vector<HalfEdge> ha, hb, dirs, sectors;
    thread_local std::vector<std::pair<i64, i64>> verts;
    const i64 x0 = i64(col) * kCell, y0 = i64(row) * kCell;
    cb.edges.clear();
    collectNear(a, 0, x0, y0, row, cb.edges);
    collectNear(b, 1, x0, y0, row, cb.edges);
    // The edges of both areas that meet the closed cell.
    ea.clear();
    eb.clear();
    for (const NearEdge& e : cb.edges)
        if (e.meets)
            (e.side == 0 ? ea : eb).push_back({e.x1, e.y1, e.x2, e.y2});
    if (ea.size() + eb.size() >= std::size_t(std::max(g_indexedFrom, 0)))
        return interiorsMeetIndexed(a, b, cb, x0, y0);
    // Boundaries that cross properly: the interiors meet around the crossing.
    for (const Edge& s : ea)
        for (const Edge& t : eb)
            if (properCross(s, t))
                return true;
    // Otherwise every part of the common interior is a polygon whose corners
    // are vertices of the two areas; one lies in this cell if the part
    // reaches into it. Look at the sectors around each vertex here.
    verts.clear();
    auto addEnds = [&](const std::vector<Edge>& es) {
        for (const Edge& e : es) {
            if (e.x1 >= x0 && e.x1 <= x0 + kCell && e.y1 >= y0 && e.y1 <= y0 + kCell)
                verts.push_back({e.x1, e.y1});
            if (e.x2 >= x0 && e.x2 <= x0 + kCell && e.y2 >= y0 && e.y2 <= y0 + kCell)
                verts.push_back({e.x2, e.y2});
        }
    };
    addEnds(ea);
    addEnds(eb);
    std::sort(verts.begin(), verts.end());
    verts.erase(std::unique(verts.begin(), verts.end()), verts.end());
    for (const auto& [vx, vy] : verts)
        if (sectorInBoth(a, ea, b, eb, vx, vy, ha, hb, dirs, sectors))
            return true;
    return false;
}

} // namespace overlap::exact
