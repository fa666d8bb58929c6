// Areas for the overlap checks: rings in exact integers of 1/10000 second,
// their area-layout texts, GEOS polygons of the same rings, and seeded
// generators of random pairs. Shared by the GEOS comparison and the bench.
#pragma once

#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace shapes {

using Tick = std::int64_t; // 1/10000 second
inline constexpr Tick kSec = 10000;
inline constexpr Tick kDeg = 3600 * kSec;

struct Pt {
    Tick x = 0, y = 0;
};
using Ring = std::vector<Pt>; // open (first point not repeated)

// First ring is the outer ring, the others holes.
struct Area {
    std::vector<Ring> rings;
};

// Packed degree text of a tick value: ddd.mmssffff.
inline std::string packed(Tick t) {
    const Tick sec = t / kSec, frac = t % kSec;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%02lld%02lld%04lld", (long long)(sec / 3600),
                  (long long)((sec % 3600) / 60), (long long)(sec % 60), (long long)frac);
    return buf;
}

// Area-layout text: ring count, per ring its points and a terminator.
inline std::string areaText(const Area& a, bool closeRings = false) {
    std::string s = std::to_string(a.rings.size()) + ",";
    for (std::size_t k = 0; k < a.rings.size(); ++k) {
        const Ring& r = a.rings[k];
        s += std::to_string(r.size() + (closeRings ? 1 : 0)) + ",";
        for (const Pt& p : r)
            s += packed(p.x) + "," + packed(p.y) + ",";
        if (closeRings)
            s += packed(r[0].x) + "," + packed(r[0].y) + ",";
        s += k == 0 ? "0,0,0," : "-1,0,0,";
    }
    return s;
}

inline std::array<double, 4> degreeBox(const Area& a) {
    Tick x0 = a.rings[0][0].x, x1 = x0, y0 = a.rings[0][0].y, y1 = y0;
    for (const Ring& r : a.rings)
        for (const Pt& p : r) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    return {double(x0) / kDeg, double(x1) / kDeg, double(y0) / kDeg, double(y1) / kDeg};
}

inline double twiceArea(const Ring& r) {
    long double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Pt& a = r[i];
        const Pt& b = r[(i + 1) % r.size()];
        s += (long double)a.x * b.y - (long double)b.x * a.y;
    }
    return double(s);
}

// ---------------------------------------------------------------------------
// GEOS

struct Geos {
    GEOSContextHandle_t h = nullptr;
    Geos() { h = GEOS_init_r(); }
    ~Geos() { GEOS_finish_r(h); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSGeometry* ring(const Ring& r, bool shell) const {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, unsigned(r.size() + 1), 2);
        for (std::size_t i = 0; i <= r.size(); ++i) {
            const Pt& p = r[i % r.size()];
            GEOSCoordSeq_setXY_r(h, cs, unsigned(i), double(p.x), double(p.y));
        }
        (void)shell;
        return GEOSGeom_createLinearRing_r(h, cs);
    }
    GEOSGeometry* polygon(const Area& a) const {
        std::vector<GEOSGeometry*> holes;
        for (std::size_t k = 1; k < a.rings.size(); ++k)
            holes.push_back(ring(a.rings[k], false));
        return GEOSGeom_createPolygon_r(h, ring(a.rings[0], true), holes.data(),
                                        unsigned(holes.size()));
    }
    GEOSGeometry* box(Tick x0, Tick y0, Tick x1, Tick y1) const {
        return polygon(Area{{Ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}});
    }
    void destroy(GEOSGeometry* g) const {
        if (g)
            GEOSGeom_destroy_r(h, g);
    }
    bool valid(const Area& a) const {
        GEOSGeometry* g = polygon(a);
        const bool v = g && GEOSisValid_r(h, g) == 1;
        destroy(g);
        return v;
    }
    // Do the interiors of the two areas meet?
    bool interiorsIntersect(const Area& a, const Area& b) const {
        GEOSGeometry* ga = polygon(a);
        GEOSGeometry* gb = polygon(b);
        const char r = GEOSRelatePattern_r(h, ga, gb, "T********");
        destroy(ga);
        destroy(gb);
        return r == 1;
    }
};

// ---------------------------------------------------------------------------
// Random areas

struct Gen {
    std::mt19937_64 rng;
    explicit Gen(std::uint64_t seed) : rng(seed) {}

    double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    Tick itick(Tick a, Tick b) { return std::uniform_int_distribution<Tick>(a, b)(rng); }
    bool coin(double p) { return uni(0, 1) < p; }

    // Snap a tick value: mostly free, sometimes to whole seconds or 15-second lines.
    Tick snap(Tick v, int mode) {
        if (mode == 1)
            return (v / kSec) * kSec;
        if (mode == 2)
            return (v / (15 * kSec)) * 15 * kSec;
        return v;
    }

    // Star-shaped ring around (cx, cy) with mean radius r (ticks), n points.
    Ring star(Tick cx, Tick cy, double r, int n, double jag, int snapMode) {
        Ring ring;
        const double phase = uni(0, 6.283185307179586);
        for (int i = 0; i < n; ++i) {
            const double ang = phase + 6.283185307179586 * (i + uni(-0.3, 0.3) * (n > 3)) / n;
            const double rr = r * (1.0 - jag * uni(0, 1));
            Pt p{snap(cx + Tick(std::llround(rr * std::cos(ang))), snapMode),
                 snap(cy + Tick(std::llround(rr * std::sin(ang))), snapMode)};
            if (ring.empty() || p.x != ring.back().x || p.y != ring.back().y)
                ring.push_back(p);
        }
        if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
            ring.pop_back();
        return ring;
    }

    Ring rect(Tick x0, Tick y0, Tick x1, Tick y1) {
        return Ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
};

} // namespace shapes
