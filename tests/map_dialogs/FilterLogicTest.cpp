// The layer attribute filter's rows and what "确 定" stores.
#include "map/LayerFilterLogic.h"

#include <gtest/gtest.h>

namespace {

// Wraps QString::fromUtf8 so the UTF-8 literals compare as QStrings.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

using map::FilterFieldState;
using map::FilterResult;
using map::LayerFilterLogic;

// Builds the two filter fields of a planned-mining layer: minerals as code and name entries, and
// setting types as plain texts, each list ended by ';'. The arguments give each field's stored
// allowed values and active flag.
std::vector<FilterFieldState> plannedMining(const QString& allowedMine = {},
                                            bool activeMine = false,
                                            const QString& allowedType = {},
                                            bool activeType = false) {
    return {{s("开采主矿种"), s("22001 铁矿;32013 铜矿;42200 金矿;"), activeMine, allowedMine},
            {s("设置类型"),
             s("空白区新设;探矿权转采矿权;已设采矿权保留;已设采矿权调整;已设采矿权整合;"),
             activeType, allowedType}};
}

TEST(FilterText, ValuesKeysAndStoredCodes) {
    EXPECT_EQ(map::splitFilterValues(s("a;b;")), (QStringList{s("a"), s("b")}));
    // Text after the last ';' is dropped, and an empty string gives an empty list.
    EXPECT_EQ(map::splitFilterValues(s("a;b;tail")), (QStringList{s("a"), s("b")}));
    EXPECT_EQ(map::splitFilterValues(QString()), QStringList());
    // The key is the part before the space, or the whole entry when there is no space.
    EXPECT_EQ(map::filterEntryKey(s("42200 金矿")), s("42200"));
    EXPECT_EQ(map::filterEntryKey(s("空白区新设")), s("空白区新设"));
    // allowedOfText keeps only the keys and joins them with 、.
    EXPECT_EQ(map::allowedOfText(s("22001 铁矿、42200 金矿")), s("22001、42200"));
    EXPECT_EQ(map::allowedOfText(s("空白区新设、已设采矿权保留")), s("空白区新设、已设采矿权保留"));
}

TEST(FilterRows, ReopeningShowsTheStoredSelectionAndStoresItAgain) {
    LayerFilterLogic f;
    // The stored codes 22001 and 42200 tick entries 0 and 2 of the three, and the row text is
    // rebuilt from their full entries.
    f.Fill_Filter_Rows(s("拟设采矿权区"), plannedMining(s("22001、42200"), true, s("空白区新设"), true));
    ASSERT_EQ(f.rowCount(), 2);
    EXPECT_EQ(f.row(0).text, s("22001 铁矿、42200 金矿"));
    EXPECT_EQ(f.row(0).ticked, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(f.row(0).checked);
    EXPECT_EQ(f.row(1).text, s("空白区新设"));
    // Accepting with no edits stores back exactly what was loaded.
    EXPECT_EQ(f.accept(), (std::vector<FilterResult>{{true, s("22001、42200")},
                                                     {true, s("空白区新设")}}));
}

TEST(FilterRows, WholeEntriesOnlyMatchTheStoredValues) {
    LayerFilterLogic f;
    // 2200 is not 22001; a stored value the list no longer offers ticks nothing.
    f.Fill_Filter_Rows(s("x"), plannedMining(s("2200、99999"), true));
    EXPECT_EQ(f.row(0).ticked, (std::vector<bool>{false, false, false}));
    // With no matching entry the text stays empty, and accept stores the field as inactive.
    EXPECT_EQ(f.row(0).text, QString());
    EXPECT_EQ(f.accept()[0], (FilterResult{false, QString()}));
}

// Each case starts from a fresh logic with nothing stored, ticks entries, and may then clear or
// tick a row's check box before accepting.
TEST(FilterRows, EditsAndWhatTheyStore) {
    struct Step {
        int row, entry;
        bool on;
    };
    struct Case {
        const char* name;
        std::vector<Step> ticks;
        int uncheckRow = -1; // the row's check box cleared afterwards
        int checkRow = -1;   // ticked afterwards
        std::vector<FilterResult> stored;
    } cases[] = {
        {"two minerals give their codes", {{0, 0, true}, {0, 2, true}}, -1, -1,
         {{true, s("22001、42200")}, {false, {}}}},
        {"a type stores its text", {{1, 0, true}}, -1, -1, {{false, {}}, {true, s("空白区新设")}}},
        {"unticking the last value unticks the field", {{0, 1, true}, {0, 1, false}}, -1, -1,
         {{false, {}}, {false, {}}}},
        {"values dropped when the field is unticked", {{0, 1, true}}, 0, -1,
         {{false, {}}, {false, {}}}},
        {"a ticked field without values stays inactive", {}, -1, 1, {{false, {}}, {false, {}}}},
    };
    for (const Case& c : cases) {
        LayerFilterLogic f;
        f.Fill_Filter_Rows(s("拟设采矿权区"), plannedMining());
        for (const Step& st : c.ticks) {
            f.setTicked(st.row, st.entry, st.on);
            // After each tick, the row's check box must follow whether the row text is empty.
            EXPECT_EQ(f.row(st.row).checked, !f.row(st.row).text.isEmpty()) << c.name;
        }
        if (c.uncheckRow >= 0)
            f.setChecked(c.uncheckRow, false);
        if (c.checkRow >= 0)
            f.setChecked(c.checkRow, true);
        EXPECT_EQ(f.accept(), c.stored) << c.name;
    }
}

TEST(FilterRows, OneValueListOpenAtATime) {
    LayerFilterLogic f;
    f.Fill_Filter_Rows(s("x"), plannedMining());
    EXPECT_EQ(f.openList(), -1);
    f.toggleList(0);
    EXPECT_EQ(f.openList(), 0);
    f.toggleList(1);
    EXPECT_EQ(f.openList(), 1);
    f.toggleList(1);
    EXPECT_EQ(f.openList(), -1);
    f.toggleList(0);
    // Hide_Value_Lists closes whichever list is open.
    f.Hide_Value_Lists();
    EXPECT_EQ(f.openList(), -1);
}

// A field whose value text is empty has no entries, so ticking its box still stores it as
// inactive.
TEST(FilterRows, EmptyYearListCannotBecomeActive) {
    LayerFilterLogic f;
    f.Fill_Filter_Rows(s("拟设探矿权区"), {{s("计划投放年度"), QString(), false, QString()}});
    EXPECT_TRUE(f.row(0).entries.isEmpty());
    f.setChecked(0, true);
    EXPECT_EQ(f.accept()[0], (FilterResult{false, QString()}));
}

} // namespace
