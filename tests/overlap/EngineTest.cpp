// The raster engine's documented behaviour on small hand-made areas.
#include "overlap/Overlap.h"

#include "platform/core/Notify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using overlap::Engine;
using overlap::Side_A;
using overlap::Side_B;

namespace {

struct OverlapEngine : ::testing::Test {
    Engine e;
    void SetUp() override { overlap::attachProgramServices(e); }
};

// Area text of one ring given as packed degree values.
std::string ring(std::initializer_list<const char*> pts, const char* end = "0,0,0,") {
    std::string s = "1," + std::to_string(pts.size() / 2) + ",";
    for (const char* p : pts)
        s += std::string(p) + ",";
    return s + end;
}

// A square of whole seconds at 116°, 39° plus the given seconds.
std::string square(int x0, int y0, int x1, int y1) {
    auto lon = [](int s) {
        char b[32];
        std::snprintf(b, sizeof b, "116.%02d%02d", s / 60, s % 60);
        return std::string(b);
    };
    auto lat = [](int s) {
        char b[32];
        std::snprintf(b, sizeof b, "39.%02d%02d", s / 60, s % 60);
        return std::string(b);
    };
    return "1,4," + lon(x0) + "," + lat(y0) + "," + lon(x1) + "," + lat(y0) + "," + lon(x1) + "," +
           lat(y1) + "," + lon(x0) + "," + lat(y1) + ",0,0,0,";
}

} // namespace

