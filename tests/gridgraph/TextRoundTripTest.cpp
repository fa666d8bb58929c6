// Boundary text written from grid rows and read back into rows.
#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace gridgraph;
using gridtest::rowsOf;
using gridtest::setRows;

namespace {

// One table row: the grid rows to set, with cells separated by "|"; the exact text the writer must
// produce for them; and the rows expected once that text is read back.
struct RoundTripCase {
    const char* name;
    QStringList rows;
    QString text;       // what the writer gives
    QStringList reread; // rows after reading the text back
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Checks three steps: the rows are written to text, the text is read into a fresh model without
// any message, and the reread rows are written and read once more to give the same rows, so the
// second round trip is stable.
TEST_P(RoundTrip, WritesAndReadsBack) {
    const auto& c = GetParam();
    GridGraphModel m;
    setRows(m, c.rows);
    EXPECT_EQ(m.ZB_String(), c.text);

    platform::ui::MessageScript script;
    GridGraphModel back;
    gridtest::Recorder rec;
    rec.attach(back);
    back.setZB_String(c.text);
    back.init_grid_graph();
    EXPECT_EQ(rowsOf(back), c.reread);
    EXPECT_TRUE(script.shown().empty());
    // Writing the reread rows gives a text that reads back to the same rows.
    QString again = back.ZB_String();
    GridGraphModel third;
    third.setZB_String(again);
    third.init_grid_graph();
    EXPECT_EQ(rowsOf(third), c.reread);
}

// From these cases, geographic values read back with four decimals and plane values with two
// (3500000.126 becomes 3500000.13). An empty kind is written as 1. A comma inside a mark or a
// point number turns into a full-width comma, while commas inside a coordinate are dropped.
// Letters in a coordinate are kept as they are.
const RoundTripCase kRoundTrips[] = {
    {"geographic ring, empty kind written as 1",
     {"J1|116.3|39.5", "J2|116.3100|39.5000", "J3|116.3100|39.5100", "*|120|80|K1|"},
     "1,3,J1,116.3,39.5,J2,116.3100,39.5000,J3,116.3100,39.5100,120,80,K1,1,",
     {"J1|116.3000|39.5000", "J2|116.3100|39.5000", "J3|116.3100|39.5100", "*|120|80|K1|1"}},
    {"plane ring shown with two decimals",
     {"1|3500000.126|39500000", "2|3501000|39500000", "3|3501000|39501000", "*|100|50||-1"},
     "1,3,1,3500000.126,39500000,2,3501000,39500000,3,3501000,39501000,100,50,,-1,",
     {"1|3500000.13|39500000.00", "2|3501000.00|39500000.00", "3|3501000.00|39501000.00",
      "*|100|50||-1"}},
    {"open last ring gets an empty trailer",
     {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51"},
     "1,3,J1,116.3,39.5,J2,116.31,39.5,J3,116.31,39.51,,,,,",
     {"J1|116.3000|39.5000", "J2|116.3100|39.5000", "J3|116.3100|39.5100", "*|0|0||0"}},
    {"commas in the mark become full-width",
     {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80|A,B|1"},
     "1,3,J1,116.3,39.5,J2,116.31,39.5,J3,116.31,39.51,120,80,A，B,1,",
     {"J1|116.3000|39.5000", "J2|116.3100|39.5000", "J3|116.3100|39.5100", "*|120|80|A，B|1"}},
    {"thousands commas in a coordinate are dropped, a comma in a point number is protected",
     {"1,2|3,500,000|39,500,000", "2|3501000|39500000", "3|3501000|39501000", "*|100|50||1"},
     "1,3,1，2,3500000,39500000,2,3501000,39500000,3,3501000,39501000,100,50,,1,",
     {"1，2|3500000.00|39500000.00", "2|3501000.00|39500000.00", "3|3501000.00|39501000.00",
      "*|100|50||1"}},
    {"letters in a coordinate are kept, not turned into 0",
     {"J1|116.3|abc", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80||1"},
     "1,3,J1,116.3,abc,J2,116.31,39.5,J3,116.31,39.51,120,80,,1,",
     {"J1|116.3000|abc", "J2|116.3100|39.5000", "J3|116.3100|39.5100", "*|120|80||1"}},
    {"a ring-end row without points above it survives the reload",
     {"*|10|5||1", "J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80||1"},
     "2,0,10,5,,1,3,J1,116.3,39.5,J2,116.31,39.5,J3,116.31,39.51,120,80,,1,",
     {"*|10|5||1", "J1|116.3000|39.5000", "J2|116.3100|39.5000", "J3|116.3100|39.5100",
      "*|120|80||1"}},
    {"two rings",
     {"a|116.3|39.5", "b|116.31|39.5", "c|116.31|39.51", "*|1|0||1", "d|116.301|39.501",
      "e|116.305|39.501", "f|116.305|39.505", "*|1|0||-1"},
     "2,3,a,116.3,39.5,b,116.31,39.5,c,116.31,39.51,1,0,,1,3,d,116.301,39.501,e,116.305,39.501,f,"
     "116.305,39.505,1,0,,-1,",
     {"a|116.3000|39.5000", "b|116.3100|39.5000", "c|116.3100|39.5100", "*|1|0||1",
      "d|116.3010|39.5010", "e|116.3050|39.5010", "f|116.3050|39.5050", "*|1|0||-1"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, RoundTrip, ::testing::ValuesIn(kRoundTrips));

// A grid with no rows writes a null QString, not a text holding only a count.
TEST(MineCoordText, EmptyGridWritesNothing) {
    GridGraphModel m;
    EXPECT_EQ(m.ZB_String(), QString());
}

// Writing changes the grid as well: the empty kind cell of the ring-end row in row 4 is set to
// "1".
TEST(MineCoordText, KindCellShowsOneAfterWriting) {
    GridGraphModel m;
    setRows(m, {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80|K1|"});
    m.ZB_String();
    EXPECT_EQ(m.Area_Flex.text(4, col::Kind), QStringLiteral("1"));
}

struct ReadCase {
    const char* text;
    const char* rowText; // Coord_Row_Text, CR LF as "|"
    const char* rest;    // what the reader leaves of its argument
};

class Reader : public ::testing::TestWithParam<ReadCase> {};

// Get_XY_Area returns the row text and takes its argument by reference, cutting away what it read.
// CR LF is replaced by "|" so the row text can be compared on one line.
TEST_P(Reader, GivesRowText) {
    const auto& c = GetParam();
    platform::ui::MessageScript script;
    QString text = QString::fromUtf8(c.text);
    QString rows = Get_XY_Area(text);
    rows.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    EXPECT_EQ(rows, QString::fromUtf8(c.rowText));
    EXPECT_EQ(text, QString::fromUtf8(c.rest));
}

// A text starts with a ring count; each ring then gives a point count, a point number with x and y
// for each point, and a four-value trailer. For example 1 ring of 3 points yields 3 point lines
// and one "*" line, so the row text begins with 4. The trailing comma may be missing, spaces and
// CR LF around values are trimmed, and a text cut short yields no rows at all. The text "abc"
// yields nothing and is left untouched.
const ReadCase kReads[] = {
    {"1,3,J1,1,2,J2,3,4,J3,5,6,120,80,K1,1,", "4|J1,1,2,|J2,3,4,|J3,5,6,|*,120,80,K1,1|", ""},
    {"1,3,J1,1,2,J2,3,4,J3,5,6,120,80,K1,1", "4|J1,1,2,|J2,3,4,|J3,5,6,|*,120,80,K1,1|", ""},
    {"1,3,J1,1,2,", "", ""},
    {"1,3,J1, 1 ,2\r\n,J2,3,4,J3,5,6, 120 ,80,K1,1,", "4|J1,1,2,|J2,3,4,|J3,5,6,|*,120,80,K1,1|",
     ""},
    {"", "", ""},
    {"abc", "", "abc"},
    // A ring of no points keeps its ring-end line; so does a negative count.
    {"2,0,10,5,,1,1,J1,1,2,3,4,,1,", "3|*,10,5,,1|J1,1,2,|*,3,4,,1|", ""},
    {"1,-2,10,5,K,1,", "1|*,10,5,K,1|", ""},
    // A count that is no number is a fault.
    {"1,x,J1,1,2,", "", "J1,1,2,"},
};

INSTANTIATE_TEST_SUITE_P(Texts, Reader, ::testing::ValuesIn(kReads));

// 40000 is above 32767, the largest signed 16-bit value, so the count is rejected. Exactly one
// message is shown, and it starts with the expected caption.
TEST(MineCoordText, CountBeyondSixteenBitsShowsTheFault) {
    platform::ui::MessageScript script;
    QString text = QStringLiteral("1,40000,J1,1,2,");
    EXPECT_EQ(Get_XY_Area(text), QString());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("坐标错误:  6\n\r")));
}

// setZB_String only stores the text: ZB_String keeps writing the grid until init_grid_graph runs.
// After the init, row 1 holds A, the type is 1, the X caption changes, SetZBType is raised once
// with 1, and the last EnableStatus is true.
TEST(MineCoordText, SettingTheTextChangesTheGridOnlyAtInit) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|1|0||1"});
    const QString built = m.ZB_String();
    m.setZB_String(QStringLiteral("1,3,A,1,2,B,3,4,C,5,6,1,0,,1,"));
    EXPECT_EQ(m.ZB_String(), built);
    m.setZB_String(QStringLiteral("1,3,A,116.3,39.5,B,116.31,39.5,C,116.31,39.51,1,0,,1,"));
    m.init_grid_graph();
    EXPECT_EQ(m.Area_Flex.text(1, col::PointNo), QStringLiteral("A"));
    EXPECT_EQ(m.Coord_Type, 1);
    EXPECT_EQ(m.Area_Flex.text(0, col::X), QStringLiteral("经度(起标高)"));
    ASSERT_EQ(rec.types.size(), 1u);
    EXPECT_EQ(rec.types.back(), 1);
    ASSERT_FALSE(rec.enable.empty());
    EXPECT_TRUE(rec.enable.back());
}

TEST(MineCoordText, SetZBTypeHandlerMayChangeTheType) {
    GridGraphModel m;
    // The handler gets the detected type by reference, and setting it to 0 overrides the 1 that
    // the first row would give.
    m.events.SetZBType = [](int& t) { t = 0; };
    m.setZB_String(QStringLiteral("1,3,A,116.3,39.5,B,116.31,39.5,C,116.31,39.51,1,0,,1,"));
    m.init_grid_graph();
    EXPECT_EQ(m.ZB_Type(), 0);
}

// With empty text only the two rows that hold no data remain, the type set earlier stays 1, the
// caption stays as it was, and neither SetZBType nor EnableStatus is raised.
TEST(MineCoordText, EmptyTextLeavesAnEmptyGridAndRaisesNothing) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    m.setZB_Type(1);
    m.setZB_String(QString());
    m.init_grid_graph();
    EXPECT_EQ(m.Area_Flex.rows(), 2);
    EXPECT_EQ(m.ZB_Type(), 1);
    EXPECT_EQ(m.Area_Flex.text(0, col::X), QStringLiteral("X_坐标(起标高)"));
    EXPECT_TRUE(rec.types.empty());
    EXPECT_TRUE(rec.enable.empty());
}

// The type depends only on row 1: 120.3/30.2 gives 1, while 3500000 and 999/1000 give 0. The plane
// point in row 2 is then shown with four decimals under type 1 and two under type 0. SetZBType
// always comes before "enable 1".
TEST(MineCoordText, DetectionReadsRowOneOnly) {
    struct Case {
        const char* text;
        int type;
        const char* captionX;
        const char* row2X; // how a later plane point is shown
    } cases[] = {
        {"1,3,J1,120.3000,30.2000,J2,3500000.126,39500000,J3,1,2,1,0,,1,", 1, "经度(起标高)",
         "3500000.1260"},
        {"1,3,J1,3500000,39500000,J2,3500000.126,39500000,J3,1,2,1,0,,1,", 0, "X_坐标(起标高)",
         "3500000.13"},
        {"1,3,J1,999,1000,J2,3500000.126,39500000,J3,1,2,1,0,,1,", 0, "X_坐标(起标高)",
         "3500000.13"},
    };
    for (const auto& c : cases) {
        GridGraphModel m;
        QStringList events;
        m.events.SetZBType = [&](int& t) { events << QStringLiteral("type %1").arg(t); };
        m.events.EnableStatus = [&](bool& f) { events << QStringLiteral("enable %1").arg(f); };
        m.setZB_String(QString::fromUtf8(c.text));
        m.init_grid_graph();
        EXPECT_EQ(m.ZB_Type(), c.type) << c.text;
        EXPECT_EQ(events, (QStringList{QStringLiteral("type %1").arg(c.type), "enable 1"}))
            << c.text;
        EXPECT_EQ(m.Area_Flex.text(0, col::X), QString::fromUtf8(c.captionX)) << c.text;
        EXPECT_EQ(m.Area_Flex.text(2, col::X), QString::fromUtf8(c.row2X)) << c.text;
    }
}

// Init_Grid reads ZB_Buffer directly. Its first line announces a row count, but reading stops at
// the held rows, at a blank line, or at a point line with no comma after its number. In each case
// Row_Count equals the row count minus 2, and the last row is an empty entry row.
TEST(MineCoordText, LoadingStopsWhereTheRowsEnd) {
    struct Case {
        const char* rowText;
        QStringList rows;
    } cases[] = {
        // More rows announced than held: only the held ones.
        {"5\r\nJ1,116.3,39.5,\r\n*,1,0,K,1\r\n", {"J1|116.3000|39.5000", "*|1|0|K|1"}},
        // A blank line ends the rows.
        {"3\r\nJ1,116.3,39.5,\r\n  \r\n*,1,0,,1\r\n", {"J1|116.3000|39.5000"}},
        // A point line without a comma after its number ends them too.
        {"2\r\nJ1,116.3,39.5,\r\nJ2\r\n", {"J1|116.3000|39.5000"}},
        // Empty trailer values read as 0.
        {"1\r\n*,,,,\r\n", {"*|0|0||0"}},
    };
    for (const auto& c : cases) {
        GridGraphModel m;
        m.ZB_Buffer = QString::fromUtf8(c.rowText);
        m.Init_Grid();
        EXPECT_EQ(rowsOf(m), c.rows) << c.rowText;
        EXPECT_EQ(m.Row_Count, m.Area_Flex.rows() - 2) << c.rowText;
        EXPECT_TRUE(m.Area_Flex.text(m.Area_Flex.rows() - 1, col::PointNo).isEmpty());
    }
}

// setZB_Type alone leaves the captions as they are; Coor_Select relabels the columns for the
// current type.
TEST(MineCoordText, TypeSetWithoutRelabelUntilCoorSelect) {
    GridGraphModel m;
    m.setZB_Type(1);
    EXPECT_EQ(m.Area_Flex.text(0, col::X), QStringLiteral("X_坐标(起标高)"));
    m.Coor_Select();
    EXPECT_EQ(m.Area_Flex.text(0, col::Y), QStringLiteral("纬度(止标高)"));
}

} // namespace

// A text cut short is reported once through ZBUnreadable and leaves no rows, and storedTextUnread
// stays true. Meanwhile ZB_String returns the stored text unchanged. Pasting rows replaces that
// text, and loading an empty text clears the flag without a second report.
TEST(UnreadableText, IsKeptAndReportedUntilTheGridIsEdited) {
    // A ring announced with three points that breaks off after one and a half.
    const QString stored = QStringLiteral("1,3,J1,116.3,39.5,J2,116.31,");
    platform::ui::MessageScript script;
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    int reported = 0;
    m.events.ZBUnreadable = [&] { ++reported; };
    m.setZB_String(stored);
    m.init_grid_graph();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(rowsOf(m).isEmpty());
    EXPECT_TRUE(m.storedTextUnread());
    // Read back untouched, however often.
    EXPECT_EQ(m.ZB_String(), stored);
    EXPECT_EQ(m.ZB_String(), stored);

    // Rows entered by the user replace it.
    rec.clipboard = QStringLiteral("1,116.3,39.5\r\n2,116.31,39.5\r\n3,116.31,39.51\r\n");
    m.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
    EXPECT_NE(m.ZB_String(), stored);
    EXPECT_TRUE(m.ZB_String().startsWith(QStringLiteral("1,3,")));

    // An empty text is no unreadable one.
    m.setZB_String(QString());
    m.init_grid_graph();
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(m.storedTextUnread());
}
