// The boundary text of areas, its round trip through the grid, the value
// rule of the cell editor, the save-check count and the paste layouts.
#include "GridFixture.h"
#include "gridgraph/AreaCoordText.h"
#include "gridgraph/AreaGridEditor.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace gridgraph::area;
using gridgraph::CellTable;

namespace {

// A grid with the given (lon, lat) data rows plus header and entry row.
CellTable gridOf(const std::vector<std::pair<QString, QString>>& rows) {
    CellTable g;
    // An empty text only lays out the header, so the row count is then set by hand: row 0 stays
    // the header, rows 1 to n hold the points, and the extra row is the empty entry row. Three
    // points therefore give five rows.
    Init_para(g, {});
    g.setRows(static_cast<int>(rows.size()) + 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.setText(r, 0, QString::number(r));
        g.setText(r, 1, rows[i].first);
        g.setText(r, 2, rows[i].second);
    }
    return g;
}

// Each line of the row text that rowTextOf gives and Init_para reads ends with this pair.
const QString kCrLf = QStringLiteral("\r\n");

// The worked two-ring example: ring 1 ended by a "0" row, ring 2 open.
CellTable twoRings() {
    return gridOf({{"118.1230", "30.1200"},
                   {"118.1500", "30.1200"},
                   {"118.1500", "30.1000"},
                   {"118.1230", "30.1000"},
                   {"0", "0"},
                   {"118.1300", "30.1100"},
                   {"118.1400", "30.1100"},
                   {"118.1400", "30.1050"}});
}

// Each ring is written as its point count, then its points as lon,lat, then the marker row's two
// values and a 0. Here that is 4 points and "0,0,0", then 3 points and the writer's "-1,0,0" for
// the open ring, which has no trailing comma.
const QString kTwoRingText =
    QStringLiteral("2,4,118.1230,30.1200,118.1500,30.1200,118.1500,30.1000,118.1230,30.1000,0,0,0,"
                   "3,118.1300,30.1100,118.1400,30.1100,118.1400,30.1050,-1,0,0");

} // namespace

TEST(AreaCoordText, WorkedTwoRingExampleRoundTrip) {
    // The open second ring is ended by the writer with a -1 hole row, as no marker row follows it
    // in the grid.
    EXPECT_EQ(Put_XY_Area(twoRings()), kTwoRingText);

    // The row text starts with 9 rows: 4 points, the "0" row, 3 points and the closing row. The
    // closing row keeps all three trailer values.
    const QString rows = rowTextOf(kTwoRingText);
    const QString expected = QStringLiteral("9") + kCrLf + "118.1230,30.1200," + kCrLf +
                             "118.1500,30.1200," + kCrLf + "118.1500,30.1000," + kCrLf +
                             "118.1230,30.1000," + kCrLf + "0,0," + kCrLf + "118.1300,30.1100," +
                             kCrLf + "118.1400,30.1100," + kCrLf + "118.1400,30.1050," + kCrLf +
                             "-1,0,0" + kCrLf;
    EXPECT_EQ(rows, expected);

    CellTable g;
    // Init_para returns the row count from the first line, and the grid gets 9 + 2 = 11 rows: the
    // header, 9 data rows and the empty entry row 10.
    EXPECT_EQ(Init_para(g, rows), 9);
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(g.text(9, 1), "-1");
    EXPECT_EQ(g.text(9, 2), "0");
    EXPECT_EQ(g.text(9, 0), "9");
    EXPECT_TRUE(g.text(10, 1).isEmpty());

    // Written again, the last ring is now ended by its row.
    QString again = kTwoRingText;
    // Once reloaded, the "-1" row is a real grid row, so it is written like any marker row, with a
    // trailing comma.
    again.chop(QStringLiteral("-1,0,0").size());
    EXPECT_EQ(Put_XY_Area(g), again + "-1,0,0,");
    // And the reloaded grid reads back to the same rows.
    EXPECT_EQ(rowTextOf(Put_XY_Area(g)).left(2), QStringLiteral("9\r"));
}

