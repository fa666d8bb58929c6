// The spatial checks' geometry against GEOS on the same rings: crossings
// (self and between rings), the side of a point, points inside a ring and a
// ring reaching into another. Where the rules answer differently from exact
// geometry, the disagreement is named by its class; anything else fails.
#include "checktool/spatial/geo/Geometry.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace checktool::spatial;

namespace {

struct Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }

    GEOSGeometry* line(const std::vector<XY_Rec>& pts) const {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, unsigned(pts.size()), 2);
        for (std::size_t i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, unsigned(i), pts[i].X, pts[i].Y);
        return GEOSGeom_createLineString_r(h, cs);
    }
    GEOSGeometry* polygon(const Ring_Rec& r) const {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, unsigned(r.Pts.size()), 2);
        for (std::size_t i = 0; i < r.Pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, unsigned(i), r.Pts[i].X, r.Pts[i].Y);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, cs), nullptr, 0);
    }
    GEOSGeometry* point(double x, double y) const { return GEOSGeom_createPointFromXY_r(h, x, y); }
    void destroy(GEOSGeometry* g) const { GEOSGeom_destroy_r(h, g); }

    // Do the interiors of two segments meet (a proper crossing or a common stretch)?
    bool interiorsMeet(const Seg_Rec& a, const Seg_Rec& b) const {
        GEOSGeometry* ga = line({{a.X1, a.Y1}, {a.X2, a.Y2}});
        GEOSGeometry* gb = line({{b.X1, b.Y1}, {b.X2, b.Y2}});
        const bool r = GEOSRelatePattern_r(h, ga, gb, "T********") == 1;
        destroy(ga);
        destroy(gb);
        return r;
    }
    bool relate(const Ring_Rec& a, const Ring_Rec& b, const char* pattern) const {
        GEOSGeometry* ga = polygon(a);
        GEOSGeometry* gb = polygon(b);
        const bool r = GEOSRelatePattern_r(h, ga, gb, pattern) == 1;
        destroy(ga);
        destroy(gb);
        return r;
    }
    bool simple(const Ring_Rec& r) const {
        GEOSGeometry* g = line(r.Pts);
        const bool s = GEOSisSimple_r(h, g) == 1;
        destroy(g);
        return s;
    }
    bool valid(const Ring_Rec& r) const {
        GEOSGeometry* g = polygon(r);
        const bool v = GEOSisValid_r(h, g) == 1;
        destroy(g);
        return v;
    }
    bool pointInterior(const Ring_Rec& r, double x, double y) const {
        GEOSGeometry* g = polygon(r);
        GEOSGeometry* p = point(x, y);
        const bool in = GEOSContains_r(h, g, p) == 1;
        destroy(g);
        destroy(p);
        return in;
    }
    bool pointOnBoundary(const Ring_Rec& r, double x, double y) const {
        GEOSGeometry* g = polygon(r);
        GEOSGeometry* p = point(x, y);
        const bool on = GEOSRelatePattern_r(h, p, g, "F0*******") == 1;
        destroy(g);
        destroy(p);
        return on;
    }
};

Seg_Rec edgeOf(const Ring_Rec& r, std::size_t k) {
    return {r.Pts[k - 1].X, r.Pts[k - 1].Y, r.Pts[k].X, r.Pts[k].Y};
}

Ring_Rec closed(std::vector<XY_Rec> pts) {
    pts.push_back(pts.front());
    Ring_Rec r;
    r.Count = int(pts.size());
    r.Pts = std::move(pts);
    return r;
}

// Random rings on a small integer grid, so that vertices often fall on
// other edges and on scan lines: star-shaped (simple) or free (may cross).
Ring_Rec randomRing(std::mt19937& g, bool star, int size, double ox = 0, double oy = 0) {
    std::uniform_int_distribution<int> count(3, 9);
    const int n = count(g);
    std::vector<XY_Rec> pts;
    if (star) {
        std::uniform_real_distribution<double> ang(0, 2 * M_PI);
        std::uniform_int_distribution<int> rad(1, size);
        std::vector<double> a(static_cast<std::size_t>(n));
        for (double& v : a)
            v = ang(g);
        std::sort(a.begin(), a.end());
        for (double v : a) {
            const double r = rad(g);
            pts.push_back({ox + std::round(r * std::cos(v)), oy + std::round(r * std::sin(v))});
        }
    } else {
        std::uniform_int_distribution<int> c(-size, size);
        for (int i = 0; i < n; ++i)
            pts.push_back({ox + c(g), oy + c(g)});
    }
    return closed(std::move(pts));
}

