// Mining-layout texts to area-layout ring texts, with the shared conversions.
#include "common/Coordinates.h"
#include "overlap/Overlap.h"

#include <gtest/gtest.h>

namespace {

QString mine(const QString& rings) {
    return rings;
}

} // namespace

TEST(MineRings, OnePlaneRingIsClosedAndConverted) {
    // Four plane points in a 3-degree zone, the last differing from the first;
    // four empty but comma-terminated trailer values.
    const QString t = mine("1,4,1,4400000,39500000,2,4400000,39501000,3,4401000,39501000,"
                           "4,4401000,39500000,,,,,");
    QStringList rings;
    ASSERT_EQ(overlap::Mine_To_Area_Rings(t, rings), 1);
    const QStringList v = rings[0].split(',');
    EXPECT_EQ(v[0], "1");
    EXPECT_EQ(v[1], "5");
    EXPECT_EQ(v[2], v[10]); // the fifth point repeats the first
    EXPECT_EQ(v[3], v[11]);
    EXPECT_TRUE(rings[0].endsWith(",0,0,0,"));
    EXPECT_TRUE(v[2].startsWith("115.") || v[2].startsWith("116.") || v[2].startsWith("117."));

    // The same ring stored closed gets no extra point.
    const QString closed = mine("1,4,1,4400000,39500000,2,4400000,39501000,3,4401000,39501000,"
                                "4,4400000,39500000,0,0,0,1,");
    ASSERT_EQ(overlap::Mine_To_Area_Rings(closed, rings), 1);
    EXPECT_EQ(rings[0].split(',')[1], "4");
}

TEST(MineRings, RingsAndFailures) {
    QStringList rings;
    const QString two = "2,3,1,116.0000,39.0000,2,116.0100,39.0000,3,116.0100,39.0100,"
                        "10,20,1,1,3,1,116.0200,39.0200,2,116.0300,39.0200,3,116.0300,"
                        "39.0300,10,20,1,-1,";
    ASSERT_EQ(overlap::Mine_To_Area_Rings(two, rings), 2);
    EXPECT_TRUE(rings[0].startsWith("1,4,116,39,116.01,39,")); // general number form
    EXPECT_TRUE(rings[1].startsWith("1,4,116.02,39.02,"));

    // A geographic value whose seconds end in a zero loses the trailing zero.
    ASSERT_EQ(overlap::Mine_To_Area_Rings("1,3,1,116.3010,39.0000,2,116.3020,39.0000,3,"
                                          "116.3020,39.0010,0,0,0,1,",
                                          rings),
              1);
    EXPECT_TRUE(rings[0].startsWith("1,4,116.301,39,116.302,39,"));

    const struct {
        const char* name;
        QString text;
        int want;
    } cases[] = {
        {"ring count only", "0,", 0},
        {"no comma", "abc", -1},
        {"empty", "", -1},
        {"two points", "1,2,1,116.0,39.0,2,116.1,39.1,0,0,0,1,", -1},
        {"last trailer without comma", "1,3,1,116.0,39.0,2,116.1,39.0,3,116.1,39.1,0,0,0,1", -1},
        {"cut inside a point", "1,3,1,116.0,39.0,2,116.1", -1},
        {"plane point in no zone",
         "1,3,1,4400000,5000000,2,4400000,5001000,3,4401000,5001000,"
         "0,0,0,1,",
         -1},
        {"plane point on a zone limit",
         "1,3,1,4400000,24000000,2,4400000,24001000,3,4401000,"
         "24001000,0,0,0,1,",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlap::Mine_To_Area_Rings(c.text, rings), c.want);
    }
}

// The engine keeps its own copy of the ring readers' zone rule, since it
// stands on nothing else: it must give what the shared one gives.
TEST(MineRings, ZoneWidthFromYAsTheRingReaders) {
    for (const double y :
         {0.0, 11000000.0, 11000000.5, 20500000.0, 23999999.9, 24000000.0, 24000000.1, 39500000.0,
          47999999.9, 48000000.0, 48000000.1, 77500000.0}) {
        EXPECT_EQ(overlap::mineZoneWidth(y),
                  common::zoneWidthOfY(y, common::ZoneBound::Exclusive24))
            << y;
    }
    EXPECT_EQ(overlap::mineZoneWidth(24000000), 0);
}

TEST(MineRings, CheckToolReadingThroughOptions) {
    // The check tool's split: rings of one or two points pass, only a zero
    // count fails, and its own degree form is written for plane points.
    overlap::MineRingOptions o = overlap::mainProgramMineOptions();
    o.minPoints = 1;
    o.degreeToDms = [](double d) { return std::string("D").append(std::to_string(int(d))); };
    std::vector<std::string> rings;
    ASSERT_EQ(overlap::Mine_To_Area_Rings("1,2,1,116.01,39.01,2,116.02,39.01,0,0,0,1,", rings, o),
              1);
    EXPECT_EQ(rings[0], "1,3,116.01,39.01,116.02,39.01,116.01,39.01,0,0,0,");
    EXPECT_EQ(overlap::Mine_To_Area_Rings("1,0,0,0,0,1,", rings, o), -1);
    ASSERT_EQ(overlap::Mine_To_Area_Rings("1,3,1,4400000,39500000,2,4400000,39501000,3,"
                                          "4401000,39501000,0,0,0,1,",
                                          rings, o),
              1);
    EXPECT_TRUE(rings[0].rfind("1,4,D", 0) == 0) << rings[0];
    // A kind other than 1, 0 or -1 is written as a point, and the next
    // ring's points follow in the same text.
    ASSERT_EQ(
        overlap::Mine_To_Area_Rings("2,3,1,116.01,39.01,2,116.02,39.01,3,116.02,39.02,0,0,0,2,"
                                    "3,1,116.03,39.03,2,116.04,39.03,3,116.04,39.04,0,0,0,-1,",
                                    rings, o),
        1);
    EXPECT_EQ(rings[0].substr(0, 4), "1,9,"); // 4 + the point (2, 0) + 4
}

// Plane points of an area text become the packed degrees the mining reader
// writes for the same points, so a plane exploration right and a plane
// mining right sharing a corner share it in degrees too.
TEST(MineRings, PlaneAreaTextTakesTheMiningReadersDegrees) {
    const overlap::MineRingOptions o = overlap::mainProgramMineOptions();
    std::vector<std::string> rings;
    ASSERT_EQ(overlap::Mine_To_Area_Rings("1,4,1,4400000,39500000,2,4400000,39501000,3,4401000,"
                                          "39501000,4,4400000,39500000,0,0,0,1,",
                                          rings, o),
              1);
    EXPECT_EQ(overlap::Plane_Area_To_Degree("1,4,4400000,39500000,4400000,39501000,4401000,"
                                            "39501000,4400000,39500000,0,0,0,",
                                            o),
              rings[0]);

    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // Degree texts, and texts the reader does not take apart, stay as written.
        {"1,3,116.0000,39.0000,116.0100,39.0000,116.0100,39.0100,0,0,0,",
         "1,3,116.0000,39.0000,116.0100,39.0000,116.0100,39.0100,0,0,0,"},
        {"", ""},
        // A plane point in no zone: nothing the engine could place.
        {"1,3,4400000,9500000,4400000,9501000,4401000,9501000,0,0,0,", ""},
        {"1,3,4400000,24000000,4400000,24001000,4401000,24001000,0,0,0,", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overlap::Plane_Area_To_Degree(c.text, o), c.expected) << c.text;
}
