/*
 * Tests planar rings for self-crossing, for crossing or entering one another, and for meeting a
 * zoning ring, working on Ring_Rec point lists read from coordinate texts. The text entry points
 * read rings with Split_Rings and Ring_To_Points, then hand them to ringSelfCross, ringsCross,
 * ringEntersRing or zoningMeets. Each of these is built on Segments_Cross and the point-in-ring
 * test. Short rings are compared edge against edge; long rings use a Boost R*-tree of edge boxes
 * widened by kNear. A zoning is prepared once by prepareZoning into horizontal strips of edge
 * indices so that it can be tested against many rights, each converted to degrees first. Long
 * loops report their work through stopPoint with the caller's Work_Stop.
 */
#include "checktool/spatial/geo/Geometry.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/spatial/geo/Interrupt.h"
#include "common/Coordinates.h"

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace checktool::spatial {

namespace {

// With a NaN on either side the comparison is false and b is returned.
double varMin(double a, double b) {
    return a < b ? a : b;
}
double varMax(double a, double b) {
    return a > b ? a : b;
}

// Strictly inside the box spanned by the two corners; the border is outside.
bool inSegmentBox(double x1, double y1, double x2, double y2, double px, double py) {
    return px > varMin(x1, x2) && px < varMax(x1, x2) && py > varMin(y1, y2) && py < varMax(y1, y2);
}

// Open interval between a and b in either order; a value equal to an end is outside.
bool strictlyBetween(double v, double a, double b) {
    return v > varMin(a, b) && v < varMax(a, b);
}

// Edge k runs from point k-1 to point k, so k must be at least 1 and the edges of n points are
// 1..n-1.
Seg_Rec edge(const Ring_Rec& r, int k) {
    const XY_Rec& a = r.Pts[std::size_t(k - 1)];
    const XY_Rec& b = r.Pts[std::size_t(k)];
    return {a.X, a.Y, b.X, b.Y};
}

// Zero-length within the Is_Equal tolerance on both axes; such edges are skipped by the
// self-crossing test.
bool degenerate(const Seg_Rec& s) {
    return Is_Equal(s.X1, s.X2) && Is_Equal(s.Y1, s.Y2);
}

// Starts from an empty Ring_Rec so the result rests only on this text.
bool readRing(QStringView text, Ring_Rec& ring) {
    ring = Ring_Rec{};
    return Ring_To_Points(text, ring);
}

// Plane points (metres) to decimal degrees, so that a right and its zoning
// are compared in one unit. False when a plane point lies in no zone.
bool toDegrees(Ring_Rec& ring) {
    // A point with X and Y both below 1000 is taken as already in degrees and kept, so a ring may
    // mix both kinds.
    for (XY_Rec& p : ring.Pts) {
        if (p.X < 1000 && p.Y < 1000)
            continue;
        const double w = common::zoneWidthOfY(p.Y, common::ZoneBound::Exclusive24);
        // A zero width means Y names no zone; an X below 1000 with a large Y would turn into (0,
        // 0) in GK_Coor_To_Degree.
        if (w == 0 || p.X < 1000)
            return false;
        double lon, lat;
        GK_Coor_To_Degree(w, p.X, p.Y, lon, lat);
        p = {lon, lat};
    }
    return true;
}

// Beyond the tolerance of Is_Equal: segments farther apart never cross or
// overlap by the rules below.
constexpr double kNear = 1e-6;

// Below this many segment pairs the plain double loop is quicker than an index.
constexpr long long kIndexPairs = 4096;

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using EdgeEntry = std::pair<IndexBox, int>;
using EdgeTree = bgi::rtree<EdgeEntry, bgi::rstar<16>>;

// Widening by kNear gives even a horizontal edge (0,0)-(1,0) a box of height 2e-6, so edges within
// the overlap tolerance of each other have meeting boxes.
IndexBox nearBox(const Seg_Rec& s) {
    return {{varMin(s.X1, s.X2) - kNear, varMin(s.Y1, s.Y2) - kNear},
            {varMax(s.X1, s.X2) + kNear, varMax(s.Y1, s.Y2) + kNear}};
}

// The index path is taken only when the first n points are finite; infinite or NaN points go
// through the plain pairwise loop, which needs no boxes.
bool finiteRing(const Ring_Rec& r, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(r.Pts[std::size_t(i)].X) || !std::isfinite(r.Pts[std::size_t(i)].Y))
            return false;
    return true;
}

// The edges 1..n-1 of a ring (those for which keep is true) by their boxes
// widened past the tolerance: a pair whose boxes stay apart can neither
// cross nor overlap.
template <typename Keep> EdgeTree edgeTree(const Ring_Rec& r, int n, Keep keep) {
    // Each entry keeps its edge index k, so a query hit leads back to the edge through edge(r, k);
    // the range constructor loads the tree in bulk.
    std::vector<EdgeEntry> entries;
    entries.reserve(std::size_t(n > 1 ? n - 1 : 0));
    for (int k = 1; k < n; ++k) {
        const Seg_Rec s = edge(r, k);
        if (keep(s))
            entries.emplace_back(nearBox(s), k);
    }
    return EdgeTree(entries.begin(), entries.end());
}

} // namespace

