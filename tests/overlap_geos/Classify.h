// Why the raster engine and the exact answer may differ: the classes that the
// engine's own rules produce (scan lines that miss a small ring or hole,
// intersections confined to one-second sub-cells crossed by both boundaries
// without a proper crossing, and stretches that begin past the frame's width
// or height, which the scan lines skip although the last column or row
// reaches there). Anything else is a fault.
#pragma once

#include "Shapes.h"

#include "overlap/Engine.h"

#include <set>
#include <utility>

namespace shapes {

enum class Why {
    Agree,
    MissedByScanLines,    // no scan line that decides meets a ring: it marks nothing
    HoleBetweenScanLines, // a hole that no scan line meets leaves its cell inside
    BoundarySubCellsOnly, // the interiors meet only inside sub-cells crossed by both boundaries
    PastFrameEdge,        // the meeting lies in the last second past the frame's width or height
    Unexplained,
};

inline const char* whyName(Why w) {
    switch (w) {
    case Why::Agree:
        return "agree";
    case Why::MissedByScanLines:
        return "missed-by-scan-lines";
    case Why::HoleBetweenScanLines:
        return "hole-between-scan-lines";
    case Why::BoundarySubCellsOnly:
        return "boundary-sub-cells-only";
    case Why::PastFrameEdge:
        return "past-frame-edge";
    case Why::Unexplained:
        return "UNEXPLAINED";
    }
    return "?";
}

// Does [lo, hi] hold a line at off + m * period for some integer m?
inline bool holdsLine(Tick lo, Tick hi, double period, double off) {
    const double m = std::ceil((double(lo) - off) / period);
    return m * period + off <= double(hi);
}

struct Extent {
    Tick x0, y0, x1, y1;
};
inline Extent extentOf(const Ring& r) {
    Extent e{r[0].x, r[0].y, r[0].x, r[0].y};
    for (const Pt& p : r) {
        e.x0 = std::min(e.x0, p.x);
        e.x1 = std::max(e.x1, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.y1 = std::max(e.y1, p.y);
    }
    return e;
}

// No line of the given offsets crosses the ring's extent in either direction.
inline bool noLines(const Extent& e, double period, std::initializer_list<double> offs) {
    for (double o : offs)
        if (holdsLine(e.x0, e.x1, period, o) || holdsLine(e.y0, e.y1, period, o))
            return false;
    return true;
}

inline bool coarseMiss(const Ring& r) {
    return noLines(extentOf(r), 150000, {0.5, 74999.5, 149999.5});
}
inline bool fineMiss(const Ring& r) {
    return noLines(extentOf(r), 10000, {4999.95});
}
inline bool subCellMiss(const Ring& r) {
    return noLines(extentOf(r), 10000, {0.5, 9999.5});
}

// Does the other area (without holes) cover the 15-second cell that holds
// the small ring? Its cell is then an inside cell of the other raster.
inline bool coversCellOf(const Geos& g, const Area& other, const Ring& small) {
    if (other.rings.size() != 1)
        return false;
    const Tick cell = 15 * kSec;
    const Extent e = extentOf(small);
    const Tick cx = e.x0 / cell, cy = e.y0 / cell;
    GEOSGeometry* o = g.polygon(other);
    GEOSGeometry* c = g.box(cx * cell, cy * cell, (cx + 1) * cell, (cy + 1) * cell);
    const bool r = GEOSCovers_r(g.h, o, c) == 1;
    g.destroy(o);
    g.destroy(c);
    return r;
}

// One-second sub-cells whose closed square meets a segment.
inline void coverSegment(const Pt& a, const Pt& b, std::set<std::pair<Tick, Tick>>& out) {
    auto fl = [](double v) { return Tick(std::floor(v / double(kSec))); };
    const double x0 = double(std::min(a.x, b.x)), x1 = double(std::max(a.x, b.x));
    for (Tick cx = fl(x0) - (Tick(x0) % kSec == 0 ? 1 : 0); cx <= fl(x1); ++cx) {
        const double sx0 = std::max(x0, double(cx * kSec)),
                     sx1 = std::min(x1, double((cx + 1) * kSec));
        if (sx0 > sx1)
            continue;
        double ya, yb;
        if (a.x == b.x) {
            ya = double(a.y);
            yb = double(b.y);
        } else {
            const double t0 = (sx0 - a.x) / double(b.x - a.x), t1 = (sx1 - a.x) / double(b.x - a.x);
            ya = a.y + t0 * double(b.y - a.y);
            yb = a.y + t1 * double(b.y - a.y);
        }
        const double lo = std::min(ya, yb) - 1e-6, hi = std::max(ya, yb) + 1e-6;
        for (Tick cy = fl(lo); cy <= fl(hi); ++cy)
            out.insert({cx, cy});
        // A value on a sub-cell line also touches the cell below.
        if (std::fmod(lo, double(kSec)) == 0)
            out.insert({cx, fl(lo) - 1});
    }
}

inline std::set<std::pair<Tick, Tick>> boundaryCells(const Area& a) {
    std::set<std::pair<Tick, Tick>> s;
    for (const Ring& r : a.rings)
        for (std::size_t i = 0; i < r.size(); ++i)
            coverSegment(r[i], r[(i + 1) % r.size()], s);
    return s;
}

// Where the two boundaries cross properly. Such a crossing is an overlap
// whatever the rasters say, so it is never a boundary-only case.
inline std::vector<std::pair<double, double>> boundaryCrossings(const Area& a, const Area& b) {
    std::vector<std::pair<double, double>> out;
    for (const Ring& r : a.rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Pt& p = r[i];
            const Pt& q = r[(i + 1) % r.size()];
            const overlap::Overlap_Segment_Rec s{p.x, p.y, q.x, q.y};
            for (const Ring& u : b.rings)
                for (std::size_t j = 0; j < u.size(); ++j) {
                    const Pt& v = u[j];
                    const Pt& w = u[(j + 1) % u.size()];
                    if (!overlap::Segments_Cross(s, {v.x, v.y, w.x, w.y}))
                        continue;
                    const double dx = double(q.x - p.x), dy = double(q.y - p.y);
                    const double ex = double(w.x - v.x), ey = double(w.y - v.y);
                    const double t =
                        (double(v.x - p.x) * ey - double(v.y - p.y) * ex) / (dx * ey - dy * ex);
                    out.push_back({double(p.x) + t * dx, double(p.y) + t * dy});
                }
        }
    return out;
}

// Grid A's frame in ticks: origin, Grid_Width and Grid_Height. Its last
// column or row may reach up to one second further.
struct Frame {
    Tick x0 = 0, y0 = 0;
    Tick w = Tick(1) << 50, h = Tick(1) << 50;
};

// The classes of a disagreement; engineSays is the engine's answer.
inline Why classify(const Geos& g, const Area& a, const Area& b, bool engineSays, bool exact,
                    const Frame& frame = Frame()) {
    if (engineSays == exact)
        return Why::Agree;
    if (!engineSays) {
        // A ring that marks nothing in either pass leaves its raster empty.
        // One inside a sub-cell between its scan lines is lost when refined,
        // but not where the other area fills its whole cell (an inside cell).
        for (const Area* x : {&a, &b}) {
            const Area& other = x == &a ? b : a;
            if ((coarseMiss(x->rings[0]) && fineMiss(x->rings[0])) ||
                (subCellMiss(x->rings[0]) && !coversCellOf(g, other, x->rings[0])))
                return Why::MissedByScanLines;
        }
        // Interiors meet only inside sub-cells that both boundaries cross,
        // and the boundaries themselves do not cross; or they cross only
        // past the frame's width or height, where the meeting then lies.
        const auto crossings = boundaryCrossings(a, b);
        const double fx = double(frame.x0 + frame.w), fy = double(frame.y0 + frame.h);
        for (const auto& [x, y] : crossings)
            if (x < fx && y < fy)
                return Why::Unexplained;
        const auto ca = boundaryCells(a), cb = boundaryCells(b);
        GEOSGeometry* ga = g.polygon(a);
        GEOSGeometry* gb = g.polygon(b);
        GEOSGeometry* inter = GEOSIntersection_r(g.h, ga, gb);
        std::vector<GEOSGeometry*> squares;
        for (const auto& c : ca)
            if (cb.count(c))
                squares.push_back(g.box(c.first * kSec, c.second * kSec, (c.first + 1) * kSec,
                                        (c.second + 1) * kSec));
        GEOSGeometry* coll = GEOSGeom_createCollection_r(g.h, GEOS_GEOMETRYCOLLECTION,
                                                         squares.data(), unsigned(squares.size()));
        GEOSGeometry* blind = GEOSUnaryUnion_r(g.h, coll);
        GEOSGeometry* rest = GEOSDifference_r(g.h, inter, blind);
        double area = 1e300;
        if (rest)
            GEOSArea_r(g.h, rest, &area);
        for (GEOSGeometry* x : {ga, gb, inter, coll, blind})
            g.destroy(x);
        if (crossings.empty() && area < 1.0) {
            // Less than one square tick left outside the blind sub-cells.
            g.destroy(rest);
            return Why::BoundarySubCellsOnly;
        }
        // Nothing left inside the frame's width and height either.
        GEOSGeometry* inside = g.box(frame.x0, frame.y0, frame.x0 + frame.w, frame.y0 + frame.h);
        GEOSGeometry* left = rest ? GEOSIntersection_r(g.h, rest, inside) : nullptr;
        area = 1e300;
        if (left)
            GEOSArea_r(g.h, left, &area);
        for (GEOSGeometry* x : {rest, inside, left})
            g.destroy(x);
        return area < 1.0 ? Why::PastFrameEdge : Why::Unexplained;
    }
    // The engine found an overlap that is not there: a hole it could not see.
    for (int side = 0; side < 2; ++side) {
        const Area& owner = side == 0 ? a : b;
        const Area& other = side == 0 ? b : a;
        for (std::size_t k = 1; k < owner.rings.size(); ++k) {
            const Ring& h = owner.rings[k];
            if (!(coarseMiss(h) || subCellMiss(h)))
                continue;
            if (g.interiorsIntersect(Area{{h}}, other))
                return Why::HoleBetweenScanLines;
        }
    }
    return Why::Unexplained;
}

} // namespace shapes