TEST_F(OverlapEngine, DegreeToSecondReadsPackedDegrees) {
    struct Case {
        const char* text;
        std::int32_t sec, frac;
        bool ok;
    } cases[] = {
        {"120.3", 120 * 3600 + 30 * 60, 0, true},
        {"120.30151234", 120 * 3600 + 30 * 60 + 15, 1234, true},
        {"120.3015123456", 120 * 3600 + 30 * 60 + 15, 1235, true},
        {" 39.0730 ", 39 * 3600 + 7 * 60 + 30, 0, true},
        {"abc", 0, 0, true}, // not a number reads as 0
        {"-1", 0, 0, false},
        {"1000", 0, 0, false},
        {"1e400", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t frac = -1;
        bool ok = false;
        const std::int32_t s = e.Degree_To_Second(c.text, frac, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(s, c.sec);
            EXPECT_EQ(frac, c.frac);
        }
    }
}

TEST_F(OverlapEngine, FrameAndCellCount) {
    // All points on X = 30 s: no width, refused without a message.
    platform::core::MessageScript script;
    EXPECT_FALSE(e.Area_To_Grid(
        ring({"116.0030", "39.0001", "116.0030", "39.0040", "116.0030", "39.0020"}), Side_A));
    EXPECT_TRUE(script.shown().empty());

    // X from 31 to 44 s: origin 30, width 15, one column.
    ASSERT_TRUE(e.Area_To_Grid(
        ring({"116.0031", "39.0001", "116.0044", "39.0001", "116.0044", "39.0014"}), Side_A));
    EXPECT_EQ(e.Grid_Min_X, 116 * 3600 + 30);
    EXPECT_EQ(e.Grid_Width, 15);
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 1);
    // A sub-second part of 0.0002 s on the point of largest X adds a column.
    ASSERT_TRUE(e.Area_To_Grid(
        ring({"116.0031", "39.0001", "116.00440002", "39.0001", "116.0044", "39.0014"}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 2);
}

TEST_F(OverlapEngine, ShapeTestRefusesWithTheMessage) {
    platform::core::MessageScript script;
    // 1 column, 150 rows passes; 151 rows is refused with the message.
    EXPECT_TRUE(e.Area_To_Grid(square(1, 0, 14, 150 * 15), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Rows, 150);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_FALSE(e.Area_To_Grid(square(1, 0, 14, 151 * 15), Side_A));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("区域坐标数据不合理..."));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(script.shown()[0].icon, platform::core::Icon::Warning);
    // A refused grid A tests no candidate.
    EXPECT_EQ(e.Grid_Overlap_Test(square(2, 2, 5, 5)), -1);
}

TEST_F(OverlapEngine, MainRingIsTheLargest) {
    // Second ring larger: it becomes the main ring, the first a hole.
    const std::string small = "4,116.0100,39.0100,116.0110,39.0100,116.0110,39.0110,116.0100,"
                              "39.0110,";
    const std::string large = "4,116.0000,39.0000,116.0300,39.0000,116.0300,39.0300,116.0000,"
                              "39.0300,";
    ASSERT_TRUE(e.Area_To_Grid("2," + small + "0,0,0," + large + "0,0,0,", Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Ring_Count, 1);
    EXPECT_EQ(e.Overlap_Grid_A.Points[1].X, 180);
    // Equal areas: the first one wins.
    ASSERT_TRUE(e.Area_To_Grid("2," + large + "0,0,0," + large + "0,0,0,", Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Ring_Count, 1);
}

TEST_F(OverlapEngine, TextsThatParseAndTextsThatDoNot) {
    const std::string ok = square(0, 0, 30, 30);
    EXPECT_TRUE(e.Area_To_Grid(ok.substr(0, ok.size() - 1), Side_A)); // no final comma
    const struct {
        const char* name;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"no comma", "abc"},
        {"ring count only", "1,"},
        {"two points", "1,2,116.0000,39.0000,116.0100,39.0100,0,0,0,"},
        {"cut inside the points", ok.substr(0, 30)},
        {"cut inside the terminator", ok.substr(0, ok.size() - 4)},
        {"letters as count", "1,abc,116.0000,39.0000,0,0,0,"},
        {"negative degrees", "1,3,-116.0000,39.0000,116.0100,39.0100,116.0,39.1,0,0,0,"},
        {"plane metres", "1,3,4400000,39500000,4400100,39500000,4400100,39500100,0,0,0,"},
        {"huge count", "1,99999999999,116.0000,39.0000,0,0,0,"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(e.Area_To_Grid(b.text, Side_A));
        EXPECT_EQ(e.Grid_Overlap_Test(ok), -1); // no grid A to test against
    }
    // A grid B request before any grid A.
    Engine fresh;
    EXPECT_FALSE(fresh.Area_To_Grid(ok, Side_B));
    EXPECT_EQ(fresh.Overlap_Pre_Check({0, 200, 0, 90}, {0, 1, 0, 1}, ok), 0);
}

TEST_F(OverlapEngine, SquareOnCellLinesHasNoBoundaryCells) {
    ASSERT_TRUE(e.Area_To_Grid(square(0, 0, 60, 45), Side_A));
    const auto& a = e.Overlap_Grid_A;
    ASSERT_EQ(a.Cols, 4);
    ASSERT_EQ(a.Rows, 3);
    for (int r = 0; r < a.Rows; ++r)
        for (int c = 0; c < a.Cols; ++c)
            EXPECT_EQ(a.cell(c, r), overlap::Cell_Inside) << c << "," << r;
}

TEST_F(OverlapEngine, CellsDoNotDependOnTheScanFlags) {
    // A square with a thin spike that lies between the coarse row scan lines.
    const std::string diag =
        ring({"116.0000", "39.0000", "116.0030", "39.0000", "116.0030", "39.0020", "116.0100",
              "39.0020", "116.0100", "39.00205", "116.0030", "39.00205", "116.0030", "39.0030",
              "116.0000", "39.0030"});
    Engine first;
    overlap::attachProgramServices(first);
    ASSERT_TRUE(first.Area_To_Grid(diag, Side_A));
    const auto cellsFirst = first.Overlap_Grid_A.Cells;
    // The spike's cells are boundary cells, though no scan line meets it.
    for (int c = 2; c <= 3; ++c)
        EXPECT_EQ(first.Overlap_Grid_A.cell(c, 1), overlap::Cell_Boundary) << c;
    for (const auto& [dirs, density] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{0, 1}}) {
        Engine other;
        overlap::attachProgramServices(other);
        other.Scan_Directions = dirs;
        other.Scan_Density = density;
        ASSERT_TRUE(other.Area_To_Grid(diag, Side_A));
        EXPECT_EQ(cellsFirst, other.Overlap_Grid_A.Cells) << dirs << " " << density;
    }
}

TEST_F(OverlapEngine, ClosedAndOpenRingsAreTheSame) {
    const std::string open =
        ring({"116.0000", "39.0000", "116.0112", "39.0003", "116.0047", "39.0129"});
    const std::string closed = ring({"116.0000", "39.0000", "116.0112", "39.0003", "116.0047",
                                     "39.0129", "116.0000", "39.0000"});
    ASSERT_TRUE(e.Area_To_Grid(open, Side_A));
    const auto cells = e.Overlap_Grid_A.Cells;
    ASSERT_TRUE(e.Area_To_Grid(closed, Side_A));
    EXPECT_EQ(cells, e.Overlap_Grid_A.Cells);
}

TEST_F(OverlapEngine, PreCheck) {
    // A U-shaped checked area.
    const std::string u = ring({"116.0000", "39.0000", "116.0500", "39.0000", "116.0500", "39.0500",
                                "116.0320", "39.0500", "116.0320", "39.0140", "116.0140", "39.0140",
                                "116.0140", "39.0500", "116.0000", "39.0500"});
    ASSERT_TRUE(e.Area_To_Grid(u, Side_A));
    const overlap::Degree_Box box{116.0, 116 + 300.0 / 3600, 39.0, 39 + 300.0 / 3600};
    auto deg = [](int s) { return s / 3600.0; };
    // Vertices in both arms, one edge across the notch: certain overlap.
    const std::string across = ring({"116.0050", "39.0300", "116.0410", "39.0300", "116.0410",
                                     "39.0310", "116.0050", "39.0310"});
    EXPECT_EQ(e.Overlap_Pre_Check(
                  box, {116 + deg(50), 116 + deg(250), 39 + deg(180), 39 + deg(190)}, across),
              1);
    // Identical to the checked area: undecided.
    EXPECT_EQ(e.Overlap_Pre_Check(box, box, u), 0);
    // A box reaching out of the checked box: undecided.
    EXPECT_EQ(e.Overlap_Pre_Check(box, {116 + deg(50), 116 + deg(301), 39.0, 39.01}, across), 0);
    // Cut inside the point list: undecided.
    EXPECT_EQ(e.Overlap_Pre_Check(box,
                                  {116 + deg(50), 116 + deg(250), 39 + deg(180), 39 + deg(190)},
                                  across.substr(0, 25)),
              0);
    // A checked area with a hole is never pre-checked.
    ASSERT_TRUE(e.Area_To_Grid("2," + u.substr(2) +
                                   "4,116.0010,39.0010,116.0020,39.0010,"
                                   "116.0020,39.0020,116.0010,39.0020,-1,0,0,",
                               Side_A));
    EXPECT_EQ(e.Overlap_Pre_Check(
                  box, {116 + deg(50), 116 + deg(250), 39 + deg(180), 39 + deg(190)}, across),
              0);
}

TEST_F(OverlapEngine, GridTestDecisions) {
    ASSERT_TRUE(e.Area_To_Grid(square(0, 0, 300, 300), Side_A));
    struct Case {
        const char* name;
        std::string text;
        int want;
    } cases[] = {
        {"inside", square(100, 100, 150, 150), 1},
        {"shared edge", square(300, 0, 360, 300), 0},
        {"shared vertex", square(300, 300, 360, 360), 0},
        {"one second apart", square(301, 0, 360, 300), 0},
        {"crossing", square(290, 290, 310, 310), 1},
        {"far away", square(3000, 3000, 3100, 3100), 0},
        {"unreadable", "1,2,", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.Grid_Overlap_Test(c.text), c.want);
    }
    // The same answers in the reverse order (grid A's refinements kept between them).
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        SCOPED_TRACE(it->name);
        EXPECT_EQ(e.Grid_Overlap_Test(it->text), it->want);
    }
}

TEST(OverlapSegments, ProperCrossingOnly) {
    using overlap::Overlap_Segment_Rec;
    struct Case {
        Overlap_Segment_Rec s, t;
        bool cross;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, true},
        {{0, 0, 10, 10}, {10, 10, 20, 0}, false}, // shared end
        {{0, 0, 10, 0}, {5, 0, 20, 0}, false},    // collinear
        {{0, 0, 10, 10}, {5, 5, 10, 0}, false},   // end on the other
        {{0, 0, 10, 10}, {20, 0, 30, 10}, false}, // apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlap::Segments_Cross(c.s, c.t), c.cross);
        EXPECT_EQ(overlap::Segments_Cross(c.t, c.s), c.cross);
    }
    EXPECT_TRUE(overlap::Point_In_Segment_Box(0, 0, 10, 10, 5, 5));
    EXPECT_FALSE(overlap::Point_In_Segment_Box(10, 10, 0, 0, 10, 5));
    EXPECT_EQ(overlap::Orientation_Sign(0, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(overlap::Orientation_Sign(2, 2, 1, 1, 0, 0), 0);
}

namespace {

// Packed degree text of 116° or 39° plus s seconds (four decimals kept).
std::string packedPlus(int deg, double s) {
    const long t = std::lround(s * 10000);
    char b[48];
    std::snprintf(b, sizeof b, "%d.%02ld%02ld%04ld", deg, t / 10000 / 60, t / 10000 % 60,
                  t % 10000);
    return b;
}

// Area text of rings given in seconds east of 116° and north of 39°.
std::string area(std::initializer_list<std::vector<std::pair<double, double>>> rings) {
    std::string s = std::to_string(rings.size()) + ",";
    bool first = true;
    for (const auto& r : rings) {
        s += std::to_string(r.size()) + ",";
        for (auto [x, y] : r)
            s += packedPlus(116, x) + "," + packedPlus(39, y) + ",";
        s += first ? "0,0,0," : "-1,0,0,";
        first = false;
    }
    return s;
}

std::vector<std::pair<double, double>> rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace

TEST_F(OverlapEngine, HolesOnTheCellRaster) {
    // A hole on cell lines clears its cells without boundary cells; a hole
    // edge inside a cell makes a boundary cell.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 300, 300), rect(90, 90, 120, 120)}), Side_A));
    const auto& a = e.Overlap_Grid_A;
    for (int r = 0; r < a.Rows; ++r)
        for (int c = 0; c < a.Cols; ++c)
            EXPECT_EQ(a.cell(c, r), (c == 6 || c == 7) && (r == 6 || r == 7) ? 0 : 1)
                << c << "," << r;
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 300, 300), rect(95.5, 95.5, 99.5, 99.5)}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.cell(6, 6), overlap::Cell_Boundary);
    EXPECT_EQ(e.Overlap_Grid_A.cell(7, 7), overlap::Cell_Inside);
}

TEST_F(OverlapEngine, SmallAreaMarksItsCell) {
    // Smaller than a second, between any lines a strip could be scanned on.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(100.2, 100.2, 100.8, 100.8)}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.cell(0, 0), overlap::Cell_Boundary);
    EXPECT_EQ(e.Scan_Directions, 2);
    EXPECT_EQ(e.Scan_Density, 2);
}

TEST_F(OverlapEngine, SubGridCodes) {
    // Main ring on whole seconds around cell (6, 6), a hole inside it whose
    // edges run between the scan lines of one direction.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 300, 300), rect(95.5, 95.5, 99.5, 99.5)}), Side_A));
    e.New_Sub_Grid(6, 6, Side_A);
    e.Mark_Sub_Grid(6, 6, 0, 1, Side_A);
    e.Mark_Sub_Grid(6, 6, 1, 0, Side_A);
    const auto& sub = e.Overlap_Grid_A.Sub_Grids.back().Sub;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i) {
            const bool inBox = j >= 5 && j <= 9 && i >= 5 && i <= 9;
            const bool rim = inBox && (j == 5 || j == 9 || i == 5 || i == 9);
            EXPECT_EQ(int(sub[j][i]), rim ? 2 : inBox ? 0 : 1) << j << "," << i;
        }

    // A ring along whole-second lines inside one cell: no boundary sub-cells.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(92, 92, 103, 103)}), Side_A));
    ASSERT_EQ(e.Grid_Min_X, 116 * 3600 + 90);
    e.New_Sub_Grid(0, 0, Side_A);
    e.Mark_Sub_Grid(0, 0, 0, 1, Side_A);
    const auto& s2 = e.Overlap_Grid_A.Sub_Grids.back().Sub;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(int(s2[j][i]), j >= 2 && j <= 12 && i >= 2 && i <= 12 ? 1 : 0)
                << j << "," << i;
}

