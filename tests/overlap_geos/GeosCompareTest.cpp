// The raster engine against GEOS ("interiors intersect", relate T********) on
// the same rings in exact 1/10000 second: a curated table, narrow rights on
// cell lines from every corner, dense shared lines and seeded random pairs,
// with cells decided as the engine chooses and all of them in boxes. The
// engine must give GEOS's answer every time.
#include "Shapes.h"

#include "overlap/Overlap.h"
#include "overlap/engine/Exact.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>

using namespace shapes;

namespace {

struct Answer {
    bool ok = false;  // grid A was built
    bool hit = false; // overlap
};

// The table check's way: grid A from the checked area; the pre-check first
// for an area-layout candidate, then the raster test.
Answer engineAnswer(overlap::Engine& e, const Area& a, const Area& b, bool preCheck) {
    Answer r;
    r.ok = e.Area_To_Grid(areaText(a), overlap::Side_A);
    if (!r.ok)
        return r;
    const std::string tb = areaText(b);
    if (preCheck && e.Overlap_Pre_Check(degreeBox(a), degreeBox(b), tb) == 1) {
        r.hit = true;
        return r;
    }
    r.hit = e.Grid_Overlap_Test(tb) == 1;
    return r;
}

// The same through the forms that take texts read once, grid A made in two
// steps (frame, then cells), as the whole-zoning check does.
Answer parsedAnswer(overlap::Engine& e, const Area& a, const Area& b, bool preCheck) {
    Answer r;
    r.ok = e.Frame_Grid_A(e.Read_Area(areaText(a)));
    if (!r.ok)
        return r;
    e.Fill_Grid_A();
    const overlap::Parsed_Area pb = e.Read_Area(areaText(b));
    if (preCheck && e.Overlap_Pre_Check(degreeBox(a), degreeBox(b), pb) == 1) {
        r.hit = true;
        return r;
    }
    r.hit = e.Grid_Overlap_Test(pb) == 1;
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
    bool exact; // what GEOS must say, and so the engine
};

// An area-layout text of packed degree values as exact rings.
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

std::vector<Row> curated() {
    std::vector<Row> t;
    const Ring big = box(0, 0, 600, 600);
    t.push_back({"shared edge", {{box(0, 0, 60, 60)}}, {{box(60, 0, 120, 60)}}, false});
    t.push_back({"shared edge, off the cell lines",
                 {{R({{1.2345, 2.5}, {61.7, 3.1}, {62.2, 58.9}, {0.3, 57.0001}})}},
                 {{R({{61.7, 3.1}, {130.0, 4.0}, {121.0, 60.0}, {62.2, 58.9}})}},
                 false});
    t.push_back({"shared vertex", {{box(0, 0, 60, 60)}}, {{box(60, 60, 120, 120)}}, false});
    t.push_back({"shared vertex, diagonal",
                 {{R({{0, 0}, {37.1234, 11.0002}, {5, 40}})}},
                 {{R({{37.1234, 11.0002}, {80, 3}, {70, 50}})}},
                 false});
    t.push_back({"candidate inside", {{big}}, {{box(100, 100, 200, 250)}}, true});
    t.push_back({"candidate contains checked", {{box(100, 100, 200, 250)}}, {{big}}, true});
    t.push_back(
        {"tiny candidate inside a cell", {{big}}, {{box(300.4, 300.4, 300.7, 300.6)}}, true});
    t.push_back({"tiny candidate between all scan lines",
                 {{big}},
                 {{box(300.6, 300.6, 300.9, 300.9)}},
                 true});
    t.push_back({"tiny ring inside a large one, 0.0003 s",
                 {{box(10.3, 10.3, 900.7, 700.2)}},
                 {{box(450.6001, 300.6001, 450.6004, 300.6003)}},
                 true});
    t.push_back({"tiny ring just outside a large one",
                 {{box(10.3, 10.3, 900.7, 700.2)}},
                 {{box(900.7001, 300.6001, 900.7004, 300.6003)}},
                 false});
    t.push_back({"sliver inside along the boundary",
                 {{box(0.1, 0, 600, 600)}},
                 {{box(0.3, 100, 0.8, 300)}},
                 true});
    t.push_back({"sliver inside along a boundary on whole seconds",
                 {{big}},
                 {{box(0.2, 100, 0.7, 300)}},
                 true});
    t.push_back({"sliver crossing the boundary",
                 {{big}},
                 {{R({{-0.3, 100}, {0.2, 100.0001}, {0.2, 100.0002}, {-0.3, 100.0003}})}},
                 true});
    t.push_back({"crossing edges with all their ends in one sub-cell",
                 {{R({{50, 100.2}, {100.3, 100.2}, {100.7, 100.8}, {50, 100.8}})}},
                 {{R({{100.6, 100.25}, {150, 100.25}, {150, 100.75}, {100.4, 100.75}})}},
                 true});
    t.push_back({"poking past the frame's width",
                 {{R({{30.5877, 240.1390},
                      {30.4929, 239.9473},
                      {30.5813, 239.7786},
                      {30.6796, 239.7517},
                      {30.8661, 239.8278},
                      {30.9178, 239.9903},
                      {30.8108, 240.1540}})}},
                 {{R({{30, 240}, {60, 240}, {60, 300}, {0, 300}})}},
                 true});
    // The checked right reaches 0.0001 s past a cell line at its east and
    // north ends; the neighbours overlap it only there.
    t.push_back({"overlap in the last partial second, east",
                 {{box(0.5, 0, 30.0001, 60)}},
                 {{box(30, 10, 40, 20)}},
                 true});
    t.push_back({"overlap in the last partial second, north",
                 {{box(0, 0.5, 60, 30.0001)}},
                 {{box(10, 30, 20, 45)}},
                 true});
    t.push_back({"touching the last partial second",
                 {{box(0.5, 0, 30.0001, 60)}},
                 {{box(30.0001, 10, 40, 20)}},
                 false});
    t.push_back(
        {"copy of a narrow area", {{box(10, 10, 10.6, 200)}}, {{box(10, 10, 10.6, 200)}}, true});
    t.push_back({"1 second wide right and its copy",
                 {{box(20.3, 5, 21.3, 400)}},
                 {{box(20.3, 5, 21.3, 400)}},
                 true});
    t.push_back({"1 second wide right and a copy shifted along it",
                 {{box(20.3, 5, 21.3, 400)}},
                 {{box(20.3, 205, 21.3, 600)}},
                 true});
    t.push_back({"slanted 1 second wide right and a copy shifted along it",
                 {{R({{0, 0}, {300, 200}, {300.8321, 198.7519}, {0.8321, -1.2481}})}},
                 {{R({{150, 100}, {450, 300}, {450.8321, 298.7519}, {150.8321, 98.7519}})}},
                 true});
    t.push_back(
        {"disjoint, one second apart", {{box(0, 0, 60, 60)}}, {{box(61, 0, 90, 60)}}, false});
    const Area holed{{big, box(200, 200, 400, 400)}};
    t.push_back({"candidate in the hole", holed, {{box(250, 250, 300, 300)}}, false});
    t.push_back({"candidate fills the hole exactly", holed, {{box(200, 200, 400, 400)}}, false});
    t.push_back({"candidate crosses the hole's edge", holed, {{box(350, 350, 450, 380)}}, true});
    t.push_back({"small hole between the scan lines",
                 {{big, box(300.3, 300.3, 300.9, 300.9)}},
                 {{box(300.4, 300.4, 300.8, 300.8)}},
                 false});
    const Ring u =
        R({{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}});
    t.push_back({"candidate in the notch", {{u}}, {{box(120, 150, 180, 290)}}, false});
    t.push_back({"candidate spans the notch", {{u}}, {{box(50, 150, 250, 200)}}, true});
    t.push_back({"candidate touches the notch's sides", {{u}}, {{box(100, 150, 200, 300)}}, false});
    t.push_back({"candidate fills the U notch", {{u}}, {{box(100, 100, 200, 300)}}, false});
    t.push_back({"candidate fills the U notch and 0.0001 s more",
                 {{u}},
                 {{box(100, 99.9999, 200, 300)}},
                 true});
    const Ring v = R({{0, 0}, {300, 0}, {300, 300}, {150.1234, 120.4321}, {0, 300}});
    t.push_back({"candidate fills the V notch",
                 {{v}},
                 {{R({{0, 300}, {150.1234, 120.4321}, {300, 300}})}},
                 false});
    t.push_back({"candidate fills the V notch, its tip 0.0001 s deeper",
                 {{v}},
                 {{R({{0, 300}, {150.1234, 120.4320}, {300, 300}})}},
                 true});
    t.push_back({"candidate in the V notch, corner on its sides",
                 {{v}},
                 {{R({{75.06170, 210.21605},
                      {150.1234, 120.4321},
                      {225.0617, 210.21605},
                      {150.1234, 290}})}},
                 false});
    // T-junctions: the corner of one right inside the edge of another.
    t.push_back({"T-junction, below", {{box(0, 0, 100.3, 50)}}, {{box(0, 50, 50.7, 100)}}, false});
    t.push_back(
        {"T-junction, beside", {{box(0, 50, 50.7, 100)}}, {{box(50.7, 50, 100.3, 100)}}, false});
    t.push_back({"T-junction on a slanted edge",
                 {{R({{0, 0}, {100, 10}, {90, 90}, {5, 80}})}},
                 {{R({{50, 5}, {40, -20}, {120, -30}, {100, 10}})}},
                 false});
    t.push_back({"T-junction on a slanted edge, 0.0001 s inside",
                 {{R({{0, 0}, {100, 10}, {90, 90}, {5, 80}})}},
                 {{R({{50, 5.0001}, {40, -20}, {120, -30}, {100, 10}})}},
                 true});
    // Large frames: sub-second vertices far from the origin must keep their place.
    const Ring wide =
        R({{0.0001, 0.0003}, {5400.1234, 7.0007}, {5399.9999, 4100.5555}, {3.3333, 4000.0001}});
    t.push_back({"large frame, neighbour along the far edge",
                 {{wide}},
                 {{R({{5400.1234, 7.0007}, {5500, 10}, {5480, 4000}, {5399.9999, 4100.5555}})}},
                 false});
    t.push_back({"large frame, neighbour crossing by 0.0003 second",
                 {{wide}},
                 {{R({{5400.0629, 2000}, {5500, 2000}, {5500, 2010}, {5400.0629, 2010}})}},
                 true});
    t.push_back({"large frame, 2 degrees, inside",
                 {{box(0, 0, 7200, 7100.5)}},
                 {{box(7199.9996, 7000.0001, 7200.5, 7000.0003)}},
                 true});
    // The same band, north and south edges on the same lines, 0.5" overlap
    // along the shared side (a strip of about 11 ha).
    t.push_back({"strip of 0.5 s along a shared side",
                 parseAreaText("1,4,116.25003000,39.0000,116.30007000,39.0000,116.30007000,"
                               "39.0500,116.25003000,39.0500,0,0,0,"),
                 parseAreaText("1,4,116.30002000,39.0000,116.3500,39.0000,116.3500,39.0500,"
                               "116.30002000,39.0500,0,0,0,"),
                 true});
    for (double w : {0.05, 0.2, 0.5}) {
        t.push_back({"same band, overlapping",
                     {{box(10.3, 20, 70.3 + w, 320)}},
                     {{box(70.3, 20, 130, 320)}},
                     true});
        t.push_back({"same band, apart",
                     {{box(10.3, 20, 70.3, 320)}},
                     {{box(70.3 + w, 20, 130, 320)}},
                     false});
    }
    // Rights narrower than a second lying in one whole second on a 15 s
    // line, listed from their corner without a fraction (box() starts there).
    t.push_back({"0.8 s wide right on 116°30', a neighbour across it",
                 {{box(1800, 0, 1800.8, 300)}},
                 {{box(1800.5, 100, 1900, 120)}},
                 true});
    t.push_back({"0.8 s wide right on 116°30', a neighbour along its east side",
                 {{box(1800, 0, 1800.8, 300)}},
                 {{box(1800.8, 100, 1900, 120)}},
                 false});
    t.push_back({"0.8 s tall right on 39°30', a neighbour across it",
                 {{box(0, 1800, 300, 1800.8)}},
                 {{box(100, 1799, 120, 1800.0001)}},
                 true});
    // A small right in one cell, its top on the cell's top line (the frame's
    // top when it is the checked right), inside a larger one.
    t.push_back({"small right up to a cell line, inside a larger one",
                 {{R({{230, 2745}, {229, 2745}, {228, 2744}, {228, 2741}, {229, 2741},
                      {230, 2740}, {231, 2740}, {233, 2742}, {233, 2744}, {232, 2744},
                      {232, 2745}})}},
                 {{R({{227, 2729}, {233, 2732}, {242, 2734}, {246, 2744}, {240, 2758},
                      {232, 2761}, {215, 2752}, {217, 2739}, {223, 2737}})}},
                 true});
    t.push_back({"0.0001 s square on a cell corner, inside a right",
                 {{box(1800, 1800, 1800.0001, 1800.0001)}},
                 {{box(1790, 1790, 1810, 1810)}},
                 true});
    return t;
}

// Rights meeting along a dense line inside one cell: shared exactly, a tick
// apart, a tick into each other, with 200 and 2,000 points.
std::vector<Row> denseRows() {
    std::vector<Row> t;
    Gen g(2026);
    const Tick x0 = 116 * kDeg + 600 * kSec, y0 = 39 * kDeg + 300 * kSec;
    static const char* names[] = {"shared", "a tick apart", "a tick into it"};
    for (int n : {200, 2000})
        for (bool vertical : {true, false})
            for (int k = 0; k < 3; ++k) {
                const Tick gap = k == 0 ? 0 : (k == 1 ? 1 : -1);
                DensePair d = denseBoundary(g, x0, y0, n, vertical, gap);
                t.push_back({names[k], d.a, d.b, k == 2});
            }
    // The line running on through ten cells of one strip.
    for (int k = 0; k < 3; ++k) {
        const Tick gap = k == 0 ? 0 : (k == 1 ? 1 : -1);
        DensePair d = denseBoundary(g, x0, y0, 2000, k != 1, gap, 10);
        t.push_back({names[k], d.a, d.b, k == 2});
    }
    // A saw of 300 teeth a degree long inside one strip: long edges across
    // many cells, too many for the column buckets.
    {
        Ring saw;
        const Tick sx = x0, sy = y0 + kSec, step = 400;
        for (int i = 0; i <= 300; ++i)
            saw.push_back({sx + (i % 2 ? 3600 * kSec : 0), sy + i * step});
        // Closed well below, so that the shape test takes it.
        saw.push_back({sx - 10 * kSec, sy + 300 * step});
        saw.push_back({sx - 10 * kSec, sy - 60 * kSec});
        saw.push_back({sx, sy - 60 * kSec});
        const Tick tipX = sx + 3600 * kSec, tipY = sy + 151 * step;
        t.push_back({"saw, a right at one tooth's tip", {{saw}},
                     {{Ring{{tipX, tipY - 5 * kSec}, {tipX + 60 * kSec, tipY - 5 * kSec},
                            {tipX + 60 * kSec, tipY + 5 * kSec}, {tipX, tipY + 5 * kSec}}}},
                     false});
        t.push_back({"saw, a right a tick into one tooth", {{saw}},
                     {{Ring{{tipX - 1, tipY - 5 * kSec}, {tipX + 60 * kSec, tipY - 5 * kSec},
                            {tipX + 60 * kSec, tipY + 5 * kSec}, {tipX - 1, tipY + 5 * kSec}}}},
                     true});
    }
    // Inside the other right, a tick from its dense line: every point of the
    // candidate is inside, the pre-check's case.
    for (int n : {200, 2000})
        for (bool vertical : {true, false}) {
            DensePair d = denseWithin(g, x0, y0, n, vertical);
            t.push_back({"inside, a tick from the line", d.a, d.b, true});
        }
    return t;
}

} // namespace

