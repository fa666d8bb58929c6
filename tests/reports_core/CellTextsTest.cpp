// Cell texts of the attached tables: coordinate lists two items to a line,
// refused shapes, and reserve figures.
#include "reports/core/CellTexts.h"

#include <gtest/gtest.h>

namespace {

using reports::Fix_Decimal_Text;
using reports::Format_Coordinate_Text;
using reports::kAreaLayout;
using reports::kMiningLayout;

struct CoordCase {
    const char* name;
    const char* text;
    int layout;
    const char* expected;
};

class CoordinateText : public testing::TestWithParam<CoordCase> {};

TEST_P(CoordinateText, GivesTheExpectedCellText) {
    const CoordCase& c = GetParam();
    EXPECT_EQ(Format_Coordinate_Text(QString::fromUtf8(c.text), c.layout),
              QString::fromUtf8(c.expected))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinateText,
    testing::Values(
        CoordCase{"area", "1,3,1,2,3,4,5,6,0,0,0,", kAreaLayout, "1,2;3,4;\r\n5,6;0,0;"},
        CoordCase{"mining", "1,3,1,10,20,2,30,40,3,50,60,100,200,1,1,", kMiningLayout,
                  "10,20;30,40;\r\n50,60;100,200,1,1;"},
        CoordCase{"blanks around values", "1, 3 , 1 ,2,3,4,5,6,0,0,0,", kAreaLayout,
                  "1,2;3,4;\r\n5,6;0,0;"},
        // Four points: the terminator starts a third line.
        CoordCase{"four points", "1,4,1,2,3,4,5,6,7,8,0,0,0,", kAreaLayout,
                  "1,2;3,4;\r\n5,6;7,8;\r\n0,0;"},
        // Items count across rings; a line break follows an even terminator
        // only when more text follows.
        CoordCase{"two rings", "2,3,1,2,3,4,5,6,0,0,0,3,7,8,9,10,11,12,-1,0,0,", kAreaLayout,
                  "1,2;3,4;\r\n5,6;0,0;\r\n7,8;9,10;\r\n11,12;-1,0;"},
        // The auto-closed form without the last comma: same items, and the
        // line break after an even-numbered terminator.
        CoordCase{"area, no last comma", "1,3,1,2,3,4,5,6,0,0,0", kAreaLayout,
                  "1,2;3,4;\r\n5,6;0,0;\r\n"},
        CoordCase{"area, odd terminator, no last comma", "1,4,1,2,3,4,5,6,7,8,-1,0,0", kAreaLayout,
                  "1,2;3,4;\r\n5,6;7,8;\r\n-1,0;"},
        CoordCase{"mining, no last comma", "1,3,1,10,20,2,30,40,3,50,60,100,200,1,1", kMiningLayout,
                  "10,20;30,40;\r\n50,60;100,200,1,1\r\n"},
        CoordCase{"cut inside the terminator", "1,3,1,2,3,4,5,6,0", kAreaLayout, ""},
        CoordCase{"empty", "", kAreaLayout, ""}, CoordCase{"no comma", "12345", kAreaLayout, ""},
        CoordCase{"two points", "1,2,1,2,3,4,0,0,0,", kAreaLayout, ""},
        CoordCase{"count not a number", "1,x,1,2,3,4,5,6,0,0,0,", kAreaLayout, ""},
        // A bad second ring empties the whole result.
        CoordCase{"bad later ring", "2,3,1,2,3,4,5,6,0,0,0,2,7,8,9,10,-1,0,0,", kAreaLayout, ""},
        CoordCase{"cut inside a point", "1,3,1,2,3,4,5,", kAreaLayout, ""},
        CoordCase{"cut inside a mining point", "1,3,1,10,20,2,30,", kMiningLayout, ""}));

TEST(FixDecimalText, ZeroAndWordsAreEmptyLeadingPointGetsZero) {
    const std::pair<const char*, const char*> cases[] = {
        {".25", "0.25"}, {"12.5", "12.5"}, {"-.5", "-.5"}, {"0", ""},   {"0.000", ""},
        {"", ""},        {"吨", ""},       {"3吨", "3吨"}, {" 0 ", ""}, {"1e3", "1e3"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Fix_Decimal_Text(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
