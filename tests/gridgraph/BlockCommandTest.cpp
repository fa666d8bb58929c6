// Block commands of the coordinate grid: copy text, every paste layout,
// delete questions, refusals while an editor is open.
#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace gridgraph;
using gridtest::rowNumbers;
using gridtest::rowsOf;
using gridtest::setRows;
using platform::ui::Answer;

namespace {

// Each string lists one row's cells from column 1 on, joined by '|'. The fourth row is a ring-end
// row with '*' and five cells. With five data rows, the unnumbered entry row is row 6, which
// several tests select to trigger refusals.
const QStringList kFive = {"J1|500.5|300.2", "J2||301", "J3|502|302", "*|120|80|K1|1",
                           "J4|503|303"};

// setSelection takes row, col, rowSel, colSel in this order. The second corner may lie above or
// left of the first, as the upward delete case {4, 5, 2, 1} shows.
struct Sel {
    int row, col, rowSel, colSel;
};

struct PasteCase {
    const char* name;
    // Grid rows before the paste, in the same '|' form as kFive; an empty list means only the
    // entry row exists.
    QStringList rows;
    Sel sel;
    const char* clip;
    // Expected rows afterwards. A line the paste cannot read still takes a row, but that row stays
    // empty.
    QStringList after;
    std::vector<int> types; // SetZBType values raised
    int startRow;           // current row afterwards
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

// One paste through Ctrl+V must show no message. It must keep Row_Count, the row numbers and the
// current row consistent, and report exactly one zbChanged with Grid_Changed set, however many
// lines were pasted.
TEST_P(Paste, Layout) {
    const auto& c = GetParam();
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, c.rows);
    m.setSelection(c.sel.row, c.sel.col, c.sel.rowSel, c.sel.colSel);
    rec.clipboard = QString::fromUtf8(c.clip);
    // Created before the key press so that shown() afterwards holds every message the paste
    // raised; the expectation below prints the last text if one appeared.
    platform::ui::MessageScript script;
    m.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(rowsOf(m), c.after);
    EXPECT_EQ(rec.types, c.types);
    EXPECT_EQ(m.Area_Flex.row(), c.startRow);
    // The grid holds row 0 and the entry row besides the data rows, so its row count is two more
    // than Row_Count.
    EXPECT_EQ(m.Row_Count, m.Area_Flex.rows() - 2);
    // Row numbers without gaps, the entry row unnumbered.
    QStringList want;
    for (int i = 1; i <= m.Row_Count; ++i)
        want << QString::number(i);
    // Empty text for the entry row, which carries no number.
    want << QString();
    EXPECT_EQ(rowNumbers(m), want);
    EXPECT_EQ(rec.zbChanged, 1);
    EXPECT_TRUE(m.Grid_Changed);
}

// In the first case row 2 ("B") is current, so both lines go in before it and row 2 stays current,
// now holding the first pasted line; its values in the millions make it the only case that raises
// type 0. In the third case, rows 2 to 3 across columns 1 to 5 are replaced: 4 rows − 2 selected +
// 3 lines = 5 rows. Pair lines fill columns 2 and 3 and leave column 1 empty. Four-field lines and
// a six-field first line give empty rows.
const PasteCase kPastes[] = {
    {"row layout inserts before the current row",
     {"A|1|2", "B|3|4"},
     {2, 1, 2, 1},
     "J1,3500000,39500000\r\nJ2,3500100,39500000\r\n",
     {"A|1|2", "J1|3500000|39500000", "J2|3500100|39500000", "B|3|4"},
     {0},
     2},
    {"pasting on the entry row appends",
     {"A|1|2"},
     {2, 1, 2, 1},
     "J1,116.3000,39.5000\r\n",
     {"A|1|2", "J1|116.3000|39.5000"},
     {1},
     2},
    {"a selected block is replaced",
     {"A|1|2", "B|3|4", "C|5|6", "D|7|8"},
     {2, 1, 3, 5},
     "X,9,9\r\nY,8,8\r\nZ,7,7\r\n",
     {"A|1|2", "X|9|9", "Y|8|8", "Z|7|7", "D|7|8"},
     {1},
     2},
    {"pair layout: coordinates only",
     {},
     {1, 1, 1, 1},
     "500.5,300.2\r\n501,301\r\n",
     {"|500.5|300.2", "|501|301"},
     {1},
     1},
    {"pair layout with trailing comma",
     {},
     {1, 1, 1, 1},
     "500.5,300.2,\r\n501,301,\r\n",
     {"|500.5|300.2", "|501|301"},
     {1},
     1},
    {"columns 1 to 5 paste back",
     {},
     {1, 1, 1, 1},
     "J1,500.5,300.2, , \r\nJ2, ,301, , \r\n*,120,80, ,1\r\n",
     {"J1|500.5|300.2", "J2||301", "*|120|80||1"},
     {1},
     1},
    {"columns 2 to 5 of point rows give empty rows",
     {},
     {1, 1, 1, 1},
     "500.5,300.2, , \r\n501,301, , \r\n",
     {"", ""},
     {1},
     1},
    {"ring-end lines by marker or 标高",
     {},
     {1, 1, 1, 1},
     "J1,1,2\r\n标高,120,80,K1,1\r\n*,120,80,K1,1,9,9\r\n",
     {"J1|1|2", "*|120|80|K1|1", "*|120|80|K1|1"},
     {1},
     1},
    {"name=value lines are read after the =",
     {},
     {1, 1, 1, 1},
     "点=J1,1,2\r\n起=标高,100,50\r\n",
     {"J1|1|2", "*|100|50"},
     {1},
     1},
    {"five or more commas give empty rows",
     {},
     {1, 1, 1, 1},
     "a,b,c,d,e,f\r\n1,2,3\r\n",
     {"", ""},
     {1},
     1},
    {"an empty line ends the paste",
     {},
     {1, 1, 1, 1},
     "J1,1,2\r\n\r\nJ2,3,4\r\n",
     {"J1|1|2"},
     {1},
     1},
    {"a text without a final line end still counts its last line",
     {},
     {1, 1, 1, 1},
     "J1,1,2\r\nJ2,3,4",
     {"J1|1|2", "J2|3|4"},
     {1},
     1},
    {"a well-formed header is skipped",
     {},
     {1, 1, 1, 1},
     "STACOL=1;ROW=2;\r\nJ1,1,2\r\n",
     {"J1|1|2"},
     {1},
     1},
    {"a first ring-end line raises no type",
     {},
     {1, 1, 1, 1},
     "*,120,80,K1,1\r\nJ1,1,2\r\n",
     {"*|120|80|K1|1", "J1|1|2"},
     {},
     1},
    {"lines of a wrong shape leave empty rows",
     {},
     {1, 1, 1, 1},
     "J1,1,2\r\nJ2,3\r\nJ3,4,5,6,7\r\n",
     {"J1|1|2", "", ""},
     {1},
     1},
};

// No name generator is given, so gtest names the instances by index; the name field only documents
// each case.
INSTANTIATE_TEST_SUITE_P(Clipboard, Paste, ::testing::ValuesIn(kPastes));

// Each refusal shows exactly one message with its own icon and leaves the single row and the
// zbChanged count untouched. Headers lacking the ROW part or the ';' are refused with a warning,
// unlike the well-formed header skipped in kPastes.
TEST(Paste, RefusalsLeaveTheGrid) {
    struct Case {
        const char* clip;
        bool editorOpen;
        const char* message;
        platform::ui::Icon icon;
    } cases[] = {
        {"   ", false, "没有定义可粘贴的数据...", platform::ui::Icon::Critical},
        {"STACOL=1;\r\nJ1,1,2\r\n", false, "剪切板中数据不符合要求...",
         platform::ui::Icon::Warning},
        {"STACOL=1\r\nJ1,1,2\r\n", false, "剪切板中数据不符合要求...", platform::ui::Icon::Warning},
        {"J1,1,2\r\n", true, "编辑状态不能执行粘贴操作...", platform::ui::Icon::Critical},
    };
    for (const auto& c : cases) {
        GridGraphModel m;
        gridtest::Recorder rec;
        rec.attach(m);
        setRows(m, {"A|1|2"});
        if (c.editorOpen)
            m.Area_Flex_KeyPress('x');
        rec.clipboard = QString::fromUtf8(c.clip);
        platform::ui::MessageScript script;
        m.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
        ASSERT_EQ(script.shown().size(), 1u) << c.message;
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(script.shown()[0].icon, c.icon);
        EXPECT_EQ(rowsOf(m), QStringList{"A|1|2"});
        EXPECT_EQ(rec.zbChanged, 0);
    }
}

// 3000 lines are pasted with Shift+Insert onto an empty grid. Because rows start at 1, the last
// line, P2999, lands on row 3000.
TEST(Paste, LargeBlockOfAnyShape) {
    QString clip;
    for (int i = 0; i < 3000; ++i)
        clip += QStringLiteral("P%1,%2,%3\r\n").arg(i).arg(3500000 + i).arg(39500000 + i);
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    rec.clipboard = clip;
    m.Area_Flex_KeyDown(keys::Insert, keys::ShiftBit);
    EXPECT_EQ(m.Row_Count, 3000);
    EXPECT_EQ(m.Area_Flex.text(3000, col::PointNo), QStringLiteral("P2999"));
}

TEST(Copy, BlockText) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    // Rows 1 to 2, columns 1 to 3: each row becomes one comma-joined line ending in CRLF, and the
    // empty x cell of J2 is written as a single space.
    m.setSelection(1, 1, 2, 3);
    m.Area_Flex_KeyDown(keys::C, keys::CtrlBit);
    EXPECT_EQ(rec.clipboard, QStringLiteral("J1,500.5,300.2\r\nJ2, ,301\r\n"));
    // A block reaching into the entry row leaves it out.
    m.setSelection(5, 2, 6, 3);
    // Ctrl+Insert copies like Ctrl+C. Rows 5 to 6 yield only row 5, since row 6 is the entry row.
    m.Area_Flex_KeyDown(keys::Insert, keys::CtrlBit);
    EXPECT_EQ(rec.clipboard, QStringLiteral("503,303\r\n"));
    // One cell from the keyboard.
    m.setSelection(2, 2, 2, 2);
    m.Area_Flex_KeyDown(keys::C, keys::CtrlBit);
    // An empty single cell also copies as one space followed by CRLF.
    EXPECT_EQ(rec.clipboard, QStringLiteral(" \r\n"));
    EXPECT_EQ(rec.zbChanged, 0);
    // Every copy lets the host recount; a refused one raises nothing.
    EXPECT_EQ(rec.enable, (std::vector<bool>{true, true, true}));
    platform::ui::MessageScript script;
    // Selecting only the entry row refuses the copy with an error box, so the enable list stays at
    // three entries.
    m.setSelection(6, 1, 6, 3);
    m.Area_Flex_KeyDown(keys::C, keys::CtrlBit);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.lastText(), QStringLiteral("块操作中不能是无效记录行..."));
    EXPECT_EQ(script.shown()[0].icon, platform::ui::Icon::Critical);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("错误"));
    EXPECT_EQ(rec.enable.size(), 3u);
}

