// Row checks in their three modes, and the area of rings with holes.
#include "GridFixture.h"
#include "gridgraph/RingDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace gridgraph;
using gridtest::setRows;
using platform::ui::Answer;

namespace {

// Three points of a geographic ring as point number, longitude and latitude in the DDD.MMSS form
// that Get_Divi_Degree reads, so 116.3000 is 116°30′; three is the fewest points a ring may have.
const QString kGeoRing[] = {QStringLiteral("J1|116.3000|39.5000"),
                            QStringLiteral("J2|116.3100|39.5000"),
                            QStringLiteral("J3|116.3100|39.5100")};

// One parameterised check: coordType goes to setZB_Type (1 geographic, 0 plane below), mode to
// Check_ZB, answers reply to the questions in order, result is what CheckZB() must report and
// messages lists every shown text in order.
struct CheckCase {
    const char* name;
    int coordType;
    QStringList rows;
    int mode;
    std::vector<Answer> answers; // for the questions, in order
    bool result;
    QStringList messages;
};

// Puts the three kGeoRing rows ahead of the given ones; with an empty tail the ring never gets its
// closing "*" row, which is how the open-last-ring cases are built.
QStringList geo(std::initializer_list<const char*> tail) {
    QStringList rows{kGeoRing[0], kGeoRing[1], kGeoRing[2]};
    for (auto t : tail)
        rows << QString::fromUtf8(t);
    return rows;
}

QStringList plane(std::initializer_list<const char*> rows) {
    QStringList out;
    for (auto r : rows)
        out << QString::fromUtf8(r);
    return out;
}

class Checks : public ::testing::TestWithParam<CheckCase> {};

// Replies are queued before Check_ZB runs because the script answers each question from its queue
// in order; a case that queues No expects the check to fail.
TEST_P(Checks, ResultAndMessages) {
    const auto& c = GetParam();
    GridGraphModel m;
    setRows(m, c.rows);
    m.setZB_Type(c.coordType);
    platform::ui::MessageScript script;
    for (auto a : c.answers)
        script.queue(a);
    int mode = c.mode;
    m.Check_ZB(mode);
    EXPECT_EQ(m.CheckZB(), c.result);
    // Whole lists are compared, so an extra, missing or reordered message fails the case just like
    // a wrong text.
    EXPECT_EQ(gridtest::texts(script), c.messages);
    // Errors: exclamation, OK, "错误"; questions: question icon, Yes/No, "警告".
    for (const auto& msg : script.shown()) {
        // Yes/No buttons mark a question; any other message must be an error with only an OK
        // button.
        const bool question = msg.buttons == platform::ui::Buttons::YesNo;
        if (!question) {
            EXPECT_EQ(msg.buttons, platform::ui::Buttons::Ok) << msg.text.toStdString();
        }
        EXPECT_EQ(msg.title, question ? QStringLiteral("警告") : QStringLiteral("错误"));
        EXPECT_EQ(msg.icon, question ? platform::ui::Icon::Question : platform::ui::Icon::Warning)
            << msg.text.toStdString();
    }
}

// A closing row "*|a|b|mark|kind" ends each ring, its coordinate cells holding the two elevations.
// Mode 0 refuses equal elevations and an open last ring and asks about incomplete elevations; mode
// 1 passes equal and incomplete elevations silently but refuses an open last ring and an empty
// grid; mode 2 passes an empty grid, letters in a coordinate and an open last ring yet still asks
// about incomplete elevations. Message row numbers count data rows from 1, so a row after geo()'s
// three is row 4.
const CheckCase kChecks[] = {
    {"valid geographic ring", 1, geo({"*|120|80||1"}), 0, {}, true, {}},
    {"empty grid mode 0", 1, {}, 0, {}, false, {"坐标数据不完整..."}},
    {"empty grid mode 1", 1, {}, 1, {}, false, {"坐标数据不完整..."}},
    {"empty grid mode 2", 1, {}, 2, {}, true, {}},
    {"empty point number",
     1,
     geo({"|116.3|39.5", "*|1|0||1"}),
     2,
     {},
     false,
     {"第4行<拐点号>列中必须填写数值..."}},
    {"two points only, every mode",
     1,
     {kGeoRing[0], kGeoRing[1], "*|1|0||1"},
     2,
     {},
     false,
     {"第3行以上区域拐点个数小于3..."}},
    {"kind 1.4 passes as 1", 1, geo({"*|120|80||1.4"}), 0, {}, true, {}},
    {"kind 1.5 refused", 1, geo({"*|120|80||1.5"}), 1, {}, false, {"第4行<性质>数据填写错误..."}},
    {"kind -1.5 refused", 1, geo({"*|120|80||-1.5"}), 2, {}, false, {"第4行<性质>数据填写错误..."}},
    {"equal elevations refused in mode 0",
     1,
     geo({"*|80|80||1"}),
     0,
     {},
     false,
     {"第4行<止标高>应小于<起标高>..."}},
    {"equal elevations pass in mode 1", 1, geo({"*|80|80||1"}), 1, {}, true, {}},
    {"equal elevations pass in mode 2", 1, geo({"*|80|80||1"}), 2, {}, true, {}},
    {"incomplete elevations asked in mode 0, yes",
     1,
     geo({"*|120|||1"}),
     0,
     {Answer::Yes},
     true,
     {"第4行<标高>数据不全,继续?"}},
    {"incomplete elevations asked in mode 2, no",
     1,
     geo({"*||80||1"}),
     2,
     {Answer::No},
     false,
     {"第4行<标高>数据不全,继续?"}},
    {"incomplete elevations silent in mode 1", 1, geo({"*|||| "}), 1, {}, true, {}},
    {"point number of four Chinese characters passes",
     1,
     {"测试拐点|116.3|39.5", kGeoRing[1], kGeoRing[2], "*|1|0||1"},
     0,
     {},
     true,
     {}},
    {"point number of five Chinese characters refused",
     1,
     {"测试拐点号|116.3|39.5", kGeoRing[1], kGeoRing[2], "*|1|0||1"},
     2,
     {},
     false,
     {"第1行<拐点号>数据填写超长(>8)..."}},
    {"letters in a coordinate",
     1,
     {"J1|116.3|abc", kGeoRing[1], kGeoRing[2], "*|1|0||1"},
     1,
     {},
     false,
     {"第1行<坐标>列必须输入数据值..."}},
    {"letters pass mode 2",
     1,
     {"J1|116.3|abc", kGeoRing[1], kGeoRing[2], "*|1|0||1"},
     2,
     {},
     true,
     {}},
    {"longitude 70 and 140 pass",
     1,
     {"a|70|0", "b|140|55", "c|140|0", "*|1|0||1"},
     0,
     {},
     true,
     {}},
    {"longitude 140.0001 refused",
     1,
     {"a|140.0001|30", "b|140|55", "c|140|0", "*|1|0||1"},
     0,
     {},
     false,
     {"第1行<经度坐标>列数据超范围..."}},
    {"latitude 55.0001 refused",
     1,
     {"a|120|55.0001", "b|140|55", "c|140|0", "*|1|0||1"},
     0,
     {},
     false,
     {"第1行<纬度坐标>列数据超范围..."}},
    {"plane bounds inclusive",
     0,
     plane({"1|1000000|10000000", "2|10000000|100000000", "3|5000000|50000000", "*|1|0||1"}),
     0,
     {},
     true,
     {}},
    {"plane X below range",
     0,
     plane({"1|999999|39500000", "2|3500000|39500000", "3|3500100|39500100", "*|1|0||1"}),
     0,
     {},
     false,
     {"第1行<X_坐标>列数据超范围..."}},
    {"plane Y above range",
     0,
     plane({"1|3500000|100000001", "2|3500000|39500000", "3|3500100|39500100", "*|1|0||1"}),
     0,
     {},
     false,
     {"第1行<Y_坐标>列数据超范围..."}},
    {"equal consecutive plane points asked",
     0,
     plane({"1|3500000|39500000", "2|3500000|39500000", "3|3500100|39500100", "*|1|0||1"}),
     0,
     {Answer::No},
     false,
     {"第2行区域坐标填写不合理(与上点相同),继续?"}},
    {"first point not compared with the ring before",
     0,
     plane({"1|3500000|39500000", "2|3500100|39500000", "3|3500100|39500100", "*|1|0||1",
            "4|3500100|39500100", "5|3500200|39500000", "6|3500300|39500100", "*|1|0||1"}),
     0,
     {},
     true,
     {}},
    {"geographic points never compared",
     1,
     {kGeoRing[0], kGeoRing[0], kGeoRing[2], "*|1|0||1"},
     0,
     {},
     true,
     {}},
    {"open last ring refused in mode 0", 1, geo({}), 0, {}, false, {"最后一个区域没有结束标记..."}},
    {"open last ring refused in mode 1", 1, geo({}), 1, {}, false, {"最后一个区域没有结束标记..."}},
    {"open last ring passes mode 2", 1, geo({}), 2, {}, true, {}},
    {"dangling ring end in row 1",
     1,
     {"*|1|0||1"},
     0,
     {},
     false,
     {"第1行以上区域拐点个数小于3..."}},
};

// The range cases above pin inclusive bounds: longitude 70 to 140, latitude 0 to 55, plane X 1 000
// 000 to 10 000 000 and Y 10 000 000 to 100 000 000. Equal consecutive plane points raise a
// question, but a ring's first point is not compared with the ring before and geographic points
// never are.
INSTANTIATE_TEST_SUITE_P(Modes, Checks, ::testing::ValuesIn(kChecks));

// A passing check writes a default into the empty kind cell of the closing row, row 4 here, so the
// grid then shows "1" where nothing was typed.
TEST(Checks, EmptyKindCellsShowOneAfterTheCheck) {
    GridGraphModel m;
    setRows(m, geo({"*|120|80||"}));
    m.setZB_Type(1);
    platform::ui::MessageScript script;
    int mode = 0;
    m.Check_ZB(mode);
    EXPECT_TRUE(m.CheckZB());
    EXPECT_EQ(m.Area_Flex.text(4, col::Kind), QStringLiteral("1"));
}

// Mode 1 refuses the open last ring, so Graph_Draw shows that message, stays off the drawing face
// and raises FrameZB once, the event a host uses to bring its grid controls back.
TEST(Checks, GraphDrawFailureReturnsToTheGridFace) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, geo({}));
    m.setZB_Type(1);
    platform::ui::MessageScript script;
    int mode = 1;
    m.Graph_Draw(mode);
    EXPECT_EQ(script.lastText(), QStringLiteral("最后一个区域没有结束标记..."));
    EXPECT_FALSE(m.drawingFace);
    EXPECT_EQ(rec.frameZB, 1);
}