// An absolute tolerance, the same at any magnitude; NaN never equals anything.
bool Is_Equal(double a, double b) {
    return std::fabs(a - b) < 1e-7;
}

double Side_Of_Line(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double v = (y2 - y1) * x3 - (x2 - x1) * y3 + y1 * x2 - x1 * y2;
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

// True when the two segments share a stretch, within Is_Equal, rather than just a point.
bool Segments_Overlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4) {
    bool result = false;
    // Equal boxes count as overlap, which covers a segment repeated in either direction.
    if (Is_Equal(varMin(x1, x2), varMin(x3, x4)) && Is_Equal(varMax(x1, x2), varMax(x3, x4)) &&
        Is_Equal(varMin(y1, y2), varMin(y3, y4)) && Is_Equal(varMax(y1, y2), varMax(y3, y4)))
        result = true;
    // Once either segment is horizontal, overlap needs both horizontal at one height with an end
    // of one strictly inside the other: (0,0)-(2,0) and (1,0)-(3,0) overlap, (0,0)-(1,0) and
    // (1,0)-(2,0) only touch.
    if (Is_Equal(y1, y2) || Is_Equal(y3, y4)) {
        if (Is_Equal(y1, y2) && Is_Equal(y3, y4) && Is_Equal(y1, y3) &&
            (strictlyBetween(x3, x1, x2) || strictlyBetween(x4, x1, x2) ||
             strictlyBetween(x1, x3, x4) || strictlyBetween(x2, x3, x4)))
            result = true;
        return result;
    }
    if (Is_Equal(x1, x2) || Is_Equal(x3, x4)) {
        if (Is_Equal(x1, x2) && Is_Equal(x3, x4) && Is_Equal(x1, x3) &&
            (strictlyBetween(y3, y1, y2) || strictlyBetween(y4, y1, y2) ||
             strictlyBetween(y1, y3, y4) || strictlyBetween(y2, y3, y4)))
            result = true;
        return result;
    }
    // dx/dy is finite here because neither segment is horizontal; unequal values mean the lines
    // are not parallel.
    const double k12 = (x2 - x1) / (y2 - y1);
    const double k34 = (x4 - x3) / (y4 - y3);
    if (!Is_Equal(k12, k34))
        return result;
    // Parallel segments overlap only when an end of one lies strictly inside the other's box.
    if (!inSegmentBox(x1, y1, x2, y2, x3, y3) && !inSegmentBox(x1, y1, x2, y2, x4, y4) &&
        !inSegmentBox(x3, y3, x4, y4, x1, y1) && !inSegmentBox(x3, y3, x4, y4, x2, y2))
        return result;
    // Both products must agree: point 3 on the line through 1 and 2, and the vectors 1→3 and 2→4
    // parallel; the tolerance applies to the products, so it scales with coordinate size.
    if (Is_Equal((x3 - x1) * (y1 - y2), (x1 - x2) * (y3 - y1)) &&
        Is_Equal((x3 - x1) * (y4 - y2), (x4 - x2) * (y3 - y1)))
        result = true;
    return result;
}

