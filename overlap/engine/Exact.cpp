#include "overlap/engine/Exact.h"

#include "overlap/engine/RingIndex.h"

#include <algorithm>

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

bool insideRingNear(const RingIndex& ix, i64 vx, i64 vy, i64 dx, i64 dy) {
    // The ray runs from q = v + eps d towards +x. An end at q's height counts
    // as below q when d points up or sideways (the usual half-open rule at
    // eps = 0), so the strip is the one holding q.
    const i64 s = dy >= 0 ? floorDiv(vy, kCell) : floorDiv(vy - 1, kCell);
    const EdgeSpan sp = stripEdges(ix, true, s);
    bool inside = false;
    auto below = [&](i64 y) { return y < vy || (y == vy && dy >= 0); };
    for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
        const std::size_t e = std::size_t(*p);
        const i64 ax = ix.x1[e], ay = ix.y1[e], bx = ix.x2[e], by = ix.y2[e];
        if (below(ay) == below(by))
            continue;
        // (crossing x - q.x) * (by - ay) as c0 + eps c1.
        const i64 ey = by - ay, ex = bx - ax;
        const i128 c0 = i128(ax - vx) * ey + i128(ex) * (vy - ay);
        const i128 c1 = i128(ex) * dy - i128(dx) * ey;
        const int sg = (c0 != 0 ? sign(c0) : sign(c1)) * (ey > 0 ? 1 : -1);
        if (sg > 0)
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

// Edges of every ring of a grid that meet the closed square.
void edgesInCell(const Overlap_Grid_Rec& g, i64 x0, i64 y0, i64 row, std::vector<Edge>& out) {
    out.clear();
    for (std::size_t k = 0; k < g.index.size(); ++k) {
        const RingIndex& ix = g.index[k];
        const EdgeSpan sp = stripEdges(ix, true, row);
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t e = std::size_t(*p);
            const i64 ex1 = ix.x1[e], ey1 = ix.y1[e], ex2 = ix.x2[e], ey2 = ix.y2[e];
            if (std::max(ex1, ex2) < x0 || std::min(ex1, ex2) > x0 + kCell)
                continue;
            if (std::max(ey1, ey2) < y0 || std::min(ey1, ey2) > y0 + kCell)
                continue;
            // Not every corner strictly on one side of the edge's line.
            int pos = 0, neg = 0;
            for (int c = 0; c < 4; ++c) {
                const i64 cx = x0 + (c & 1 ? kCell : 0), cy = y0 + (c & 2 ? kCell : 0);
                const int s = sign(cross(ex2 - ex1, ey2 - ey1, cx - ex1, cy - ey1));
                pos += s > 0;
                neg += s < 0;
            }
            if (pos == 4 || neg == 4)
                continue;
            out.push_back({ex1, ey1, ex2, ey2});
        }
    }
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

// Is some sector around v, between two neighbouring edge directions of
// either area, inside both areas?
bool sectorInBoth(const Overlap_Grid_Rec& a, const std::vector<Edge>& ea, const Overlap_Grid_Rec& b,
                  const std::vector<Edge>& eb, i64 vx, i64 vy, std::vector<HalfEdge>& ha,
                  std::vector<HalfEdge>& hb, std::vector<HalfEdge>& dirs) {
    halfEdgesAt(ea, vx, vy, ha);
    halfEdgesAt(eb, vx, vy, hb);
    // Away from an area's boundary its answer is the same for every sector.
    if (ha.empty() && !areaNear(a, vx, vy, 0, 0))
        return false;
    if (hb.empty() && !areaNear(b, vx, vy, 0, 0))
        return false;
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
    const std::size_t m = dirs.size();
    for (std::size_t i = 0; i < m; ++i) {
        const HalfEdge& u = dirs[i];
        const HalfEdge& w = dirs[(i + 1) % m];
        // A direction strictly inside the sector from u to w.
        i64 dx, dy;
        const i128 c = cross(u.dx, u.dy, w.dx, w.dy);
        if (m == 1) {
            dx = -u.dx;
            dy = -u.dy;
        } else if (c > 0) {
            dx = u.dx + w.dx;
            dy = u.dy + w.dy;
        } else if (c == 0) { // opposite directions
            dx = -u.dy;
            dy = u.dx;
        } else {
            dx = -(u.dx + w.dx);
            dy = -(u.dy + w.dy);
        }
        if (areaNear(a, vx, vy, dx, dy) && areaNear(b, vx, vy, dx, dy))
            return true;
    }
    return false;
}

} // namespace

bool interiorsMeetInCell(const Overlap_Grid_Rec& a, const Overlap_Grid_Rec& b, int col, int row) {
    thread_local std::vector<Edge> ea, eb;
    thread_local std::vector<HalfEdge> ha, hb, dirs;
    thread_local std::vector<std::pair<i64, i64>> verts;
    const i64 x0 = i64(col) * kCell, y0 = i64(row) * kCell;
    edgesInCell(a, x0, y0, row, ea);
    edgesInCell(b, x0, y0, row, eb);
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
        if (sectorInBoth(a, ea, b, eb, vx, vy, ha, hb, dirs))
            return true;
    return false;
}

} // namespace overlap::exact