TEST_F(OverlapEngine, OneEdgeCellHoldsTheEdgesOfAllRings) {
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 300, 300), rect(0.5, 0.5, 10.5, 10.5)}), Side_A));
    e.New_Sub_Grid(0, 0, Side_A);
    e.Clip_Ring_To_Sub_Cell(0, 0, 0, 0, Side_A);
    e.Clip_Ring_To_Sub_Cell(0, 0, 0, 1, Side_A);
    const auto& a = e.Overlap_Grid_A;
    ASSERT_EQ(a.Edge_Cell_Count, 1);
    // Two edges of the main ring on the sub-cell's border, two of the hole through it.
    EXPECT_EQ(a.Edge_Cells[0].Segment_Count, 4);
}

TEST_F(OverlapEngine, RefinementDecisions) {
    struct Case {
        const char* name;
        std::string a, b;
        int want;
    } cases[] = {
        {"smaller than a cell, in an inside cell", area({rect(0, 0, 300, 300)}),
         area({rect(106.5, 106.5, 109.5, 109.5)}), 1},
        // Within one second of a boundary, without crossing it: inside all
        // the same.
        {"narrow candidate along the boundary", area({rect(0.1, 0, 300, 300)}),
         area({rect(0.3, 100, 0.8, 200)}), 1},
        {"narrow candidate along the boundary, outside", area({rect(0.9, 0, 300, 300)}),
         area({rect(0.3, 100, 0.8, 200)}), 0},
        // The two crossing edges have both ends in one sub-cell: the segment
        // test still finds the crossing.
        {"crossing inside one sub-cell",
         area({{{50, 100.2}, {100.3, 100.2}, {100.7, 100.8}, {50, 100.8}}}),
         area({{{100.6, 100.25}, {150, 100.25}, {150, 100.75}, {100.4, 100.75}}}), 1},
        {"same two, apart", area({{{50, 100.2}, {100.3, 100.2}, {100.4, 100.8}, {50, 100.8}}}),
         area({{{100.6, 100.25}, {150, 100.25}, {150, 100.75}, {100.5, 100.75}}}), 0},
        {"in the inner ring", area({rect(0, 0, 300, 300), rect(100, 100, 200, 200)}),
         area({rect(120.5, 120.5, 180.5, 180.5)}), 0},
        {"across the inner ring's boundary", area({rect(0, 0, 300, 300), rect(100, 100, 200, 200)}),
         area({rect(180.5, 120.5, 220.5, 180.5)}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(e.Area_To_Grid(c.a, Side_A));
        EXPECT_EQ(e.Grid_Overlap_Test(c.b), c.want);
        // Both ways round.
        ASSERT_TRUE(e.Area_To_Grid(c.b, Side_A));
        EXPECT_EQ(e.Grid_Overlap_Test(c.a), c.want);
    }
}

TEST_F(OverlapEngine, CandidateTestIgnoresTheScanFlags) {
    // A C-shaped checked area; the candidate's block lies in the opening and
    // its band reaches over the left bar between the coarse row lines.
    const std::string c = area(
        {{{0, 0}, {300, 0}, {300, 60}, {60, 60}, {60, 240}, {300, 240}, {300, 300}, {0, 300}}});
    const std::string b = area({{{30.5, 100.5},
                                 {150, 100.5},
                                 {150, 80},
                                 {250, 80},
                                 {250, 200},
                                 {150, 200},
                                 {150, 104.5},
                                 {30.5, 104.5}}});
    ASSERT_TRUE(e.Area_To_Grid(c, Side_A));
    for (int dirs : {2, 0}) {
        e.Scan_Directions = dirs;
        EXPECT_EQ(e.Grid_Overlap_Test(b), 1) << dirs;
        EXPECT_EQ(e.Scan_Directions, 2);
    }
}

TEST_F(OverlapEngine, PreCheckTestsTheLargestRingOnly) {
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 300, 300)}), Side_A));
    const overlap::Degree_Box box{116.0, 116 + 300.0 / 3600, 39.0, 39 + 300.0 / 3600};
    const overlap::Degree_Box cand{116 + 10.0 / 3600, 116 + 290.0 / 3600, 39 + 10.0 / 3600,
                                   39 + 290.0 / 3600};
    // The small second ring lies partly outside the checked ring.
    std::string two = area({rect(100, 100, 200, 200), rect(250, 250, 310, 260)});
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, two), 1);
    // The largest ring with a vertex outside: undecided.
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, area({rect(100, 100, 310, 200), rect(1, 1, 2, 2)})),
              0);
    // The stored ring count does not matter, nor a missing final comma.
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, "0," + two.substr(2)), 1);
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, two.substr(0, two.size() - 1)), 1);
}

