/*
 * Tests how coordinate texts and grids are read: the box of a ring text, the points of a sketch
 * from a text or a grid, the one-point-per-line form and the box of a sketch tag. Texts come in
 * two forms. The plain one is ring count, point count, packed degree pairs and a trailer; the
 * mining one (the true flag) gives each point its number and ends each ring with a four-field
 * trailer. Plane points are turned into degrees with the zone read from Y, so these readers rest
 * on the conversions in Coordinates.h. MessageScript records the warnings a reading raises so they
 * can be counted.
 */
#include "common/CoordText.h"
#include "common/Coordinates.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;
using platform::ui::MessageScript;

namespace {

// Turns degrees, minutes and seconds into decimal degrees, the value a packed text such as
// 116.3020 stands for: dms(116, 30, 20) is about 116.505556.
double dms(int d, int m, double s) {
    return d + m / 60.0 + s / 3600.0;
}

// One ring of four packed degree points whose last repeats the first; the trailer 0,39.4510,0 does
// not enter the box, since its 0 would otherwise become the least longitude.
const QString kAreaText = QStringLiteral(
    "1,4,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,116.3020,39.4510,0,39.4510,0,");

// The box holds the least and greatest longitude, then the least and greatest latitude: X runs
// from 116.3020 to 116.3120 and Y from 39.4410 to 39.4510.
TEST(CoordText, BoxOfAnAreaText) {
    ZB_Box box{};
    ASSERT_TRUE(Get_ZB_Range(kAreaText, false, box));
    EXPECT_NEAR(box[0], dms(116, 30, 20), 1e-9);
    EXPECT_NEAR(box[1], dms(116, 31, 20), 1e-9);
    EXPECT_NEAR(box[2], dms(39, 44, 10), 1e-9);
    EXPECT_NEAR(box[3], dms(39, 45, 10), 1e-9);
}

// Every failing text must set the box to all -1, neither keeping the caller's values nor leaving a
// half-built box; the cases include plane points whose Y falls in no zone.
TEST(CoordText, BoxFailuresNeverReportAnUnsetBox) {
    struct Case {
        const char* text;
        bool mining;
    } cases[] = {
        {"", false},
        {"0,", false},                                           // ring count only: nothing to box
        {"1,2,116.3020,39.4510,116.3120,39.4510,0,0,0,", false}, // two points
        {"1,3,116.3020,39.4510,116.3120,39.4510,116.3", false},  // truncated point
        {"1,4,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,116.3020,39.4510,0,0,0garbage",
         false},                            // more than two characters left without a comma
        {"1,3,0,0,0,0,0,0,-1,0,0,", false}, // only separators
        {"1,3,3500000,5000000,3500100,5000000,3500100,5000100,-1,0,0,", false}, // no zone
        {"abc", false},
    };
    for (const auto& c : cases) {
        // Seeded with values no failure would write, so an untouched box is caught.
        ZB_Box box{1, 2, 3, 4};
        EXPECT_FALSE(Get_ZB_Range(QString::fromUtf8(c.text), c.mining, box)) << c.text;
        EXPECT_EQ(box, (ZB_Box{-1, -1, -1, -1})) << c.text;
    }
}

// A text may end right after its trailer, with no final comma: -1,0,0 in the plain form and 0,0,,1
// in the mining form, where each point is number, X, Y.
TEST(CoordText, BoxReadsALastTrailerWithoutComma) {
    ZB_Box box{};
    EXPECT_TRUE(Get_ZB_Range(
        QStringLiteral("1,3,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,-1,0,0"), false,
        box));
    EXPECT_TRUE(Get_ZB_Range(QStringLiteral("1,3,1,116.3020,39.4510,2,116.3120,39.4510,3,116.3120,"
                                            "39.4410,0,0,,1"),
                             true, box));
}

// The Y of each case carries a zone that picks the strip width of 3, 6 or 1.5 degrees; the
// expected box converts the four corners itself with that width and takes their extremes.
TEST(CoordText, BoxOfPlanePointsTakesTheZoneFromY) {
    struct Case {
        double y;
        double width;
    } cases[] = {{39512345, 3}, {20512345, 6}, {77512345, 1.5}};
    for (const auto& c : cases) {
        const QString y1 = QString::number(c.y, 'f', 0);
        const QString y2 = QString::number(c.y + 10000, 'f', 0);
        const QString text =
            QStringLiteral("1,4,1,3500000,%1,2,3500000,%2,3,3510000,%2,4,3510000,%1,0,0,,1,")
                .arg(y1, y2);
        ZB_Box box{};
        ASSERT_TRUE(Get_ZB_Range(text, true, box)) << c.y;
        // Starts beyond any converted value, so the first corner sets every side.
        ZB_Box want{1e9, -1e9, 1e9, -1e9};
        for (double x : {3500000.0, 3510000.0}) {
            for (double y : {c.y, c.y + 10000}) {
                // Plane_To_Degree takes the width by reference and may change it, hence a fresh
                // copy for each corner.
                double w = c.width;
                const XY_Pair p = Plane_To_Degree(w, {x, y});
                want = {std::min(want[0], p.X), std::max(want[1], p.X), std::min(want[2], p.Y),
                        std::max(want[3], p.Y)};
            }
        }
        // Exact equality: the box must come from this same conversion, not from an approximation
        // of it.
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(box[i], want[i]) << c.y << " " << i;
    }
}

// Texts with overflowing or negative counts, 1e308 values, a fractional count, a ring number out
// of step, full-width digits and CR LF breaks go through every reader in both forms; results are
// ignored and only returning at all is checked.
TEST(CoordText, BadTextsNeitherCrashNorHang) {
    MessageScript script;
    const char* texts[] = {
        "",
        ",",
        ",,,,,,,,",
        "abc,def,ghi,",
        "1,99999999999999999999,1,2,",
        "1,1e308,1,2,3,4,5,6,",
        "1,4,1e308,1e308,1e308,1e308,1e308,1e308,1e308,1e308,0,0,0,",
        "1,4,-1e308,5,7,8,9,10,11,12,0,0,0,",
        "9,3,116.3,39.4,116.4,39.4,116.4,39.5,-1,0,0,",
        "1,3,1,2,3,4,5,6",
        "1,-5,",
        "1,3.7,116.3,39.4,116.4,39.4,116.4,39.5,116.3,39.5,0,0,0,",
        "1,4,1,3500000,5000000,2,3500000,5000100,3,3500100,5000100,4,3500100,5000000,0,0,,1,",
        "1,3,１１６,３９,116,39,116,40,0,0,0,",
        "1\r\n,3,\r\n116.3,39.4,116.4,39.4,116.4,39.5,-1,0,0,",
    };
    for (const char* t : texts) {
        const QString s = QString::fromUtf8(t);
        ZB_Box box{};
        Get_ZB_Range(s, false, box);
        Get_ZB_Range(s, true, box);
        std::vector<std::int32_t> xs, ys;
        QStringList marks;
        Get_StrXY(s, xs, ys, marks);
        Trans_ZBText(s, 0);
        Trans_ZBText(s, 1);
    }
    SUCCEED();
}

TEST(CoordText, SketchPointsFromAMiningText) {
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    // No final comma after the last trailer; the ring is not closed.
    ASSERT_TRUE(Get_StrXY(QStringLiteral("1,4,1,116.3020,39.4510,2,116.3120,39.4510,3,116.3120,"
                                         "39.4410,4,116.3020,39.4410,0,0,,1"),
                          xs, ys, marks));
    // Text points are whole millionths of a degree, one X, Y and mark per entry: four points, a
    // closing copy of the first with its number, then a -1,-1 separator with an empty mark, six in
    // all.
    ASSERT_EQ(xs.size(), 6u);
    EXPECT_EQ(xs[0], std::lround(dms(116, 30, 20) * 1e6));
    EXPECT_EQ(ys[0], std::lround(dms(39, 45, 10) * 1e6));
    EXPECT_EQ(marks[0], QStringLiteral("1"));
    EXPECT_EQ(xs[4], xs[0]); // closing copy, number included
    EXPECT_EQ(marks[4], QStringLiteral("1"));
    EXPECT_EQ(xs[5], -1);
    EXPECT_EQ(ys[5], -1);
    EXPECT_EQ(marks[5], QString());

    // A last point within 1e-5 of the first gets no copy.
    ASSERT_TRUE(Get_StrXY(QStringLiteral("1,4,1,116.3020,39.4510,2,116.3120,39.4510,3,116.3120,"
                                         "39.4410,4,116.302005,39.4510,0,0,,1,"),
                          xs, ys, marks));
    // Here the last point, 116.302005, is within 1e-5 of the first, so four points and the
    // separator make five.
    EXPECT_EQ(xs.size(), 5u);

    // Plane points are converted with the zone from Y.
    ASSERT_TRUE(Get_StrXY(QStringLiteral("1,3,1,3500000,39500000,2,3500000,39510000,3,3510000,"
                                         "39510000,0,0,,1,"),
                          xs, ys, marks));
    // The zone and easting in Y 39500000 give longitude 117, stored in xs as 117000000.
    EXPECT_EQ(xs[0], 117000000);

    // Failures leave the arrays as they were.
    const auto before = xs;
    // Failing in turn: a ring of two points, a trailer cut short to 0,0, a text without commas,
    // and a ring count alone.
    EXPECT_FALSE(Get_StrXY(QStringLiteral("1,2,1,116.3,39.4,2,116.4,39.4,0,0,,1,"), xs, ys, marks));
    EXPECT_FALSE(
        Get_StrXY(QStringLiteral("1,3,1,116.3,39.4,2,116.4,39.4,3,116.4,39.5,0,0"), xs, ys, marks));
    EXPECT_FALSE(Get_StrXY(QStringLiteral("no commas"), xs, ys, marks));
    EXPECT_FALSE(Get_StrXY(QStringLiteral("1,"), xs, ys, marks));
    // before was taken after the last successful reading, so equality shows that none of the four
    // failures wrote to xs.
    EXPECT_EQ(xs, before);
}

// Builds a grid from a header row (number, longitude, latitude), the given rows and an empty
// closing row.
CoordGridTexts grid(std::initializer_list<QStringList> rows) {
    CoordGridTexts g;
    g.cells.push_back(
        {QStringLiteral("序号"), QStringLiteral("经度坐标"), QStringLiteral("纬度坐标")});
    for (const auto& r : rows)
        g.cells.push_back(r);
    g.cells.push_back({QString(), QString(), QString()});
    return g;
}

// Four plane points whose Y, 5000000, lies in no zone: the reading still succeeds with its six
// entries, but it raises a single warning naming the first point, not one per point.
TEST(CoordText, SketchPointsInNoZoneWarnOncePerReading) {
    MessageScript script;
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    ASSERT_TRUE(
        Get_StrXY(QStringLiteral("1,4,1,3500000,5000000,2,3500000,5000100,3,3500100,5000100,"
                                 "4,3500100,5000000,0,0,,1,"),
                  xs, ys, marks));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("错误坐标系统:3500000|5000000")));
    EXPECT_EQ(xs.size(), 6u);
}

