// Vector geometry of the spatial checks on hand-made rings.
#include "checktool/spatial/geo/Geometry.h"
#include "checktool/spatial/geo/CheckCoord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace checktool::spatial;

namespace {

Ring_Rec ring(std::initializer_list<XY_Rec> pts) {
    Ring_Rec r;
    r.Pts = pts;
    r.Count = int(r.Pts.size());
    return r;
}

// A closed one-ring text of packed degree values.
QString ringText(std::initializer_list<std::pair<const char*, const char*>> pts) {
    QString s = QStringLiteral("1,%1,").arg(pts.size());
    for (const auto& p : pts)
        s += QString::fromLatin1(p.first) + u',' + QString::fromLatin1(p.second) + u',';
    return s + QStringLiteral("0,0,0,");
}

// The zoning: 116°–117° by 39°–40°.
const QString kZoning = QStringLiteral("1,5,116.0000,39.0000,117.0000,39.0000,117.0000,40.0000,"
                                       "116.0000,40.0000,116.0000,39.0000,0,0,0,");

} // namespace

TEST(Geometry, ToleranceOfIsEqual) {
    EXPECT_FALSE(Is_Equal(1, 1.0000001));
    EXPECT_TRUE(Is_Equal(0.3, 0.1 + 0.2));
    EXPECT_TRUE(Is_Equal(5, 5 + 5e-8));
}

TEST(Geometry, SideOfLine) {
    EXPECT_EQ(Side_Of_Line(0, 0, 10, 0, 5, -1), 1);
    EXPECT_EQ(Side_Of_Line(0, 0, 10, 0, 5, 1), -1);
    EXPECT_EQ(Side_Of_Line(0, 0, 10, 0, 20, 0), 0);
}

