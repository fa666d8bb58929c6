// Coordinate texts read into point rings, and the load of a zoning's
// features into the layers with bound keys.
#include "map/core/MapFeatures.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/Runtime.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <charconv>

namespace {

using namespace map;

std::string pointsText(const Map_Feature_Rec& f) {
    // Writes each point as "(x,y)" in order, so one string compares a whole layout of rings,
    // closing points and separators.
    std::string s;
    for (const Map_Point& p : f.Points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// 120.3000 is 120.5 degrees, 30.1500 is 30.25, 120.4500 is 120.75, 30.3000 is 30.5.
const QString kSquare =
    QStringLiteral("4,120.3000,30.1500,120.4500,30.1500,120.4500,30.3000,120.3000,30.3000,");
// The square in map units, closed by repeating its first point.
const std::string kSquarePts =
    "(12050000,3025000)(12075000,3025000)(12075000,3050000)(12050000,3050000)(12050000,3025000)";
// A three-point ring. Its expected points in kInnerPts end with the first point again.
const QString kInner = QStringLiteral("3,120.3600,30.2000,120.4000,30.2000,120.4000,30.2400,");
// 120.36 = 120.6, 30.2 = 30.33333, 120.4 = 120.66667, 30.24 = 30.4
const std::string kInnerPts =
    "(12060000,3033333)(12066667,3033333)(12066667,3040000)(12060000,3033333)";

TEST(ParseFeatureCoordinates, RingsSeparatorsAndFailures) {
    struct Case {
        bool mining;
        QString text;
        std::string points; // "" for none
        const char* what;
    };
    // A failing text leaves no points at all rather than a partial ring. In the last case, the 0
    // point has already put a (0,0) separator into the feature, so the ring's own separator comes
    // out as (0,-1).
    const Case cases[] = {
        {false, QStringLiteral("1,") + kSquare + QStringLiteral("0,0,0,"), kSquarePts + "(0,0)",
         "one ring, closed"},
        {false,
         QStringLiteral("2,") + kSquare + QStringLiteral("0,0,0,") + kInner +
             QStringLiteral("0,0,0,"),
         kSquarePts + "(0,0)" + kInnerPts + "(0,-1)", "area: the second ring is a hole"},
        {true,
         QStringLiteral("2,3,1,120.3600,30.2000,2,120.4000,30.2000,3,120.4000,30.2400,0,0,,1,"
                        "3,1,120.3600,30.2000,2,120.4000,30.2000,3,120.4000,30.2400,0,0,,1,"),
         kInnerPts + "(0,0)" + kInnerPts + "(0,0)", "mining: every separator (0,0)"},
        {false,
         QStringLiteral("1,5,120.3000,30.1500,120.4500,30.1500,120.4500,30.3000,120.3000,30.3000,"
                        "120.3000,30.1500,0,0,0,"),
         kSquarePts + "(0,0)", "a ring closed in the text gets no second closing point"},
        {false, QStringLiteral("1,") + kSquare + QStringLiteral("0,0,0"), kSquarePts + "(0,0)",
         "the last end value without its comma"},
        {false, QStringLiteral("1,") + kSquare + QStringLiteral("0,0,"), kSquarePts + "(0,0)",
         "the end cut short by a whole value"},
        {false, QStringLiteral("1,") + kSquare + QStringLiteral("0,0,123"), "",
         "more than two characters where an end value should be"},
        {false, QStringLiteral("1,4,120.3000,30.1500,120.4500,30.1500,120.4500,"), "",
         "a text stopping inside a ring"},
        {false, QStringLiteral("1,0,0,0,0,"), "", "a ring of no points"},
        {false, QStringLiteral("120.3000 30.1500"), "", "no comma at all"},
        {false, QString(), "", "empty"},
        {false,
         QStringLiteral("1,4,120.3000,30.1500,0,30.1500,120.4500,30.3000,120.3000,30.3000,0,0,0,"),
         "(12050000,3025000)(0,0)(12075000,3050000)(12050000,3050000)(12050000,3025000)(0,-1)",
         "a point with a 0 value is a separator"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh feature and extent, so no case sees another's points or
        // bounds.
        Map_Feature_Rec f;
        f.Coord_Text = c.text;
        Map_Extent e;
        Parse_Feature_Coordinates(f, c.mining, e);
        EXPECT_EQ(pointsText(f), c.points) << c.what;
        if (c.points.empty()) {
            // On failure the bounds stay at their initial values and the extent stays empty.
            EXPECT_EQ(f.Min_Lon, -1) << c.what;
            EXPECT_EQ(f.Min_X, 0) << c.what;
            EXPECT_TRUE(e.Empty()) << c.what;
        }
    }
}

TEST(ParseFeatureCoordinates, BoundsAndExtent) {
    Map_Feature_Rec a, b;
    a.Coord_Text = QStringLiteral("1,") + kSquare + QStringLiteral("0,0,0,");
    b.Coord_Text = QStringLiteral("1,") + kInner + QStringLiteral("0,0,0,");
    Map_Extent e;
    // The extent grows across calls. After b and then a, it is the union, which here equals a's
    // box since a contains b.
    Parse_Feature_Coordinates(b, false, e);
    EXPECT_EQ(e, (Map_Extent{12060000, 12066667, 3033333, 3040000}));
    Parse_Feature_Coordinates(a, false, e);
    EXPECT_EQ(e, (Map_Extent{12050000, 12075000, 3025000, 3050000}));
    // Bounds are kept both in degrees and in map units. 120°30′ is 120.5.
    EXPECT_DOUBLE_EQ(a.Min_Lon, 120.5);
    EXPECT_DOUBLE_EQ(a.Max_Lat, 30.5);
    EXPECT_EQ(a.Min_X, 12050000);
    EXPECT_EQ(a.Max_Y, 3050000);
    // Seconds: 120°30′15″ is 120.5041666…, rounded to the nearest unit.
    Map_Feature_Rec s;
    s.Coord_Text = QStringLiteral("1,3,120.3015,30.1500,120.4000,30.1500,120.4000,30.2000,0,0,0,");
    Map_Extent e2;
    Parse_Feature_Coordinates(s, false, e2);
    ASSERT_FALSE(s.Points.empty());
    // 120 + 30/60 + 15/3600 = 120.5041666…, and × 100000 = 12050416.67, rounded to 12050417.
    EXPECT_EQ(s.Points[0].x, 12050417);
    EXPECT_EQ(s.Points[0].y, 3025000);
    // Only a ring count: read to its end without rings, units from -1 degree.
    Map_Feature_Rec n;
    n.Coord_Text = QStringLiteral("1,");
    Parse_Feature_Coordinates(n, false, e2);
    EXPECT_TRUE(n.Points.empty());
    // A bare ring count gives no points and leaves Min_X at -1 degree in units, -100000.
    EXPECT_EQ(n.Min_X, -100000);
}

// Each geographic value is read as packed degrees from the shortest text of
// its number; texts that write back unchanged are read without that detour,
// and must give the same degrees to the last bit.
TEST(ParseFeatureCoordinates, PackedDegreesAsTheNumbersShortestText) {
    // The reference writes the value with 15 significant digits in general format and then
    // converts that text from packed degrees.
    const auto reference = [](const QString& token) {
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, common::Val(token),
                                     std::chars_format::general, 15);
        return common::DMS_To_Degree(QString::fromLatin1(buf, int(r.ptr - buf)));
    };
    // Tokens with leading zeros, long or overlong fractions, signs, spaces, trailing letters,
    // exponents, non-ASCII digits and repeated points, to compare the reader with the reference on
    // each.
    const char* tokens[] = {
        "120.3015",
        "025.1500",
        "0120.30150000",
        "120.3060",
        "120.6000",
        "120.5960",
        "30.15",
        "120.30152345",
        "120.305999999999",
        "120.3059999999999",
        "120.30151234567891",
        "120.301500000000001",
        "999.999999999999",
        "-120.3015",
        "-025.1500",
        " 120.3015 ",
        "120.3015abc",
        "1.2e2",
        "+120.3015",
        "0.0001",
        "0.00015",
        "0.00001",
        ".5",
        "5.",
        "120",
        "000000000120.3",
        "0.000100000000000001",
        "120.30 15",
        "١٢٠.٣",
        "12.345678901234567890123456789",
        "5",
        "12",
        "5.5",
        "12.5",
        "0.5",
        "0.001",
        "0.0030",
        "0.0599",
        "179.5959",
        "120.30159999",
        "1e-5",
        "  ",
        "120.3015.5",
        "000",
    };
    for (const char* t : tokens) {
        const QString x = QString::fromUtf8(t);
        const QString y = QStringLiteral("30.1500");
        Map_Feature_Rec f;
        // The token is the longitude of all three points, so the feature's minimum and maximum
        // longitude must both equal its degrees.
        f.Coord_Text = QStringLiteral("1,3,%1,%2,%1,%2,%1,%2,0,0,0,").arg(x, y);
        Map_Extent e;
        Parse_Feature_Coordinates(f, false, e);
        const double v = common::Val(x);
        // A value of 0 or of 1000 and above gives no geographic point here, and the feature keeps
        // Min_Lon at -1.
        if (v == 0 || v >= 1000) {
            EXPECT_EQ(f.Min_Lon, -1) << t;
            continue;
        }
        ASSERT_FALSE(f.Points.empty()) << t;
        const double lon = reference(x);
        // EXPECT_EQ on doubles requires the same degrees to the last bit, not just close ones.
        EXPECT_EQ(f.Min_Lon, lon) << t;
        EXPECT_EQ(f.Max_Lon, lon) << t;
        EXPECT_EQ(f.Points[0].x, common::CInt(lon * 100000.0)) << t;
        EXPECT_EQ(f.Min_Lat, reference(y)) << t;
        // The same value as latitude.
        Map_Feature_Rec g;
        // The same token as the latitude, against a fixed longitude of 120.1500.
        g.Coord_Text =
            QStringLiteral("1,3,%2,%1,%2,%1,%2,%1,0,0,0,").arg(x, QStringLiteral("120.1500"));
        Parse_Feature_Coordinates(g, false, e);
        ASSERT_FALSE(g.Points.empty()) << t;
        EXPECT_EQ(g.Min_Lat, lon) << t;
    }
}

TEST(ParseFeatureCoordinates, PlanePointsTakeTheZoneWidthFromY) {
    struct Case {
        double y;
        double width;
    };
    // Each Y is paired with the zone width the reader must take from it: 3, 6 and 1.5 degrees.
    for (const Case c : {Case{39512345.6, 3}, Case{20512345.6, 6}, Case{51512345.6, 1.5}}) {
        const double x = 2834265.06;
        const QString p = QStringLiteral("%1,%2,").arg(common::CStr(x), common::CStr(c.y));
        Map_Feature_Rec f;
        f.Coord_Text = QStringLiteral("1,3,") + p + p + p + QStringLiteral("0,0,0,");
        Map_Extent e;
        Parse_Feature_Coordinates(f, false, e);
        ASSERT_FALSE(f.Points.empty()) << c.y;
        // The expected point is converted at that width and rounded to map units, like the
        // reader's output.
        const common::XY_Pair d = common::planeToDegreeQuiet(c.width, {x, c.y});
        EXPECT_EQ(f.Points[0].x, common::CInt(d.X * 100000)) << c.y;
        EXPECT_EQ(f.Points[0].y, common::CInt(d.Y * 100000)) << c.y;
    }
    // A Y in no zone cannot be placed: no points rather than a wrong place.
    Map_Feature_Rec f;
    // A Y of 5000000 fits none of the zones, so the whole feature is left without points.
    f.Coord_Text = QStringLiteral("1,3,2834265,5000000,2834265,5000100,2834365,5000000,0,0,0,");
    Map_Extent e;
    Parse_Feature_Coordinates(f, false, e);
    EXPECT_TRUE(f.Points.empty());
}

struct MapLoad : ::testing::Test {
    testsupport::PlanFixture plan;
    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        // The dictionary is loaded only once per process. Later tests reuse the open connection.
        if (!common::App().Dict_Conn) {
            common::App().Program_Dir = testsupport::programDir();
            ASSERT_TRUE(common::Load_Dict());
        }
    }
    void exec(const QString& sql, const QVariantList& p) { plan.conn()->execute(sql, p); }
    void zoning(const QString& uid, const QString& type, const QString& dq, const QString& coord) {
        exec(
            QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, NA_AREA_TYPE, "
                           "DQ_UID, NA_AREA_COORDINATE) VALUES (?,?,?,?,?)"),
            {uid, QStringLiteral("示范区划"), type, dq, coord});
    }
    void right(const QString& table, const QString& nameField, const QString& uid,
               const QString& faq, int mineNo, const QString& code, const QString& coord) {
        // Mining tables keep the mineral code in a different column from exploration tables,
        // chosen by whether the table name contains MINING.
        const QString codeField = table.contains(u"MINING") ? QStringLiteral("QT_MAIN_MINE")
                                                            : QStringLiteral("QT_PERAMBULATE_MINE");
        exec(QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, %3, NA_MAP_NO, "
                            "NA_AREA_COORDINATE) VALUES (?,?,?,?,?,?,?)")
                 .arg(table, nameField, codeField),
             {uid, faq, mineNo, QStringLiteral("名称") + uid, code, QStringLiteral("图") + uid,
              coord});
    }
    Map_Layer_Table load(const QString& faq) {
        Map_Layer_Table t = Default_Map_Layers();
        // Each load starts from default layers, so nothing from an earlier load remains. An error
        // text fails the test but the table is still returned.
        const QString err = Load_Map_Data(t, {plan.conn(), common::App().Dict_Conn, faq});
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        return t;
    }
};