TEST(Copy, CopiedRowsPasteBackAsTheyWere) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    // All five columns of kFive are copied and pasted into a fresh model, which rebuilds the same
    // rows, the ring-end row included; this ties the copy format to the "columns 1 to 5" paste
    // layout.
    m.setSelection(1, 1, 5, 5);
    m.Area_Flex_KeyDown(keys::C, keys::CtrlBit);
    GridGraphModel n;
    gridtest::Recorder rec2;
    rec2.attach(n);
    rec2.clipboard = rec.clipboard;
    n.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
    EXPECT_EQ(rowsOf(n), kFive);
}

struct DeleteCase {
    const char* name;
    Sel sel;
    // Queued before the key press so the confirmation, if one is asked, receives this answer.
    Answer answer;
    QStringList messages;
    QStringList after;
    // Current row expected after the command, whether or not rows were removed.
    int currentRow;
};

class Delete : public ::testing::TestWithParam<DeleteCase> {};

// Ctrl+Y removes whole rows only after a Yes/No question. Questions must carry the question icon,
// and every other message is an error with the critical icon.
TEST_P(Delete, AsksAndRemovesWholeRows) {
    const auto& c = GetParam();
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    m.setSelection(c.sel.row, c.sel.col, c.sel.rowSel, c.sel.colSel);
    platform::ui::MessageScript script;
    script.queue(c.answer);
    m.Area_Flex_KeyDown(keys::Y, keys::CtrlBit);
    EXPECT_EQ(gridtest::texts(script), c.messages);
    for (const auto& msg : script.shown()) {
        if (msg.buttons == platform::ui::Buttons::YesNo) {
            EXPECT_EQ(msg.title, QStringLiteral("警告"));
            EXPECT_EQ(msg.icon, platform::ui::Icon::Question);
        } else {
            EXPECT_EQ(msg.title, QStringLiteral("错误"));
            EXPECT_EQ(msg.icon, platform::ui::Icon::Critical);
        }
    }
    EXPECT_EQ(rowsOf(m), c.after);
    EXPECT_EQ(m.Area_Flex.row(), c.currentRow);
    EXPECT_EQ(m.Row_Count, m.Area_Flex.rows() - 2);
}