TEST(OverlapGeos, DenseBoundariesInOneCell) {
    Geos g;
    auto& e = sharedEngine();
    for (const Row& row : denseRows()) {
        SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(row.a.rings[0].size()) +
                     " points");
        ASSERT_TRUE(g.valid(row.a));
        ASSERT_TRUE(g.valid(row.b));
        ASSERT_EQ(g.interiorsIntersect(row.a, row.b), row.exact);
        for (int dir = 0; dir < 2; ++dir) {
            const Answer ans = engineAnswer(e, dir ? row.b : row.a, dir ? row.a : row.b, true);
            ASSERT_TRUE(ans.ok);
            EXPECT_EQ(ans.hit, row.exact) << (dir ? "reversed" : "");
        }
    }
}

// A narrow right on a cell line is decided whichever corner it is listed
// from and whichever way round.
TEST(OverlapGeos, NarrowRightFromEveryCorner) {
    Geos g;
    auto& e = sharedEngine();
    const Ring narrow[] = {box(1800, 0, 1800.8, 300), box(0, 1800, 300, 1800.8),
                           box(1815, 1815, 1815.0001, 1830)};
    const Ring neighbours[] = {box(1800.5, 100, 1900, 120), box(1700, 100, 1800, 120),
                               box(100, 1799, 120, 1800.0001), box(1810, 1820, 1815.0001, 1821),
                               box(1815.0001, 1820, 1816, 1821)};
    for (const Ring& n : narrow)
        for (int start = 0; start < 4; ++start)
            for (bool reversed : {false, true}) {
                Ring r = n;
                std::rotate(r.begin(), r.begin() + start, r.end());
                if (reversed)
                    std::reverse(r.begin(), r.end());
                const Area a{{r}};
                for (const Ring& nb : neighbours) {
                    const Area b{{nb}};
                    const bool exact = g.interiorsIntersect(a, b);
                    const Answer ans = engineAnswer(e, a, b, false);
                    SCOPED_TRACE(areaText(a) + " / " + areaText(b));
                    ASSERT_TRUE(ans.ok);
                    EXPECT_EQ(ans.hit, exact);
                }
            }
}