// HSzoom_Change(8) shows as Turn_Angle −8 and VSzoom_Change(30) as Tilt_Angle 30; a redraw after
// COORCOM keeps both, and only with Grid_Changed set does the next draw reset them to 0 and 5.
TEST(Checks, SecondGraphDrawKeepsTheView) {
    GridGraphModel m;
    setRows(m, geo({"*|1|0||1"}));
    m.setZB_Type(1);
    platform::ui::MessageScript script;
    int mode = 1;
    m.Graph_Draw(mode);
    ASSERT_TRUE(m.drawingFace);
    m.HSzoom_Change(8);
    m.VSzoom_Change(30);
    m.COORCOM();
    m.Graph_Draw(mode);
    EXPECT_EQ(m.Turn_Angle, -8);
    EXPECT_EQ(m.Tilt_Angle, 30);
    m.Grid_Changed = true;
    m.Graph_Draw(mode);
    EXPECT_EQ(m.Turn_Angle, 0);
    EXPECT_EQ(m.Tilt_Angle, 5);
}

// 300 rings of four rows each: the check's ring count and the ring list built by Area_Calc must
// both reach 300, so neither stops at a smaller fixed number.
TEST(Checks, ManyRingsDoNotOverflow) {
    QStringList rows;
    for (int i = 0; i < 300; ++i)
        rows << kGeoRing[0] << kGeoRing[1] << kGeoRing[2] << QStringLiteral("*|1|0||1");
    GridGraphModel m;
    setRows(m, rows);
    m.setZB_Type(1);
    platform::ui::MessageScript script;
    int mode = 0;
    m.Check_ZB(mode);
    EXPECT_TRUE(m.CheckZB());
    EXPECT_EQ(m.checkRingCount, 300);
    m.Area_Calc();
    EXPECT_EQ(m.rings.Ring_Count, 300);
}

