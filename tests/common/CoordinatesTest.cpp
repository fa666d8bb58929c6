/*
 * Tests the coordinate conversions: classing a pair as degrees or plane, reading and writing
 * packed degree texts, the display text, and the projection between plane and degrees. When 0 is
 * passed as the strip width, the projection reads it from the zone in Y. MessageScript records the
 * warning raised for a Y in no zone.
 */
#include "common/Coordinates.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;
using platform::ui::MessageScript;

namespace {

// One arc-second in degrees, the unit of the tolerances below.
constexpr double kArcSec = 1.0 / 3600.0;

// Kind 1 is a degree pair, 2 a plane pair and 0 neither; longitude 140 or 70 and latitude 55 or 0
// already fall outside the degree range.
TEST(Coordinates, KindOfAPairHasExclusiveBounds) {
    struct Case {
        double a, b;
        int kind;
    } cases[] = {
        {1000000, 39000000, 0},
        {3500000, 39500000, 2},
        {116.302, 39.451, 1},
        {140, 30, 0},
        {70, 30, 0},
        {116, 55, 0},
        {116, 0, 0},
        {9999999, 99999999, 2},
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_CoorType(c.a, c.b), c.kind) << c.a << "," << c.b;
}

// Digits are read by place, two for minutes and then seconds: 5.3 is 5°30′, 116.05 is 5 minutes
// and 039.27145000 is 27′14.5″. Text that does not parse gives 0.
TEST(Coordinates, PackedDegreesReadByPosition) {
    struct Case {
        const char* text;
        double degrees;
    } cases[] = {
        {"116.3020", 116 + 30 / 60.0 + 20 / 3600.0},
        {"5.3", 5.5},
        {"116", 116},
        {"116.3", 116.5},
        {"116.05", 116 + 5 / 60.0},
        {"039.27145000", 39 + 27 / 60.0 + 14.5 / 3600.0},
        {"39.27145000", 39 + 27 / 60.0 + 14.5 / 3600.0},
        {"116.3060", 116.5 + 60 / 3600.0}, // seconds of 60 taken at their value
        {"", 0},
        {"abc", 0},
        {" 116.3020", 11 + 0.3 / 60.0 + 2 / 3600.0}, // a leading blank shifts the positions
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DMS_To_Degree(QString::fromUtf8(c.text)), c.degrees, 1e-12) << c.text;
    // The result carries fifteen significant digits.
    EXPECT_EQ(DMS_To_Degree(QStringLiteral("116.3020")), 116.505555555556);
}

// Degrees are written with three digits. 59.995″ comes out as seconds 60 instead of carrying into
// the minutes, and a non-finite value gives an empty string.
TEST(Coordinates, PackedDegreesWritten) {
    struct Case {
        double degrees;
        const char* text;
    } cases[] = {
        {116.505555555556, "116.3020"},
        {39.4540277777778, "039.27145000"},
        {116 + 30 / 60.0 + 59.995 * kArcSec, "116.3060"},
        {5 + 0.005 * kArcSec, "005.0000"},
        {116.5, "116.3000"},
        {0, "000.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Degree_To_DMS(c.degrees), QString::fromLatin1(c.text)) << c.degrees;
    EXPECT_EQ(Degree_To_DMS(std::nan("")), QString());
    EXPECT_EQ(Degree_To_DMS(INFINITY), QString());
}

// Seconds are cut, not rounded (20.9″ shows as 20″), yet 116.99999, just under 117, still shows as
// 117°00′00″.
TEST(Coordinates, DisplayTextTruncatesSeconds) {
    EXPECT_EQ(Degree_To_DMSText(116.5), QStringLiteral("116°30′00″"));
    EXPECT_EQ(Degree_To_DMSText(116.99999), QStringLiteral("117°00′00″"));
    EXPECT_EQ(Degree_To_DMSText(5.05), QStringLiteral("5°03′00″"));
    EXPECT_EQ(Degree_To_DMSText(0), QStringLiteral("0°00′00″"));
    EXPECT_EQ(Degree_To_DMSText(116 + 30 / 60.0 + 20.9 * kArcSec), QStringLiteral("116°30′20″"));
    EXPECT_EQ(Degree_To_DMSText(std::nan("")), QString());
}

TEST(Coordinates, InverseProjectionZones) {
    MessageScript script;
    double w = 0;
    // An X as small as 999 gives (0, 0) and raises no warning.
    XY_Pair r = Plane_To_Degree(w, {999, 39500000});
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
    EXPECT_TRUE(script.shown().empty());

    w = 0;
    // A Y whose zone fits no width raises a warning with both numbers and leaves the width at 0.
    Plane_To_Degree(w, {3500000, 48000000});
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.lastText(), QStringLiteral("错误坐标系统:3500000|48000000"));
    EXPECT_EQ(w, 0);

    w = 0;
    // Width 0 is filled from Y: prefix 39 gives 3 and prefix 20 gives 6, and both points lie on
    // longitude 117.
    r = Plane_To_Degree(w, {3500000, 39500000});
    EXPECT_EQ(w, 3);
    EXPECT_NEAR(r.X, 117, 1e-12);
    EXPECT_GT(r.Y, 31);
    EXPECT_LT(r.Y, 32);

    w = 0;
    r = Plane_To_Degree(w, {3500000, 20500000});
    EXPECT_EQ(w, 6);
    EXPECT_NEAR(r.X, 117, 1e-12);

    w = 1.5;
    r = Plane_To_Degree(w, {3500000, 77500000});
    EXPECT_NEAR(r.X, 117, 1e-12);

    // The caller's pair is kept when the point does not convert.
    XY_Pair keep{1, 2};
    w = 3;
    EXPECT_FALSE(Plane_To_Degree(keep, w, 999, 39500000));
    EXPECT_EQ(keep.X, 1);
    EXPECT_TRUE(Plane_To_Degree(keep, w, 3500000, 39500000));
    EXPECT_NEAR(keep.X, 117, 1e-12);

    // A Y in no zone still gives a pair (latitude right, longitude not usable).
    w = 0;
    // The pair for a Y in no zone is still finite; this call raises the second warning.
    r = Plane_To_Degree(w, {3500000, 5000000});
    EXPECT_TRUE(std::isfinite(r.X));
    EXPECT_EQ(script.shown().size(), 2u);
}

// Projecting and then inverting, over three widths and a spread of longitudes and latitudes, must
// return each point within a thousandth of an arc-second and raise no warning.
TEST(Coordinates, ForwardThenInverseReturnsThePoint) {
    MessageScript script;
    for (double width : {1.5, 3.0, 6.0}) {
        for (double lon = 74.1; lon < 135; lon += 1.37) {
            for (double lat = 18.3; lat < 54; lat += 2.9) {
                const XY_Pair p = Degree_To_Plane({lon, lat}, width);
                double w = width;
                const XY_Pair back = Plane_To_Degree(w, p);
                EXPECT_NEAR(back.X, lon, 0.001 * kArcSec) << width << " " << lon << " " << lat;
                EXPECT_NEAR(back.Y, lat, 0.001 * kArcSec) << width << " " << lon << " " << lat;
            }
        }
    }
    EXPECT_TRUE(script.shown().empty());
}

} // namespace
