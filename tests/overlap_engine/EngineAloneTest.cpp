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