const QString kAreaText = QStringLiteral("1,") + kSquare + QStringLiteral("0,0,0,");
const QString kMineText =
    QStringLiteral("1,3,1,120.3600,30.2000,2,120.4000,30.2000,3,120.4000,30.2400,0,0,,1,");

TEST_F(MapLoad, LayersTakeTheZoningsRowsWithTheirTextsAndValueLists) {
    const QString z = QStringLiteral("Z1");
    zoning(z, QStringLiteral("省级重点矿区（勘查区）"), QStringLiteral("DQ1"), kAreaText);
    exec(QStringLiteral("INSERT INTO DB_MAIN_AREA_MESS (DQ_UID, NA_AREA_NAME, NA_AREA_COORDINATE) "
                        "VALUES (?,?,?)"),
         {QStringLiteral("DQ1"), QStringLiteral("大区"), kAreaText});
    // M1 gets two rows, for mine numbers 1 and 2 with different codes. The load must still give
    // one feature for it.
    right(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("M1"),
          z, 1, QStringLiteral("32014"), kMineText);
    // A mineral row of the same right is no second feature.
    right(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("M1"),
          z, 2, QStringLiteral("32015"), kMineText);
    right(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("M2"),
          z, 1, QStringLiteral("32014"), kMineText);
    // M3 has no boundary text and must yield neither a feature nor a code.
    right(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("M3"),
          z, 1, QString(), QString()); // no boundary: no feature, no code
    right(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("NA_ITEM_NAME"),
          QStringLiteral("P1"), z, 1, QStringLiteral("32014"), kAreaText);
    // P9 belongs to zoning Z2 and must not appear when Z1 is loaded.
    right(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("NA_ITEM_NAME"),
          QStringLiteral("P9"), QStringLiteral("Z2"), 1, QStringLiteral("32014"),
          kAreaText); // another zoning

    const Map_Layer_Table t = load(z);
    EXPECT_EQ(t[Layer_Major_Area].Feature_Count(), 1);
    EXPECT_EQ(t[Layer_Major_Area].Features[0].Note_Text[0], QStringLiteral("大区"));
    ASSERT_EQ(t[Layer_Zoning_Area].Feature_Count(), 1);
    EXPECT_EQ(t[Layer_Zoning_Area].Features[0].UID, z);
    EXPECT_EQ(t[Layer_Zoning_Area].Features[0].Note_Text[0], QStringLiteral("示范区划"));
    const Map_Layer_Rec& m = t[Layer_Setted_Mining];
    ASSERT_EQ(m.Feature_Count(), 2);
    EXPECT_EQ(m.Features[0].UID, QStringLiteral("M1"));
    EXPECT_EQ(m.Features[0].Note_Text[0], QStringLiteral("名称M1"));
    EXPECT_EQ(m.Features[0].Note_Text[2], QStringLiteral("图M1"));
    EXPECT_EQ(m.Features[0].Attr_Text[0], QStringLiteral("32014"));
    EXPECT_EQ(pointsText(m.Features[0]), kInnerPts + "(0,0)");
    // Each code once, with its name; the right without a code adds nothing.
    EXPECT_EQ(m.Filter_Values[0],
              QStringLiteral("32014 ") + common::Codes_To_Names(QStringLiteral("32014")) + u';');
    const Map_Layer_Rec& p = t[Layer_Plan_Explore];
    ASSERT_EQ(p.Feature_Count(), 1);
    // For planned rights the map number is the second note text, at index 1.
    EXPECT_EQ(p.Features[0].Note_Text[1], QStringLiteral("图P1")); // planned: map sheet is text 2
    // The fifth value list of the planned-exploration layer is a fixed three-entry list, not taken
    // from the rows.
    EXPECT_EQ(p.Filter_Values[4], QStringLiteral("高风险;低风险;无风险;"));
    // The map's extent is the union of the loaded features: the square, which contains the mining
    // rings.
    EXPECT_EQ(t.Extent, (Map_Extent{12050000, 12075000, 3025000, 3050000}));
}

