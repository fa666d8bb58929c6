// Rules the coordinate readers and lookups share with the rest of the
// programs: point counts are whole numbers, texts are trimmed of blanks only,
// and the zone message of the projection is a plain box under the
// application's title.
#include "common/CoordText.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/Runtime.h"

#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace common;
using platform::ui::MessageScript;

namespace {

struct ReaderCase {
    const char* text;
    bool mining;
    bool readable;
};

// Every reader of a coordinate text agrees on which texts can be read.
void expectReaders(const ReaderCase& c) {
    const QString text = QString::fromUtf8(c.text);
    ZB_Box box{};
    EXPECT_EQ(Get_ZB_Range(text, c.mining, box), c.readable) << c.text;
    EXPECT_EQ(!Trans_ZBText(text, c.mining ? 1 : 0).isEmpty(), c.readable) << c.text;
    if (c.mining) {
        std::vector<std::int32_t> xs, ys;
        QStringList marks;
        EXPECT_EQ(Get_StrXY(text, xs, ys, marks), c.readable) << c.text;
    }
}

TEST(ReadingRules, PointCountIsAWholeNumber) {
    const ReaderCase cases[] = {
        // 2.6 is held as 3: the ring of three points is read.
        {"1,2.6,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,-1,0,0,", false, true},
        {"1,2.6,1,116.3020,39.4510,2,116.3120,39.4510,3,116.3120,39.4410,0,0,,1,", true, true},
        // 2.5 goes to the even neighbour 2: too few points.
        {"1,2.5,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,-1,0,0,", false, false},
        {"1,2.5,1,116.3020,39.4510,2,116.3120,39.4510,3,116.3120,39.4410,0,0,,1,", true, false},
        // A ring of two points fails in every reader and layout.
        {"1,2,116.3020,39.4510,116.3120,39.4510,-1,0,0,", false, false},
        {"1,2,1,116.3020,39.4510,2,116.3120,39.4510,0,0,,1,", true, false},
        {"1,3,116.3020,39.4510,116.3120,39.4510,116.3120,39.4410,-1,0,0,", false, true},
    };
    for (const auto& c : cases)
        expectReaders(c);
}

TEST(ReadingRules, ValuesAreTrimmedOfBlanksOnly) {
    // Blanks go; a tab stays part of the value.
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,3, 116.3020 ,\t39.4510,116.3120,39.4510,116.3120,"
                                          "39.4410,0,39.4510,0,"),
                           0),
              QStringLiteral("116.3020,\t39.4510,\r\n116.3120,39.4510,\r\n116.3120,39.4410,\r\n"
                             "0,39.4510,\r\n"));
    EXPECT_EQ(Trans_ZBText(QStringLiteral("1,3,1,3500000,39500000,2,3500000,39510000,3,3510000,"
                                          "39510000,0,10,,  1\t "),
                           1),
              QStringLiteral("1,3500000,39500000,\r\n2,3500000,39510000,\r\n3,3510000,39510000,\r\n"
                             "0,10,,1\t\r\n"));

    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    ASSERT_TRUE(Get_StrXY(QStringLiteral("1,3, J1 ,116.3020,39.4510,\tJ2,116.3120,39.4510,J3 ,"
                                         "116.3120,39.4410,0,0,,1,"),
                          xs, ys, marks));
    ASSERT_GE(marks.size(), 3);
    EXPECT_EQ(marks[0], QStringLiteral("J1"));
    EXPECT_EQ(marks[1], QStringLiteral("\tJ2"));
    EXPECT_EQ(marks[2], QStringLiteral("J3"));
}

TEST(ReadingRules, BlankMineralListsOnly) {
    const std::vector<Mineral_Rec> saved = Mineral_Dict;
    Mineral_Dict = {{1, 11001, QStringLiteral("煤")}};
    const struct {
        const char* list;
        const char* names;
        const char* codes;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        // A tab is no blank: the list holds one piece, which is not found.
        {"\t", "未知", "0"},
        {"11001、", "煤", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes_To_Names(QString::fromUtf8(c.list)), QString::fromUtf8(c.names)) << c.list;
        EXPECT_EQ(Names_To_Codes(QString::fromUtf8(c.list)), QString::fromUtf8(c.codes)) << c.list;
    }
    EXPECT_EQ(Names_To_Codes(QStringLiteral("煤、")), QStringLiteral("11001"));
    Mineral_Dict = saved;
}