// A row with an empty number and -1 ends a ring, and the empty closing row ends the second ring,
// which is left open. Active row 2 and selection row 4, across columns 0 to 2, span points 2 to 4.
TEST(CoordText, SketchPointsFromAGrid) {
    CoordGridTexts g = grid({{"1", "116.3020", "39.4510"},
                             {"2", "116.3120", "39.4510"},
                             {"3", "116.3120", "39.4410"},
                             {"4", "116.3020", "39.4410"},
                             {"", "-1", "0"},
                             {"5", "117.0000", "39.0000"},
                             {"6", "117.1000", "39.0000"},
                             {"7", "117.1000", "39.1000"}});
    g.activeRow = 2;
    g.selRow = 4;
    g.activeCol = 0;
    g.selCol = 2;
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    ASSERT_TRUE(Get_GridXY(g, xs, ys, marks));
    // Ring 1: 4 points + copy + separator (-1); ring 2 left open: 3 + copy + (0,0).
    ASSERT_EQ(xs.size(), 11u);
    // Grid points are kept in ten-thousandths of a degree, not the millionths used for a text.
    EXPECT_EQ(xs[0], std::lround(dms(116, 30, 20) * 1e4));
    EXPECT_EQ(marks[0], QStringLiteral("1"));
    // Rows inside the selection get ,R after their number; point 1, in grid row 1, lies outside
    // it.
    EXPECT_EQ(marks[1], QStringLiteral("2,R"));
    EXPECT_EQ(marks[3], QStringLiteral("4,R"));
    // The separator row reads as -1 in both arrays, although its latitude cell is 0.
    EXPECT_EQ(xs[5], -1);
    EXPECT_EQ(ys[5], -1);
    // A ring still open at the empty row ends with (0,0) instead of -1.
    EXPECT_EQ(xs[10], 0);
    EXPECT_EQ(ys[10], 0);

    // A selection inside one column marks nothing.
    g.selCol = 0;
    ASSERT_TRUE(Get_GridXY(g, xs, ys, marks));
    EXPECT_FALSE(marks.join(QString()).contains(QStringLiteral(",R")));
}