TEST_F(MapLoad, MajorAreaFromTheReferenceTableOfTheZoningType) {
    // 整装勘查区 row 1 of dict.sys; a plan major area with the same key is not taken.
    zoning(QStringLiteral("Z1"), QStringLiteral("整装勘查区"), QStringLiteral("1"), kAreaText);
    // This plan row has the same key as the dictionary row, but the major area must come from the
    // dictionary table named by the zoning type.
    exec(QStringLiteral("INSERT INTO DB_MAIN_AREA_MESS (DQ_UID, NA_AREA_NAME, NA_AREA_COORDINATE) "
                        "VALUES (?,?,?)"),
         {QStringLiteral("1"), QStringLiteral("计划大区"), kAreaText});
    Map_Layer_Table t = load(QStringLiteral("Z1"));
    ASSERT_EQ(t[Layer_Major_Area].Feature_Count(), 1);
    EXPECT_EQ(t[Layer_Major_Area].Features[0].Note_Text[0],
              common::App()
                  .Dict_Conn->scalar(QStringLiteral("SELECT 区域名称 FROM 整装勘查区 WHERE 序号=1"))
                  .toString());
    EXPECT_FALSE(t[Layer_Major_Area].Features[0].Points.empty());
    // A zoning without a major area after one with it leaves the layer empty.
    zoning(QStringLiteral("Z2"), QStringLiteral("整装勘查区"), QString(), kAreaText);
    // Z2 has no major-area key, so its load leaves that layer empty.
    t = load(QStringLiteral("Z2"));
    EXPECT_EQ(t[Layer_Major_Area].Feature_Count(), 0);
}

