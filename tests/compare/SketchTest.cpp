// The coordinate panel's conversions and the sketch.
#include "compare/CoordSketch.h"
#include "compare/FileCompLogic.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace compare;

namespace {
// One ring of three longitude and latitude pairs after "1,3,", closed by "0,0,0,"; the layout-0
// cases below parse it this way.
const QString kArea = QStringLiteral("1,3,116.1,39.1,116.2,39.1,116.2,39.2,0,0,0,");

// Splits on CRLF and drops the empty piece after the last break, so expected lists carry no
// trailing empty string.
QStringList lines(const QString& t) {
    QStringList l = t.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
} // namespace

// Coord_Show_Text gives the display lines; Get_Coord_Rows gives a count line and then the point
// rows, so kArea's three points plus its closing "0,0," give "4" and four rows.
TEST(CoordText, DisplayLinesAndPointRowsOfBothLayouts) {
    // In layout 1 each point carries a number before x and y: the display keeps it ("1,100,200,"),
    // the rows drop it ("100,200,"). When the leading ring count says 1 but two rings follow, both
    // are read: 2 × (3 points + closing) gives "8".
    struct Case {
        QString text;
        int layout;
        QStringList shown, rows;
    } cases[] = {
        {kArea,
         0,
         {"116.1,39.1,", "116.2,39.1,", "116.2,39.2,", "0,0,"},
         {"4", "116.1,39.1,", "116.2,39.1,", "116.2,39.2,", "0,0,"}},
        // The last value without its comma is shown unchanged.
        {kArea.chopped(1),
         0,
         {"116.1,39.1,", "116.2,39.1,", "116.2,39.2,", "0,0,0"},
         {"4", "116.1,39.1,", "116.2,39.1,", "116.2,39.2,", "0,0,"}},
        {QStringLiteral("1,3,1,100,200,2,110,200,3,110,210,0,0,,1,"),
         1,
         {"1,100,200,", "2,110,200,", "3,110,210,", "0,0,,1,"},
         {"4", "100,200,", "110,200,", "110,210,", "0,0,"}},
        // A ring count that does not match: every ring present is read.
        {QStringLiteral("1,3,1,1,2,2,3,3,0,0,0,3,5,5,6,6,7,7,0,0,0,"),
         0,
         {"1,1,", "2,2,", "3,3,", "0,0,", "5,5,", "6,6,", "7,7,", "0,0,"},
         {"8", "1,1,", "2,2,", "3,3,", "0,0,", "5,5,", "6,6,", "7,7,", "0,0,"}},
        {QStringLiteral("1,0,0,0,0,"), 0, {}, {}},
        {QStringLiteral("1,3,116.1,39.1,116.2"), 0, {}, {}},
        {QStringLiteral("no commas"), 0, {}, {}},
    };
    for (const Case& c : cases) {
        // Zero points, a truncated point list and text without commas all give no lines at all.
        EXPECT_EQ(lines(Coord_Show_Text(c.text, c.layout)), c.shown) << c.text.toStdString();
        EXPECT_EQ(lines(Get_Coord_Rows(c.text, c.layout)), c.rows) << c.text.toStdString();
    }
}

// Each case gives one plane point and a closing row; x 2834265.06 is expected near 117 degrees for
// the zones written in the cases' notes, while x = 800 is left as it is.
TEST(CoordText, PlanePointsTurnIntoDegreesByTheirZone) {
    struct Case {
        QString x, y;
        bool converted;
        double lon;
    } cases[] = {
        {"2834265.06", "39500000", true, 117.0}, // 3-degree zone 39
        {"2834265.06", "20500000", true, 117.0}, // 6-degree zone 20
        {"2834265.06", "48500000", true, -1},    // 1.5-degree zone 48
        {"800", "39500000", false, 0},
    };
    for (const Case& c : cases) {
        const QString rows = QStringLiteral("2\r\n%1,%2,\r\n0,0,\r\n").arg(c.x, c.y);
        const PointTable t = Init_Point_Table(rows);
        ASSERT_EQ(t.rowCount(), 4);
        if (c.converted) {
            EXPECT_NE(t.rows[1][1], c.x);
            // A lon of -1 marks the 1.5-degree case, where only the change and the latitude are
            // checked.
            if (c.lon > 0) {
                EXPECT_NEAR(t.rows[1][1].toDouble(), c.lon, 1.0) << c.y.toStdString();
            }
            EXPECT_NEAR(t.rows[1][2].toDouble(), 25.5, 1.0)
                << t.rows[1][2].toStdString(); // packed, "025.3656…"
        } else {
            EXPECT_EQ(t.rows[1][1], c.x);
        }
        // The closing row's first value stays "0" whether or not the point before it was
        // converted.
        EXPECT_EQ(t.rows[2][1], QStringLiteral("0"));
    }
}

// Side 0 has three distinct points, so its first point is appended (4 points + closing = 5
// entries); side 1 is already closed (4 + closing = 5); hence 10. X[3] repeats X[0], X[4] is the
// closing 0, and Mark gives the side as 1 or 2.
TEST(Sketch, RingsAreClosedOnceAndOutOfRangePointsPreventTheSketch) {
    // Three distinct points: the first is appended; a ring already closed is left.
    std::array<PointTable, 2> t{
        Init_Point_Table(
            Get_Coord_Rows(QStringLiteral("1,3,116.1,39.1,116.2,39.1,116.2,39.2,0,0,0,"), 0)),
        Init_Point_Table(Get_Coord_Rows(
            QStringLiteral("1,4,116.1,39.1,116.2,39.1,116.2,39.2,116.1,39.1,0,0,0,"), 0))};
    SketchPoints p;
    ASSERT_TRUE(Build_Sketch_Points(t, p));
    ASSERT_EQ(p.X.size(), std::size_t(10));
    EXPECT_EQ(p.X[3], p.X[0]);
    EXPECT_EQ(p.X[4], 0);
    EXPECT_EQ(p.Mark[0], 1);
    EXPECT_EQ(p.Mark[5], 2);
    // Both sides give 3 + 3 = 6 segments; with the last flag false only the three segments flagged
    // latest remain.
    const auto all = Draw_Sketch_Rings(p, 400, 300, true, true);
    EXPECT_EQ(all.size(), std::size_t(6));
    const auto red = Draw_Sketch_Rings(p, 400, 300, true, false);
    EXPECT_EQ(red.size(), std::size_t(3));
    for (const auto& l : red)
        EXPECT_TRUE(l.latest);
    // Every line inside the margins of the view.
    for (const auto& l : all) {
        // Margins are a sixteenth of the view, with 1 pixel of slack for rounding: x within
        // 24..376 for width 400, y within 17..283 for height 300.
        EXPECT_GE(std::min(l.x1, l.x2), 400 / 16 - 1);
        EXPECT_LE(std::max(l.x1, l.x2), 400 - 400 / 16 + 1);
        EXPECT_GE(std::min(l.y1, l.y2), 300 / 16 - 1);
        EXPECT_LE(std::max(l.y1, l.y2), 300 - 300 / 16 + 1);
    }
    // A point at longitude 72.5 on one side prevents the whole sketch.
    t[1] = Init_Point_Table(
        Get_Coord_Rows(QStringLiteral("1,3,72.3000,39.1,116.2,39.1,116.2,39.2,0,0,0,"), 0));
    // One point on one side is enough to refuse the whole sketch.
    EXPECT_FALSE(Build_Sketch_Points(t, p));
    // A ring of two points, or nothing at all.
    t[1] = Init_Point_Table(Get_Coord_Rows(QStringLiteral("1,2,116.1,39.1,116.2,39.1,0,0,0,"), 0));
    // A two-point ring is refused, and so are two empty tables.
    EXPECT_FALSE(Build_Sketch_Points(t, p));
    EXPECT_FALSE(Build_Sketch_Points({Init_Point_Table({}), Init_Point_Table({})}, p));
}

// Every point coincides, so the drawing has no extent; the lines must still stay inside the
// 400-pixel width.
TEST(Sketch, OnePointEverywhereDrawsWithoutFailing) {
    std::array<PointTable, 2> t{
        Init_Point_Table(
            Get_Coord_Rows(QStringLiteral("1,3,116.1,39.1,116.1,39.1,116.1,39.1,0,0,0,"), 0)),
        Init_Point_Table({})};
    SketchPoints p;
    ASSERT_TRUE(Build_Sketch_Points(t, p));
    for (const auto& l : Draw_Sketch_Rings(p, 400, 300, true, true)) {
        EXPECT_GE(l.x1, 0);
        EXPECT_LE(l.x1, 400);
    }
}

// The panel for a removed, an added, an unchanged and a changed row.
TEST(CoordPanel, SidesFollowTheRowsMark) {
    // The coordinate column follows the shown columns: with 4 shown, the hidden coordinates sit at
    // index 5 of each row.
    CompGrid g;
    g.shownColumns = 4;
    const QString a = kArea;
    const QString b = QStringLiteral("1,3,116.3,39.1,116.4,39.1,116.4,39.2,0,0,0,");
    auto row = [&](QString mark, QString name, QString col3, QString hidden) {
        CompRow r;
        r.cells = {mark, QStringLiteral("G1"), name, col3, QStringLiteral("x"), hidden};
        r.changed.assign(6, false);
        g.rows.push_back(r);
    };
    // The mark after the number tells the kind: "-" removed, "+" added, none unchanged, "*"
    // changed.
    row("1 -", "removed", "-", a);
    row("2 +", "added", "-", a);
    row("3", "same", "-", a);
    row("4 *", QStringLiteral("[现]new\r[原]old"), QStringLiteral("变化"), a + "!!!!!" + b);
    const int tab = 3; // name in column 2, area layout
    const QString shown = Coord_Show_Text(a, 0);
    // A removed row fills only text[1], an added row only text[0], an unchanged row both from the
    // same text.
    CoordPanel p = Show_Row_Coords(g, 0, tab, false);
    EXPECT_EQ(p.text[0], QString());
    EXPECT_EQ(p.text[1], shown);
    p = Show_Row_Coords(g, 1, tab, false);
    EXPECT_EQ(p.text[0], shown);
    EXPECT_EQ(p.text[1], QString());
    p = Show_Row_Coords(g, 2, tab, false);
    EXPECT_EQ(p.text[0], shown);
    EXPECT_EQ(p.text[1], shown);
    // The title is the part after "[现]" up to "\r"; text[1] comes from the text after "!!!!!".
    p = Show_Row_Coords(g, 3, tab, false);
    EXPECT_EQ(p.title, QStringLiteral("new"));
    EXPECT_EQ(p.text[1], Coord_Show_Text(b, 0));

    // With point tables asked for, the removed row checks only box 1 and disables the boxes; its
    // empty table 0 still has two rows.
    p = Show_Row_Coords(g, 0, tab, true);
    EXPECT_EQ(p.checked, (std::array<bool, 2>{false, true}));
    EXPECT_FALSE(p.boxesEnabled);
    EXPECT_EQ(p.tables[0].rowCount(), 2);
    EXPECT_GT(p.tables[1].rowCount(), 2);
    p = Show_Row_Coords(g, 2, tab, true);
    EXPECT_EQ(p.checked, (std::array<bool, 2>{true, false}));
    // The changed row enables the boxes and fills both tables.
    p = Show_Row_Coords(g, 3, tab, true);
    EXPECT_TRUE(p.boxesEnabled);
    EXPECT_GT(p.tables[0].rowCount(), 2);
    EXPECT_GT(p.tables[1].rowCount(), 2);
}