TEST(ReadingRules, ZoneMessageIsAPlainBoxUnderTheApplicationsTitle) {
    MessageScript script;
    double w = 0;
    Plane_To_Degree(w, {3500000.5, 11000000});
    ASSERT_EQ(script.shown().size(), 1u);
    const auto& m = script.shown()[0];
    EXPECT_EQ(m.text, QStringLiteral("错误坐标系统:3500000.5|11000000"));
    EXPECT_EQ(m.icon, platform::ui::Icon::None);
    EXPECT_EQ(m.buttons, platform::ui::Buttons::Ok);
    EXPECT_EQ(m.title, QCoreApplication::applicationName());
    EXPECT_EQ(w, 0);
    // Each call in no zone tells the user again.
    Plane_To_Degree(w, {3500000, 11000000});
    EXPECT_EQ(script.shown().size(), 2u);
}

// The zone bounds: 11,000,000 and 48,000,000 lie in no zone; 24,000,000 in
// the 3° zones for the projection, in none for the ring readers.
TEST(ReadingRules, ZoneWidthFromY) {
    const struct {
        double y;
        double inclusive;
        double exclusive;
    } zones[] = {{0, 0, 0},
                 {11000000, 0, 0},
                 {11000000.5, 6, 6},
                 {23999999.9, 6, 6},
                 {24000000, 3, 0},
                 {24000000.1, 3, 3},
                 {47999999.9, 3, 3},
                 {48000000, 0, 0},
                 {48000000.1, 1.5, 1.5},
                 {99000000, 1.5, 1.5},
                 {-24000000, 0, 0}};
    for (const auto& z : zones) {
        EXPECT_EQ(zoneWidthOfY(z.y, ZoneBound::Inclusive24), z.inclusive) << z.y;
        EXPECT_EQ(zoneWidthOfY(z.y, ZoneBound::Exclusive24), z.exclusive) << z.y;
    }
}

TEST(ReadingRules, SketchBoxFromTheTagsPairs) {
    const struct {
        const char* tag;
        bool ok;
        std::array<std::int32_t, 4> box;
    } cases[] = {
        {"(100,200),(3100,2200)", true, {100, 200, 3100, 2200}},
        {"(100, 200)(3100 ,2200)", true, {100, 200, 3100, 2200}},
        {"( 100.6 ,200px),(3100,2200.5)", true, {101, 200, 3100, 2200}},
        {"box (0,0) to (4500,3000)", true, {0, 0, 4500, 3000}},
        {"(100,200)", false, {}},
        {"(100,200),(3100)", false, {}},
        {"100,200),(3100,2200", false, {}},
        {"nothing", false, {}},
    };
    for (const auto& c : cases) {
        SketchBox box = {7, 7, 7, 7};
        EXPECT_EQ(setSketchBoxFromTag(QString::fromUtf8(c.tag), box), c.ok) << c.tag;
        const std::array<std::int32_t, 4> want =
            c.ok ? c.box : std::array<std::int32_t, 4>{7, 7, 7, 7};
        EXPECT_EQ(box, want) << c.tag;
    }
}

// Number patterns the windows and reports use that the runtime table does
// not already hold.
TEST(ReadingRules, FurtherNumberPatterns) {
    const struct {
        double v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12.3, "#.00##", "12.30"},
        {0.12345, "#.00##", ".1235"},
        {2.5, "0.00##", "2.50"},
        {2.123456, "0.00##", "2.1235"},
        {3, "0.0000", "3.0000"},
        {1.5, "0.00000000", "1.50000000"},
        {0.1, "0.########", "0.1"},
        {5, "0.########", "5."},
        {7, "00", "07"},
        {12.5, "0.000", "12.500"},
        {2.675, "0.00", "2.68"},
        {0.00005, "0.0000", "0.0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.v << " " << c.pattern;
}

} // namespace