// The middle point of a three-point ring is checked against the grid's limits. Longitude 140 or 70
// and latitude 55 pass, while 140.0001, latitude 0, text and -2 fail, since -2 is neither a point
// nor the -1 separator. These limits admit 140 and 55, which Get_CoorType rejects as degrees.
TEST(CoordText, GridLimits) {
    struct Case {
        const char* lon;
        const char* lat;
        bool ok;
    } cases[] = {
        {"140.0000", "39.0000", true},
        {"140.0001", "39.0000", false},
        {"116.0000", "55.0000", true},
        {"116.0000", "0", false},
        {"70.0000", "39.0", true},
        {"abc", "39.0", false},
        {"-2", "0", false},
    };
    for (const auto& c : cases) {
        CoordGridTexts g = grid({{"1", "116.0000", "39.0000"},
                                 {"2", c.lon, c.lat},
                                 {"3", "116.1000", "39.1000"},
                                 {"", "0", "0"}});
        std::vector<std::int32_t> xs, ys;
        QStringList marks;
        EXPECT_EQ(Get_GridXY(g, xs, ys, marks), c.ok) << c.lon << " " << c.lat;
    }
    // A ring of two points fails at its ring end; a grid of two rows fails.
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    EXPECT_FALSE(Get_GridXY(grid({{"1", "116.0", "39.0"}, {"2", "116.1", "39.0"}, {"", "0", "0"}}),
                            xs, ys, marks));
    CoordGridTexts tiny;
    tiny.cells = {{"h"}, {""}};
    EXPECT_FALSE(Get_GridXY(tiny, xs, ys, marks));
    // An empty cell fails.
    EXPECT_FALSE(Get_GridXY(grid({{"1", "116.0", ""}}), xs, ys, marks));
}

