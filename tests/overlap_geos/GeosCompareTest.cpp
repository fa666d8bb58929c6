// The raster engine against GEOS ("interiors intersect", relate T********) on
// the same rings in exact 1/10000 second: a curated table and seeded random
// pairs. Every disagreement must fall into a class of Classify.h.
#include "Classify.h"
#include "Shapes.h"

#include "overlap/Overlap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace shapes;

namespace {

struct Answer {
    bool ok = false;  // grid A was built
    bool hit = false; // overlap
    Frame frame;      // grid A's frame
};

// The table check's way: grid A from the checked area; the pre-check first
// for an area-layout candidate, then the raster test.
Answer engineAnswer(overlap::Engine& e, const Area& a, const Area& b, bool preCheck) {
    Answer r;
    r.ok = e.Area_To_Grid(areaText(a), overlap::Side_A);
    if (!r.ok)
        return r;
    r.frame = {Tick(e.Grid_Min_X) * kSec, Tick(e.Grid_Min_Y) * kSec, Tick(e.Grid_Width) * kSec,
               Tick(e.Grid_Height) * kSec};
    const std::string tb = areaText(b);
    if (preCheck && e.Overlap_Pre_Check(degreeBox(a), degreeBox(b), tb) == 1) {
        r.hit = true;
        return r;
    }
    r.hit = e.Grid_Overlap_Test(tb) == 1;
    return r;
}

overlap::Engine& sharedEngine() {
    static overlap::Engine e;
    static bool init = [] {
        e.setNumberHooks(overlap::sharedNumberHooks());
        return true;
    }();
    (void)init;
    return e;
}

Tick S(double seconds) {
    return Tick(std::llround(seconds * kSec));
}
// A point at lon 116°, lat 39° plus the given seconds.
Pt P(double sx, double sy) {
    return {116 * kDeg + S(sx), 39 * kDeg + S(sy)};
}
Ring R(std::initializer_list<std::pair<double, double>> pts) {
    Ring r;
    for (auto [x, y] : pts)
        r.push_back(P(x, y));
    return r;
}
Ring box(double x0, double y0, double x1, double y1) {
    return R({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

struct Row {
    const char* name;
    Area a, b;
    bool exact;                   // what GEOS must say
    Why expected;                 // Agree, or the documented class of the engine's answer
    Why expectedPre = Why::Agree; // the same with the pre-check first
};

std::vector<Row> curated() {
    std::vector<Row> t;
    const Ring big = box(0, 0, 600, 600);
    t.push_back({"shared edge", {{box(0, 0, 60, 60)}}, {{box(60, 0, 120, 60)}}, false, Why::Agree});
    t.push_back({"shared edge, off the cell lines",
                 {{R({{1.2345, 2.5}, {61.7, 3.1}, {62.2, 58.9}, {0.3, 57.0001}})}},
                 {{R({{61.7, 3.1}, {130.0, 4.0}, {121.0, 60.0}, {62.2, 58.9}})}},
                 false,
                 Why::Agree});
    t.push_back(
        {"shared vertex", {{box(0, 0, 60, 60)}}, {{box(60, 60, 120, 120)}}, false, Why::Agree});
    t.push_back({"shared vertex, diagonal",
                 {{R({{0, 0}, {37.1234, 11.0002}, {5, 40}})}},
                 {{R({{37.1234, 11.0002}, {80, 3}, {70, 50}})}},
                 false,
                 Why::Agree});
    t.push_back({"candidate inside", {{big}}, {{box(100, 100, 200, 250)}}, true, Why::Agree});
    t.push_back(
        {"candidate contains checked", {{box(100, 100, 200, 250)}}, {{big}}, true, Why::Agree});
    t.push_back({"tiny candidate inside a cell",
                 {{big}},
                 {{box(300.4, 300.4, 300.7, 300.6)}},
                 true,
                 Why::Agree});
    t.push_back({"tiny candidate between all scan lines",
                 {{big}},
                 {{box(300.6, 300.6, 300.9, 300.9)}},
                 true,
                 Why::MissedByScanLines,
                 Why::Agree});
    t.push_back({"sliver inside along the boundary",
                 {{box(0.1, 0, 600, 600)}},
                 {{box(0.3, 100, 0.8, 300)}},
                 true,
                 Why::BoundarySubCellsOnly,
                 Why::Agree});
    t.push_back({"sliver inside along a boundary on whole seconds",
                 {{big}},
                 {{box(0.2, 100, 0.7, 300)}},
                 true,
                 Why::Agree});
    t.push_back({"sliver crossing the boundary",
                 {{big}},
                 {{R({{-0.3, 100}, {0.2, 100.0001}, {0.2, 100.0002}, {-0.3, 100.0003}})}},
                 true,
                 Why::Agree});
    t.push_back({"crossing edges with all their ends in one sub-cell",
                 {{R({{50, 100.2}, {100.3, 100.2}, {100.7, 100.8}, {50, 100.8}})}},
                 {{R({{100.6, 100.25}, {150, 100.25}, {150, 100.75}, {100.4, 100.75}})}},
                 true,
                 Why::Agree});
    // Grid A's width is 0 (its largest X is 30 s plus a fraction), so the row
    // lines skip its stretches and only the column line at 30.5 s sees it,
    // below 240 s; the part above, inside the candidate, is not seen.
    t.push_back({"poking past the frame's width",
                 {{R({{30.5877, 240.1390},
                      {30.4929, 239.9473},
                      {30.5813, 239.7786},
                      {30.6796, 239.7517},
                      {30.8661, 239.8278},
                      {30.9178, 239.9903},
                      {30.8108, 240.1540}})}},
                 {{R({{30, 240}, {60, 240}, {60, 300}, {0, 300}})}},
                 true,
                 Why::PastFrameEdge,
                 Why::PastFrameEdge});
    t.push_back({"copy of a narrow area",
                 {{box(10, 10, 10.6, 200)}},
                 {{box(10, 10, 10.6, 200)}},
                 true,
                 Why::BoundarySubCellsOnly,
                 Why::BoundarySubCellsOnly});
    t.push_back({"disjoint, one second apart",
                 {{box(0, 0, 60, 60)}},
                 {{box(61, 0, 90, 60)}},
                 false,
                 Why::Agree});
    const Area holed{{big, box(200, 200, 400, 400)}};
    t.push_back({"candidate in the hole", holed, {{box(250, 250, 300, 300)}}, false, Why::Agree});
    t.push_back({"candidate fills the hole exactly",
                 holed,
                 {{box(200, 200, 400, 400)}},
                 false,
                 Why::Agree});
    t.push_back({"candidate crosses the hole's edge",
                 holed,
                 {{box(350, 350, 450, 380)}},
                 true,
                 Why::Agree});
    t.push_back({"small hole between the scan lines",
                 {{big, box(300.3, 300.3, 300.9, 300.9)}},
                 {{box(300.4, 300.4, 300.8, 300.8)}},
                 false,
                 Why::HoleBetweenScanLines,
                 Why::HoleBetweenScanLines});
    const Ring u =
        R({{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}});
    t.push_back({"candidate in the notch", {{u}}, {{box(120, 150, 180, 290)}}, false, Why::Agree});
    t.push_back({"candidate spans the notch", {{u}}, {{box(50, 150, 250, 200)}}, true, Why::Agree});
    t.push_back({"candidate touches the notch's sides",
                 {{u}},
                 {{box(100, 150, 200, 300)}},
                 false,
                 Why::Agree});
    // Large frames: sub-second vertices far from the origin must keep their place.
    const Ring wide =
        R({{0.0001, 0.0003}, {5400.1234, 7.0007}, {5399.9999, 4100.5555}, {3.3333, 4000.0001}});
    t.push_back({"large frame, neighbour along the far edge",
                 {{wide}},
                 {{R({{5400.1234, 7.0007}, {5500, 10}, {5480, 4000}, {5399.9999, 4100.5555}})}},
                 false,
                 Why::Agree});
    t.push_back({"large frame, neighbour crossing by 0.0003 second",
                 {{wide}},
                 {{R({{5400.0629, 2000}, {5500, 2000}, {5500, 2010}, {5400.0629, 2010}})}},
                 true,
                 Why::Agree});
    t.push_back({"large frame, 2 degrees, inside",
                 {{box(0, 0, 7200, 7100.5)}},
                 {{box(7199.9996, 7000.0001, 7200.5, 7000.0003)}},
                 true,
                 Why::Agree});
    return t;
}

} // namespace

TEST(OverlapGeos, CuratedTable) {
    Geos g;
    auto& e = sharedEngine();
    for (const Row& row : curated()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(g.valid(row.a));
        ASSERT_TRUE(g.valid(row.b));
        const bool exact = g.interiorsIntersect(row.a, row.b);
        EXPECT_EQ(exact, row.exact);
        for (bool pre : {false, true}) {
            const Answer ans = engineAnswer(e, row.a, row.b, pre);
            ASSERT_TRUE(ans.ok);
            const Why why = classify(g, row.a, row.b, ans.hit, exact, ans.frame);
            EXPECT_EQ(std::string(whyName(why)),
                      std::string(whyName(pre ? row.expectedPre : row.expected)))
                << (pre ? "with" : "without") << " pre-check";
        }
    }
}

namespace {

// Plane-coordinate mining rights through the parser: each ring becomes its own area.
Area parseAreaText(const std::string& s) {
    std::vector<std::string> v;
    std::size_t p = 0;
    while (true) {
        const auto c = s.find(',', p);
        if (c == std::string::npos)
            break;
        v.push_back(s.substr(p, c - p));
        p = c + 1;
    }
    auto ticks = [](const std::string& t) {
        const auto dot = t.find('.');
        Tick deg = std::stoll(t.substr(0, dot));
        std::string d = dot == std::string::npos ? "" : t.substr(dot + 1);
        d.resize(8, '0');
        return (deg * 3600 + std::stoll(d.substr(0, 2)) * 60 + std::stoll(d.substr(2, 2))) * kSec +
               std::stoll(d.substr(4, 4));
    };
    Area a;
    std::size_t i = 1;
    while (i < v.size()) {
        const int n = std::stoi(v[i++]);
        Ring r;
        for (int k = 0; k < n; ++k, i += 2)
            r.push_back({ticks(v[i]), ticks(v[i + 1])});
        if (r.front().x == r.back().x && r.front().y == r.back().y)
            r.pop_back();
        a.rings.push_back(r);
        i += 3;
    }
    return a;
}

std::string mineText(std::initializer_list<std::pair<double, double>> pts) {
    std::string s = "1," + std::to_string(pts.size()) + ",";
    int no = 1;
    for (auto [x, y] : pts) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d,%.3f,%.3f,", no++, x, y);
        s += buf;
    }
    return s + "100,-200,1,1,";
}

} // namespace

TEST(OverlapGeos, PlaneCoordinateRightsThroughTheParser) {
    Geos g;
    auto& e = sharedEngine();
    // Neighbours in a 3-degree zone sharing an edge, one overlapping them both.
    const std::string left = mineText(
        {{4400000, 39500000}, {4400000, 39501000}, {4401000, 39501000}, {4401000, 39500000}});
    const std::string right = mineText(
        {{4400000, 39501000}, {4400000, 39502000}, {4401000, 39502000}, {4401000, 39501000}});
    const std::string across = mineText(
        {{4400400, 39500900}, {4400400, 39501100}, {4400600, 39501100}, {4400600, 39500900}});
    QStringList l, r, x;
    ASSERT_EQ(overlap::Mine_To_Area_Rings(QString::fromStdString(left), l), 1);
    ASSERT_EQ(overlap::Mine_To_Area_Rings(QString::fromStdString(right), r), 1);
    ASSERT_EQ(overlap::Mine_To_Area_Rings(QString::fromStdString(across), x), 1);
    struct Case {
        const QStringList* a;
        const QStringList* b;
        bool exact;
    } cases[] = {{&l, &r, false}, {&l, &x, true}, {&r, &x, true}, {&x, &l, true}};
    for (const Case& c : cases) {
        const Area aa = parseAreaText(c.a->at(0).toStdString());
        const Area bb = parseAreaText(c.b->at(0).toStdString());
        ASSERT_TRUE(g.valid(aa));
        ASSERT_TRUE(g.valid(bb));
        EXPECT_EQ(g.interiorsIntersect(aa, bb), c.exact);
        ASSERT_TRUE(e.Area_To_Grid(c.a->at(0).toStdString(), overlap::Side_A));
        EXPECT_EQ(e.Grid_Overlap_Test(c.b->at(0).toStdString()), c.exact ? 1 : 0);
    }
}

namespace {

// One random pair of a given kind.
bool randomPair(Gen& g, const Geos& geos, int kind, Area& a, Area& b) {
    const Tick cx = g.itick(100 * kDeg, 120 * kDeg), cy = g.itick(20 * kDeg, 45 * kDeg);
    const double ra =
        std::pow(10.0, g.uni(std::log10(2.0), std::log10(g.coin(0.2) ? 4000.0 : 900.0))) * kSec;
    const int na = g.coin(0.3) ? 4 : int(g.itick(3, 40));
    const int snapA = g.coin(0.2) ? int(g.itick(1, 2)) : 0;
    a = Area{{g.star(cx, cy, ra, na, g.uni(0, 0.7), snapA)}};
    switch (kind) {
    case 0: { // independent neighbour
        const double rb = std::pow(10.0, g.uni(std::log10(0.3), std::log10(900.0))) * kSec;
        const double d = (ra + rb) * g.uni(0, 1.2), ang = g.uni(0, 6.283185307179586);
        b = Area{{g.star(cx + Tick(d * std::cos(ang)), cy + Tick(d * std::sin(ang)), rb,
                         int(g.itick(3, 30)), g.uni(0, 0.7), g.coin(0.2) ? 1 : 0)}};
        break;
    }
    case 1: { // rectangles on whole seconds or cell lines
        const Tick unit = g.coin(0.5) ? kSec : 15 * kSec;
        auto rnd = [&](Tick lo, Tick hi) { return g.itick(lo, hi) * unit; };
        const Tick x0 = (cx / unit) * unit, y0 = (cy / unit) * unit;
        const Tick w = rnd(1, 20), h = rnd(1, 20);
        a = Area{{g.rect(x0, y0, x0 + w, y0 + h)}};
        const Tick bx = x0 + rnd(-20, 20), by = y0 + rnd(-20, 20);
        b = Area{{g.rect(bx, by, bx + rnd(1, 20), by + rnd(1, 20))}};
        break;
    }
    case 2: { // a neighbour on one edge of A
        const Ring& ra_ = a.rings[0];
        const std::size_t i = std::size_t(g.itick(0, Tick(ra_.size()) - 1));
        const Pt p = ra_[i], q = ra_[(i + 1) % ra_.size()];
        const double orient = twiceArea(ra_) > 0 ? 1 : -1;
        const double nx = double(q.y - p.y) * orient, ny = -double(q.x - p.x) * orient;
        const double len = std::hypot(nx, ny);
        if (len == 0)
            return false;
        const double d = len * g.uni(0.05, 1.0) * (g.coin(0.15) ? -0.02 : 1.0);
        const Pt m{(p.x + q.x) / 2 + Tick(nx / len * d), (p.y + q.y) / 2 + Tick(ny / len * d)};
        b = Area{{Ring{q, p, m}}};
        break;
    }
    case 3: { // A moved by less than a few seconds
        b = a;
        const Tick dx = g.itick(-3 * kSec, 3 * kSec) / (g.coin(0.5) ? 1 : 1000),
                   dy = g.itick(-3 * kSec, 3 * kSec) / (g.coin(0.5) ? 1 : 1000);
        for (Pt& p : b.rings[0]) {
            p.x += dx;
            p.y += dy;
        }
        break;
    }
    case 4: { // a tiny area near a vertex of A
        const Pt v = a.rings[0][std::size_t(g.itick(0, Tick(a.rings[0].size()) - 1))];
        const double rb = g.uni(0.05, 3.0) * kSec;
        b = Area{{g.star(v.x + g.itick(-2 * kSec, 2 * kSec), v.y + g.itick(-2 * kSec, 2 * kSec), rb,
                         int(g.itick(3, 8)), g.uni(0, 0.5), 0)}};
        break;
    }
    case 5: { // A with a hole, B around or in it
        const double rh = ra * g.uni(0.05, 0.35);
        a.rings[0] = g.star(cx, cy, ra, std::max(na, 6), g.uni(0, 0.2), 0);
        a.rings.push_back(g.star(cx, cy, rh, int(g.itick(3, 10)), g.uni(0, 0.3), snapA));
        const double rb = rh * g.uni(0.1, 1.5);
        b = Area{{g.star(cx + Tick(g.uni(-1, 1) * rh), cy + Tick(g.uni(-1, 1) * rh), rb,
                         int(g.itick(3, 12)), g.uni(0, 0.5), 0)}};
        break;
    }
    default: { // a thin strip along one edge of A, on either side
        const Ring& ra_ = a.rings[0];
        const std::size_t i = std::size_t(g.itick(0, Tick(ra_.size()) - 1));
        const Pt p = ra_[i], q = ra_[(i + 1) % ra_.size()];
        const double len = std::hypot(double(q.x - p.x), double(q.y - p.y));
        if (len < 2 * kSec)
            return false;
        const double w = g.uni(0.05, 1.5) * kSec * (g.coin(0.5) ? 1 : -1);
        const Tick ox = Tick(-double(q.y - p.y) / len * w), oy = Tick(double(q.x - p.x) / len * w);
        const double t0 = g.uni(0.1, 0.4), t1 = g.uni(0.6, 0.9);
        const Pt s{p.x + Tick((q.x - p.x) * t0), p.y + Tick((q.y - p.y) * t0)};
        const Pt e{p.x + Tick((q.x - p.x) * t1), p.y + Tick((q.y - p.y) * t1)};
        b = Area{{Ring{s, e, {e.x + ox, e.y + oy}, {s.x + ox, s.y + oy}}}};
        break;
    }
    }
    for (const Area* x : {&a, &b})
        for (const Ring& r : x->rings)
            if (r.size() < 3)
                return false;
    return geos.valid(a) && geos.valid(b);
}

} // namespace

TEST(OverlapGeos, SeededRandomPairs) {
    Geos geos;
    // OVERLAP_GEOS_PAIRS and OVERLAP_GEOS_SEED widen the run by hand.
    const char* np = std::getenv("OVERLAP_GEOS_PAIRS");
    const char* ns = std::getenv("OVERLAP_GEOS_SEED");
    const int total = np ? std::atoi(np) : 4000;
    Gen g(ns ? std::strtoull(ns, nullptr, 10) : 20261217);
    auto& e = sharedEngine();
    std::map<std::string, int> tally;
    int pairs = 0, unexplained = 0;
    while (pairs < total) {
        const int kind = int(g.itick(0, 6));
        Area a, b;
        if (!randomPair(g, geos, kind, a, b))
            continue;
        ++pairs;
        const bool exact = geos.interiorsIntersect(a, b);
        tally[exact ? "exact:overlap" : "exact:apart"]++;
        // Both roles and both ways of the table check.
        for (int dir = 0; dir < 2; ++dir) {
            const Area& x = dir == 0 ? a : b;
            const Area& y = dir == 0 ? b : a;
            for (bool pre : {false, true}) {
                const Answer ans = engineAnswer(e, x, y, pre);
                if (!ans.ok) {
                    tally["refused (shape)"]++;
                    continue;
                }
                const Why why = classify(geos, x, y, ans.hit, exact, ans.frame);
                tally[whyName(why)]++;
                if (why == Why::Unexplained && ++unexplained <= 10)
                    ADD_FAILURE() << "kind " << kind << (pre ? " pre" : "") << " engine " << ans.hit
                                  << " exact " << exact << "\nA: " << areaText(x)
                                  << "\nB: " << areaText(y);
            }
        }
    }
    for (const auto& [k, v] : tally)
        std::printf("  %-28s %d\n", k.c_str(), v);
    EXPECT_EQ(unexplained, 0);
}

TEST(OverlapGeos, SameAnswerEveryTime) {
    Geos geos;
    Gen g(77);
    // One checked area and many candidates around it, tested in one engine
    // forwards and backwards, and each again in a fresh engine.
    for (int round = 0; round < 20; ++round) {
        Area a, first;
        while (!randomPair(g, geos, 0, a, first))
            ;
        std::vector<Area> cands{first};
        while (cands.size() < 40) {
            Area a2, b;
            if (!randomPair(g, geos, int(g.itick(0, 6)), a2, b))
                continue;
            // Move the candidate next to the checked area.
            const Tick dx = a.rings[0][0].x - a2.rings[0][0].x,
                       dy = a.rings[0][0].y - a2.rings[0][0].y;
            for (Ring& r : b.rings)
                for (Pt& p : r) {
                    p.x += dx;
                    p.y += dy;
                }
            cands.push_back(b);
        }
        overlap::Engine one, two;
        one.setNumberHooks(overlap::sharedNumberHooks());
        two.setNumberHooks(overlap::sharedNumberHooks());
        ASSERT_TRUE(one.Area_To_Grid(areaText(a), overlap::Side_A));
        ASSERT_TRUE(two.Area_To_Grid(areaText(a), overlap::Side_A));
        std::vector<int> fwd, bwd(cands.size());
        for (const Area& c : cands)
            fwd.push_back(one.Grid_Overlap_Test(areaText(c)));
        for (std::size_t i = cands.size(); i-- > 0;)
            bwd[i] = two.Grid_Overlap_Test(areaText(cands[i]));
        EXPECT_EQ(fwd, bwd);
        for (std::size_t i = 0; i < cands.size(); ++i) {
            // Twice in the same engine, and alone in a fresh one.
            EXPECT_EQ(one.Grid_Overlap_Test(areaText(cands[i])), fwd[i]);
            overlap::Engine fresh;
            fresh.setNumberHooks(overlap::sharedNumberHooks());
            ASSERT_TRUE(fresh.Area_To_Grid(areaText(a), overlap::Side_A));
            EXPECT_EQ(fresh.Grid_Overlap_Test(areaText(cands[i])), fwd[i]) << i;
        }
    }
}