TEST(OverlapGeos, CuratedTable) {
    Geos g;
    auto& e = sharedEngine();
    // As the engine decides cells, then with every cell decided in boxes.
    struct Restore {
        int usual = overlap::exact::setIndexedCellThreshold(0);
        ~Restore() { overlap::exact::setIndexedCellThreshold(usual); }
    } restore;
    for (int boxedFrom : {restore.usual, 0})
    for (const Row& row : curated()) {
        overlap::exact::setIndexedCellThreshold(boxedFrom);
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(g.valid(row.a));
        ASSERT_TRUE(g.valid(row.b));
        ASSERT_EQ(g.interiorsIntersect(row.a, row.b), row.exact);
        // Both ways round, with and without the pre-check.
        for (int dir = 0; dir < 2; ++dir)
            for (bool pre : {false, true}) {
                const Answer ans = engineAnswer(e, dir ? row.b : row.a, dir ? row.a : row.b, pre);
                ASSERT_TRUE(ans.ok);
                EXPECT_EQ(ans.hit, row.exact)
                    << (dir ? "reversed, " : "") << (pre ? "with" : "without") << " pre-check";
                const Answer read = parsedAnswer(e, dir ? row.b : row.a, dir ? row.a : row.b, pre);
                EXPECT_TRUE(read.ok && read.hit == ans.hit)
                    << (dir ? "reversed, " : "") << (pre ? "with" : "without")
                    << " pre-check, texts read once";
            }
    }
}

