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

// ---------------------------------------------------------------------------
// Tilings of adjacent rights that share their edges exactly, as an office's
// layouts do. Rights are listed row by row from (x0, y0).

// Rectangles on whole minutes: column widths and row heights of 1 to 3'.
inline std::vector<Area> minuteTiling(Gen& g, Tick x0, Tick y0, int cols, int rows) {
    std::vector<Tick> xs{x0}, ys{y0};
    for (int i = 0; i < cols; ++i)
        xs.push_back(xs.back() + g.itick(1, 3) * 60 * kSec);
    for (int j = 0; j < rows; ++j)
        ys.push_back(ys.back() + g.itick(1, 3) * 60 * kSec);
    std::vector<Area> out;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            out.push_back(Area{{g.rect(xs[i], ys[j], xs[i + 1], ys[j + 1])}});
    return out;
}

// Rectilinear rights with T-junctions: every row has its own breaks, so the
// corners of one row lie inside the edges of the next. A right lists its
// neighbours' corners on its own edges with the chance listed (some stored
// layouts do); unit is the grid of the coordinates (whole seconds or ticks).
inline std::vector<Area> rectilinearTiling(Gen& g, Tick x0, Tick y0, int perRow, int rows,
                                           Tick meanWidth, Tick unit, double listed = 0) {
    const Tick width = meanWidth * perRow;
    std::vector<std::vector<Tick>> breaks(static_cast<std::size_t>(rows));
    std::vector<Tick> ys{y0};
    for (int j = 0; j < rows; ++j) {
        ys.push_back(ys.back() + (g.itick(meanWidth / 2, meanWidth * 3 / 2) / unit) * unit);
        std::vector<Tick>& b = breaks[std::size_t(j)];
        b.push_back(x0);
        for (int i = 1; i < perRow; ++i)
            b.push_back(
                x0 + ((width * i / perRow + g.itick(-meanWidth / 3, meanWidth / 3)) / unit) * unit);
        b.push_back(x0 + width);
    }
    auto between = [](const std::vector<Tick>& b, Tick lo, Tick hi) {
        std::vector<Tick> v;
        for (Tick x : b)
            if (x > lo && x < hi)
                v.push_back(x);
        return v;
    };
    std::vector<Area> out;
    for (int j = 0; j < rows; ++j) {
        const auto& b = breaks[std::size_t(j)];
        for (int i = 0; i < perRow; ++i) {
            const Tick xa = b[std::size_t(i)], xb = b[std::size_t(i) + 1];
            Ring r;
            const bool lists = g.coin(listed);
            r.push_back({xa, ys[std::size_t(j)]});
            if (j > 0 && lists)
                for (Tick x : between(breaks[std::size_t(j) - 1], xa, xb))
                    r.push_back({x, ys[std::size_t(j)]});
            r.push_back({xb, ys[std::size_t(j)]});
            r.push_back({xb, ys[std::size_t(j) + 1]});
            if (j + 1 < rows && lists) {
                auto up = between(breaks[std::size_t(j) + 1], xa, xb);
                for (auto it = up.rbegin(); it != up.rend(); ++it)
                    r.push_back({*it, ys[std::size_t(j) + 1]});
            }
            r.push_back({xa, ys[std::size_t(j) + 1]});
            out.push_back(Area{{r}});
        }
    }
    return out;
}

// Irregular polygons: a jittered grid whose edges are shared polylines of
// `pieces` segments. Where tJunction is set, some rights also carry the exact
// midpoint of a segment that their neighbour does not list.
inline std::vector<Area> irregularTiling(Gen& g, Tick x0, Tick y0, int cols, int rows, Tick size,
                                         int pieces, bool tJunction) {
    auto even = [](Tick v) { return v - (v % 2 + 2) % 2; };
    std::vector<std::vector<Pt>> grid(std::size_t(cols + 1),
                                      std::vector<Pt>(std::size_t(rows + 1)));
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j <= rows; ++j) {
            const Tick jx = (i == 0 || i == cols) ? 0 : g.itick(-size / 4, size / 4);
            const Tick jy = (j == 0 || j == rows) ? 0 : g.itick(-size / 4, size / 4);
            grid[std::size_t(i)][std::size_t(j)] = {even(x0 + i * size + jx),
                                                    even(y0 + j * size + jy)};
        }
    // Polyline of an edge from p to q, inner points pushed sideways.
    auto polyline = [&](Pt p, Pt q) {
        std::vector<Pt> v{p};
        const double dx = double(q.x - p.x), dy = double(q.y - p.y);
        for (int k = 1; k < pieces; ++k) {
            const double t = double(k) / pieces, off = g.uni(-0.3, 0.3) / pieces;
            v.push_back({even(p.x + Tick(dx * t - dy * off)), even(p.y + Tick(dy * t + dx * off))});
        }
        v.push_back(q);
        return v;
    };
    // Horizontal edges h[i][j] from grid(i, j) to grid(i + 1, j); vertical v[i][j] to grid(i, j +
    // 1).
    std::vector<std::vector<std::vector<Pt>>> h(static_cast<std::size_t>(cols)),
        v(static_cast<std::size_t>(cols + 1));
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j <= rows; ++j)
            h[std::size_t(i)].push_back(polyline(grid[std::size_t(i)][std::size_t(j)],
                                                 grid[std::size_t(i) + 1][std::size_t(j)]));
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j < rows; ++j)
            v[std::size_t(i)].push_back(polyline(grid[std::size_t(i)][std::size_t(j)],
                                                 grid[std::size_t(i)][std::size_t(j) + 1]));
    auto append = [&](Ring& r, const std::vector<Pt>& line, bool reverse) {
        std::vector<Pt> l = line;
        if (reverse)
            std::reverse(l.begin(), l.end());
        for (std::size_t k = 0; k + 1 < l.size(); ++k) {
            r.push_back(l[k]);
            if (tJunction && g.coin(0.3))
                r.push_back({(l[k].x + l[k + 1].x) / 2, (l[k].y + l[k + 1].y) / 2});
        }
    };
    std::vector<Area> out;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Ring r;
            append(r, h[std::size_t(i)][std::size_t(j)], false);
            append(r, v[std::size_t(i) + 1][std::size_t(j)], false);
            append(r, h[std::size_t(i)][std::size_t(j) + 1], true);
            append(r, v[std::size_t(i)][std::size_t(j)], true);
            out.push_back(Area{{r}});
        }
    return out;
}

