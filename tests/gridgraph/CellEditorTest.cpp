// Cell editors: when they open, which one, and how a value is stored and the
// cursor moves on.
#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace gridgraph;
using gridtest::rowsOf;
using gridtest::setRows;

namespace {

// Three point rows in degree values and one ring-end row; the entry row is row 5.
const QStringList kGeo = {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80|K1|1"};

// The recorder is attached in SetUp. The script is a member, so messages from the whole test
// gather in it until clear().
struct EditorFixture : ::testing::Test {
    GridGraphModel m;
    gridtest::Recorder rec;
    platform::ui::MessageScript script;
    void SetUp() override { rec.attach(m); }
    // Puts text into the open editor with the caret after its last character.
    void type(const QString& text) { m.editorTextChanged(text, static_cast<int>(text.size())); }
};

TEST_F(EditorFixture, WhichKeysOpenAnEditor) {
    setRows(m, {"1|3500000|39500000"});
    // A space opens nothing, and Enter (13) opens a text editor with the stored text. Escape (27)
    // closes it. A printable key then opens the editor holding just that key.
    m.setCurrentCell(1, 2);
    m.Area_Flex_KeyPress(' ');
    EXPECT_FALSE(m.editorOpen());
    m.Area_Flex_KeyPress(13);
    ASSERT_TRUE(m.editorOpen());
    EXPECT_EQ(m.editor().kind, EditorKind::Text);
    EXPECT_EQ(m.editor().text, QStringLiteral("3500000"));
    m.Editor_KeyDown(27, 0);
    m.Area_Flex_KeyPress('a');
    EXPECT_EQ(m.editor().text, QStringLiteral("a"));
    EXPECT_EQ(rec.enable.size(), 2u);
}

// Columns 4 and 5 open only in ring-end rows. On a point row, neither a key nor a double-click
// opens them, while column 4 of kGeo's ring-end row 4 opens as text.
TEST_F(EditorFixture, MarkAndKindOnlyInRingEndRows) {
    setRows(m, {"1|3500000|39500000"});
    for (int c : {4, 5}) {
        m.setCurrentCell(1, c);
        m.Area_Flex_KeyPress('x');
        EXPECT_FALSE(m.editorOpen());
        m.Area_Flex_DblClick();
        EXPECT_FALSE(m.editorOpen());
    }
    setRows(m, kGeo);
    m.setCurrentCell(4, 4);
    m.Area_Flex_DblClick();
    EXPECT_TRUE(m.editorOpen());
    EXPECT_EQ(m.editor().kind, EditorKind::Text);
}

TEST_F(EditorFixture, GeographicCellsUseTheMask) {
    setRows(m, kGeo);
    // Type 1 makes columns 2 and 3 of point rows open with degree masks.
    m.setZB_Type(1);
    // The digits after the point are read as minutes, then seconds, so 116.3 shows as 116°30′00″
    // and 39.5 as 39°50′00″. Column 2 of the ring-end row stays text, and the empty entry row
    // shows the blank mask.
    struct {
        int row, col;
        EditorKind kind;
        const char* mask;
        const char* shown;
    } cases[] = {
        {1, 1, EditorKind::Text, "", "J1"},
        {1, 2, EditorKind::Mask, "999°99′99″", "116°30′00″"},
        {1, 3, EditorKind::Mask, "99°99′99″", "39°50′00″"},
        {4, 2, EditorKind::Text, "", "120"},
        {5, 2, EditorKind::Mask, "999°99′99″", "   °  ′  ″"},
    };
    for (const auto& c : cases) {
        m.setCurrentCell(c.row, c.col);
        m.Area_Flex_DblClick();
        EXPECT_EQ(m.editor().kind, c.kind) << c.row << "," << c.col;
        EXPECT_EQ(m.editor().mask, QString::fromUtf8(c.mask));
        EXPECT_EQ(m.editor().text, QString::fromUtf8(c.shown));
        m.Editor_KeyDown(27, 0);
    }
}

TEST_F(EditorFixture, OpenedAndLeftKeepsTheStoredText) {
    setRows(m, kGeo);
    m.setZB_Type(1);
    m.setCurrentCell(1, 2);
    m.Area_Flex_DblClick();
    EXPECT_EQ(m.editor().text, QStringLiteral("116°30′00″"));
    // Leaving an untouched mask keeps "116.3" rather than rewriting it as "116.3000", and counts
    // no change.
    m.gridFocusIn();
    EXPECT_FALSE(m.editorOpen());
    EXPECT_EQ(m.Area_Flex.text(1, 2), QStringLiteral("116.3"));
    EXPECT_EQ(rec.zbChanged, 0);
    EXPECT_FALSE(m.Grid_Changed);
}

TEST_F(EditorFixture, ValueTheMaskCannotHoldOpensAsText) {
    // Row 1 makes the grid geographic; row 2 holds plane metres.
    setRows(m, {"J1|116.3|39.5", "J2|3500000|-39.5", "J3|116.31|39.51", "*|120|80|K1|1"});
    m.setZB_Type(1);
    // 3500000 and -39.5 do not fit the masks, so a double-click opens them as plain text and
    // leaving keeps them unchanged.
    for (int c : {2, 3}) {
        m.setCurrentCell(2, c);
        m.Area_Flex_DblClick();
        ASSERT_TRUE(m.editorOpen());
        EXPECT_EQ(m.editor().kind, EditorKind::Text) << c;
        EXPECT_EQ(m.editor().text, m.Area_Flex.text(2, c));
        m.gridFocusIn(); // left as it was
    }
    EXPECT_EQ(m.Area_Flex.text(2, 2), QStringLiteral("3500000"));
    EXPECT_EQ(m.Area_Flex.text(2, 3), QStringLiteral("-39.5"));
    EXPECT_EQ(rec.zbChanged, 0);
    // A value typed over it there is stored as typed.
    m.setCurrentCell(2, 2);
    m.Area_Flex_DblClick();
    // Typed over, the value is stored exactly as typed, without reformatting to four decimals.
    type(QStringLiteral("116.305"));
    m.gridFocusIn();
    EXPECT_EQ(m.Area_Flex.text(2, 2), QStringLiteral("116.305"));
    // A key typed into the cell still opens the mask.
    m.setCurrentCell(2, 3);
    // A typed key opens the mask regardless of the stored value.
    m.Area_Flex_KeyPress('3');
    EXPECT_EQ(m.editor().kind, EditorKind::Mask);
}

TEST_F(EditorFixture, TypedLongitudeStoresAndMovesOn) {
    m.setZB_Type(1);
    m.setCurrentCell(1, 2);
    // On an empty grid the entry row is row 1. A digit opens the longitude mask with that digit
    // first and the caret after it.
    m.Area_Flex_KeyPress('1');
    ASSERT_EQ(m.editor().kind, EditorKind::Mask);
    EXPECT_EQ(m.editor().text, QStringLiteral("1  °  ′  ″"));
    EXPECT_EQ(m.editor().caret, 1);
    type(QStringLiteral("116°30′  ″"));
    // Enter stores 116°30′ with blank seconds as 116.3000, creates numbered row 1, and reopens the
    // editor in column 3 with the latitude mask.
    m.Editor_KeyDown(13, 0);
    EXPECT_EQ(m.Area_Flex.text(1, 2), QStringLiteral("116.3000"));
    EXPECT_EQ(m.Row_Count, 1);
    EXPECT_EQ(m.Area_Flex.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(rec.zbChanged, 1);
    ASSERT_TRUE(m.editorOpen());
    EXPECT_EQ(m.editor().row, 1);
    EXPECT_EQ(m.editor().col, 3);
    EXPECT_EQ(m.editor().mask, kLatMask);
}

TEST_F(EditorFixture, NonDigitInTheMaskLeavesItEmpty) {
    m.setZB_Type(1);
    m.setCurrentCell(1, 3);
    // A non-digit opens the blank latitude mask with the caret at 0.
    m.Area_Flex_KeyPress('x');
    EXPECT_EQ(m.editor().text, kLatEmpty);
    EXPECT_EQ(m.editor().caret, 0);
}

TEST_F(EditorFixture, PointInTheMaskJumpsBehindTheDegreeSign) {
    m.setZB_Type(1);
    m.setCurrentCell(1, 2);
    m.Area_Flex_KeyPress('3');
    m.editorTextChanged(QStringLiteral("35 °  ′  ″"), 2);
    // With "35" typed and the caret at 2, a point right-aligns the degrees to " 35" and puts the
    // caret at 4, just behind the degree sign; the call returns true.
    EXPECT_TRUE(m.MaskEdit_KeyPress('.'));
    EXPECT_EQ(m.editor().text, QStringLiteral(" 35°  ′  ″"));
    EXPECT_EQ(m.editor().caret, 4);
}

TEST_F(EditorFixture, ZtrimOfMaskTexts) {
    m.setZB_Type(1);
    setRows(m, kGeo);
    m.setCurrentCell(1, 2);
    // ztrim depends on the current cell's column. In column 2, a mask text becomes degrees with
    // four decimals, blank fields counting as zero ("  1°  ′  ″" gives 1.0000), while a blank mask
    // or text without the mask's signs gives empty. In column 1 it only trims spaces.
    EXPECT_EQ(m.ztrim(QStringLiteral("116°30′  ″")), QStringLiteral("116.3000"));
    EXPECT_EQ(m.ztrim(QStringLiteral("  1°  ′  ″")), QStringLiteral("1.0000"));
    EXPECT_EQ(m.ztrim(kLonEmpty), QString());
    EXPECT_EQ(m.ztrim(QStringLiteral("116")), QString());
    m.setCurrentCell(1, 1);
    EXPECT_EQ(m.ztrim(QStringLiteral("  J1 ")), QStringLiteral("J1"));
}

TEST_F(EditorFixture, EnterOnAnEmptyEntryRowAddsNothing) {
    setRows(m, {"1|3500000|39500000"});
    // Ctrl+A opens the editor in the entry row, here row 2. Enter with nothing typed closes it and
    // adds no row.
    m.Area_Flex_KeyDown(keys::A, keys::CtrlBit);
    ASSERT_TRUE(m.editorOpen());
    EXPECT_EQ(m.editor().row, 2);
    m.Editor_KeyDown(13, 0);
    EXPECT_FALSE(m.editorOpen());
    EXPECT_EQ(m.Row_Count, 1);
    EXPECT_EQ(rec.zbChanged, 0);
}

TEST_F(EditorFixture, AppendStoresAnOpenEditorFirst) {
    struct {
        int row, col;
        const char* typed;
        QStringList after;
    } cases[] = {
        {1, 1, "Q", {"Q|3500000|39500000"}},
        {2, 1, "J2", {"1|3500000|39500000", "J2"}}, // the entry row gains its row
    };
    for (const auto& c : cases) {
        setRows(m, {"1|3500000|39500000"});
        m.setCurrentCell(c.row, c.col);
        m.Area_Flex_KeyPress(c.typed[0]);
        type(QString::fromUtf8(c.typed));
        // Ctrl+A first stores the open editor's text: the name in row 1 becomes Q, or the entry
        // row gains the row J2. It then opens column 1 of the new entry row.
        m.Area_Flex_KeyDown(keys::A, keys::CtrlBit);
        EXPECT_EQ(rowsOf(m), c.after) << c.typed;
        ASSERT_TRUE(m.editorOpen());
        EXPECT_EQ(m.editor().row, m.Row_Count + 1) << c.typed;
        EXPECT_EQ(m.editor().col, 1);
    }
}

struct MoveCase {
    int row, col;
    int toRow, toCol;
};

TEST_F(EditorFixture, EnterMovesOn) {
    // Enter walks point rows through columns 1 to 3 and then to column 1 of the next row, skipping
    // columns 4 and 5; ring-end row 4 continues through column 5.
    const MoveCase cases[] = {
        {1, 1, 1, 2}, {1, 3, 2, 1}, {4, 3, 4, 4}, {4, 5, 5, 1}, {4, 1, 4, 2},
    };
    for (const auto& c : cases) {
        setRows(m, kGeo);
        m.setCurrentCell(c.row, c.col);
        m.Area_Flex_DblClick();
        m.Editor_KeyDown(13, 0);
        ASSERT_TRUE(m.editorOpen()) << c.row << "," << c.col;
        EXPECT_EQ(m.editor().row, c.toRow) << c.row << "," << c.col;
        EXPECT_EQ(m.editor().col, c.toCol) << c.row << "," << c.col;
        m.Editor_KeyDown(27, 0);
    }
}

TEST_F(EditorFixture, EscapeAndScrollStoreNothing) {
    setRows(m, kGeo);
    m.setCurrentCell(1, 1);
    m.Area_Flex_KeyPress('Z');
    // Escape drops the typed Z. Later, a scroll closes the editor, and the following focus-in
    // stores nothing either.
    m.Editor_KeyDown(27, 0);
    EXPECT_EQ(m.Area_Flex.text(1, 1), QStringLiteral("J1"));
    m.Area_Flex_KeyPress('Z');
    m.gridScrolled();
    EXPECT_FALSE(m.editorOpen());
    m.gridFocusIn();
    EXPECT_EQ(m.Area_Flex.text(1, 1), QStringLiteral("J1"));
    EXPECT_EQ(rec.zbChanged, 0);
}

TEST_F(EditorFixture, UpAndDown) {
    setRows(m, kGeo);
    m.setCurrentCell(1, 1);
    m.Area_Flex_KeyPress('Q');
    // Up (38) stores Q, and since row 1 is the top data row the current row stays 1.
    m.Editor_KeyDown(38, 0);
    EXPECT_EQ(m.Area_Flex.text(1, 1), QStringLiteral("Q"));
    EXPECT_EQ(m.Area_Flex.row(), 1);
    // Down in the entry row with a value stores it and reaches the new entry row.
    m.setCurrentCell(5, 1);
    m.Area_Flex_KeyPress('R');
    m.Editor_KeyDown(40, 0);
    EXPECT_EQ(m.Row_Count, 5);
    EXPECT_EQ(m.Area_Flex.row(), 6);
    // Ctrl+Down in the last column reopens the same cell.
    m.setCurrentCell(4, 5);
    m.Area_Flex_DblClick();
    // Ctrl+Down in column 5 of the ring-end row reopens column 5; Ctrl+Up then moves back to
    // column 4.
    m.Editor_KeyDown(40, keys::CtrlBit);
    EXPECT_TRUE(m.editorOpen());
    EXPECT_EQ(m.editor().col, 5);
    m.Editor_KeyDown(38, keys::CtrlBit);
    EXPECT_EQ(m.editor().col, 4);
}

TEST_F(EditorFixture, RingEndWithoutPointsAboveIsRefused) {
    setRows(m, kGeo);
    m.setCurrentCell(5, 1);
    m.Area_Flex_KeyPress('*');
    // '*' in entry row 5, right under ring-end row 4, is refused with a message naming row 5, and
    // the count stays 4. In row 3 it is refused too, naming row 4.
    m.Editor_KeyDown(13, 0);
    EXPECT_EQ(script.lastText(), QStringLiteral("第5行以上区域没有拐点，不能设为区域结束行..."));
    EXPECT_EQ(m.Row_Count, 4);
    // After a point row it is accepted and opens the trailer cells.
    m.setCurrentCell(3, 1);
    m.Area_Flex_KeyPress('*');
    m.Editor_KeyDown(13, 0);
    EXPECT_EQ(script.lastText(), QStringLiteral("第4行以上区域没有拐点，不能设为区域结束行..."));
    setRows(m, {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51"});
    // Empties the recorded messages so that shown() below covers only the accepted case, where '*'
    // in entry row 4 under three point rows makes a ring-end row and moves the editor to column 2.
    script.clear();
    m.setCurrentCell(4, 1);
    m.Area_Flex_KeyPress('*');
    m.Editor_KeyDown(13, 0);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(isRingEndRow(m.Area_Flex, 4));
    EXPECT_EQ(m.editor().col, 2);
}

} // namespace