namespace {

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

// Kinds of random pairs; the tilings are the last.
constexpr int kKinds = 15;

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
    case 6: { // a thin strip along one edge of A, on either side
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
    case 7: { // the same band: a strip of 0.05 to 0.5 s along a shared north-south side
        const Tick x0 = cx, y0 = cy, x1 = cx + g.itick(10 * kSec, 600 * kSec);
        const Tick y1 = cy + g.itick(5 * kSec, 600 * kSec);
        const Tick w = g.itick(500, 5000) * (g.coin(0.5) ? 1 : -1);
        const Tick bx1 = x1 + g.itick(10 * kSec, 600 * kSec);
        // Mostly the same north and south lines, sometimes shifted a little.
        const Tick dy0 = g.coin(0.7) ? 0 : g.itick(-2 * kSec, 2 * kSec);
        const Tick dy1 = g.coin(0.7) ? 0 : g.itick(-2 * kSec, 2 * kSec);
        a = Area{{g.rect(x0, y0, x1, y1)}};
        b = Area{{g.rect(x1 - w, y0 + dy0, bx1, y1 + dy1)}};
        if (g.coin(0.5))
            std::swap(a.rings[0], b.rings[0]);
        break;
    }
    case 8: { // a right about 1 s wide, and its copy or a copy shifted along it
        const double ang = g.coin(0.5) ? 0 : g.uni(0, 3.14159);
        const double len = g.uni(20, 600) * kSec, wid = g.uni(0.5, 1.5) * kSec;
        const double ux = std::cos(ang), uy = std::sin(ang);
        auto at = [&](double s, double t) {
            return Pt{cx + Tick(std::llround(s * ux - t * uy)),
                      cy + Tick(std::llround(s * uy + t * ux))};
        };
        a = Area{{Ring{at(0, 0), at(len, 0), at(len, wid), at(0, wid)}}};
        const double shift = g.coin(0.3) ? 0 : g.uni(-1.2, 1.2) * len;
        const double side = g.coin(0.7) ? 0 : g.uni(-1.2, 1.2) * wid;
        b = Area{{Ring{at(shift, side), at(shift + len, side), at(shift + len, side + wid),
                       at(shift, side + wid)}}};
        break;
    }
    case 9: { // a tiny ring (0.0002 to 0.9 s) inside, on or near a large one
        const Ring& big = a.rings[0];
        const Pt p = big[std::size_t(g.itick(0, Tick(big.size()) - 1))];
        const Pt q = big[std::size_t(g.itick(0, Tick(big.size()) - 1))];
        const double t = g.uni(0, 1);
        const Tick px = p.x + Tick((q.x - p.x) * t), py = p.y + Tick((q.y - p.y) * t);
        const Tick r = g.itick(2, 9000);
        const Tick ox = g.coin(0.5) ? 0 : g.itick(-r, r), oy = g.coin(0.5) ? 0 : g.itick(-r, r);
        b = Area{{g.coin(0.5) ? g.rect(px + ox, py + oy, px + ox + r, py + oy + r)
                              : g.star(px + ox, py + oy, double(r), int(g.itick(3, 6)), 0.3, 0)}};
        break;
    }
    case 10: { // an overlap in the last partial second of the checked right's frame
        const Tick cell = 15 * kSec;
        const Tick x0 = (cx / cell) * cell + g.itick(0, cell - 1);
        const Tick y0 = (cy / cell) * cell + g.itick(0, cell - 1);
        const Tick ex = (x0 / cell + g.itick(1, 30)) * cell + g.itick(1, 60);
        const Tick ny = (y0 / cell + g.itick(1, 30)) * cell + g.itick(1, 60);
        a = Area{{g.rect(x0, y0, ex, ny)}};
        const Tick bx = ex - g.itick(-3, 60), by = g.itick(y0 - kSec, ny);
        b = Area{{g.coin(0.5)
                      ? g.rect(bx, by, bx + g.itick(kSec, 40 * kSec), by + g.itick(1, 40 * kSec))
                      : g.rect(g.itick(x0 - kSec, ex), ny - g.itick(-3, 60),
                               ex + g.itick(1, 40 * kSec), ny + g.itick(kSec, 40 * kSec))}};
        break;
    }
    case 11: { // V and U notches, filled exactly or almost
        const Tick s = g.itick(30 * kSec, 900 * kSec);
        const Tick x0 = cx, y0 = cy, x1 = cx + s, y1 = cy + s;
        const Tick d = g.coin(0.6) ? 0 : g.itick(-3, 3);
        if (g.coin(0.5)) {
            const Pt tip{x0 + g.itick(s / 4, 3 * s / 4), y0 + g.itick(s / 5, 4 * s / 5)};
            a = Area{{Ring{{x0, y0}, {x1, y0}, {x1, y1}, tip, {x0, y1}}}};
            b = Area{{Ring{{x0, y1}, {tip.x, tip.y + d}, {x1, y1}}}};
        } else {
            const Tick l = x0 + g.itick(s / 5, 2 * s / 5), r = x0 + g.itick(3 * s / 5, 4 * s / 5);
            const Tick bot = y0 + g.itick(s / 5, 4 * s / 5);
            a = Area{{Ring{
                {x0, y0}, {x1, y0}, {x1, y1}, {r, y1}, {r, bot}, {l, bot}, {l, y1}, {x0, y1}}}};
            b = Area{{g.rect(l - (g.coin(0.7) ? 0 : d), bot + d, r, y1 + g.itick(0, 5 * kSec))}};
        }
        break;
    }
    case 13: { // a right narrower than a second within one whole second on a 15 s line
        const Tick cell = 15 * kSec;
        const bool eastWest = g.coin(0.5); // narrow across x, else across y
        const Tick line = ((eastWest ? cx : cy) / cell) * cell;
        const Tick w = g.itick(1, kSec - 1), len = g.itick(20 * kSec, 900 * kSec);
        const Tick lo = line + g.itick(0, kSec - 1 - w);
        const Tick from = (eastWest ? cy : cx) + g.itick(-5 * kSec, 5 * kSec);
        Ring r = eastWest ? g.rect(lo, from, lo + w, from + len) : g.rect(from, lo, from + len, lo + w);
        std::rotate(r.begin(), r.begin() + g.itick(0, 3), r.end());
        if (g.coin(0.5))
            std::reverse(r.begin(), r.end());
        a = Area{{r}};
        // Across it, along it, or beside it by up to a second.
        const Tick off = g.itick(-kSec, kSec + w), at = from + g.itick(-10 * kSec, len);
        const Tick bw = g.itick(1, 30 * kSec), bl = g.itick(1, 30 * kSec);
        const Tick bx0 = eastWest ? lo + off : at, by0 = eastWest ? at : lo + off;
        b = Area{{g.coin(0.5) ? g.rect(bx0, by0, bx0 + bw, by0 + bl)
                              : g.rect(bx0 - bw, by0 - bl, bx0, by0)}};
        break;
    }
    case 14: { // two rights meeting along a dense line inside one cell
        const Tick cell = 15 * kSec;
        const Tick gap = g.coin(0.4) ? 0 : (g.coin(0.5) ? g.itick(1, 3) : -g.itick(1, 3));
        DensePair d = denseBoundary(g, (cx / cell) * cell, (cy / cell) * cell,
                                    int(g.itick(20, 600)), g.coin(0.5), gap,
                                    g.coin(0.7) ? 1 : int(g.itick(2, 4)));
        a = d.a;
        b = d.b;
        // Sometimes one point of the shared line moved by a tick.
        if (gap == 0 && g.coin(0.5)) {
            Pt& p = b.rings[0][std::size_t(g.itick(1, Tick(b.rings[0].size()) - 4))];
            (g.coin(0.5) ? p.x : p.y) += g.coin(0.5) ? 1 : -1;
        }
        break;
    }
    default: { // two rights of a tiling with T-junctions
        std::vector<Area> tiles;
        const int pick = int(g.itick(0, 2));
        if (pick == 0)
            tiles = rectilinearTiling(g, cx, cy, 4, 4, g.itick(20, 600) * kSec,
                                      g.coin(0.5) ? kSec : 1, 0.5);
        else
            tiles =
                irregularTiling(g, cx, cy, 4, 4, g.itick(20, 600) * kSec, int(g.itick(1, 4)), true);
        const std::size_t i = std::size_t(g.itick(0, Tick(tiles.size()) - 1));
        std::size_t j = std::size_t(g.itick(0, Tick(tiles.size()) - 1));
        // Mostly neighbours: the next right in the row or in the column.
        if (g.coin(0.8))
            j = g.coin(0.5) ? (i + 1) % tiles.size() : (i + 4) % tiles.size();
        a = tiles[i];
        b = tiles[j];
        if (i == j && g.coin(0.5))
            return false;
        // Sometimes a corner moved by a few ticks, into or away from the neighbour.
        if (g.coin(0.5)) {
            Pt& p = b.rings[0][std::size_t(g.itick(0, Tick(b.rings[0].size()) - 1))];
            p.x += g.itick(-5, 5);
            p.y += g.itick(-5, 5);
        }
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

namespace {

// Seeded random pairs of every kind, both roles and both ways of the table
// check; returns the number of answers that differ from GEOS's.
int randomPairsAgainstGeos(int total, std::uint64_t seed) {
    Geos geos;
    Gen g(seed);
    auto& e = sharedEngine();
    std::map<int, std::array<int, 3>> tally; // per kind: pairs, overlapping, disagreements
    int pairs = 0, wrong = 0, refused = 0;
    while (pairs < total) {
        const int kind = int(g.itick(0, kKinds - 1));
        Area a, b;
        if (!randomPair(g, geos, kind, a, b))
            continue;
        ++pairs;
        const bool exact = geos.interiorsIntersect(a, b);
        auto& t = tally[kind];
        ++t[0];
        t[1] += exact;
        for (int dir = 0; dir < 2; ++dir) {
            const Area& x = dir == 0 ? a : b;
            const Area& y = dir == 0 ? b : a;
            for (bool pre : {false, true}) {
                const Answer ans = engineAnswer(e, x, y, pre);
                const Answer read = parsedAnswer(e, x, y, pre);
                if (read.ok != ans.ok || read.hit != ans.hit) {
                    ++t[2];
                    if (++wrong <= 10)
                        ADD_FAILURE() << "kind " << kind << (pre ? " pre" : "")
                                      << ": texts read once answer otherwise\nA: " << areaText(x)
                                      << "\nB: " << areaText(y);
                }
                if (!ans.ok) {
                    ++refused;
                    continue;
                }
                if (ans.hit == exact)
                    continue;
                ++t[2];
                if (++wrong <= 10)
                    ADD_FAILURE() << "kind " << kind << (pre ? " pre" : "") << " engine " << ans.hit
                                  << " exact " << exact << "\nA: " << areaText(x)
                                  << "\nB: " << areaText(y);
            }
        }
    }
    std::printf("  kind  pairs  overlapping  disagreements\n");
    for (const auto& [k, v] : tally)
        std::printf("  %4d %6d %12d %14d\n", k, v[0], v[1], v[2]);
    std::printf("  %d pairs, %d answers each way with and without the pre-check, %d refused "
                "for shape, %d disagreements\n",
                pairs, 4 * pairs, refused, wrong);
    return wrong;
}

} // namespace

TEST(OverlapGeos, SeededRandomPairs) {
    // OVERLAP_GEOS_PAIRS and OVERLAP_GEOS_SEED widen the run by hand.
    const char* np = std::getenv("OVERLAP_GEOS_PAIRS");
    const char* ns = std::getenv("OVERLAP_GEOS_SEED");
    EXPECT_EQ(randomPairsAgainstGeos(np ? std::atoi(np) : 4000,
                                     ns ? std::strtoull(ns, nullptr, 10) : 20261217),
              0);
}

// Every shared cell decided on its edges sorted into boxes, as the dense
// cells are: the same answers as GEOS on the same kinds of pairs.
TEST(OverlapGeos, BoxedCellsAgreeToo) {
    struct Restore {
        int was = overlap::exact::setIndexedCellThreshold(0);
        ~Restore() { overlap::exact::setIndexedCellThreshold(was); }
    } restore;
    const char* np = std::getenv("OVERLAP_GEOS_PAIRS");
    EXPECT_EQ(randomPairsAgainstGeos(np ? std::atoi(np) : 3000, 1217), 0);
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
            if (!randomPair(g, geos, int(g.itick(0, kKinds - 1)), a2, b))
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
