// The engine without the programs' services: plain packed degree texts need
// no hooks, and what it has to say goes to an events receiver.
#include "overlap/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records what the engine reports.
struct RecordedEvents : overlap::EngineEvents {
    int refusals = 0;
    void unreasonableArea() override { ++refusals; }
};

// A rectangle of whole seconds east of 116° and north of 39°.
std::string rect(int x0, int y0, int x1, int y1) {
    auto v = [](int deg, int s) {
        char b[32];
        std::snprintf(b, sizeof b, "%d.%02d%02d", deg, s / 60, s % 60);
        return std::string(b);
    };
    return "1,4," + v(116, x0) + "," + v(39, y0) + "," + v(116, x1) + "," + v(39, y0) + "," +
           v(116, x1) + "," + v(39, y1) + "," + v(116, x0) + "," + v(39, y1) + ",0,0,0,";
}

} // namespace

TEST(OverlapEngineAlone, RefusalGoesToTheEventsReceiver) {
    overlap::Engine e;
    RecordedEvents events;
    e.setEvents(&events);
    int handled = 0;
    e.setUnreasonableAreaHandler([&] { ++handled; });
    // One column of 150 rows passes; 151 rows is refused and reported once.
    EXPECT_TRUE(e.Area_To_Grid(rect(1, 0, 14, 150 * 15), overlap::Side_A));
    EXPECT_EQ(events.refusals, 0);
    EXPECT_FALSE(e.Area_To_Grid(rect(1, 0, 14, 151 * 15), overlap::Side_A));
    EXPECT_EQ(events.refusals, 1);
    EXPECT_EQ(handled, 1);
    // Without a receiver the refusal is silent.
    e.setEvents(nullptr);
    EXPECT_FALSE(e.Area_To_Grid(rect(1, 0, 14, 151 * 15), overlap::Side_A));
    EXPECT_EQ(events.refusals, 1);
}

TEST(OverlapEngineAlone, ChecksWithoutTheSharedServices) {
    overlap::Engine e;
    ASSERT_TRUE(e.Area_To_Grid(rect(0, 0, 300, 300), overlap::Side_A));
    EXPECT_EQ(e.Grid_Overlap_Test(rect(100, 100, 200, 200)), 1);
    EXPECT_EQ(e.Grid_Overlap_Test(rect(300, 0, 400, 300)), 0);
    // A value that is not a plain packed degree needs the hooks: unreadable.
    EXPECT_EQ(e.Grid_Overlap_Test("1,3,abc,39.01,116.02,39.01,116.02,39.02,0,0,0,"), -1);
}

// A checked right that gets no grid says why, so that its caller can report
// it as not tested; a narrow right on a cell line is no such right.
TEST(OverlapEngineAlone, RefusedRightsSayWhy) {
    using overlap::GridRefusal;
    // 0.8 s wide and 5' long, its west side on 116°30' and listed from there.
    const std::string narrow = "1,4,116.3000,39.0000,116.30008000,39.0000,116.30008000,39.0500,"
                               "116.3000,39.0500,0,0,0,";
    // From 0.5 s east of 116°30' to 10 s: across it.
    const std::string across = "1,4,116.30005000,39.0100,116.3010,39.0100,116.3010,39.0120,"
                               "116.30005000,39.0120,0,0,0,";
    const struct {
        const char* name;
        std::string text;
        std::int64_t cellLimit;
        GridRefusal why;
    } cases[] = {
        {"a right", rect(0, 0, 300, 300), overlap::kMaxCells, GridRefusal::None},
        {"narrow right on a cell line", narrow, overlap::kMaxCells, GridRefusal::None},
        {"no ring", "1,2,116.01,39.01,116.02,39.01,0,0,0,", overlap::kMaxCells,
         GridRefusal::Unreadable},
        {"a value without hooks", "1,3,abc,39.01,116.02,39.01,116.02,39.02,0,0,0,",
         overlap::kMaxCells, GridRefusal::Unreadable},
        {"every point on 116°00'30\"", "1,3,116.0030,39.0001,116.0030,39.0040,116.0030,39.0020,0,0,0,",
         overlap::kMaxCells, GridRefusal::NoArea},
        {"151 rows of one column", rect(1, 0, 14, 151 * 15), overlap::kMaxCells,
         GridRefusal::Unreasonable},
        {"more cells than allowed", rect(0, 0, 300, 300), 399, GridRefusal::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From the text, and in two steps from the text read once.
        for (bool twoSteps : {false, true}) {
            overlap::Engine e;
            e.setCellLimit(c.cellLimit);
            const std::string other = c.text == narrow ? across : rect(10, 10, 20, 20);
            const bool built = twoSteps ? e.Frame_Grid_A(e.Read_Area(c.text))
                                        : e.Area_To_Grid(c.text, overlap::Side_A);
            EXPECT_EQ(built, c.why == GridRefusal::None) << twoSteps;
            EXPECT_EQ(e.gridARefusal(), c.why) << twoSteps;
            if (twoSteps) {
                // Framed, not filled: nothing can be tested yet.
                if (built) {
                    EXPECT_EQ(e.Grid_Overlap_Test(e.Read_Area(other)), -1);
                }
                e.Fill_Grid_A();
            }
            // Nothing is tested against a refused right: the test says so.
            const int got = twoSteps ? e.Grid_Overlap_Test(e.Read_Area(other))
                                     : e.Grid_Overlap_Test(other);
            EXPECT_EQ(got, built ? 1 : -1) << twoSteps;
        }
    }
    // A success clears the reason of an earlier refusal.
    overlap::Engine e;
    EXPECT_FALSE(e.Area_To_Grid("1,2,116.01,39.01,116.02,39.01,0,0,0,", overlap::Side_A));
    EXPECT_TRUE(e.Area_To_Grid(narrow, overlap::Side_A));
    EXPECT_EQ(e.gridARefusal(), GridRefusal::None);
}