// Squares in plane metres, 3-degree zone 39.
QStringList square(double x0, double y0, double side, const char* trailer) {
    // Each corner becomes "no|x|y" with two decimals, e.g. pt("2", 3500000 + 2000, 39500000) gives
    // "2|3502000.00|39500000.00".
    auto pt = [](const char* no, double x, double y) {
        return QStringLiteral("%1|%2|%3")
            .arg(QString::fromUtf8(no))
            .arg(x, 0, 'f', 2)
            .arg(y, 0, 'f', 2);
    };
    // The four corners in order round the square, then the caller's closing row, whose last cell
    // sets the ring's kind.
    return {pt("1", x0, y0), pt("2", x0 + side, y0), pt("3", x0 + side, y0 + side),
            pt("4", x0, y0 + side), QString::fromUtf8(trailer)};
}

// A 2 000 m square of kind 1 (4 km²) holds a 1 000 m square of kind −1 (1 km²), and a separate
// ring has kind 0: the total is 4 − 1 = 3 with the kind-0 ring adding nothing, while each
// Ring_Area stays its own unsigned size in km².
TEST(Area, RingWithHoleAndExcludedRing) {
    QStringList rows = square(3500000, 39500000, 2000, "*|100|0|外|1");
    rows << square(3500500, 39500500, 1000, "*|100|0|孔|-1");
    rows << square(3600000, 39600000, 1000, "*|100|0|不计|0");
    GridGraphModel m;
    setRows(m, rows);
    platform::ui::MessageScript script;
    m.Area_Calc();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(m.Area_Size(), QStringLiteral("3.000 "));
    ASSERT_EQ(m.rings.Ring_Count, 3);
    EXPECT_NEAR(m.rings.Mine_Rings[0].Ring_Area, 4.0, 1e-4);
    EXPECT_NEAR(m.rings.Mine_Rings[1].Ring_Area, 1.0, 1e-4);
}