// The question counts the selected rows either way: rows 2 to 4 give 3 whether selected downwards
// or upwards. Selecting through the entry row (1 to 6) counts only the five data rows. Deleting
// rows 4 and 5 leaves row 3, the row above, current. A block narrower than columns 1 to 5, or a
// single cell, deletes nothing and asks nothing.
const DeleteCase kDeletes[] = {
    {"one row",
     {2, 1, 2, 5},
     Answer::Yes,
     {"确认删除当前记录行的数据！"},
     {"J1|500.5|300.2", "J3|502|302", "*|120|80|K1|1", "J4|503|303"},
     2},
    {"rows downwards",
     {2, 1, 4, 5},
     Answer::Yes,
     {"确认删除从当前记录行以下3行数据！"},
     {"J1|500.5|300.2", "J4|503|303"},
     2},
    {"rows upwards",
     {4, 5, 2, 1},
     Answer::Yes,
     {"确认删除从当前记录行以上3行数据！"},
     {"J1|500.5|300.2", "J4|503|303"},
     2},
    {"last two rows leave the row above current",
     {4, 1, 5, 5},
     Answer::Yes,
     {"确认删除从当前记录行以下2行数据！"},
     {"J1|500.5|300.2", "J2||301", "J3|502|302"},
     3},
    {"all rows", {1, 1, 6, 5}, Answer::Yes, {"确认删除从当前记录行以下5行数据！"}, {}, 1},
    {"answer no", {2, 1, 3, 5}, Answer::No, {"确认删除从当前记录行以下2行数据！"}, kFive, 2},
    {"narrower block does nothing", {2, 1, 3, 3}, Answer::Yes, {}, kFive, 2},
    {"single cell does nothing", {2, 2, 2, 2}, Answer::Yes, {}, kFive, 2},
    {"entry row alone refused",
     {6, 1, 6, 5},
     Answer::Yes,
     {"删除记录中不能是无效记录行..."},
     kFive,
     6},
};