// With touch set, a shared stretch counts first; otherwise only a proper crossing of both
// interiors counts.
bool Segments_Cross(const Seg_Rec& a, const Seg_Rec& b, bool touch) {
    if (touch && Segments_Overlap(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2))
        return true;
    // An exactly shared end is not a crossing, so neighbouring ring edges never cross each other.
    if ((a.X1 == b.X1 && a.Y1 == b.Y1) || (a.X1 == b.X2 && a.Y1 == b.Y2) ||
        (a.X2 == b.X1 && a.Y2 == b.Y1) || (a.X2 == b.X2 && a.Y2 == b.Y2))
        return false;
    const double s3 = Side_Of_Line(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1);
    const double s4 = Side_Of_Line(a.X1, a.Y1, a.X2, a.Y2, b.X2, b.Y2);
    // An end of b on a's line gives a product of 0, so a T-shaped touch is not a crossing. For
    // a=(0,0)-(2,2) and b=(0,2)-(2,0) the sides are -1 and 1.
    if (s3 * s4 >= 0)
        return false;
    const double t1 = Side_Of_Line(b.X1, b.Y1, b.X2, b.Y2, a.X1, a.Y1);
    const double t2 = Side_Of_Line(b.X1, b.Y1, b.X2, b.Y2, a.X2, a.Y2);
    return t1 * t2 < 0;
}

namespace {

// Strictly inside by the crossing number with half-open edges, so that a
// scan line along a horizontal edge or through a vertex counts right.
bool strictlyInside(const Ring_Rec& ring, const std::vector<int>& edges, double px, double py) {
    bool inside = false;
    for (int k : edges) {
        const XY_Rec& p = ring.Pts[std::size_t(k - 1)];
        const XY_Rec& q = ring.Pts[std::size_t(k)];
        const double cross = (q.X - p.X) * (py - p.Y) - (px - p.X) * (q.Y - p.Y);
        // The boundary test is exact, with no tolerance.
        if (cross == 0 && px >= varMin(p.X, q.X) && px <= varMax(p.X, q.X) &&
            py >= varMin(p.Y, q.Y) && py <= varMax(p.Y, q.Y))
            return false; // on the boundary
        // Only an edge with exactly one end above py counts, and an end at py counts as below: a
        // vertex on the scan line is counted once and a horizontal edge never.
        if ((p.Y > py) != (q.Y > py)) {
            // The edge crosses the scan line right of the point.
            if ((cross > 0) == (q.Y > p.Y))
                inside = !inside;
        }
    }
    return inside;
}

// Declared here because pointInRingEdges uses it before its body.
int scanLineTest(const Ring_Rec& ring, int n, const std::vector<int>& edges, double px, double py);

// The points in use: the lesser of the stored points and Count.
int ringPoints(const Ring_Rec& r) {
    return int(r.Pts.size()) < r.Count ? int(r.Pts.size()) : r.Count;
}

// Edge indices 1..n-1; empty for fewer than two points.
std::vector<int> allEdges(int n) {
    std::vector<int> e;
    for (int k = 1; k < n; ++k)
        e.push_back(k);
    return e;
}

// Point_In_Ring over the edges that can meet the point's scan line (every
// other edge adds nothing), in ascending order.
int pointInRingEdges(const Ring_Rec& ring, const std::vector<int>& edges, double px, double py) {
    // Returns 1 inside, 0 on the boundary and -1 outside; callers test for 1.
    const int r = scanLineTest(ring, ringPoints(ring), edges, px, py);
    // The pairing of intercepts miscounts a scan line that runs along a
    // horizontal edge: the exact test decides inside or not.
    const bool inside = strictlyInside(ring, edges, px, py);
    if (r == 1 && !inside)
        return -1;
    if (r != 1 && inside)
        return 1;
    return r;
}

} // namespace