// In mode 0 each pair becomes a line ending in a comma and CR LF, and the trailer keeps only its
// first two fields. In mode 1 each line is number, X, Y with blanks trimmed, and the trailer stays
// whole, without a final comma. A text too short for its count, or one whose trailer is cut, gives
// an empty string.
TEST(CoordText, PointLines) {
    EXPECT_EQ(Trans_ZBText(kAreaText, 0),
              QStringLiteral("116.3020,39.4510,\r\n116.3120,39.4510,\r\n116.3120,39.4410,\r\n"
                             "116.3020,39.4510,\r\n0,39.4510,\r\n"));
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,3,1, 3500000 ,39500000,2,3500000,39510000,3,3510000,"
                                          "39510000,0,10,矿体，1,1"),
                           1),
              QStringLiteral("1,3500000,39500000,\r\n2,3500000,39510000,\r\n3,3510000,39510000,\r\n"
                             "0,10,矿体，1,1\r\n"));
    EXPECT_EQ(Trans_ZBText(QStringLiteral("no comma"), 0), QString());
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,2,116.3,39.4,116.4,39.4,0,0,0,"), 0), QString());
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,3,116.3,39.4,116.4,39.4,116.4"), 0), QString());
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,3,116.3,39.4,116.4,39.4,116.4,39.5,0"), 0), QString());
}

// The tag is two bracketed integer pairs, read in order into the box; a tag that does not parse
// leaves the box as it was.
TEST(CoordText, SketchBoxFromTag) {
    SketchBox box{};
    ASSERT_TRUE(setSketchBoxFromTag(QStringLiteral("(100,200),(3100,2200)"), box));
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{100, 200, 3100, 2200}));
    EXPECT_FALSE(setSketchBoxFromTag(QStringLiteral("nothing"), box));
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{100, 200, 3100, 2200}));
}

} // namespace