INSTANTIATE_TEST_SUITE_P(Rows, Delete, ::testing::ValuesIn(kDeletes));

TEST(Delete, DeleteKeyWithModifiersButNotCtrlAlone) {
    // Delete with no modifier, with Shift, or with Shift+Ctrl removes the fully selected row 1; no
    // answer is queued in these runs.
    for (int shift : {0, keys::ShiftBit, keys::ShiftBit | keys::CtrlBit}) {
        GridGraphModel m;
        setRows(m, kFive);
        m.setSelection(1, 1, 1, 5);
        platform::ui::MessageScript script;
        m.Area_Flex_KeyDown(keys::Delete, shift);
        EXPECT_EQ(m.Row_Count, 4) << shift;
    }
    GridGraphModel m;
    setRows(m, kFive);
    m.setSelection(1, 1, 1, 5);
    platform::ui::MessageScript script;
    // Delete with Ctrl alone leaves all five rows.
    m.Area_Flex_KeyDown(keys::Delete, keys::CtrlBit);
    EXPECT_EQ(m.Row_Count, 5);
}

TEST(Cut, KeyAndMenuDifferOnARefusedCopy) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    m.setSelection(6, 1, 6, 3);
    {
        platform::ui::MessageScript script;
        // On the entry row, Ctrl+X stops after the copy refusal, whereas Qel_P1_Click(4) below
        // goes on to the delete refusal as well.
        m.Area_Flex_KeyDown(keys::X, keys::CtrlBit);
        EXPECT_EQ(gridtest::texts(script), QStringList{"块操作中不能是无效记录行..."});
    }
    {
        platform::ui::MessageScript script;
        m.Qel_P1_Click(4);
        EXPECT_EQ(gridtest::texts(script),
                  (QStringList{"块操作中不能是无效记录行...", "删除记录中不能是无效记录行..."}));
    }
}