// Uses every edge of the ring, in ascending order.
int Point_In_Ring(const Ring_Rec& ring, double px, double py) {
    return pointInRingEdges(ring, allEdges(ringPoints(ring)), px, py);
}

namespace {

// Moves the point to the origin and collects, for each edge that meets the horizontal line y = 0,
// its x intercept and the index of the vertex it passes through.
int scanLineTest(const Ring_Rec& ring, int n, const std::vector<int>& edges, double px, double py) {
    struct Intercept {
        double value;
        int vertex;
    };
    std::vector<Intercept> xs;
    for (int k : edges) {
        const double a = ring.Pts[std::size_t(k - 1)].X - px;
        const double b = ring.Pts[std::size_t(k - 1)].Y - py;
        const double c = ring.Pts[std::size_t(k)].X - px;
        const double d = ring.Pts[std::size_t(k)].Y - py;
        if (a == c && b == d)
            continue;
        // A horizontal edge on the scan line that spans x = 0 puts the point on the boundary; any
        // other horizontal edge adds nothing.
        if (b == d) {
            if (b == 0 && a * c <= 0)
                return 0;
            continue;
        }
        if (varMin(b, d) <= 0 && varMax(b, d) >= 0) {
            if (b != 0 && d != 0)
                xs.push_back({a == c ? a : a - b * (c - a) / (d - b), k});
            else if (b == 0)
                xs.push_back({a, k - 1});
            else
                xs.push_back({c, k});
        }
    }
    if (xs.empty())
        return 0;
    // Exchange sort into ascending intercepts.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = i; j < xs.size(); ++j)
            if (xs[i].value > xs[j].value)
                std::swap(xs[i], xs[j]);
    // A vertex where the boundary passes through the scan line is met by
    // both of its edges: count it once.
    std::vector<bool> drop(xs.size(), false);
    for (std::size_t j = 0; j + 1 < xs.size(); ++j) {
        if (xs[j].value != xs[j + 1].value)
            continue;
        int v = xs[j].vertex;
        // The last point closes the ring onto point 0, so its neighbours are point n-2 and point
        // 1.
        if (v == n - 1)
            v = 0;
        const int prev = v == 0 ? n - 2 : v - 1;
        const int next = v + 1;
        if (prev < 0 || next >= n)
            continue;
        // Neighbours on opposite sides mean the boundary passes through: one copy is dropped.
        // Neighbours on one side, such as a peak, keep both copies, which cancel.
        if ((ring.Pts[std::size_t(prev)].Y - py) * (ring.Pts[std::size_t(next)].Y - py) < 0)
            drop[j] = true;
    }
    std::vector<double> kept;
    for (std::size_t j = 0; j < xs.size(); ++j)
        if (!drop[j])
            kept.push_back(xs[j].value);
    // No crossings or an odd count is read as outside; pointInRingEdges then settles it with the
    // exact test.
    if (kept.empty() || kept.size() % 2 == 1)
        return -1;
    int result = -1;
    // Sorted intercepts pair up as boundary entries and exits. For the square 0..2 and point (1,1)
    // the pair is (-1, 1), which straddles 0, so the point is inside. A pair that is both 0 puts
    // it on the boundary.
    for (std::size_t j = 0; j + 1 < kept.size(); j += 2) {
        if (kept[j] != kept[j + 1]) {
            if (kept[j] < 0 && kept[j + 1] > 0)
                result = 1;
        } else if (kept[j] == 0) {
            result = 0;
        }
    }
    return result;
}

} // namespace