TEST(Area, GeographicRingAgainstItsPlaneArea) {
    // One minute by one minute at 39°30′N, about 1.853 km × 1.432 km.
    GridGraphModel m;
    setRows(m, {"a|116.3000|39.3000", "b|116.3100|39.3000", "c|116.3100|39.3100",
                "d|116.3000|39.3100", "*|1|0||1"});
    m.setZB_Type(1);
    m.Area_Calc();
    const double area = m.rings.Mine_Rings[0].Ring_Area;
    EXPECT_NEAR(area, 2.655, 0.01);
}

TEST(Area, PointsOutsideEveryZoneStillMeasure) {
    // Y between 10 000 000 and 11 000 000 passes the check but lies in no zone.
    GridGraphModel m;
    // A 1 000 m square at Y 10 500 000 still measures 1.000 km² with no message shown.
    setRows(m, square(3500000, 10500000, 1000, "*|1|0||1"));
    platform::ui::MessageScript script;
    m.Area_Calc();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(m.Area_Size(), QStringLiteral("1.000 "));
}

TEST(Area, FailedCheckKeepsThePreviousText) {
    GridGraphModel m;
    setRows(m, square(3500000, 39500000, 1000, "*|1|0||1"));
    m.Area_Calc();
    EXPECT_EQ(m.Area_Size(), QStringLiteral("1.000 "));
    // mid(0, 4) drops the closing row, leaving an open ring; Area_Calc then shows the open-ring
    // message and Area_Size keeps the 1.000 of the run before.
    setRows(m, square(3500000, 39500000, 1000, "*|1|0||1").mid(0, 4));
    platform::ui::MessageScript script;
    m.Area_Calc();
    EXPECT_EQ(m.Area_Size(), QStringLiteral("1.000 "));
    EXPECT_EQ(script.lastText(), QStringLiteral("最后一个区域没有结束标记..."));
}