// Every ring that closes an open grid is written with the "0" trailer in Outer mode.
TEST(AreaCoordText, OuterCloseKeepsAFurtherRingOuter) {
    // The exploration windows: the open ring after a "0" ring is another
    // outer ring, closed with "0" like the first, not a hole ("-1").
    QString outer = kTwoRingText;
    outer.chop(QStringLiteral("-1,0,0").size());
    // Outer mode closes the open ring with "0,0,0," in place of the default "-1,0,0".
    EXPECT_EQ(Put_XY_Area(twoRings(), OpenRingClose::Outer), outer + "0,0,0,");
    // Read back, the grid shows the closing row, and writing it again
    // gives the same text.
    CellTable g;
    // Read back, the closing row sits at row 9 as a "0" row. It then ends the ring itself, so
    // writing it again adds no row.
    EXPECT_EQ(Init_para(g, rowTextOf(outer + "0,0,0,")), 9);
    EXPECT_EQ(g.text(9, 1), "0");
    EXPECT_EQ(Put_XY_Area(g, OpenRingClose::Outer), outer + "0,0,0,");
    // A grid without a "0" ring is written alike either way.
    const CellTable one = gridOf({{"1", "1"}, {"2", "2"}, {"3", "3"}});
    // With no "0" row above, the open ring gets the "0,0,0," close in either mode.
    EXPECT_EQ(Put_XY_Area(one, OpenRingClose::Outer), Put_XY_Area(one));
}

struct PutCase {
    const char* name;
    std::vector<std::pair<QString, QString>> rows;
    QString text;
};

// The markers are compared as trimmed text against "0", "-1" and "-2". So "0.0" and "00" stay
// points, an empty row is a point, and two bare "0" rows give two rings of zero points. A "-2" row
// keeps its latitude in the trailer.
TEST(AreaCoordText, PutTable) {
    const std::vector<PutCase> cases = {
        {"no data row", {}, ""},
        {"one point", {{"118.1", "30.2"}}, "1,1,118.1,30.2,0,0,0,"},
        {"ring closed by 0 row",
         {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"0", "0"}},
         "1,4,1,2,3,4,5,6,7,8,0,0,0,"},
        {"same ring without marker",
         {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}},
         "1,4,1,2,3,4,5,6,7,8,0,0,0,"},
        {"first ring ended by -1",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"-1", "0"}, {"4", "4"}, {"5", "5"}, {"6", "6"}},
         "2,3,1,1,2,2,3,3,-1,0,0,3,4,4,5,5,6,6,0,0,0,"},
        {"-2 with latitude",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"-2", "5"}},
         "1,3,1,1,2,2,3,3,-2,5,0,"},
        {"marker compared trimmed", {{"1", "1"}, {" -1 ", "0"}}, "1,1,1,1,-1,0,0,"},
        {"0.0 is a point", {{"0.0", "1"}, {"00", "2"}, {"1", "3"}}, "1,3,0.0,1,00,2,1,3,0,0,0,"},
        {"two marker rows", {{"0", "0"}, {"0", "0"}}, "2,0,0,0,0,0,0,0,0,"},
        {"empty row is a point", {{"1", "1"}, {"", ""}}, "1,2,1,1,,,0,0,0,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Put_XY_Area(gridOf(c.rows)), c.text) << c.name;
}