// Edges that are not neighbours and cross or overlap (touch set) make the ring cross itself;
// zero-length edges are ignored.
bool ringSelfCross(const Ring_Rec& r, Work_Stop* stop) {
    const int n = int(r.Pts.size()) < r.Count ? int(r.Pts.size()) : r.Count;
    const long long edges = n > 1 ? n - 1 : 0;
    // Pairs are about edges²/2: 90 edges give 4050 and stay in the plain loop, while 91 give 4140
    // and use the index.
    if (edges * edges / 2 <= kIndexPairs || !finiteRing(r, n)) {
        for (int i = 1; i <= n - 2; ++i) {
            const Seg_Rec a = edge(r, i);
            if (degenerate(a))
                continue;
            // Reports the row's pair count, n-1-i.
            stopPoint(stop, std::size_t(n - 1 - i));
            for (int k = i + 1; k <= n - 1; ++k) {
                const Seg_Rec b = edge(r, k);
                if (degenerate(b))
                    continue;
                if (Segments_Cross(b, a, true))
                    return true;
            }
        }
        return false;
    }
    // Long rings: only the pairs of edges whose boxes meet, the same answer.
    const EdgeTree tree = edgeTree(r, n, [](const Seg_Rec& s) { return !degenerate(s); });
    for (int i = 1; i <= n - 2; ++i) {
        const Seg_Rec a = edge(r, i);
        if (degenerate(a))
            continue;
        bool crossed = false;
        std::size_t tested = 1;
        // The query also returns edge i itself and earlier edges; e.second > i keeps each pair
        // once, and the argument order matches the loop.
        tree.query(bgi::intersects(nearBox(a)),
                   boost::make_function_output_iterator([&](const EdgeEntry& e) {
                       ++tested;
                       if (!crossed && e.second > i && Segments_Cross(edge(r, e.second), a, true))
                           crossed = true;
                   }));
        if (crossed)
            return true;
        stopPoint(stop, tested);
    }
    return false;
}

// Does B reach into A? True when a point of B or the midpoint of an edge of B lies strictly inside
// A, or when the boundaries cross.
bool ringEntersRing(const Ring_Rec& A, const Ring_Rec& B, bool touch, Work_Stop* stop) {
    const int na = int(A.Pts.size()) < A.Count ? int(A.Pts.size()) : A.Count;
    const int nb = int(B.Pts.size()) < B.Count ? int(B.Pts.size()) : B.Count;
    for (int i = 0; i < nb; ++i) {
        stopPoint(stop, std::size_t(na));
        if (Point_In_Ring(A, B.Pts[std::size_t(i)].X, B.Pts[std::size_t(i)].Y) == 1)
            return true;
    }
    for (int i = 0; i < nb; ++i) {
        stopPoint(stop, std::size_t(na));
        const XY_Rec& p = B.Pts[std::size_t(i)];
        // The last point pairs with the first, so the closing edge's midpoint is tested too.
        const XY_Rec& q = B.Pts[std::size_t(i + 1 < nb ? i + 1 : 0)];
        if (Point_In_Ring(A, (p.X + q.X) / 2, (p.Y + q.Y) / 2) == 1)
            return true;
    }
    return ringsCross(A, B, touch, stop);
}