TEST_F(OverlapEngine, MainRingByExactArea) {
    // Equal areas: the first of the text, wherever it lies.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(200, 0, 210, 10), rect(0, 0, 10, 10)}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Points[0].X, 200);
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 10, 10), rect(200, 0, 210, 10)}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Points[0].X, 0);
    // Whole seconds alone would tie these (10 x 10 each); the sub-second
    // parts make the second ring the larger, so it is the main ring.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0, 0, 10, 10), rect(0.0, 0.0, 10.9, 10.9)}), Side_A));
    EXPECT_EQ(e.Overlap_Grid_A.Points[1].X_Frac, 9000);
}

TEST_F(OverlapEngine, SideAsAFlag) {
    // true is the checked side, as -1 is; false (0) the candidate side.
    const QString a = QString::fromStdString(square(0, 0, 300, 300));
    ASSERT_TRUE(overlap::Area_To_Grid(e, a, true));
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 20);
    ASSERT_TRUE(overlap::Area_To_Grid(e, QString::fromStdString(square(15, 15, 30, 30)), false));
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 20);
    EXPECT_EQ(e.Overlap_Grid_B.cell(1, 1), overlap::Cell_Inside);
    ASSERT_TRUE(e.Area_To_Grid(square(0, 0, 30, 30), true));
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 2);
}