// A text that cannot be parsed gives an empty result, and so does a ring of fewer than three
// points. A missing third trailer value is still accepted, but a missing second one is not. Line
// breaks and blanks between the values are skipped.
TEST(AreaCoordText, GetTable) {
    struct G {
        const char* name;
        QString text;
        QString rows;
    };
    const std::vector<G> cases = {
        {"empty", "", ""},
        {"no comma", "abc", ""},
        {"ring count alone", "1,", "0\r\n"},
        {"ring below three points", "1,2,1,1,2,2,0,0,0,", ""},
        {"non-numeric count", "1,x,1,1,2,2,3,3,0,0,0,", ""},
        {"ends inside a point", "1,3,1,1,2,2,3,", ""},
        {"ends inside the trailer", "1,3,1,1,2,2,3,3,0,", ""},
        {"third trailer value missing", "1,3,1,1,2,2,3,3,0,0,",
         "4\r\n1,1,\r\n2,2,\r\n3,3,\r\n0,0,\r\n"},
        {"line breaks ignored", "1,3,1,1,\r\n2,2,3,3,0,0,0,",
         "4\r\n1,1,\r\n2,2,\r\n3,3,\r\n0,0,\r\n"},
        {"blanks trimmed", "1, 3 , 1 ,1,2,2,3,3,0,0,0,", "4\r\n1,1,\r\n2,2,\r\n3,3,\r\n0,0,\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowTextOf(c.text), c.rows) << c.name;

    // Get_XY_Area takes the parsed prefix off its argument in place, so any text after the last
    // trailer is left over.
    QString consumed = QStringLiteral("1,3,1,1,2,2,3,3,0,0,0,tail");
    Get_XY_Area(consumed);
    EXPECT_EQ(consumed, "tail");
}

TEST(AreaCoordText, FillGridWithFewerLinesLeavesRowsEmpty) {
    CellTable g;
    // The grid is sized from the count on the first line, 3 + 2 = 5 rows, even though only one
    // data line follows. Rows 2 and 3 stay blank.
    EXPECT_EQ(Init_para(g, QStringLiteral("3\r\n1,2,\r\n")), 3);
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(1, 1), "1");
    EXPECT_TRUE(g.text(2, 1).isEmpty());
}

TEST(AreaCoordText, CellValueRule) {
    struct V {
        QString typed;
        std::optional<QString> value;
    };
    const std::vector<V> cases = {
        {"39.5", QString("39.5000")},
        {"116.30256", QString("116.3026")},
        {"20123456.7", QString("20123456.70")},
        {"10000", QString("10000.0000")},
        {"-1", QString("-1")},
        {"-1.0", QString("-1")},
        {"-1.00", QString("-1")},
        {"0", QString("0")},
        {"0.0", QString("0")},
        {"", QString("0")},
        {"-2", QString("-2")},
        {"1", QString("1.0000")},
        {"-5", QString("-5.0000")},
        {" 116.3 ", QString("116.3000")},
        // A typo is refused instead of becoming a ring marker.
        {"abc", std::nullopt},
        {"116.3o", std::nullopt},
        {"116,3", std::nullopt},
        // Neither full-width digits nor an absurd size become a point.
        {"１１６.３", std::nullopt},
        {"1e308", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Coord_Cell_Value(c.typed), c.value) << c.typed.toStdString();
}

// The count covers the "0" and "-1" rows, plus one for the closing row the writer adds to an open
// last ring. The cases show that a "1" row and an empty row count too, while a "-2" row does not.
// A grid whose last row is "-2" adds no closing row.
TEST(AreaCoordText, SeparatorCount) {
    struct S {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
        int count;
    };
    const std::vector<S> cases = {
        {"one ring closed by 0", {{"1.1", "2"}, {"3", "4"}, {"5", "6"}, {"0", "0"}}, 1},
        {"one open ring: the writer's closing row", {{"1.1", "2"}, {"3", "4"}, {"5", "6"}}, 1},
        {"two rings, the second closed by the writer",
         {{"1.1", "2"}, {"3", "4"}, {"5", "6"}, {"0", "0"}, {"7", "8"}, {"9", "9"}, {"8", "8"}},
         2},
        {"two rings each closed by 0",
         {{"1.1", "2"},
          {"3", "4"},
          {"5", "6"},
          {"0", "0"},
          {"7", "8"},
          {"9", "9"},
          {"8", "8"},
          {"0", "0"}},
         2},
        {"three rings",
         {{"2", "2"}, {"0", "0"}, {"3", "3"}, {"-1", "0"}, {"4", "4"}, {"0", "0"}},
         3},
        {"1 and empty count", {{"1", "2"}, {"", ""}, {"5", "5"}}, 3},
        {"-2 does not count", {{"2", "2"}, {"-2", "0"}, {"3", "3"}, {"-2", "0"}}, 0},
        {"no rows", {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(separatorRows(gridOf(c.rows)), c.count) << c.name;
    // The worked two-ring example counts the same before it is stored and
    // when it comes back ("0" row and the closing "-1" row).
    EXPECT_EQ(separatorRows(twoRings()), 2);
    // After reloading, the count is still 2: the "0" row and the now explicit "-1" row. No
    // writer's closing row is added, as the last ring is ended.
    CellTable g;
    Init_para(g, rowTextOf(kTwoRingText));
    EXPECT_EQ(separatorRows(g), 2);
}

TEST(AreaCoordText, ReadsBackEmpty) {
    // An empty text is not counted as reading back empty. Only a non-empty text that rowTextOf
    // turns into nothing is, such as rings of two points or of zero points.
    EXPECT_FALSE(readsBackEmpty(""));
    EXPECT_FALSE(readsBackEmpty(kTwoRingText));
    EXPECT_TRUE(readsBackEmpty("1,2,1,1,2,2,0,0,0,"));
    EXPECT_TRUE(readsBackEmpty("2,0,0,0,0,0,0,0,0,"));
}

// Only the first fault is reported. A blank cell, even whitespace, in a point row is HalfRow, with
// its row and column. A marker row may leave its latitude empty. ShortRing carries row 0 and
// column 0. A half row found above a short ring is reported first.
TEST(AreaCoordText, CheckBoundaryRowsFindsTheFirstFault) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
        BoundaryFault fault;
        int row, col;
    };
    const std::vector<Case> cases = {
        {"whole ring",
         {{"118.1", "30.1"}, {"118.2", "30.1"}, {"118.2", "30.2"}},
         BoundaryFault::None,
         0,
         0},
        {"no rows", {}, BoundaryFault::None, 0, 0},
        {"latitude missing",
         {{"118.1", "30.1"}, {"118.2", ""}, {"118.2", "30.2"}},
         BoundaryFault::HalfRow,
         2,
         kColLat},
        {"longitude missing",
         {{"118.1", "30.1"}, {" ", "30.1"}, {"118.2", "30.2"}},
         BoundaryFault::HalfRow,
         2,
         kColLon},
        {"marker row with empty latitude",
         {{"118.1", "30.1"}, {"118.2", "30.1"}, {"118.2", "30.2"}, {"0", ""}},
         BoundaryFault::None,
         0,
         0},
        {"two points", {{"118.1", "30.1"}, {"118.2", "30.1"}}, BoundaryFault::ShortRing, 0, 0},
        {"half row before a short ring",
         {{"118.1", ""}, {"118.2", "30.1"}},
         BoundaryFault::HalfRow,
         1,
         kColLat},
    };
    for (const auto& c : cases) {
        const CellTable g = gridOf(c.rows);
        const BoundaryCheck got = checkBoundaryRows(g, static_cast<int>(c.rows.size()));
        EXPECT_EQ(got.fault, c.fault) << c.name;
        EXPECT_EQ(got.row, c.row) << c.name;
        EXPECT_EQ(got.col, c.col) << c.name;
    }
    // Rows past the data rows are not looked at.
    EXPECT_EQ(checkBoundaryRows(twoRings(), 0).fault, BoundaryFault::None);
}

// ---------------------------------------------------------------- editor

namespace {

// MessageScript records the message boxes shown in place of showing them. The hooks route the
// change signal to a counter, and the clipboard to the clip string.
struct AreaEditor : ::testing::Test {
    platform::ui::MessageScript script;
    AreaGridEditor ed{2};
    int changes = 0;
    QString clip;
    void SetUp() override {
        auto& h = ed.hooks();
        h.changed = [this]() { ++changes; };
        h.clipboardText = [this]() { return clip; };
        h.setClipboardText = [this](const QString& t) { clip = t; };
    }
    // Mimics typing: the first character opens the cell editor, the whole text is then put in it,
    // and key 13 (Enter) commits it.
    void type(const QString& text) {
        ed.Area_Flex_KeyPressText(text.left(1));
        ed.setEditorText(text);
        ed.EDIT_CONTROL_KEY(13, 0);
    }
};

} // namespace

TEST_F(AreaEditor, TypingIntoTheEntryRowGrowsTheGrid) {
    ed.grid().setCurrent(1, 1);
    // Committing into the entry row turns it into data row 1 with its number. Point_Rows becomes
    // 1, and the grid grows to 3 rows to keep an empty entry row.
    type("116.3025");
    EXPECT_EQ(ed.grid().text(1, 1), "116.3025");
    EXPECT_EQ(ed.grid().text(1, 0), "1");
    EXPECT_EQ(ed.Point_Rows, 1);
    EXPECT_EQ(ed.grid().rows(), 3);
    // Moves on to the latitude and reopens the editor there.
    EXPECT_EQ(ed.grid().row(), 1);
    EXPECT_EQ(ed.grid().col(), 2);
    EXPECT_TRUE(ed.editorVisible());
    ed.setEditorText("39.5");
    ed.EDIT_CONTROL_KEY(13, 0);
    // The latitude is stored in its formatted form, and the cursor wraps to the longitude of the
    // new entry row.
    EXPECT_EQ(ed.grid().text(1, 2), "39.5000");
    EXPECT_EQ(ed.grid().row(), 2);
    EXPECT_EQ(ed.grid().col(), 1);
    EXPECT_GE(changes, 2);
}

TEST_F(AreaEditor, EnterOnAnEmptyEntryRowAddsNothing) {
    ed.grid().setCurrent(1, 1);
    // Key 13 opens the editor with nothing in it. Committing nothing on the entry row adds no row,
    // and the editor closes.
    ed.Area_Flex_KeyPress(13);
    ed.EDIT_CONTROL_KEY(13, 0);
    EXPECT_FALSE(ed.editorVisible());
    EXPECT_EQ(ed.Point_Rows, 0);
    EXPECT_EQ(ed.grid().rows(), 2);
}

TEST_F(AreaEditor, TypoIsRefusedAndTheCellKept) {
    ed.grid().setCurrent(1, 1);
    type("116.3");
    // Key 27 (Esc) closes the latitude editor that reopened after the longitude was committed.
    ed.EDIT_CONTROL_KEY(27, 0);
    ed.grid().setCurrent(1, 1);
    ed.Area_Flex_DblClick();
    ed.setEditorText("11x.3");
    // A refused value shows an error naming the row. The cell keeps its previous value, and the
    // editor stays open with the typo so it can be corrected.
    ed.EDIT_CONTROL_KEY(13, 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("第1行坐标数据不是数值，请重新输入！"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("错误"));
    EXPECT_EQ(ed.grid().text(1, 1), "116.3000");
    EXPECT_TRUE(ed.editorVisible());
    EXPECT_EQ(ed.editorText(), "11x.3");
}

TEST_F(AreaEditor, ClearedDataCellBecomesMarkerAndEscKeepsCell) {
    CellTable& g = ed.grid();
    ed.Init_para(QStringLiteral("1\r\n116.1000,39.2000,\r\n"));
    g.setCurrent(1, 2);
    ed.Area_Flex_DblClick();
    ed.setEditorText("40");
    // Esc drops the edit, so 39.2000 stays. Committing an empty text then stores the "0" marker,
    // following Coord_Cell_Value.
    ed.EDIT_CONTROL_KEY(27, 0);
    EXPECT_EQ(g.text(1, 2), "39.2000");
    ed.Area_Flex_DblClick();
    ed.setEditorText("");
    ed.EDIT_CONTROL_KEY(13, 0);
    EXPECT_EQ(g.text(1, 2), "0");
}

TEST_F(AreaEditor, RepeatedPointOffersItsLatitude) {
    ed.Init_para(QStringLiteral("1\r\n116.1000,39.2000,\r\n"));
    ed.grid().setCurrent(2, 1);
    // In the default (zoning) rule, typing a point equal to the row above fills the next row's
    // latitude with it. That prefilled row counts in Point_Rows, and the cursor lands on its
    // longitude.
    type("116.1");
    type("39.2");
    EXPECT_EQ(ed.grid().text(3, 2), "39.2000");
    EXPECT_TRUE(ed.grid().text(3, 1).isEmpty());
    EXPECT_EQ(ed.Point_Rows, 3);
    EXPECT_EQ(ed.grid().row(), 3);
    EXPECT_EQ(ed.grid().col(), 1);
}

// The exploration grids' corner rule: two points typed, the cursor advances
// to the entry row, which gets the next corner's value when the last two
// points lie on one meridian or parallel.
struct CornerCase {
    const char* name;
    QString stored;           // rows already there (Coord_Row_Text)
    QString lon, lat;         // the point typed into the entry row
    QString nextLon, nextLat; // what the new entry row shows afterwards
    // This is the number of data rows afterwards: the stored rows plus the typed one, plus one
    // more when a prefilled row is added.
    int pointRows;
};

class CornerPrefill : public AreaEditor, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerPrefill, FillsTheNextCornerAlongMeridianOrParallel) {
    const CornerCase& c = GetParam();
    // This switches the editor from the repeated-point rule to the corner rule.
    ed.setCornerPrefill(true);
    ed.Init_para(c.stored);
    // The first row after the stored points is the entry row.
    const int entry = ed.Point_Rows + 1;
    ed.grid().setCurrent(entry, 1);
    const int before = changes;
    type(c.lon);
    type(c.lat);
    EXPECT_EQ(ed.grid().text(entry + 1, 1), c.nextLon) << c.name;
    EXPECT_EQ(ed.grid().text(entry + 1, 2), c.nextLat) << c.name;
    EXPECT_EQ(ed.Point_Rows, c.pointRows) << c.name;
    EXPECT_EQ(ed.grid().rows(), c.pointRows + 2) << c.name;
    EXPECT_GT(changes, before) << c.name;
    // Only when a prefilled row was added does that row get its row number.
    if (c.pointRows == entry + 1) {
        EXPECT_EQ(ed.grid().text(entry + 1, 0), QString::number(entry + 1)) << c.name;
    }
}

const QString kOnePoint = QStringLiteral("1\r\n116.1000,39.2000,\r\n");

// On a meridian (same longitude 116.1) the next row gets the typed latitude 39.3000. On a parallel
// (same latitude 39.2) it gets the typed longitude 116.2000.
INSTANTIATE_TEST_SUITE_P(
    Exploration, CornerPrefill,
    ::testing::Values(CornerCase{"meridian", kOnePoint, "116.1", "39.3", "", "39.3000", 3},
                      CornerCase{"parallel", kOnePoint, "116.2", "39.2", "116.2000", "", 3},
                      CornerCase{"diagonal", kOnePoint, "116.2", "39.3", "", "", 2},
                      // The zoning rule's case (the same point twice) is no corner here.
                      CornerCase{"same point", kOnePoint, "116.1", "39.2", "", "", 2},
                      // A ring end above never qualifies.
                      CornerCase{"after a ring end", QStringLiteral("1\r\n0,0,\r\n"), "0", "0", "",
                                 "", 2}),
    [](const auto& info) {
        // Spaces are swapped for underscores, as googletest names take only letters, digits and
        // underscores.
        QString n = QString::fromLatin1(info.param.name);
        return n.replace(' ', '_').toStdString();
    });

TEST_F(AreaEditor, ZoningGridsKeepTheirOwnRule) {
    ed.Init_para(QStringLiteral("1\r\n116.1000,39.2000,\r\n"));
    ed.grid().setCurrent(2, 1);
    type("116.1");
    // Without setCornerPrefill, the meridian case that fills the next corner above adds no row
    // here.
    type("39.3");
    EXPECT_EQ(ed.Point_Rows, 2);
    EXPECT_TRUE(ed.grid().text(3, 2).isEmpty());
}

TEST_F(AreaEditor, CtrlArrowsMoveBetweenColumns) {
    ed.Init_para(QStringLiteral("2\r\n1,2,\r\n3,4,\r\n"));
    ed.grid().setCurrent(1, 1);
    ed.Area_Flex_DblClick();
    // Key 40 with modifier 2 moves to the latitude column and keeps the editor open. At the last
    // column it stays there.
    ed.EDIT_CONTROL_KEY(40, 2);
    EXPECT_EQ(ed.grid().col(), 2);
    EXPECT_TRUE(ed.editorVisible());
    ed.EDIT_CONTROL_KEY(40, 2);
    EXPECT_EQ(ed.grid().col(), 2);
    // Key 40 with no modifier leaves the editor and moves down one row.
    ed.EDIT_CONTROL_KEY(40, 0);
    EXPECT_EQ(ed.grid().row(), 2);
    EXPECT_FALSE(ed.editorVisible());
}

TEST_F(AreaEditor, CopyAndPasteLayouts) {
    ed.Init_para(QStringLiteral("2\r\n116.1000,39.2000,\r\n116.2000,,\r\n"));
    ed.grid().setSelection(1, 1, 2, 2);
    // Ctrl+Insert copies the selection as "lon,lat" lines, with an empty cell copied as one space.
    ed.Area_Flex_KeyDown(gridgraph::keys::Insert, gridgraph::keys::CtrlBit);
    EXPECT_EQ(clip, "116.1000,39.2000\r\n116.2000, \r\n");

    struct P {
        const char* name;
        QString clip;
        std::vector<std::pair<QString, QString>> rows;
    };
    // The layouts accept an optional leading row number and a trailing comma. A "*" row in layout
    // 5 becomes a "-1" marker row, and a STACOL header line is skipped.
    const std::vector<P> cases = {
        {"layout 1", "116.1,39.2\r\n116.2,39.3\r\n", {{"116.1", "39.2"}, {"116.2", "39.3"}}},
        {"layout 2", "116.1,39.2,\r\n", {{"116.1", "39.2"}}},
        {"layout 3", "1,116.1,39.2\r\n", {{"116.1", "39.2"}}},
        {"layout 4", "1,116.1,39.2,\r\n", {{"116.1", "39.2"}}},
        {"layout 5",
         "1,116.1,39.2,,\r\n*,0,0,,\r\n2,116.2,39.3,,\r\n",
         {{"116.1", "39.2"}, {"-1", "0"}, {"116.2", "39.3"}}},
        {"STACOL header", "STACOL=3;ROWS=2;\r\n116.1,39.2\r\n", {{"116.1", "39.2"}}},
    };
    for (const auto& c : cases) {
        // An empty Init_para clears the grid between cases, so each paste starts on a bare entry
        // row.
        ed.Init_para({});
        ed.grid().setCurrent(1, 1);
        clip = c.clip;
        ed.Area_Flex_KeyDown(gridgraph::keys::V, gridgraph::keys::CtrlBit);
        ASSERT_EQ(ed.Point_Rows, static_cast<int>(c.rows.size())) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(ed.grid().text(static_cast<int>(i) + 1, 1), c.rows[i].first) << c.name;
            EXPECT_EQ(ed.grid().text(static_cast<int>(i) + 1, 2), c.rows[i].second) << c.name;
        }
    }
    // A malformed header is refused and changes nothing.
    ed.Init_para({});
    // A STACOL header without its ROWS part is refused with a message, and no row is added.
    clip = "STACOL=3\r\n116.1,39.2\r\n";
    script.clear();
    ed.Area_Flex_KeyDown(gridgraph::keys::V, gridgraph::keys::CtrlBit);
    EXPECT_EQ(script.lastText(), QStringLiteral("剪切板中数据不符合要求..."));
    EXPECT_EQ(ed.Point_Rows, 0);
}

TEST_F(AreaEditor, EditMenuCommandRunsOnTheGrid) {
    ed.Init_para(QStringLiteral("2\r\n1,2,\r\n3,4,\r\n"));
    ed.grid().setCurrent(1, 1);
    // A mouse-down with button 2 records form kind 2 in the shared App state, and the edit command
    // reads that state.
    ed.Area_Flex_MouseDown(2);
    EXPECT_EQ(common::App().Edit_Form_Kind, 2);
    // Command 2 inserts an empty row at the current row, so the old row 1 moves down to row 2 and
    // Point_Rows grows from 2 to 3.
    ed.runEditCommand(2); // insert
    EXPECT_EQ(ed.Point_Rows, 3);
    EXPECT_TRUE(ed.grid().text(1, 1).isEmpty());
    EXPECT_EQ(ed.grid().text(2, 1), "1");
}