TEST(Geometry, SegmentCrossing) {
    struct Case {
        const char* what;
        Seg_Rec a, b;
        bool cross;
    } cases[] = {
        {"shared corner at an angle", {0, 0, 1, 0}, {1, 0, 1, 1}, false},
        {"collinear, overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, true},
        {"collinear, end to end", {0, 0, 1, 0}, {1, 0, 2, 0}, false},
        {"T contact", {0, 0, 2, 0}, {1, 0, 1, 1}, false},
        {"diagonals of a rectangle", {0, 0, 4, 2}, {0, 2, 4, 0}, true},
        {"identical, opposite directions", {0, 0, 3, 1}, {3, 1, 0, 0}, true},
        {"vertical, overlapping", {5, 0, 5, 4}, {5, 3, 5, 8}, true},
        {"slanted, overlapping", {0, 0, 4, 2}, {2, 1, 6, 3}, true},
        {"parallel apart", {0, 0, 4, 2}, {0, 1, 4, 3}, false},
        {"apart", {0, 0, 1, 1}, {2, 0, 3, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Segments_Cross(c.a, c.b, true), c.cross) << c.what;
        EXPECT_EQ(Segments_Cross(c.b, c.a, true), c.cross) << c.what << " (swapped)";
    }
    // Without the touch flag a collinear overlap is no crossing.
    EXPECT_FALSE(Segments_Cross({0, 0, 2, 0}, {1, 0, 3, 0}, false));
}

TEST(Geometry, PointInRing) {
    const Ring_Rec square = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    struct Case {
        double x, y;
        int result;
    } cases[] = {{5, 5, 1}, {5, 0, 0}, {0, 5, -1}, {10, 5, -1}, {5, 20, 0}, {20, 5, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Point_In_Ring(square, c.x, c.y), c.result) << c.x << "," << c.y;
}

TEST(Geometry, ScanLineThroughVertices) {
    // The line y = 5 passes through the left and right corners, where the
    // boundary crosses it: each counts once.
    const Ring_Rec diamond = ring({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}});
    EXPECT_EQ(Point_In_Ring(diamond, 5, 5), 1);
    EXPECT_EQ(Point_In_Ring(diamond, 12, 5), -1);
    // The same with the ring starting at a crossing corner.
    const Ring_Rec fromCorner = ring({{0, 5}, {5, 0}, {10, 5}, {5, 10}, {0, 5}});
    EXPECT_EQ(Point_In_Ring(fromCorner, 5, 5), 1);
    // A corner that only touches the line counts twice: the point beside it is outside.
    const Ring_Rec roof = ring({{0, 0}, {10, 0}, {5, 5}, {0, 0}});
    EXPECT_EQ(Point_In_Ring(roof, 2, 5), -1);
    EXPECT_EQ(Point_In_Ring(roof, 5, 2), 1);
    // A scan line along a horizontal edge: the pairing of intercepts alone
    // would call these inside points outside.
    const Ring_Rec step = ring({{0, 0}, {10, 0}, {10, 5}, {6, 5}, {6, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(Point_In_Ring(step, 2, 5), 1);
    EXPECT_EQ(Point_In_Ring(step, 8, 5), 0); // on the edge
    EXPECT_EQ(Point_In_Ring(step, 12, 5), -1);
    const Ring_Rec notch =
        ring({{2, 0}, {5, 3}, {1, 3}, {0, 4}, {0, 1}, {-2, 6}, {-6, -1}, {0, -4}, {6, -2}, {2, 0}});
    EXPECT_EQ(Point_In_Ring(notch, -3, 3), 1);
}

TEST(Geometry, RingSelfCrossing) {
    EXPECT_FALSE(Ring_Self_Cross(ringText({{"116.1", "39.1"},
                                           {"116.2", "39.1"},
                                           {"116.2", "39.2"},
                                           {"116.1", "39.2"},
                                           {"116.1", "39.1"}})));
    // Bow tie.
    EXPECT_TRUE(Ring_Self_Cross(ringText({{"116.1", "39.1"},
                                          {"116.2", "39.2"},
                                          {"116.2", "39.1"},
                                          {"116.1", "39.2"},
                                          {"116.1", "39.1"}})));
    // A spike that runs back along its own edge.
    EXPECT_TRUE(Ring_Self_Cross(ringText({{"116.1", "39.1"},
                                          {"116.3", "39.1"},
                                          {"116.2", "39.1"},
                                          {"116.2", "39.2"},
                                          {"116.1", "39.1"}})));
    // A repeated point is no crossing.
    EXPECT_FALSE(Ring_Self_Cross(ringText({{"116.1", "39.1"},
                                           {"116.2", "39.1"},
                                           {"116.2", "39.1"},
                                           {"116.2", "39.2"},
                                           {"116.1", "39.1"}})));
    EXPECT_FALSE(Ring_Self_Cross(QStringLiteral("1,2,116.1,39.1,116.2,39.1,0,0,0,")));
}

TEST(Geometry, RingsCrossAndTouch) {
    const QString outer = ringText({{"116.1", "39.1"},
                                    {"116.3", "39.1"},
                                    {"116.3", "39.3"},
                                    {"116.1", "39.3"},
                                    {"116.1", "39.1"}});
    const QString holeInside =
        ringText({{"116.15", "39.15"}, {"116.2", "39.15"}, {"116.2", "39.2"}, {"116.15", "39.15"}});
    const QString holeOnEdge =
        ringText({{"116.15", "39.1"}, {"116.2", "39.1"}, {"116.2", "39.2"}, {"116.15", "39.1"}});
    const QString holeAcross =
        ringText({{"116.2", "39.2"}, {"116.4", "39.2"}, {"116.4", "39.25"}, {"116.2", "39.2"}});
    EXPECT_FALSE(Rings_Cross(outer, holeInside, true));
    EXPECT_TRUE(Rings_Cross(outer, holeOnEdge, true));
    EXPECT_TRUE(Rings_Cross(outer, holeAcross, true));
}

TEST(Geometry, RightAgainstItsZoning) {
    struct Case {
        const char* what;
        QString text;
        bool mining;
        bool meets;
    } cases[] = {
        {"inside", QStringLiteral("1,4,116.1,39.1,116.2,39.1,116.2,39.2,116.1,39.2,0,0,0,"), false,
         true},
        {"across the boundary",
         QStringLiteral("1,4,116.5,39.5,117.5,39.5,117.5,39.6,116.5,39.6,0,0,0,"), false, true},
        {"outside", QStringLiteral("1,4,118.1,39.1,118.2,39.1,118.2,39.2,118.1,39.2,0,0,0,"), false,
         false},
        {"enclosing the zoning",
         QStringLiteral("1,4,115.0,38.0,118.0,38.0,118.0,41.0,115.0,41.0,0,0,0,"), false, true},
        {"second ring inside",
         QStringLiteral("2,4,118.1,39.1,118.2,39.1,118.2,39.2,118.1,39.2,0,0,0,4,116.1,39.1,116.2,"
                        "39.1,116.2,39.2,116.1,39.2,-1,0,0,"),
         false, true},
        {"no ring", QStringLiteral("1,0,0,0,0,"), false, true},
        {"mining, inside", QStringLiteral("1,3,1,116.1,39.1,2,116.2,39.1,3,116.2,39.2,0,0,0,1,"),
         true, true},
        {"mining, outside", QStringLiteral("1,3,1,118.1,39.1,2,118.2,39.1,3,118.2,39.2,0,0,0,1,"),
         true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Coord_Overlaps_Zoning(c.text, c.mining, kZoning), c.meets) << c.what;

    // A zoning of two rings lets every right pass.
    const QString twoRings = kZoning.left(kZoning.size() - 6).replace(0, 1, u'2') +
                             QStringLiteral("0,0,0,3,120.0,30.0,120.1,30.0,120.1,30.1,-1,0,0,");
    EXPECT_TRUE(Coord_Overlaps_Zoning(cases[2].text, false, twoRings));
    // So does a zoning whose one ring cannot be read (one point).
    EXPECT_TRUE(
        Coord_Overlaps_Zoning(cases[2].text, false, QStringLiteral("1,1,116.0,39.0,0,0,0,")));
}

TEST(Geometry, PlaneCoordinatesAreComparedInDegrees) {
    const bool saved = Ellipsoid_Flag;
    Ellipsoid_Flag = true;
    // A small square around 117°E 36.1°N in zone 39 of 3 degrees, in both layouts.
    const QString area =
        QStringLiteral("1,4,4000000,39500000,4000000,39501000,4001000,39501000,4001000,39500000,"
                       "0,0,0,");
    const QString mine = QStringLiteral("1,4,1,4000000,39500000,2,4000000,39501000,3,4001000,"
                                        "39501000,4,4001000,39500000,0,0,0,1,");
    const QString zoning = QStringLiteral("1,5,116.3000,36.0000,117.3000,36.0000,117.3000,37.0000,"
                                          "116.3000,37.0000,116.3000,36.0000,0,0,0,");
    EXPECT_TRUE(Coord_Overlaps_Zoning(mine, true, zoning));
    EXPECT_TRUE(Coord_Overlaps_Zoning(area, false, zoning));
    Ellipsoid_Flag = saved;
}

// The zoning test on a prepared zoning looks only at the edges near each
// right; it must answer as the plain test both ways does, on every layout.
TEST(Geometry, PreparedZoningAnswersAsThePlainTest) {
    std::mt19937 g(77);
    std::uniform_int_distribution<int> coord(-40, 40), count(3, 9), zcount(20, 200);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    int meets = 0, apart = 0;
    for (int i = 0; i < 300; ++i) {
        // A star-shaped zoning of many points on whole numbers.
        std::vector<double> a(static_cast<std::size_t>(zcount(g)));
        for (double& v : a)
            v = ang(g);
        std::sort(a.begin(), a.end());
        std::vector<XY_Rec> pts;
        for (double v : a) {
            const double r = 10 + g() % 25;
            pts.push_back({std::round(r * std::cos(v)), std::round(r * std::sin(v))});
        }
        pts.push_back(pts.front());
        Ring_Rec zr;
        zr.Pts = pts;
        zr.Count = int(pts.size());
        const PreparedZoning z = prepareZoning(zr);
        ASSERT_TRUE(z.usable);
        for (int k = 0; k < 40; ++k) {
            std::vector<XY_Rec> rp;
            const int n = count(g);
            const double ox = coord(g), oy = coord(g);
            for (int j = 0; j < n; ++j)
                rp.push_back({ox + g() % 9 - 4, oy + g() % 9 - 4});
            if (k % 10 == 0) // now and then a right around the whole zoning
                rp = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
            rp.push_back(rp.front());
            Ring_Rec r;
            r.Pts = rp;
            r.Count = int(rp.size());
            const bool plain = ringEntersRing(zr, r, true) || ringEntersRing(r, zr, true);
            ASSERT_EQ(zoningMeets(z, r), plain) << "zoning " << i << " right " << k;
            (plain ? meets : apart)++;
        }
    }
    EXPECT_GT(meets, 1000);
    EXPECT_GT(apart, 1000);
}

namespace {

// Every pair of edges, as the crossing rules read: the answer of the
// indexed tests on long rings must not differ from it.
bool selfCrossEveryPair(const Ring_Rec& r) {
    const int n = std::min(int(r.Pts.size()), r.Count);
    auto seg = [&](int k) {
        return Seg_Rec{r.Pts[std::size_t(k - 1)].X, r.Pts[std::size_t(k - 1)].Y,
                       r.Pts[std::size_t(k)].X, r.Pts[std::size_t(k)].Y};
    };
    auto point = [](const Seg_Rec& s) { return Is_Equal(s.X1, s.X2) && Is_Equal(s.Y1, s.Y2); };
    for (int i = 1; i <= n - 2; ++i)
        for (int k = i + 1; k <= n - 1; ++k)
            if (!point(seg(i)) && !point(seg(k)) && Segments_Cross(seg(k), seg(i), true))
                return true;
    return false;
}

bool crossEveryPair(const Ring_Rec& a, const Ring_Rec& b, bool touch) {
    for (std::size_t e = 1; e < b.Pts.size(); ++e)
        for (std::size_t j = 1; j < a.Pts.size(); ++j)
            if (Segments_Cross({a.Pts[j - 1].X, a.Pts[j - 1].Y, a.Pts[j].X, a.Pts[j].Y},
                               {b.Pts[e - 1].X, b.Pts[e - 1].Y, b.Pts[e].X, b.Pts[e].Y}, touch))
                return true;
    return false;
}

// A closed star-shaped ring of n points on whole numbers around (cx, cy),
// radius from base on; a few points nudged by less and by more than the
// equality tolerance, two now and then swapped; scaled and moved to degrees
// when asked.
Ring_Rec starRing(std::mt19937& g, int n, double base, double cx, double cy, bool degrees) {
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    std::vector<double> a(static_cast<std::size_t>(n));
    for (double& v : a)
        v = ang(g);
    std::sort(a.begin(), a.end());
    const double scale = degrees ? 1e-4 : 1;
    const double ox = degrees ? 116 : 0, oy = degrees ? 39 : 0;
    Ring_Rec r;
    for (double v : a) {
        const double rad = base + double(g() % 12);
        XY_Rec p{cx + std::round(rad * std::cos(v)), cy + std::round(rad * std::sin(v))};
        p = {ox + p.X * scale, oy + p.Y * scale};
        switch (g() % 16) {
        case 0:
            p.X += 5e-8;
            break;
        case 1:
            p.Y -= 3e-7;
            break;
        default:
            break;
        }
        r.Pts.push_back(p);
    }
    if (g() % 4 == 0)
        std::swap(r.Pts[std::size_t(g() % std::size_t(n - 1))], r.Pts[std::size_t(n - 1)]);
    r.Pts.push_back(r.Pts.front());
    r.Count = int(r.Pts.size());
    return r;
}

} // namespace

// Long rings are tested through an index of their edges' boxes: the same
// answers as every pair, with touching, runs along a line and near misses.
TEST(Geometry, LongRingsAnswerAsEveryPair) {
    std::mt19937 g(2024);
    std::uniform_int_distribution<int> count(100, 260), shift(-400, 400);
    int selfYes = 0, selfNo = 0, crossYes = 0, crossNo = 0;
    for (int i = 0; i < 400; ++i) {
        const bool degrees = i % 2 == 1;
        const Ring_Rec a = starRing(g, count(g), i % 4 < 2 ? 8 : 300, 0, 0, degrees);
        const bool self = selfCrossEveryPair(a);
        ASSERT_EQ(ringSelfCross(a), self) << "ring " << i;
        (self ? selfYes : selfNo)++;
        const Ring_Rec b = starRing(g, count(g) / 2, 150, shift(g), shift(g), degrees);
        for (bool touch : {true, false}) {
            const bool cross = crossEveryPair(a, b, touch);
            ASSERT_EQ(ringsCross(a, b, touch), cross) << "rings " << i << " touch " << touch;
            (cross ? crossYes : crossNo)++;
        }
    }
    EXPECT_GT(selfYes, 40);
    EXPECT_GT(selfNo, 40);
    EXPECT_GT(crossYes, 40);
    EXPECT_GT(crossNo, 40);
}