// Any edge of A against any edge of B; fewer than two points in either ring leaves no edge pair,
// so the answer is false.
bool ringsCross(const Ring_Rec& A, const Ring_Rec& B, bool touch, Work_Stop* stop) {
    const int na = int(A.Pts.size()) < A.Count ? int(A.Pts.size()) : A.Count;
    const int nb = int(B.Pts.size()) < B.Count ? int(B.Pts.size()) : B.Count;
    if (nb < 2)
        return false;
    // 64 points by 64 points makes 4096 pairs, still the plain loop.
    if ((long long)(na)*nb <= kIndexPairs || !finiteRing(A, na) || !finiteRing(B, nb)) {
        for (int e = 1; e < nb; ++e) {
            stopPoint(stop, std::size_t(na));
            for (int j = 1; j < na; ++j)
                if (Segments_Cross(edge(A, j), edge(B, e), touch))
                    return true;
        }
        return false;
    }
    // Long rings: only the edges of A whose boxes meet the edge of B.
    const EdgeTree tree = edgeTree(A, na, [](const Seg_Rec&) { return true; });
    for (int e = 1; e < nb; ++e) {
        const Seg_Rec b = edge(B, e);
        bool crossed = false;
        std::size_t tested = 1;
        tree.query(bgi::intersects(nearBox(b)),
                   boost::make_function_output_iterator([&](const EdgeEntry& x) {
                       ++tested;
                       if (!crossed && Segments_Cross(edge(A, x.second), b, touch))
                           crossed = true;
                   }));
        if (crossed)
            return true;
        stopPoint(stop, tested);
    }
    return false;
}

// An unreadable text gives false, in each of these three.
bool Ring_Self_Cross(QStringView text) {
    Ring_Rec r;
    return readRing(text, r) && ringSelfCross(r);
}

bool Ring_Enters_Ring(QStringView reference, QStringView tested, bool touch) {
    Ring_Rec a, b;
    return readRing(reference, a) && readRing(tested, b) && ringEntersRing(a, b, touch);
}

bool Rings_Cross(QStringView first, QStringView second, bool touch) {
    Ring_Rec a, b;
    return readRing(first, a) && readRing(second, b) && ringsCross(a, b, touch);
}