TEST(Cut, NarrowBlockIsCopiedAndKept) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    // Only columns 2 to 3 are selected. The copy part succeeds, but the delete part needs whole
    // rows, so nothing is removed and nothing is asked.
    m.setSelection(1, 2, 2, 3);
    platform::ui::MessageScript script;
    m.Area_Flex_KeyDown(keys::X, keys::CtrlBit);
    EXPECT_EQ(rec.clipboard, QStringLiteral("500.5,300.2\r\n ,301\r\n"));
    EXPECT_EQ(rowsOf(m), kFive);
    EXPECT_TRUE(script.shown().empty());
    // The cut ends in the refused delete: no event at all.
    EXPECT_TRUE(rec.enable.empty());
    EXPECT_EQ(rec.zbChanged, 0);
}

TEST(Insert, EmptyRowBeforeTheCurrentRow) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    m.setSelection(2, 1, 2, 3);
    // Ctrl+N inserts an empty row before current row 2 and keeps row 2 current. This counts as one
    // zbChanged and ends with an enable event of true.
    m.Area_Flex_KeyDown(keys::N, keys::CtrlBit);
    EXPECT_EQ(rowsOf(m).mid(0, 3), (QStringList{"J1|500.5|300.2", "", "J2||301"}));
    EXPECT_EQ(m.Area_Flex.row(), 2);
    EXPECT_EQ(rec.zbChanged, 1);
    ASSERT_FALSE(rec.enable.empty());
    EXPECT_TRUE(rec.enable.back());

    struct {
        Sel sel;
        const char* message;
    } refusals[] = {{{7, 1, 7, 1}, "该位置不能插入记录..."},
                    {{2, 1, 3, 1}, "不能选定多行执行插入操作..."}};
    for (const auto& r : refusals) {
        platform::ui::MessageScript script;
        m.setSelection(r.sel.row, r.sel.col, r.sel.rowSel, r.sel.colSel);
        m.Area_Flex_KeyDown(keys::N, keys::CtrlBit);
        EXPECT_EQ(script.lastText(), QString::fromUtf8(r.message));
        EXPECT_EQ(script.shown().back().icon, platform::ui::Icon::Critical);
        EXPECT_EQ(script.shown().back().title, QStringLiteral("错误"));
    }
    // Neither refusal changed the count left by the first insert.
    EXPECT_EQ(m.Row_Count, 6);
}

