// The check tool's coordinate reading and ring texts.
#include "checktool/spatial/MineSplit.h"
#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/spatial/geo/FieldReader.h"
#include "checktool/spatial/geo/RingText.h"
#include "common/Runtime.h"
#include "common/Coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace checktool::spatial;

namespace {

// Sets the global Ellipsoid_Flag for one scope and puts the saved value back on destruction, so a
// test that stops early still leaves the flag as it found it for the tests after it.
struct EllipsoidScope {
    // Initialised before the constructor body runs, so it holds the flag's value from before the
    // change.
    bool saved = Ellipsoid_Flag;
    explicit EllipsoidScope(bool v) { Ellipsoid_Flag = v; }
    ~EllipsoidScope() { Ellipsoid_Flag = saved; }
};

} // namespace

// Packed text reads as degrees, then minutes and seconds: "35.0730" is 35 + 7/60 + 30/3600 =
// 35.125, and "120.30155" keeps only the 15 whole seconds, 120 + 30/60 + 15/3600, given to eight
// decimals. Empty or non-numeric text gives 0.
TEST(CheckCoord, PackedDegreesIgnoreFractionsOfASecond) {
    struct Case {
        const char* text;
        double degrees;
    } cases[] = {
        {"120.3", 120.5}, {"35.0730", 35.125},
        {"5.3", 5.5},     {"120.30155", 120.50416667},
        {"116", 116},     {"", 0},
        {"abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DMS_Str_To_Degree(QString::fromLatin1(c.text)), c.degrees) << c.text;
}

// The second is rounded before writing, and a carry moves up. 35.99999 is 35°59'59.964", and its
// rounded 60 seconds become "36.0000". 19.6 seconds become "20" in "116.3020". Degrees below ten
// get a leading zero, as in "05.3000".
TEST(CheckCoord, DegreesToPackedTextRoundsTheSecond) {
    struct Case {
        double degrees;
        const char* text;
    } cases[] = {{120.5, "120.3000"},
                 {35.125, "35.0730"},
                 {35.99999, "36.0000"},
                 {5.5, "05.3000"},
                 {116.0 + 30.0 / 60 + 19.6 / 3600, "116.3020"}};
    for (const Case& c : cases)
        EXPECT_EQ(Degree_To_DMS_Str(c.degrees), QString::fromLatin1(c.text)) << c.degrees;
}

// The 500,000 after the leading digits of each Y puts the point on its zone's central meridian.
// The test expects that meridian at 117, to 1e-12, for every zone width and both ellipsoids. The
// latitude only has to fall within a band.
TEST(CheckCoord, CentralMeridianOfEachZoneWidth) {
    struct Case {
        double width, y;
    } cases[] = {{3, 39500000}, {6, 20500000}, {1.5, 77500000}};
    for (Ellipsoid e : {Ellipsoid::Iag1975, Ellipsoid::Krassovsky})
        for (const Case& c : cases) {
            double lon = 0, lat = 0;
            // The overload with an explicit ellipsoid takes the zone width first, then X as
            // northing and Y with its zone digits.
            GK_Coor_To_Degree(e, c.width, 4000000, c.y, lon, lat);
            EXPECT_NEAR(lon, 117, 1e-12) << c.width;
            EXPECT_GT(lat, 35);
            EXPECT_LT(lat, 37);
        }
}

// The overload without an ellipsoid follows Ellipsoid_Flag. With the flag set it must match
// common::planeToDegreeRaw to 1e-10. With the flag cleared, the latitude must move by more than
// 1e-6 degrees but less than 1e-3.
TEST(CheckCoord, EllipsoidFlagChoosesTheConstants) {
    // On the IAG-75 ellipsoid the check tool's inverse is the shared one.
    const double x = 4321987.25, y = 39612345.5;
    double lon = 0, lat = 0, klon = 0, klat = 0;
    {
        EllipsoidScope s(true);
        GK_Coor_To_Degree(3, x, y, lon, lat);
    }
    const common::XY_Pair shared = common::planeToDegreeRaw(3, {x, y});
    EXPECT_NEAR(lon, shared.X, 1e-10);
    EXPECT_NEAR(lat, shared.Y, 1e-10);
    {
        EllipsoidScope s(false);
        GK_Coor_To_Degree(3, x, y, klon, klat);
    }
    // The two ellipsoids place the same plane point some metres apart.
    EXPECT_GT(std::fabs(klat - lat), 1e-6);
    EXPECT_LT(std::fabs(klat - lat), 1e-3);

    // A northing of 999 is expected to give 0 for both outputs, overwriting the values left by the
    // earlier calls.
    GK_Coor_To_Degree(Ellipsoid::Iag1975, 3, 999, y, lon, lat);
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(lat, 0);
}

// The box order is west, east, south, north. The area layout is ring count, point count, X,Y pairs
// and a 0,0,0 terminator. The mining layout puts a point number before each pair and ends each
// ring with a kind. A result of 1 with all entries at -1 means the text was read but no box was
// set. The result -1 is returned for text without commas, with no points, or cut off mid-pair.
TEST(CheckCoord, BoxOfATextInBothLayouts) {
    EllipsoidScope s(true);
    struct Case {
        const char* text;
        bool mining;
        int result;
        Coord_Box box;
    } cases[] = {
        {"1,4,116.3000,39.0000,116.4500,39.0000,116.4500,39.3000,116.3000,39.3000,0,0,0,",
         false,
         1,
         {116.5, 116.75, 39, 39.5}},
        // Last terminator without its comma: read normally.
        {"1,4,116.3000,39.0000,116.4500,39.0000,116.4500,39.3000,116.3000,39.3000,0,0,0",
         false,
         1,
         {116.5, 116.75, 39, 39.5}},
        // A long last value without its comma leaves the box unset.
        {"1,4,116.3000,39.0000,116.4500,39.0000,116.4500,39.3000,116.3000,39.3000,0,0,1234",
         false,
         1,
         {-1, -1, -1, -1}},
        {"1,3,1,116.3000,39.0000,2,116.4500,39.0000,3,116.4500,39.3000,0,0,0,1,",
         true,
         1,
         {116.5, 116.75, 39, 39.5}},
        {"no commas", false, -1, {-1, -1, -1, -1}},
        {"1,0,0,0,0,", false, -1, {-1, -1, -1, -1}},
        {"1,2,116.3000,39.0000,116.4500", false, -1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Zeroed, so any entry the call leaves untouched fails against the expected -1 or degree
        // value.
        Coord_Box box{};
        EXPECT_EQ(Get_Coord_Box(QString::fromLatin1(c.text), c.mining, box), c.result) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[std::size_t(i)], c.box[std::size_t(i)], 1e-9) << c.text << " #" << i;
    }
}

// Plane points are converted with the overload that follows the flag, and the box takes their
// minimum and maximum. The point whose Y is 24000000 adds nothing, so the box equals the two
// projected corners exactly.
TEST(CheckCoord, PlanePointsAreProjectedAndPointsInNoZoneLeftOut) {
    EllipsoidScope s(true);
    Coord_Box box{};
    // Two plane points of zone 39 (3 degrees) and one whose Y lies in no zone.
    ASSERT_EQ(Get_Coord_Box(QStringLiteral("1,3,1,4000000,39500000,2,4010000,39510000,3,4005000,"
                                           "24000000,0,0,0,1,"),
                            true, box),
              1);
    double lon0, lat0, lon1, lat1;
    GK_Coor_To_Degree(3, 4000000, 39500000, lon0, lat0);
    GK_Coor_To_Degree(3, 4010000, 39510000, lon1, lat1);
    EXPECT_DOUBLE_EQ(box[0], lon0);
    EXPECT_DOUBLE_EQ(box[1], lon1);
    EXPECT_DOUBLE_EQ(box[2], lat0);
    EXPECT_DOUBLE_EQ(box[3], lat1);
    // Only points in no zone: nothing gives a position, the box stays unset.
    ASSERT_EQ(Get_Coord_Box(QStringLiteral("1,1,1,4000000,5000000,0,0,0,1,"), true, box), 1);
    EXPECT_EQ(box[0], -1);
}

// After the leading count, each pair becomes a row with blanks trimmed and a trailing comma, ended
// by CRLF. The terminator counts as a row and keeps a nonzero third value, so one point gives a
// count of 2. Texts with no points or no commas give an empty string.
TEST(CheckCoord, RowListing) {
    EXPECT_EQ(Get_XY_Area(QStringLiteral("1,3, 120.1 ,30.1,120.2,30.1,120.2,30.2,0,0,0,")),
              QStringLiteral("4\r\n120.1,30.1,\r\n120.2,30.1,\r\n120.2,30.2,\r\n0,0,\r\n"));
    EXPECT_EQ(Get_XY_Area(QStringLiteral("1,0,0,0,0,")), QString());
    EXPECT_EQ(Get_XY_Area(QStringLiteral("1,1,120.1,30.1,0,0,9")),
              QStringLiteral("2\r\n120.1,30.1,\r\n0,0,9\r\n"));
    EXPECT_EQ(Get_XY_Area(QStringLiteral("none")), QString());
}

// Packed degrees allow minutes and seconds up to 59 and up to eight decimals. Plane values allow
// up to four decimals. Surrounding blanks are ignored. "112.6" fails as degrees because its
// minutes read as 60.
TEST(RingText, ValueValidators) {
    struct Case {
        const char* value;
        bool dms, plane;
    } cases[] = {
        {"112.3059", true, true},       {"112.3060", false, true},
        {"112.6", false, true},         {"112", true, true},
        {"abc", false, false},          {"4356789.1234", true, true},
        {"4356789.12345", true, false}, {" 39.2959 ", true, true},
        {"112.59591234", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Is_DMS_Value(QString::fromLatin1(c.value)), c.dms) << c.value;
        EXPECT_EQ(Is_Plane_Value(QString::fromLatin1(c.value)), c.plane) << c.value;
    }
}

// Empty text and text without a comma pass both checks. A failing value in any ring, here 60
// seconds in the second ring, fails the whole text.
TEST(RingText, WholeTextValidators) {
    EXPECT_TRUE(Check_Coord_DMS(QString()));
    EXPECT_TRUE(Check_Coord_DMS(QStringLiteral("no comma")));
    EXPECT_TRUE(Check_Coord_DMS(QStringLiteral("1,3,116.3000,39.0000,116.4500,39.0000,116.4500,"
                                               "39.3000,0,0,0,")));
    // The second ring's value has 60 seconds.
    EXPECT_FALSE(Check_Coord_DMS(QStringLiteral("2,3,116.3000,39.0000,116.4500,39.0000,116.4500,"
                                                "39.3000,0,0,0,3,116.3060,39.0,116.31,39.0,"
                                                "116.31,39.01,-1,0,0,")));
    EXPECT_TRUE(Check_Coord_Plane(QStringLiteral("1,3,4000000.1,39500000,4000000.12,39500100,"
                                                 "4000100,39500000,0,0,0,")));
    EXPECT_FALSE(Check_Coord_Plane(QStringLiteral("1,3,4000000.12345,39500000,4000000.12,"
                                                  "39500100,4000100,39500000,0,0,0,")));
    // A text that ends early is valid as far as it goes.
    EXPECT_TRUE(Check_Coord_DMS(QStringLiteral("1,3,116.3000,39.0000,116.45")));
}

// Each ring comes back as its own one-ring text. Its values are rewritten to four decimals, the
// first point is appended when the last one differs, and the terminator becomes 0,0,0. The return
// is the ring count, or -1 for no points, a cut-off pair or no commas.
TEST(RingText, SplitRingsClosesEachRing) {
    QStringList rings;
    ASSERT_EQ(Split_Rings(QStringLiteral("1,3,1.1,2.2,3.3,4.4,5.5,6.6,0,0,0"), rings), 1);
    EXPECT_EQ(rings.front(), QStringLiteral("1,4,1.1000,2.2000,3.3000,4.4000,5.5000,6.6000,"
                                            "1.1000,2.2000,0,0,0,"));
    // An already closed ring is not closed twice; a second ring follows.
    ASSERT_EQ(Split_Rings(QStringLiteral("2,4,1.1,2.2,3.3,4.4,5.5,6.6,1.1,2.2,0,0,0,3,7.1,8.2,"
                                         "7.3,8.4,7.5,8.6,-1,0,0,"),
                          rings),
              2);
    // The first ring already ends on its start point, so its count stays at 4.
    EXPECT_TRUE(rings[0].startsWith(QStringLiteral("1,4,")));
    EXPECT_EQ(rings[1], QStringLiteral("1,4,7.1000,8.2000,7.3000,8.4000,7.5000,8.6000,7.1000,"
                                       "8.2000,0,0,0,"));
    EXPECT_EQ(Split_Rings(QStringLiteral("1,0,0,0,0,"), rings), -1);
    EXPECT_EQ(Split_Rings(QStringLiteral("1,3,1.1,2.2,3.3"), rings), -1);
    EXPECT_EQ(Split_Rings(QStringLiteral("nothing"), rings), -1);
}

// In the merged text the kind 2 leaves a "2,0" row between the rings. The single ring then counts
// 4 + 1 + 4 = 9 points, and the header drops to one ring. Values keep their source text, unlike in
// Split_Rings.
TEST(RingText, MiningToAreaLayout) {
    // Kinds 1 and -1 end rings; kind 2 does not, so its end row becomes a point.
    const QString two = QStringLiteral("2,3,1,116.1,39.1,2,116.2,39.1,3,116.2,39.2,0,0,0,1,"
                                       "3,1,116.3,39.3,2,116.4,39.3,3,116.4,39.4,0,0,0,-1,");
    EXPECT_EQ(Mine_To_Area_Coord(two),
              QStringLiteral("2,4,116.1,39.1,116.2,39.1,116.2,39.2,116.1,39.1,0,0,0,"
                             "4,116.3,39.3,116.4,39.3,116.4,39.4,116.3,39.3,-1,0,0,"));
    QString merged = two;
    merged.replace(QStringLiteral("0,0,0,1,3"), QStringLiteral("0,0,0,2,3"));
    EXPECT_EQ(Mine_To_Area_Coord(merged),
              QStringLiteral("1,9,116.1,39.1,116.2,39.1,116.2,39.2,116.1,39.1,2,0,116.3,39.3,"
                             "116.4,39.3,116.4,39.4,116.3,39.3,0,0,0,"));
    // A ring of zero points spoils the whole text.
    EXPECT_EQ(Mine_To_Area_Coord(two + QStringLiteral("0,")), QString());
    // A mining text cut off mid-pair also yields an empty string.
    EXPECT_EQ(Mine_To_Area_Coord(QStringLiteral("1,3,1,116.1,39.1,2,116.2")), QString());
}

TEST(RingText, MiningToDegreeLayoutProjectsPlanePoints) {
    // The flag is set so that the projection matches the shared inverse, as checked in
    // EllipsoidFlagChoosesTheConstants.
    EllipsoidScope s(true);
    const QString t = Mine_To_Degree_Coord(
        QStringLiteral("1,3,1,4000000,39500000,2,4000000,39501000,3,4001000,39501000,0,0,0,1,"));
    // The point on the central meridian: 117 degrees, latitude with three digits.
    EXPECT_TRUE(t.startsWith(QStringLiteral("1,4,117.0000,036."))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("1,0,0,"))) << t.toStdString();
    // A plane point in no zone has no place in degrees.
    EXPECT_EQ(Mine_To_Degree_Coord(QStringLiteral("1,3,1,4000000,5000000,2,4000000,5001000,3,"
                                                  "4001000,5001000,0,0,0,1,")),
              QString());
}

TEST(RingText, RingToPoints) {
    Ring_Rec r;
    EXPECT_FALSE(Ring_To_Points(QStringLiteral("1,2,1.0,1.0,2.0,2.0,0,0,0,"), r));
    EXPECT_EQ(r.Count, 0);
    ASSERT_TRUE(Ring_To_Points(QStringLiteral("1,4,116.3,39.0,116.45,39.0,4000000,39500000,"
                                              "116.3,39.0,0,0,0,"),
                               r));
    ASSERT_EQ(r.Count, 4);
    EXPECT_DOUBLE_EQ(r.Pts[0].X, 116.5);
    EXPECT_DOUBLE_EQ(r.Pts[1].X, 116.75);
    EXPECT_DOUBLE_EQ(r.Pts[2].X, 4000000); // plane values stay in metres
    EXPECT_FALSE(Ring_To_Points(QStringLiteral("1,4,116.3,39.0,116.45"), r));
    // A count far beyond the text is refused without reading.
    EXPECT_FALSE(Ring_To_Points(QStringLiteral("1,2000000000,116.3,39.0,"), r));
}

// Split_Mine_Rings returns the ring count and closes each ring as Mine_To_Area_Coord does, keeping
// the source text of degree values. A kind 2 again joins two rings into one.
TEST(MineSplit, RingsAndDegreeForms) {
    EllipsoidScope s(true);
    QStringList rings;
    const QString two = QStringLiteral("2,3,1,116.1,39.1,2,116.2,39.1,3,116.2,39.2,0,0,0,1,"
                                       "3,1,116.3,39.3,2,116.4,39.3,3,116.4,39.4,0,0,0,-1,");
    ASSERT_EQ(Split_Mine_Rings(two, rings, DegreeForm::ThreeDigit), 2);
    EXPECT_EQ(rings[0], QStringLiteral("1,4,116.1,39.1,116.2,39.1,116.2,39.2,116.1,39.1,0,0,0,"));
    QString merged = two;
    merged.replace(QStringLiteral("0,0,0,1,3"), QStringLiteral("0,0,0,2,3"));
    EXPECT_EQ(Split_Mine_Rings(merged, rings, DegreeForm::ThreeDigit), 1);
    // Rings of one or two points pass; zero points do not.
    EXPECT_EQ(
        Split_Mine_Rings(QStringLiteral("1,1,1,116.1,39.1,0,0,0,1,"), rings, DegreeForm::TwoDigit),
        1);
    EXPECT_EQ(Split_Mine_Rings(QStringLiteral("1,0,0,0,0,1,"), rings, DegreeForm::TwoDigit), -1);
    // Plane points: the three-digit form keeps fractions of a second, the two-digit one rounds.
    const QString plane =
        QStringLiteral("1,3,1,4000000,39500000,2,4000000,39501000,3,4001000,39501000,0,0,0,1,");
    QStringList r3, r2;
    ASSERT_EQ(Split_Mine_Rings(plane, r3, DegreeForm::ThreeDigit), 1);
    ASSERT_EQ(Split_Mine_Rings(plane, r2, DegreeForm::TwoDigit), 1);
    // Field 2 is the first X of the first ring, after the ring and point counts. In the two-digit
    // form it carries four decimals.
    const QString v2 = r2[0].section(u',', 2, 2);
    EXPECT_EQ(v2.section(u'.', 1).size(), 4) << v2.toStdString();
    EXPECT_NE(r3[0], r2[0]);
}

// Rings of more than 32,767 points are read whole.
TEST(RingText, LargeRingsAreReadWhole) {
    // 40000 is above 32,767, the largest signed 16-bit value. The ring is left open, so
    // Split_Rings appends its start point and Ring_To_Points must report n + 1 points.
    const int n = 40000;
    QString body;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        body += QString::number(10 + 5 * std::cos(a), 'f', 4) + u',' +
                QString::number(20 + 5 * std::sin(a), 'f', 4) + u',';
    }
    const QString text = QStringLiteral("1,%1,").arg(n) + body + QStringLiteral("0,0,0,");
    QStringList rings;
    ASSERT_EQ(Split_Rings(text, rings), 1);
    Ring_Rec r;
    ASSERT_TRUE(Ring_To_Points(rings[0], r));
    EXPECT_EQ(r.Count, n + 1);
    Coord_Box box{};
    ASSERT_EQ(Get_Coord_Box(text, false, box), 1);
    EXPECT_GT(box[1], box[0]);
    // Every value has four decimals, so the plane check accepts the whole text.
    EXPECT_TRUE(Check_Coord_Plane(text));
}