namespace {

// Strip index of y, clamped to the strips that exist. With y0 0, height 2.5 and 4 strips, y 7
// gives floor(2.8) = 2, and y 11 gives 4, clamped to 3. A NaN gives 0.
int stripOf(const PreparedZoning& z, double y) {
    const double s = std::floor((y - z.y0) / z.stripH);
    const double last = double(z.strips.size()) - 1;
    if (std::isnan(s))
        return 0;
    return int(s < 0 ? 0 : (s > last ? last : s));
}

// Zoning edges whose box meets the given box widened by margin, ascending.
void edgesNear(const PreparedZoning& z, double xlo, double xhi, double ylo, double yhi,
               double margin, std::vector<int>& out) {
    out.clear();
    xlo -= margin;
    xhi += margin;
    ylo -= margin;
    yhi += margin;
    const int s1 = stripOf(z, yhi);
    for (int s = stripOf(z, ylo); s <= s1; ++s)
        for (int k : z.strips[std::size_t(s)]) {
            const auto& b = z.edgeBox[std::size_t(k)];
            if (b.ylo <= yhi && b.yhi >= ylo && b.xlo <= xhi && b.xhi >= xlo)
                out.push_back(k);
        }
    // An edge spanning several strips is found in each; sorting and removing repeats gives the
    // ascending list that pointInRingEdges takes.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace

PreparedZoning prepareZoning(QStringView zoningText) {
    QStringList rings;
    Ring_Rec ring;
    // Exactly one readable ring, converted to degrees, is needed; anything else yields a default
    // PreparedZoning, which ringsOverlapZoning treats as unusable.
    if (Split_Rings(zoningText, rings) != 1 || !readRing(rings.front(), ring) || !toDegrees(ring))
        return {};
    return prepareZoning(std::move(ring));
}

PreparedZoning prepareZoning(Ring_Rec ring) {
    PreparedZoning z;
    const int n = ringPoints(ring);
    if (n < 1)
        return z;
    // A value too large for a position (1e999) gives no usable ring.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(ring.Pts[std::size_t(i)].X) ||
            !std::isfinite(ring.Pts[std::size_t(i)].Y))
            return z;
    z.ring = std::move(ring);
    const auto& P = z.ring.Pts;
    // Box order is west, east, south, north, as in Coord_Box.
    z.box = {P[0].X, P[0].X, P[0].Y, P[0].Y};
    for (int i = 0; i < n; ++i) {
        z.box[0] = std::min(z.box[0], P[std::size_t(i)].X);
        z.box[1] = std::max(z.box[1], P[std::size_t(i)].X);
        z.box[2] = std::min(z.box[2], P[std::size_t(i)].Y);
        z.box[3] = std::max(z.box[3], P[std::size_t(i)].Y);
    }
    // Roughly four points per strip: 40 points and a height of 5 give 10 strips of 0.5. A flat
    // ring takes height 1 so that stripOf never divides by zero.
    const int strips = std::max(1, n / 4);
    z.y0 = z.box[2];
    z.stripH = z.box[3] > z.box[2] ? (z.box[3] - z.box[2]) / strips : 1;
    // stripOf reads the strip count, so strips are sized before any edge is placed. edgeBox slot 0
    // stays unused because edges start at 1.
    z.strips.assign(std::size_t(strips), {});
    z.edgeBox.assign(std::size_t(n), {});
    for (int k = 1; k < n; ++k) {
        const XY_Rec& a = P[std::size_t(k - 1)];
        const XY_Rec& b = P[std::size_t(k)];
        auto& e = z.edgeBox[std::size_t(k)];
        e = {varMin(a.X, b.X), varMax(a.X, b.X), varMin(a.Y, b.Y), varMax(a.Y, b.Y)};
        for (int s = stripOf(z, e.ylo); s <= stripOf(z, e.yhi); ++s)
            z.strips[std::size_t(s)].push_back(k);
    }
    z.usable = true;
    return z;
}

// Three checks in turn: the right's points and midpoints inside the zoning, boundaries crossing or
// sharing a stretch, and the right enclosing part of the zoning.
bool zoningMeets(const PreparedZoning& z, const Ring_Rec& r, Work_Stop* stop) {
    if (!z.usable)
        return false;
    const int nr = ringPoints(r);
    std::vector<int> near;
    // A point, or the midpoint of an edge, of the right inside the zoning.
    for (int i = 0; i < nr; ++i) {
        const XY_Rec& p = r.Pts[std::size_t(i)];
        const XY_Rec& q = r.Pts[std::size_t(i + 1 < nr ? i + 1 : 0)];
        for (const XY_Rec& t : {p, XY_Rec{(p.X + q.X) / 2, (p.Y + q.Y) / 2}}) {
            // Every edge at the point's height, wherever it lies along the scan line.
            edgesNear(z, -INFINITY, INFINITY, t.Y, t.Y, 0, near);
            stopPoint(stop, near.size() + 1);
            if (pointInRingEdges(z.ring, near, t.X, t.Y) == 1)
                return true;
        }
    }
    // Crossings or common stretches of the two boundaries.
    for (int e = 1; e < nr; ++e) {
        const Seg_Rec s = edge(r, e);
        edgesNear(z, varMin(s.X1, s.X2), varMax(s.X1, s.X2), varMin(s.Y1, s.Y2), varMax(s.Y1, s.Y2),
                  kNear, near);
        stopPoint(stop, near.size() + 1);
        for (int j : near)
            if (Segments_Cross(edge(z.ring, j), s, true))
                return true;
    }
    // The right enclosing the zoning: a point or midpoint of the zoning
    // inside the right; only zoning edges within the right's box hold one.
    if (nr < 1)
        return false;
    // The right's box limits which zoning edges can hold a point inside the right.
    double w = r.Pts[0].X, e = w, so = r.Pts[0].Y, no = so;
    for (int i = 0; i < nr; ++i) {
        w = varMin(w, r.Pts[std::size_t(i)].X);
        e = varMax(e, r.Pts[std::size_t(i)].X);
        so = varMin(so, r.Pts[std::size_t(i)].Y);
        no = varMax(no, r.Pts[std::size_t(i)].Y);
    }
    edgesNear(z, w, e, so, no, kNear, near);
    for (int k : near) {
        const XY_Rec& a = z.ring.Pts[std::size_t(k - 1)];
        const XY_Rec& b = z.ring.Pts[std::size_t(k)];
        for (const XY_Rec& t : {a, b, XY_Rec{(a.X + b.X) / 2, (a.Y + b.Y) / 2}})
            if (Point_In_Ring(r, t.X, t.Y) == 1)
                return true;
        const Seg_Rec s{a.X, a.Y, b.X, b.Y};
        stopPoint(stop, std::size_t(4 * nr));
        for (int j = 1; j < nr; ++j)
            if (Segments_Cross(edge(r, j), s, true))
                return true;
    }
    return false;
}

bool Coord_Overlaps_Zoning(QStringView text, bool mining, QStringView zoningText) {
    // Prepares the zoning anew on every call; the PreparedZoning overload lets one preparation
    // serve many texts.
    return Coord_Overlaps_Zoning(text, mining, prepareZoning(zoningText));
}

bool Coord_Overlaps_Zoning(QStringView text, bool mining, const PreparedZoning& zoning,
                           Work_Stop* stop) {
    // Mining-layout text goes through Mine_To_Degree_Coord before its rings are read.
    const QString tested = mining ? Mine_To_Degree_Coord(text) : text.toString();
    return ringsOverlapZoning(readRings(tested), zoning, stop);
}

ReadRings readRings(QStringView areaText) {
    ReadRings out;
    QStringList texts;
    // split is the Split_Rings result; 0 or below leaves no rings.
    out.split = Split_Rings(areaText, texts);
    if (out.split <= 0)
        return out;
    out.rings.resize(std::size_t(texts.size()));
    for (qsizetype k = 0; k < texts.size(); ++k)
        out.rings[std::size_t(k)].ok = readRing(texts[k], out.rings[std::size_t(k)].ring);
    return out;
}

bool ringsCross(const ReadRings& rr, bool mining, Work_Stop* stop) {
    if (rr.split <= 0)
        return false;
    for (const auto& r : rr.rings)
        if (r.ok && ringSelfCross(r.ring, stop))
            return true;
    // Outside the mining layout, the first ring is also tested against every other readable ring,
    // with touch set.
    if (!mining && !rr.rings.empty() && rr.rings.front().ok)
        for (std::size_t k = 1; k < rr.rings.size(); ++k)
            if (rr.rings[k].ok && ringsCross(rr.rings.front().ring, rr.rings[k].ring, true, stop))
                return true;
    return false;
}

bool ringsOverlapZoning(const ReadRings& rr, const PreparedZoning& zoning, Work_Stop* stop) {
    // Unreadable text, an unusable zoning or a plane point in no zone all let the right pass
    // (true); false means no readable ring meets the zoning.
    if (rr.split <= 0)
        return true;
    // A zoning of no ring or of several rings lets every right pass, and so
    // does one whose ring cannot be read.
    if (!zoning.usable)
        return true;
    for (const auto& one : rr.rings) {
        if (!one.ok)
            continue;
        Ring_Rec r = one.ring;
        // Rights in plane coordinates are compared in degrees like the zoning.
        if (!toDegrees(r))
            return true;
        // Boxes apart: neither reaches the other, nor touches it.
        double w = INFINITY, e = -INFINITY, s = INFINITY, n = -INFINITY;
        for (const XY_Rec& p : r.Pts) {
            w = std::min(w, p.X);
            e = std::max(e, p.X);
            s = std::min(s, p.Y);
            n = std::max(n, p.Y);
        }
        // Boxes more than 1e-6 apart on either axis: this ring is skipped without the full test.
        if (e < zoning.box[0] - 1e-6 || w > zoning.box[1] + 1e-6 || n < zoning.box[2] - 1e-6 ||
            s > zoning.box[3] + 1e-6)
            continue;
        // Both ways: a right that encloses the whole zoning meets it too.
        if (zoningMeets(zoning, r, stop))
            return true;
    }
    return false;
}

} // namespace checktool::spatial