// Ring i of n gets green 255·i/n truncated and red 255 minus that: with two rings ring 1 gives
// 127.5 → green 127, red 128; with three, ring 1 is 170 red and 85 green, ring 2 the reverse.
TEST(Rings, ColoursRunFromRedToGreen) {
    QStringList rows;
    for (int i = 0; i < 3; ++i)
        rows << kGeoRing[0] << kGeoRing[1] << kGeoRing[2] << QStringLiteral("*|1|0||1");
    GridGraphModel m;
    setRows(m, rows.mid(0, 8));
    m.Build_Rings();
    EXPECT_EQ(m.rings.Mine_Rings[1].Ring_Color, qRgb(128, 127, 0));
    setRows(m, rows);
    m.Build_Rings();
    EXPECT_EQ(m.rings.Mine_Rings[1].Ring_Color, qRgb(170, 85, 0));
    EXPECT_EQ(m.rings.Mine_Rings[2].Ring_Color, qRgb(85, 170, 0));
}

TEST(Rings, GeometryHelpers) {
    // Get_Divi_Degree reads DDD.MMSS and pads the text to four decimals in place: "120.3" becomes
    // "120.3000", 120 + 30/60 = 120.5; in "120.30456" only 30′45″ count, and empty text gives 0.
    QString t = QStringLiteral("120.3");
    EXPECT_DOUBLE_EQ(Get_Divi_Degree(t), 120.5);
    EXPECT_EQ(t, QStringLiteral("120.3000"));
    t = QStringLiteral("120.30456");
    EXPECT_DOUBLE_EQ(Get_Divi_Degree(t), 120 + 30.0 / 60 + 45.0 / 3600);
    t = QString();
    EXPECT_EQ(Get_Divi_Degree(t), 0);
    t = QStringLiteral("120");
    EXPECT_EQ(Get_Divi_Degree(t), 120);
    // Rotating (1, 0) by π/2 about the origin gives (0, −1), a clockwise turn in these axes.
    double x = 1, y = 0, a = 3.14159265358979 / 2, cx = 0, cy = 0;
    rotate2d(x, y, a, cx, cy);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    ViewTransform v;
    v.World_MinX = 100;
    v.View_ScaleX = 2;
    v.View_Bottom = 500;
    v.World_MinY = 50;
    v.View_ScaleY = 2;
    int px = 110, py = 60;
    // Screen x = (110 − 100)·2 = 20; screen y counts up from View_Bottom: 500 − (60 − 50)·2 = 480.
    Tran_Real_To_Screen_XY(v, px, py);
    EXPECT_EQ(px, 20);
    EXPECT_EQ(py, 480);
}

