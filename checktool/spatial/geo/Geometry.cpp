#include "checktool/spatial/geo/Geometry.h"

#include "checktool/spatial/geo/CheckCoord.h"

#include <cmath>
#include <utility>
#include <vector>

namespace checktool::spatial {

namespace {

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

bool strictlyBetween(double v, double a, double b) {
    return v > varMin(a, b) && v < varMax(a, b);
}

Seg_Rec edge(const Ring_Rec& r, int k) {
    const XY_Rec& a = r.Pts[std::size_t(k - 1)];
    const XY_Rec& b = r.Pts[std::size_t(k)];
    return {a.X, a.Y, b.X, b.Y};
}

bool degenerate(const Seg_Rec& s) {
    return Is_Equal(s.X1, s.X2) && Is_Equal(s.Y1, s.Y2);
}

bool readRing(QStringView text, Ring_Rec& ring) {
    ring = Ring_Rec{};
    return Ring_To_Points(text, ring);
}

// Plane points (metres) to decimal degrees, so that a right and its zoning
// are compared in one unit. False when a plane point lies in no zone.
bool toDegrees(Ring_Rec& ring) {
    for (XY_Rec& p : ring.Pts) {
        if (p.X < 1000 && p.Y < 1000)
            continue;
        const double w = zoneWidthOfY(p.Y);
        if (w == 0 || p.X < 1000)
            return false;
        double lon, lat;
        GK_Coor_To_Degree(w, p.X, p.Y, lon, lat);
        p = {lon, lat};
    }
    return true;
}

} // namespace

bool Is_Equal(double a, double b) {
    return std::fabs(a - b) < 1e-7;
}

double Side_Of_Line(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double v = (y2 - y1) * x3 - (x2 - x1) * y3 + y1 * x2 - x1 * y2;
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

bool Segments_Overlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4) {
    bool result = false;
    if (Is_Equal(varMin(x1, x2), varMin(x3, x4)) && Is_Equal(varMax(x1, x2), varMax(x3, x4)) &&
        Is_Equal(varMin(y1, y2), varMin(y3, y4)) && Is_Equal(varMax(y1, y2), varMax(y3, y4)))
        result = true;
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
    const double k12 = (x2 - x1) / (y2 - y1);
    const double k34 = (x4 - x3) / (y4 - y3);
    if (!Is_Equal(k12, k34))
        return result;
    if (!inSegmentBox(x1, y1, x2, y2, x3, y3) && !inSegmentBox(x1, y1, x2, y2, x4, y4) &&
        !inSegmentBox(x3, y3, x4, y4, x1, y1) && !inSegmentBox(x3, y3, x4, y4, x2, y2))
        return result;
    if (Is_Equal((x3 - x1) * (y1 - y2), (x1 - x2) * (y3 - y1)) &&
        Is_Equal((x3 - x1) * (y4 - y2), (x4 - x2) * (y3 - y1)))
        result = true;
    return result;
}

bool Segments_Cross(const Seg_Rec& a, const Seg_Rec& b, bool touch) {
    if (touch && Segments_Overlap(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2))
        return true;
    if ((a.X1 == b.X1 && a.Y1 == b.Y1) || (a.X1 == b.X2 && a.Y1 == b.Y2) ||
        (a.X2 == b.X1 && a.Y2 == b.Y1) || (a.X2 == b.X2 && a.Y2 == b.Y2))
        return false;
    const double s3 = Side_Of_Line(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1);
    const double s4 = Side_Of_Line(a.X1, a.Y1, a.X2, a.Y2, b.X2, b.Y2);
    if (s3 * s4 >= 0)
        return false;
    const double t1 = Side_Of_Line(b.X1, b.Y1, b.X2, b.Y2, a.X1, a.Y1);
    const double t2 = Side_Of_Line(b.X1, b.Y1, b.X2, b.Y2, a.X2, a.Y2);
    return t1 * t2 < 0;
}

namespace {

// Strictly inside by the crossing number with half-open edges, so that a
// scan line along a horizontal edge or through a vertex counts right.
bool strictlyInside(const Ring_Rec& ring, int n, double px, double py) {
    bool inside = false;
    for (int k = 1; k < n; ++k) {
        const XY_Rec& p = ring.Pts[std::size_t(k - 1)];
        const XY_Rec& q = ring.Pts[std::size_t(k)];
        const double cross = (q.X - p.X) * (py - p.Y) - (px - p.X) * (q.Y - p.Y);
        if (cross == 0 && px >= varMin(p.X, q.X) && px <= varMax(p.X, q.X) &&
            py >= varMin(p.Y, q.Y) && py <= varMax(p.Y, q.Y))
            return false; // on the boundary
        if ((p.Y > py) != (q.Y > py)) {
            // The edge crosses the scan line right of the point.
            if ((cross > 0) == (q.Y > p.Y))
                inside = !inside;
        }
    }
    return inside;
}

int scanLineTest(const Ring_Rec& ring, int n, double px, double py);

} // namespace

int Point_In_Ring(const Ring_Rec& ring, double px, double py) {
    const int n = int(ring.Pts.size()) < ring.Count ? int(ring.Pts.size()) : ring.Count;
    const int r = scanLineTest(ring, n, px, py);
    // The pairing of intercepts miscounts a scan line that runs along a
    // horizontal edge: the exact test decides inside or not.
    const bool inside = strictlyInside(ring, n, px, py);
    if (r == 1 && !inside)
        return -1;
    if (r != 1 && inside)
        return 1;
    return r;
}

namespace {

int scanLineTest(const Ring_Rec& ring, int n, double px, double py) {
    struct Intercept {
        double value;
        int vertex;
    };
    std::vector<Intercept> xs;
    for (int k = 1; k < n; ++k) {
        const double a = ring.Pts[std::size_t(k - 1)].X - px;
        const double b = ring.Pts[std::size_t(k - 1)].Y - py;
        const double c = ring.Pts[std::size_t(k)].X - px;
        const double d = ring.Pts[std::size_t(k)].Y - py;
        if (a == c && b == d)
            continue;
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
        if (v == n - 1)
            v = 0;
        const int prev = v == 0 ? n - 2 : v - 1;
        const int next = v + 1;
        if (prev < 0 || next >= n)
            continue;
        if ((ring.Pts[std::size_t(prev)].Y - py) * (ring.Pts[std::size_t(next)].Y - py) < 0)
            drop[j] = true;
    }
    std::vector<double> kept;
    for (std::size_t j = 0; j < xs.size(); ++j)
        if (!drop[j])
            kept.push_back(xs[j].value);
    if (kept.empty() || kept.size() % 2 == 1)
        return -1;
    int result = -1;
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

bool ringSelfCross(const Ring_Rec& r) {
    const int n = int(r.Pts.size()) < r.Count ? int(r.Pts.size()) : r.Count;
    for (int i = 1; i <= n - 2; ++i) {
        const Seg_Rec a = edge(r, i);
        if (degenerate(a))
            continue;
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

bool ringEntersRing(const Ring_Rec& A, const Ring_Rec& B, bool touch) {
    const int na = int(A.Pts.size()) < A.Count ? int(A.Pts.size()) : A.Count;
    const int nb = int(B.Pts.size()) < B.Count ? int(B.Pts.size()) : B.Count;
    for (int i = 0; i < nb; ++i)
        if (Point_In_Ring(A, B.Pts[std::size_t(i)].X, B.Pts[std::size_t(i)].Y) == 1)
            return true;
    for (int i = 0; i < nb; ++i) {
        const XY_Rec& p = B.Pts[std::size_t(i)];
        const XY_Rec& q = B.Pts[std::size_t(i + 1 < nb ? i + 1 : 0)];
        if (Point_In_Ring(A, (p.X + q.X) / 2, (p.Y + q.Y) / 2) == 1)
            return true;
    }
    for (int e = 1; e < nb; ++e)
        for (int j = 1; j < na; ++j)
            if (Segments_Cross(edge(A, j), edge(B, e), touch))
                return true;
    return false;
}

bool ringsCross(const Ring_Rec& A, const Ring_Rec& B, bool touch) {
    const int na = int(A.Pts.size()) < A.Count ? int(A.Pts.size()) : A.Count;
    const int nb = int(B.Pts.size()) < B.Count ? int(B.Pts.size()) : B.Count;
    if (nb < 2)
        return false;
    for (int e = 1; e < nb; ++e)
        for (int j = 1; j < na; ++j)
            if (Segments_Cross(edge(A, j), edge(B, e), touch))
                return true;
    return false;
}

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

bool Coord_Overlaps_Zoning(QStringView text, bool mining, QStringView zoningText) {
    const QString tested = mining ? Mine_To_Degree_Coord(text) : text.toString();
    QStringList rings, zoning;
    if (Split_Rings(tested, rings) <= 0)
        return true;
    if (Split_Rings(zoningText, zoning) != 1)
        return true;
    Ring_Rec z;
    if (!readRing(zoning.front(), z) || !toDegrees(z))
        return true;
    for (const QString& t : rings) {
        Ring_Rec r;
        if (!readRing(t, r))
            continue;
        // Rights in plane coordinates are compared in degrees like the zoning.
        if (!toDegrees(r))
            return true;
        if (ringEntersRing(z, r, true))
            return true;
        // A right that encloses the whole zoning meets it too.
        if (ringEntersRing(r, z, true))
            return true;
    }
    return false;
}

} // namespace checktool::spatial