TEST(Blocks, EditorOpenRefusesEveryBlockCommand) {
    GridGraphModel m;
    setRows(m, kFive);
    m.setSelection(1, 1, 2, 5);
    // A double-click opens the editor on the current cell. While it is open, Ctrl+N, Ctrl+C and
    // Ctrl+Y are each refused with an OK-only error, and the rows stay as they were.
    m.Area_Flex_DblClick();
    ASSERT_TRUE(m.editorOpen());
    platform::ui::MessageScript script;
    script.queue(Answer::Yes);
    for (int key : {keys::N, keys::C, keys::Y})
        m.Area_Flex_KeyDown(key, keys::CtrlBit);
    EXPECT_EQ(gridtest::texts(script),
              (QStringList{"编辑状态不能执行插入操作...", "编辑状态不能执行拷贝操作...",
                           "编辑状态不能执行删除操作..."}));
    for (const auto& msg : script.shown()) {
        EXPECT_EQ(msg.icon, platform::ui::Icon::Critical);
        EXPECT_EQ(msg.title, QStringLiteral("错误"));
        EXPECT_EQ(msg.buttons, platform::ui::Buttons::Ok);
    }
    EXPECT_EQ(rowsOf(m), kFive);
}

TEST(Blocks, OtherCtrlKeysOnlyRecount) {
    GridGraphModel m;
    gridtest::Recorder rec;
    rec.attach(m);
    setRows(m, kFive);
    // Any other Ctrl key records one enable event and changes nothing.
    m.Area_Flex_KeyDown('Q', keys::CtrlBit);
    EXPECT_EQ(rec.enable, std::vector<bool>{true});
    EXPECT_EQ(rec.zbChanged, 0);
}

TEST(AreaGridPaste, LayoutsOfTheLongitudeLatitudeGrid) {
    // Only longitude and latitude are kept in this grid kind. A leading number field is dropped,
    // and a '*' line becomes -1 and 0. A 标高 line with two values keeps them, while one with a
    // single value falls back to -1 and 0.
    struct Case {
        const char* clip;
        QStringList after;
    } cases[] = {
        {"116.1000,39.2000\r\n116.2000,39.2000\r\n", {"116.1000|39.2000", "116.2000|39.2000"}},
        {"116.1,39.2,\r\n", {"116.1|39.2"}},
        {"1,116.1,39.2\r\n", {"116.1|39.2"}},
        {"1,116.1,39.2,\r\n", {"116.1|39.2"}},
        {"1,116.1,39.2,,\r\n*,,,,\r\n2,116.2,39.3,,\r\n", {"116.1|39.2", "-1|0", "116.2|39.3"}},
        {"1,116.1,39.2\r\nH=标高,1,2\r\n", {"116.1|39.2", "1|2"}},
        {"X=1,116.1,39.2\r\nH=标高,1\r\n", {"116.1|39.2", "-1|0"}},
    };
    for (const auto& c : cases) {
        // A bare two-by-three table with no data rows: rows() − 2 is 0, and row 1 is the entry row
        // made current below.
        CellTable t(2, 3);
        int rows = 0;
        QString clip = QString::fromUtf8(c.clip);
        BlockHooks h;
        // Captures clip by reference; clip outlives cmd within each iteration.
        h.clipboardText = [&] { return clip; };
        // rows is held by reference and must track the number of data rows, as the last check
        // confirms.
        BlockCommands cmd(GridKind::Area, t, rows, h);
        t.setCurrent(1, 1);
        ASSERT_TRUE(cmd.paste()) << c.clip;
        QStringList got;
        for (int r = 1; r <= t.rows() - 2; ++r) {
            QStringList cells{t.text(r, 1), t.text(r, 2)};
            // Trailing empty cells are dropped so that short rows compare in the '|' form used by
            // the cases.
            while (!cells.isEmpty() && cells.back().isEmpty())
                cells.removeLast();
            got << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(got, c.after) << c.clip;
        EXPECT_EQ(rows, t.rows() - 2);
    }
}

} // namespace
