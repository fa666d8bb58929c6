// The geometry tests shared by the map, the overlap check and the copy
// windows: minimum and maximum of mixed numbers, rectangles, and points in
// a feature's rings (holes and ring separators included).
#include "map/core/MapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace {

using namespace map;

TEST(VarMinMax, TiesGiveTheSecondAndMixedTypesCompareByValue) {
    // On a tie the second argument comes back, whatever its type.
    static_assert(std::is_same_v<decltype(Var_Min(3, 3.0)), double>);
    EXPECT_EQ(Var_Min(2, 5.5), 2.0);
    EXPECT_EQ(Var_Max(2, 5.5), 5.5);
    EXPECT_EQ(Var_Min(std::int32_t(-7), -6.5), -7.0);
    EXPECT_EQ(Var_Max(std::int32_t(-7), -6.5), -6.5);
    // Floating values that are equal but distinguishable: -0.0 and 0.0.
    EXPECT_TRUE(std::signbit(Var_Min(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(Var_Min(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(Var_Max(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(Var_Max(-0.0, 0.0)));
}

TEST(RectIntersect, EdgesAndCornersTouchInsideOverlapsCornerOrderDoesNotMatter) {
    struct Case {
        double a[4];
        double b[4];
        bool overlap;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, "plain overlap"},
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true, "one shared corner"},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, "shared edge"},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, "B inside A"},
        {{2, 2, 4, 4}, {0, 0, 10, 10}, true, "A inside B"},
        {{0, 0, 10, 10}, {-5, 3, 15, 6}, true, "a cross: no corner inside the other"},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, "apart in x"},
        {{0, 0, 10, 10}, {0, 10.5, 10, 20}, false, "apart in y"},
        {{0, 0, 10, 10}, {11, 11, 20, 20}, false, "apart in both"},
        {{0, 0, 10, 10}, {5, 11, 6, 12}, false, "x meets, y does not"},
    };
    for (const Case& c : cases) {
        const auto& a = c.a;
        const auto& b = c.b;
        // The same answer with each rectangle's corners given the other way
        // round, and with A and B exchanged.
        for (const bool swapA : {false, true})
            for (const bool swapB : {false, true}) {
                const double ax1 = swapA ? a[2] : a[0], ax2 = swapA ? a[0] : a[2];
                const double ay1 = swapA ? a[3] : a[1], ay2 = swapA ? a[1] : a[3];
                const double bx1 = swapB ? b[2] : b[0], bx2 = swapB ? b[0] : b[2];
                const double by1 = swapB ? b[1] : b[3], by2 = swapB ? b[3] : b[1];
                EXPECT_EQ(Rect_Intersect(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2), c.overlap)
                    << c.what << " swapA " << swapA << " swapB " << swapB;
                EXPECT_EQ(Rect_Intersect(bx1, by1, bx2, by2, ax1, ay1, ax2, ay2), c.overlap)
                    << c.what << " exchanged";
            }
    }
    // 32-bit map units and degrees mixed, as the callers pass them.
    const std::int32_t x1 = 11500000, x2 = 11510000;
    EXPECT_TRUE(Rect_Intersect(x1, 2500000, x2, 2510000, 115.05 * 100000, 2505000.0, 1.2e7, 2.6e6));
}

TEST(PointInRect, CornersAndBorderAreInside) {
    // Corners given in every order.
    const double r[][4] = {{0, 0, 10, 20}, {10, 20, 0, 0}, {0, 20, 10, 0}, {10, 0, 0, 20}};
    for (const auto& c : r) {
        for (const auto& p : {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}, std::pair{0.0, 20.0},
                              std::pair{10.0, 20.0}, std::pair{5.0, 0.0}, std::pair{10.0, 7.5},
                              std::pair{5.0, 20.0}, std::pair{0.0, 13.0}, std::pair{5.0, 5.0}})
            EXPECT_TRUE(Point_In_Rect(c[0], c[1], c[2], c[3], p.first, p.second))
                << p.first << "," << p.second;
        for (const auto& p : {std::pair{-0.001, 5.0}, std::pair{10.001, 5.0},
                              std::pair{5.0, -0.001}, std::pair{5.0, 20.001}})
            EXPECT_FALSE(Point_In_Rect(c[0], c[1], c[2], c[3], p.first, p.second))
                << p.first << "," << p.second;
    }
}