TEST_F(OverlapEngine, CandidateWestAndSouthOfTheOrigin) {
    ASSERT_TRUE(e.Area_To_Grid(square(0, 0, 300, 300), Side_A));
    // 30 s west and 30 s south of the origin: negative relative seconds,
    // clipped to the frame without boundary cells at its edge.
    const std::string b = "1,4,115.5930,38.5930,116.0030,38.5930,116.0030,39.0100,115.5930,"
                          "39.0100,0,0,0,";
    ASSERT_TRUE(e.Area_To_Grid(b, Side_B));
    const auto& g = e.Overlap_Grid_B;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(int(g.cell(c, r)), c < 2 && r < 4 ? 1 : 0) << c << "," << r;
    EXPECT_EQ(e.Grid_Overlap_Test(b), 1);
}

TEST_F(OverlapEngine, PreCheckCountsOnlyPointsStrictlyInside) {
    // A diamond; the candidate shares its lowest vertex and its other points
    // lie inside: a point on the boundary is not inside, so undecided.
    ASSERT_TRUE(e.Area_To_Grid(area({{{150, 0}, {300, 150}, {150, 300}, {0, 150}}}), Side_A));
    const overlap::Degree_Box box{116.0, 116 + 300.0 / 3600, 39.0, 39 + 300.0 / 3600};
    const overlap::Degree_Box cand{116 + 140.0 / 3600, 116 + 160.0 / 3600, 39.0, 39 + 100.0 / 3600};
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, area({{{150, 0}, {160, 100}, {140, 100}}})), 0);
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, area({{{150, 0.0001}, {160, 100}, {140, 100}}})), 1);
    EXPECT_EQ(e.Overlap_Pre_Check(box, cand, area({{{0, 150}, {100, 140}, {100, 160}}})), 0);

    // A neighbour that exactly fills a V-shaped notch: its corners lie on the
    // notch's slanted sides and at its corner, none inside. No overlap.
    const std::string v = area({{{0, 0}, {300, 0}, {300, 300}, {150.1234, 120.4321}, {0, 300}}});
    const std::string fill = area({{{0, 300}, {150.1234, 120.4321}, {300, 300}}});
    ASSERT_TRUE(e.Area_To_Grid(v, Side_A));
    const overlap::Degree_Box fillBox{116.0, 116 + 300.0 / 3600, 39 + 120.4321 / 3600,
                                      39 + 300.0 / 3600};
    EXPECT_EQ(e.Overlap_Pre_Check(box, fillBox, fill), 0);
    EXPECT_EQ(e.Grid_Overlap_Test(fill), 0);
}

TEST_F(OverlapEngine, RasterReachesTheLastFractionOfASecond) {
    // Largest X 0.0001 s past the 30 s line: the documented count gives two
    // columns, which would leave that last tenth of a millisecond out.
    ASSERT_TRUE(e.Area_To_Grid(area({rect(0.5, 0, 30.0001, 60)}), Side_A));
    EXPECT_EQ(e.Grid_Width, 30);
    EXPECT_EQ(e.Overlap_Grid_A.Cols, 3);
    EXPECT_EQ(e.Overlap_Grid_A.cell(2, 1), overlap::Cell_Boundary);
    EXPECT_EQ(e.Grid_Overlap_Test(area({rect(30, 10, 40, 20)})), 1);
    EXPECT_EQ(e.Grid_Overlap_Test(area({rect(30.0001, 10, 40, 20)})), 0);
}