// ---------------------------------------------------------------------------
// Dense boundaries: two rights meeting along one digitised line of n points
// that lies wholly inside the 15-second cell at (x0, y0) (multiples of 15 s),
// or runs on through `cells` cells of the same strip.
// The line climbs strictly (vertical) or runs strictly east, wandering across
// its middle by small random steps, as a surveyed river or ridge does. The
// first right lies west (south) of it, the second east (north), moved away
// from the line by gap ticks (a negative gap moves it into the first right).

struct DensePair {
    Area a, b;
};

inline DensePair denseBoundary(Gen& g, Tick x0, Tick y0, int n, bool vertical, Tick gap,
                               int cells = 1) {
    const Tick lo = 1 * kSec, span = cells * 15 * kSec - 2 * kSec, mid = 15 * kSec / 2,
               reach = 3 * kSec;
    const Tick step = std::max<Tick>(3, 3 * span / std::max(1, n - 1));
    std::vector<Pt> line; // (along, across) before placing
    Tick across = mid;
    for (int i = 0; i < n; ++i) {
        const Tick along = lo + span * i / std::max(1, n - 1);
        line.push_back({along, across});
        across = std::clamp<Tick>(across + g.itick(-step, step), mid - reach, mid + reach);
    }
    auto place = [&](Tick along, Tick acr) {
        return vertical ? Pt{x0 + acr, y0 + along} : Pt{x0 + along, y0 + acr};
    };
    const Tick first = line.front().x, last = line.back().x;
    Ring ra, rb;
    // The first right: the line, then back on the low side 30 s away.
    for (const Pt& p : line)
        ra.push_back(place(p.x, p.y));
    ra.push_back(place(last, -30 * kSec));
    ra.push_back(place(first, -30 * kSec));
    // The second right: the line moved by gap, then round on the high side.
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        rb.push_back(place(it->x, it->y + gap));
    rb.push_back(place(first, 45 * kSec));
    rb.push_back(place(last, 45 * kSec));
    // Keep both rings turning the same way as the usual rectangles.
    if (twiceArea(ra) < 0)
        std::reverse(ra.begin(), ra.end());
    if (twiceArea(rb) < 0)
        std::reverse(rb.begin(), rb.end());
    return {Area{{ra}}, Area{{rb}}};
}

// The first right of denseBoundary and, inside it, a right whose east
// (north) side is the same line moved a tick into the first, its two end
// points left out, closed a second short of the first right's far side.
inline DensePair denseWithin(Gen& g, Tick x0, Tick y0, int n, bool vertical) {
    DensePair d = denseBoundary(g, x0, y0, n, vertical, 0);
    std::vector<Pt> line; // (along, across) of the line, in order along it
    for (const Pt& p : d.b.rings[0]) {
        const Tick along = vertical ? p.y - y0 : p.x - x0;
        const Tick across = vertical ? p.x - x0 : p.y - y0;
        if (across < 30 * kSec)
            line.push_back({along, across});
    }
    std::sort(line.begin(), line.end(), [](const Pt& p, const Pt& q) { return p.x < q.x; });
    auto place = [&](Tick along, Tick acr) {
        return vertical ? Pt{x0 + acr, y0 + along} : Pt{x0 + along, y0 + acr};
    };
    Ring r;
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        r.push_back(place(line[i].x, line[i].y - 1));
    r.push_back(place(line[line.size() - 2].x, -29 * kSec));
    r.push_back(place(line[1].x, -29 * kSec));
    if (twiceArea(r) < 0)
        std::reverse(r.begin(), r.end());
    d.b = Area{{r}};
    return d;
}

} // namespace shapes