// Points as the map's reading of a coordinate text lays them out: each ring
// closed, then its separator ((0,0) first, (0,-1) for every later area ring).
Map_Feature_Rec feature(std::initializer_list<std::initializer_list<Map_Point>> rings,
                        bool areaLayout = true) {
    Map_Feature_Rec f;
    bool first = true;
    for (const auto& ring : rings) {
        for (const Map_Point& p : ring)
            f.Points.push_back(p);
        f.Points.push_back(*ring.begin());
        f.Points.push_back(first || !areaLayout ? Ring_Separator : Hole_Separator);
        first = false;
    }
    return f;
}

TEST(PointInPolygon, InsideOutsideHolesAndVertexHeights) {
    // A square of 1 degree near 115° E, 25° N with a square hole in its middle.
    const Map_Point a{11500000, 2500000}, b{11600000, 2500000}, c{11600000, 2600000},
        d{11500000, 2600000};
    const Map_Point h1{11540000, 2540000}, h2{11560000, 2540000}, h3{11560000, 2560000},
        h4{11540000, 2560000};
    const Map_Feature_Rec square = feature({{a, b, c, d}});
    const Map_Feature_Rec holed = feature({{a, b, c, d}, {h1, h2, h3, h4}});
    // A triangle whose vertices lie at the heights tested below.
    const Map_Feature_Rec triangle =
        feature({{{11500000, 2500000}, {11600000, 2550000}, {11500000, 2600000}}});
    struct Case {
        const Map_Feature_Rec* f;
        std::int32_t x, y;
        bool inside;
        const char* what;
    };
    const Case cases[] = {
        {&square, 11550000, 2550000, true, "middle of a square"},
        {&square, 11700000, 2550000, false, "east of the box"},
        {&square, 11550000, 2400000, false, "south of the box"},
        {&square, 11400000, 2550000, false, "west of the box"},
        {&holed, 11520000, 2520000, true, "in the ring, outside the hole"},
        {&holed, 11550000, 2550000, false, "in the hole"},
        {&holed, 11520000, 2550000, true, "west of the hole, at its middle height"},
        {&holed, 11520000, 2540000, true, "at the height of the hole's corner"},
        {&triangle, 11550000, 2550000, true, "at the height of the tip, inside"},
        {&triangle, 11650000, 2550000, false, "at the height of the tip, beyond it"},
        {&square, 11550000, 2500000, true, "on the south edge: the line above is inside"},
        {&square, 11550000, 2600000, true, "on the north edge: the line below decides"},
        {&square, 11500000, 2550000, false, "on the west edge: a pair at 0 does not hold it"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(Point_In_Polygon(*t.f, t.x, t.y), t.inside) << t.what;

    // The mining layout closes every ring with (0,0): two separate squares.
    const Map_Point e{11700000, 2500000}, f{11800000, 2500000}, g{11800000, 2600000},
        h{11700000, 2600000};
    const Map_Feature_Rec two = feature({{a, b, c, d}, {e, f, g, h}}, false);
    EXPECT_TRUE(Point_In_Polygon(two, 11550000, 2550000));
    EXPECT_TRUE(Point_In_Polygon(two, 11750000, 2550000));
    EXPECT_FALSE(Point_In_Polygon(two, 11650000, 2550000));
}

TEST(PointInPolygon, AFeatureWithoutPointsIsNeverHit) {
    const Map_Feature_Rec empty;
    EXPECT_FALSE(Point_In_Polygon(empty, 0, 0));
    EXPECT_FALSE(Point_In_Polygon(empty, 11550000, 2550000));
}

} // namespace