struct Tally {
    std::map<std::string, int> counts;
    std::map<std::string, std::string> example;
    void add(const std::string& cls, const std::string& ex = {}) {
        if (counts[cls]++ == 0 && !ex.empty())
            example[cls] = ex;
    }
    void print(const char* title) const {
        std::printf("%s\n", title);
        for (const auto& [k, v] : counts)
            std::printf("  %-34s %6d  %s\n", k.c_str(), v,
                        example.count(k) ? example.at(k).c_str() : "");
    }
    int unexplained() const {
        const auto it = counts.find("UNEXPLAINED");
        return it == counts.end() ? 0 : it->second;
    }
};

std::string str(const Ring_Rec& r) {
    std::string s;
    for (const XY_Rec& p : r.Pts)
        s += "(" + std::to_string(int(p.X)) + "," + std::to_string(int(p.Y)) + ")";
    return s;
}

} // namespace

// Self-crossing: the rule's answer is "two non-degenerate edges whose
// interiors meet"; GEOS's per-pair relate gives the same exactly. Rings that
// only touch themselves at a vertex are not simple for GEOS but pass the rule.
TEST(GeometryGeos, SelfCrossing) {
    Geos geos;
    std::mt19937 g(1207);
    Tally t;
    for (int i = 0; i < 4000; ++i) {
        const Ring_Rec r = randomRing(g, i % 2 == 0, 6);
        bool ref = false;
        for (std::size_t a = 1; a + 1 < r.Pts.size() && !ref; ++a)
            for (std::size_t b = a + 1; b < r.Pts.size() && !ref; ++b) {
                const Seg_Rec ea = edgeOf(r, a), eb = edgeOf(r, b);
                if ((ea.X1 == ea.X2 && ea.Y1 == ea.Y2) || (eb.X1 == eb.X2 && eb.Y1 == eb.Y2))
                    continue;
                ref = geos.interiorsMeet(ea, eb);
            }
        const bool rule = ringSelfCross(r);
        const bool simple = geos.simple(r);
        if (rule != ref)
            t.add("UNEXPLAINED", str(r));
        else if (!rule && !simple)
            t.add("touches itself at a vertex", str(r));
        else
            t.add(rule ? "agree: crosses" : "agree: simple");
        if (rule) {
            EXPECT_FALSE(simple) << str(r);
        }
    }
    t.print("self-crossing against GEOS");
    EXPECT_EQ(t.unexplained(), 0);
}

// Crossing between rings (touching counts): the same reference per edge pair.
// Rings here may repeat a point (the star generator rounds two corners together).
TEST(GeometryGeos, RingsCross) {
    Geos geos;
    std::mt19937 g(88);
    Tally t;
    for (int i = 0; i < 3000; ++i) {
        const Ring_Rec a = randomRing(g, true, 6);
        const Ring_Rec b = randomRing(g, true, 4, g() % 5, g() % 5);
        bool ref = false;
        // Zero-length edges have no interior: the reference leaves them out.
        auto point = [](const Seg_Rec& s) { return s.X1 == s.X2 && s.Y1 == s.Y2; };
        for (std::size_t e = 1; e < b.Pts.size() && !ref; ++e)
            for (std::size_t j = 1; j < a.Pts.size() && !ref; ++j)
                ref = !point(edgeOf(a, j)) && !point(edgeOf(b, e)) &&
                      geos.interiorsMeet(edgeOf(a, j), edgeOf(b, e));
        const bool rule = ringsCross(a, b, true);
        if (rule == ref) {
            t.add(rule ? "agree: cross" : "agree: apart");
            continue;
        }
        // A repeated point is a zero-length edge: lying on an edge of the
        // other ring it counts as a common stretch, a single point does not.
        bool repeated = false;
        for (const Ring_Rec* r : {&a, &b})
            for (std::size_t e = 1; e < r->Pts.size(); ++e)
                repeated =
                    repeated || (r->Pts[e - 1].X == r->Pts[e].X && r->Pts[e - 1].Y == r->Pts[e].Y);
        t.add(rule && repeated ? "repeated point on the other's edge" : "UNEXPLAINED",
              str(a) + " / " + str(b));
    }
    t.print("rings crossing against GEOS");
    EXPECT_EQ(t.unexplained(), 0);
}