// Keys and codes reach the database as values: a quote in a key is a
// character of it, and a key written as a condition matches nothing.
TEST_F(MapLoad, KeysAreBoundNotPastedIntoStatements) {
    const QString z = QStringLiteral("Z'1");
    // The major-area key is written as a condition. Bound as a value, it matches no dictionary
    // row, so the major-area layer stays empty.
    zoning(z, QStringLiteral("整装勘查区"), QStringLiteral("1' OR '1'='1"), kAreaText);
    right(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("K1"), z,
          1, QStringLiteral("32014"), kMineText);
    right(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MINE_NAME"), QStringLiteral("K2"),
          QStringLiteral("Z2"), 1, QStringLiteral("32014"), kMineText);
    const Map_Layer_Table t = load(z);
    EXPECT_EQ(t[Layer_Zoning_Area].Feature_Count(), 1);
    ASSERT_EQ(t[Layer_Plan_Mining].Feature_Count(), 1);
    EXPECT_EQ(t[Layer_Plan_Mining].Features[0].UID, QStringLiteral("K1"));
    EXPECT_EQ(t[Layer_Major_Area].Feature_Count(), 0);
    // The same condition as a zoning key finds no zoning.
    const Map_Layer_Table none = load(QStringLiteral("x' OR '1'='1"));
    for (int i = 0; i < Map_Layer_Count; ++i)
        EXPECT_EQ(none[i].Feature_Count(), 0) << i;
}

TEST_F(MapLoad, NoZoningNoFeaturesAndEveryFilterOff) {
    Map_Layer_Table t = Default_Map_Layers();
    // Filters and features are set up before the load, to show that a load without a zoning clears
    // both.
    t[4].Filter_Active[0] = true;
    t[4].Filter_Allowed[0] = QStringLiteral("32014");
    t[3].Features.resize(2);
    // With no zoning key the load reports no error, empties every layer and leaves the extent
    // empty.
    EXPECT_TRUE(Load_Map_Data(t, {plan.conn(), common::App().Dict_Conn, QString()}).isEmpty());
    for (int i = 0; i < Map_Layer_Count; ++i)
        EXPECT_EQ(t[i].Feature_Count(), 0) << i;
    EXPECT_TRUE(t.Extent.Empty());
    EXPECT_FALSE(t[4].Filter_Active[0]);
    EXPECT_TRUE(t[4].Filter_Allowed[0].isEmpty());
}

} // namespace