// A point row after one closed ring starts a second ring that never closes: Ring_Count stays 1
// while the legend also holds a row for the unfinished record.
TEST(Rings, OpenLastRingLeavesAnUnfinishedRecord) {
    GridGraphModel m;
    setRows(m, geo({"*|1|0||1", "x|116.3|39.5"}));
    m.Build_Rings();
    m.Fill_Legend();
    EXPECT_EQ(m.rings.Ring_Count, 1);
    EXPECT_EQ(m.BGlist.size(), 2u);
    // No data row at all: one empty record, one legend row, nothing drawn.
    setRows(m, {});
    m.Build_Rings();
    m.Fill_Legend();
    EXPECT_EQ(m.rings.Ring_Count, 0);
    EXPECT_EQ(m.rings.Mine_Rings.size(), 1u);
    EXPECT_EQ(m.BGlist.size(), 1u);
    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    EXPECT_FALSE(Draw_Rings(p, img.size(), m));
}

// Text in degree form becomes degrees × 100800, while plane values outside every zone band are
// kept as they are; with no setZB_Type call, the values alone decide which happens.
TEST(Rings, PointsBecomeDegreesTimes100800) {
    struct Case {
        const char* x;
        const char* y;
        double lon, lat; // expected degrees; NaN: taken unconverted
    } cases[] = {
        {"116.3000", "39.5000", 116.5, 39 + 50.0 / 60},
        {"3500000", "24000000", 3500000, 24000000}, // the band edge is no zone
        {"3500000", "10500000", 3500000, 10500000}, // below every zone
        {"3500000", "48000000", 3500000, 48000000},
    };
    for (const auto& c : cases) {
        GridGraphModel m;
        setRows(m,
                {QStringLiteral("a|%1|%2").arg(c.x, c.y), QStringLiteral("b|%1|%2").arg(c.x, c.y),
                 QStringLiteral("c|%1|%2").arg(c.x, c.y), QStringLiteral("*|1|0||1")});
        m.Build_Rings();
        ASSERT_EQ(m.rings.Ring_Count, 1) << c.x;
        EXPECT_NEAR(m.rings.Mine_Rings[0].Point_X[0], c.lon * 100800, 1e-6) << c.x << " " << c.y;
        EXPECT_NEAR(m.rings.Mine_Rings[0].Point_Y[0], c.lat * 100800, 1e-6) << c.x << " " << c.y;
    }
    // A plane point inside a zone band is projected back to degrees.
    GridGraphModel m;
    setRows(m, square(3500000, 39500000, 1000, "*|1|0||1"));
    m.Build_Rings();
    // A plane point in zone 39 comes back near 117° longitude and 31.6° latitude.
    EXPECT_NEAR(m.rings.Mine_Rings[0].Point_X[0] / 100800, 117, 0.1);
    EXPECT_NEAR(m.rings.Mine_Rings[0].Point_Y[0] / 100800, 31.6, 0.1);
}

} // namespace