// The side of a point: the exact sign on whole numbers; on real values close
// to the line the plain determinant may round to the other side.
TEST(GeometryGeos, SideOfLine) {
    Geos geos;
    std::mt19937 g(5);
    Tally t;
    std::uniform_int_distribution<int> c(-50, 50);
    for (int i = 0; i < 20000; ++i) {
        const double x1 = c(g), y1 = c(g), x2 = c(g), y2 = c(g), x3 = c(g), y3 = c(g);
        // GEOS: 1 to the left (counter-clockwise); the rule: positive to the right.
        const int o = GEOSOrientationIndex_r(geos.h, x1, y1, x2, y2, x3, y3);
        const double ref = o == 1 ? -1 : (o == -1 ? 1 : 0);
        t.add(Side_Of_Line(x1, y1, x2, y2, x3, y3) == ref ? "agree: whole numbers" : "UNEXPLAINED");
    }
    // Points a hair off a line between real degree values.
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const double x1 = 116 + u(g), y1 = 39 + u(g), x2 = 116 + u(g), y2 = 39 + u(g);
        const double s = u(g);
        const double x3 = x1 + s * (x2 - x1) + (u(g) - 0.5) * 1e-14;
        const double y3 = y1 + s * (y2 - y1);
        const int o = GEOSOrientationIndex_r(geos.h, x1, y1, x2, y2, x3, y3);
        const double ref = o == 1 ? -1 : (o == -1 ? 1 : 0);
        const double rule = Side_Of_Line(x1, y1, x2, y2, x3, y3);
        if (rule == ref)
            t.add("agree: near the line");
        else
            t.add("near-collinear rounding", "(" + std::to_string(x3) + "," + std::to_string(y3) +
                                                 ") against a line of " +
                                                 "degree values, off by about 1e-14");
    }
    t.print("side of line against GEOS orientation");
    EXPECT_EQ(t.unexplained(), 0);
}

// A point is inside (1) exactly when GEOS finds it in the interior, also
// where the scan line runs along a horizontal edge or through vertices.
TEST(GeometryGeos, PointInRing) {
    Geos geos;
    std::mt19937 g(31);
    Tally t;
    std::uniform_int_distribution<int> c(-7, 7);
    for (int i = 0; i < 3000; ++i) {
        const Ring_Rec r = randomRing(g, true, 6);
        if (!geos.valid(r))
            continue;
        for (int k = 0; k < 20; ++k) {
            const double x = c(g), y = c(g);
            const int rule = Point_In_Ring(r, x, y);
            const bool ref = geos.pointInterior(r, x, y);
            if ((rule == 1) == ref) {
                t.add(ref ? "agree: inside"
                          : (geos.pointOnBoundary(r, x, y) ? "agree: on boundary"
                                                           : "agree: outside"));
                continue;
            }
            t.add("UNEXPLAINED", str(r) + " point (" + std::to_string(int(x)) + "," +
                                     std::to_string(int(y)) + ") rule " + std::to_string(rule));
        }
    }
    t.print("point in ring against GEOS contains");
    EXPECT_EQ(t.unexplained(), 0);
}

// A ring reaching into another against "the interiors meet". The rule
// counts boundaries that share a stretch (touch flag) and misses a ring that
// encloses the reference; the zoning test asks both ways, so only the first
// class stays there.
TEST(GeometryGeos, RingEntersRingAndZoning) {
    Geos geos;
    std::mt19937 g(4242);
    Tally enters, zoning;
    for (int i = 0; i < 4000; ++i) {
        const bool big = i % 3 == 0;
        const Ring_Rec a = randomRing(g, true, 6);
        const Ring_Rec b =
            randomRing(g, true, big ? 12 : 4, double(g() % 9) - 4, double(g() % 9) - 4);
        if (!geos.valid(a) || !geos.valid(b))
            continue;
        const bool ref = geos.relate(a, b, "T********");
        const bool rule = ringEntersRing(a, b, true);
        auto classify = [&](bool answer, Tally& t) {
            if (answer == ref) {
                t.add(ref ? "agree: meet" : "agree: apart");
                return;
            }
            const std::string ex = str(a) + " / " + str(b);
            if (answer && !ref) {
                bool shared = false;
                for (std::size_t e = 1; e < b.Pts.size(); ++e)
                    for (std::size_t j = 1; j < a.Pts.size(); ++j)
                        shared = shared || geos.interiorsMeet(edgeOf(a, j), edgeOf(b, e));
                t.add(shared ? "boundaries share a stretch only" : "UNEXPLAINED", ex);
            } else if (geos.relate(b, a, "T*****FF*")) {
                t.add("tested ring encloses the reference", ex);
            } else {
                t.add("UNEXPLAINED", ex);
            }
        };
        classify(rule, enters);
        classify(rule || ringEntersRing(b, a, true), zoning);
    }
    enters.print("ring enters ring against GEOS relate T********");
    zoning.print("zoning test (both ways) against GEOS relate T********");
    EXPECT_EQ(enters.unexplained(), 0);
    EXPECT_EQ(zoning.unexplained(), 0);
    EXPECT_EQ(zoning.counts.count("tested ring encloses the reference"), 0u);
}