// The quick readings of plain values give what the general readers give:
// packed degrees through the general-number text, and the general-number
// text of the mining split.
TEST(CheckCoord, PlainValuesReadAsTheGeneralReadersDo) {
    // Each field is read both ways. plainPackedDegrees may decline a field, but when it accepts
    // one, its result must equal DMS_Str_To_Degree on CStr(Val) bit for bit. plainDecimal must
    // accept every field in this list and match Val exactly.
    const char* fields[] = {"116.3000", "116.30001234", "005.5959", " 39.1 ", "1.5", "0.0001",
                            "116.2959999999999999", "35.0730", "120.30155", "7", "116.",
                            "999.9999", "1000.5", "12.345678901234567"};
    for (const char* f : fields) {
        const QString t = QString::fromLatin1(f);
        const double general = DMS_Str_To_Degree(common::CStr(common::Val(t)));
        double quick = 0;
        if (plainPackedDegrees(t, quick)) {
            EXPECT_EQ(quick, general) << f;
        }
        double v = 0;
        ASSERT_TRUE(plainDecimal(t, v)) << f;
        EXPECT_EQ(v, common::Val(t)) << f;
    }
    // Rejected inputs: a letter among the digits, a sign, an exponent, empty or blank text, two
    // points, and the &H prefix.
    for (const char* f : {"3853O238.15", "-116.3", "1e5", "", " ", "1.2.3", "&H10"}) {
        double v = 0;
        EXPECT_FALSE(plainDecimal(QString::fromLatin1(f), v)) << f;
    }
    // Every whole second of a degree: the quick rounding to eight decimals
    // equals writing them and reading them back.
    for (int m = 0; m < 60; ++m)
        for (int s = 0; s < 60; ++s) {
            // Builds all 3600 texts from 116.0000 to 116.5959.
            const QString t = QStringLiteral("116.%1%2")
                                  .arg(m, 2, 10, QLatin1Char('0'))
                                  .arg(s, 2, 10, QLatin1Char('0'));
            // The reference writes the degrees with at most eight decimals and reads them back, so
            // DMS_Str_To_Degree must round the same way down to the last bit.
            const double slow = common::Val(
                common::Format(116 + m / 60.0 + s / 3600.0, QStringLiteral("0.########")));
            ASSERT_EQ(DMS_Str_To_Degree(t), slow) << t.toStdString();
        }
    // The value check of packed degrees: plain values by their digits, the
    // same answer as through eight written decimals.
    const struct {
        // Up to eight decimals pass and nine fail. Minutes or seconds of 60 fail, and so does a
        // letter O. A leading minus, a short fraction or a bare trailing point pass.
        const char* value;
        bool valid;
    } dms[] = {{"116.5959", true},  {"116.6000", false},   {"116.0060", false},
               {"116.30", true},    {"116.3", true},       {"116.59599999", true},
               {"116.595999999", false}, {"116", true},    {" 39.1000 ", true},
               {"116.3O00", false}, {"-116.3000", true},   {"116.", true}};
    for (const auto& c : dms)
        EXPECT_EQ(Is_DMS_Value(QString::fromLatin1(c.value)), c.valid) << c.value;

    // Ring texts write values with four to eight decimals as the general
    // formatter does.
    for (double v : {116.3, 116.30001234, 0.0, 39.5959, 4000000.0, 39500000.25, 1e-9, 0.1 + 0.2,
                     123.456789012, -0.0, -5.25, 116.123456785, 1e20, 7.0})
        EXPECT_EQ(fourToEightDecimals(v), common::Format(v, QStringLiteral("0.0000####"))) << v;

    // The mining split writes degree values as CStr does.
    std::vector<std::string> rings;
    // Each X is the first value of both the first and the second point. The search expects it
    // written as CStr(Val(x)) just before the first point's 39.1.
    for (const char* x : {"116.3", "0.00012", "116.29999999999999", "5", "12.345678901234567", "0.5"}) {
        const std::string text = std::string("1,3,1,") + x + ",39.1,2," + x + ",39.2,3,117,39.2,0,0,0,1,";
        // The std::string overload also returns the ring count and fills a vector of std::string.
        ASSERT_EQ(Split_Mine_Rings(text, rings, DegreeForm::TwoDigit), 1) << x;
        const std::string expected = common::CStr(common::Val(QString::fromLatin1(x))).toStdString();
        EXPECT_NE(rings[0].find("," + expected + ",39.1,"), std::string::npos) << x << " " << rings[0];
    }
}