namespace {

// Three rings whose closing rows carry start elevations 100, 101 and 102; drawRings becomes a
// counter before the first Graph_Draw and is reset after it, so each test counts only its own
// redraws.
struct LegendFixture : ::testing::Test {
    GridGraphModel m;
    int draws = 0;
    void SetUp() override {
        QStringList rows;
        for (int i = 0; i < 3; ++i)
            rows << kGeoRing[0] << kGeoRing[1] << kGeoRing[2]
                 << QStringLiteral("*|%1|0||1").arg(100 + i);
        setRows(m, rows);
        m.setZB_Type(1);
        m.ports.drawRings = [this] { ++draws; };
        int mode = 1;
        m.Graph_Draw(mode);
        draws = 0;
    }
    // The Mark column of each legend row, top to bottom.
    QStringList marks() const {
        QStringList out;
        for (const auto& r : m.BGlist)
            out << r.Mark;
        return out;
    }
    // The Index column, which follows each ring as its legend row moves.
    QStringList order() const {
        QStringList out;
        for (const auto& r : m.BGlist)
            out << r.Index;
        return out;
    }
};

TEST_F(LegendFixture, RowsShowElevationsAreaAndColour) {
    ASSERT_EQ(m.BGlist.size(), 3u);
    // Legend Elev joins the ring's start and end elevations with a comma; after Graph_Draw every
    // row starts ticked, the first in ring 0's red.
    EXPECT_EQ(m.BGlist[1].Elev, QStringLiteral("101,0"));
    EXPECT_EQ(m.BGlist[0].Color, qRgb(255, 0, 0));
    EXPECT_EQ(m.BGlist[0].Mark, QStringLiteral("√"));
}

TEST_F(LegendFixture, MarksToggleOneOrAll) {
    // A click whose start and end row match toggles only that row; a range gives every row the
    // opposite of its first row's mark, so two header clicks untick then tick all, and each of the
    // three calls asks for one redraw.
    m.BGlist_MouseDown(1, 2, 0, 2);
    EXPECT_EQ(marks(), (QStringList{"√", "", "√"}));
    // The header click selects rows 1 to the last: all follow the first row.
    m.BGlist_MouseDown(1, 1, 0, 3);
    EXPECT_EQ(marks(), (QStringList{"", "", ""}));
    m.BGlist_MouseDown(1, 1, 0, 3);
    EXPECT_EQ(marks(), (QStringList{"√", "√", "√"}));
    EXPECT_EQ(draws, 3);
}

TEST_F(LegendFixture, RightClickMovesARowToTheBottomOnlyInTheSolidVerticalView) {
    // A right click moves a row to the bottom only in a vertical, non-transparent view, so Index 0
    // ends last; the last row cannot move further.
    m.BGlist_MouseDown(2, 1, 3, 1);
    EXPECT_EQ(order(), (QStringList{"0", "1", "2"})); // horizontal view: nothing
    ViewOptions o = m.options;
    o.horizontal = false;
    m.setOption(o);
    m.BGlist_MouseDown(2, 1, 3, 1);
    EXPECT_EQ(order(), (QStringList{"0", "1", "2"})); // transparent: nothing
    o.transparent = false;
    m.setOption(o);
    m.BGlist_MouseDown(2, 1, 2, 1);
    EXPECT_EQ(order(), (QStringList{"1", "2", "0"}));
    m.BGlist_MouseDown(2, 3, 0, 3); // the last row stays
    EXPECT_EQ(order(), (QStringList{"1", "2", "0"}));
}

TEST_F(LegendFixture, ColourGoesToTheRingOfTheRow) {
    m.BGlist_MouseDown(2, 1, 0, 1); // no effect in the horizontal view
    // setRingColor takes the 1-based legend row: row 2 colours Mine_Rings[1] and its legend entry
    // alike.
    m.setRingColor(2, qRgb(1, 2, 3));
    EXPECT_EQ(m.rings.Mine_Rings[1].Ring_Color, qRgb(1, 2, 3));
    EXPECT_EQ(m.BGlist[1].Color, qRgb(1, 2, 3));
}

TEST_F(LegendFixture, HiddenRingsAreNotDrawnButKeepTheWindow) {
    QImage all(200, 200, QImage::Format_ARGB32_Premultiplied);
    QImage some = all;
    {
        QPainter p(&all);
        ASSERT_TRUE(Draw_Rings(p, all.size(), m));
    }
    // Unticking rows 1 and 2 changes the picture while Draw_Rings still succeeds.
    m.BGlist_MouseDown(1, 1, 0, 1);
    m.BGlist_MouseDown(1, 2, 0, 2);
    {
        QPainter p(&some);
        ASSERT_TRUE(Draw_Rings(p, some.size(), m));
    }
    EXPECT_NE(all, some);
    // The legend out of step with the rings: nothing is drawn.
    m.BGlist.pop_back();
    QPainter p(&some);
    EXPECT_FALSE(Draw_Rings(p, some.size(), m));
}

} // namespace
