// Pasted coordinates in the longitude/latitude grids go through the value
// rule of typed ones, and row moves of the cell table.
#include "gridgraph/BlockCommands.h"
#include "gridgraph/CellTable.h"
#include "gridgraph/AreaCoordText.h"
#include "gridgraph/CoordValue.h"
#include "gridgraph/MineCoordText.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace gridgraph;
using platform::ui::MessageScript;

// A longitude/latitude grid with the rows "lon|lat".
CellTable areaGrid(const QStringList& rows) {
    // Column 0 holds row numbers, columns 1 and 2 longitude and latitude; row 0 is the header and
    // one spare row follows the data.
    CellTable t(int(rows.size()) + 2, 3);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(QLatin1Char('|'));
        t.setText(i + 1, 1, cells.value(0));
        t.setText(i + 1, 2, cells.value(1));
    }
    t.numberRows();
    return t;
}

QStringList rowsOf(const CellTable& t) {
    QStringList out;
    for (int r = 1; r <= t.rows() - 2; ++r)
        out << t.text(r, 1) + QLatin1Char('|') + t.text(r, 2);
    return out;
}

TEST(PastedValues, RefusedLikeTypedOnesNamingTheRow) {
    const QStringList before = {"116.1000|39.1000", "116.2000|39.2000", "116.3000|39.3000"};
    struct Case {
        const char* what;
        const char* clip;
        int row; // grid row named in the message
        const char* says;
    } cases[] = {
        {"letters", "116.5,39.5\r\nabc,def\r\n", 3, "不是数值"},
        {"full-width digits", "１１６.５,３９.５\r\n", 2, "不是数值"},
        {"absurd number", "116.5,39.5\r\n116.6,39.6\r\n1e308,39.7\r\n", 4, "超出有效范围"},
        {"beyond the plane range", "100000000,39.5\r\n", 2, "超出有效范围"},
        {"a line that no layout reads", "116.5,39.5\r\n116.6,39.6,40\r\n", 3, "不是数值"},
    };
    // Each clipboard goes in at row 2 and the message names the grid row the bad line would land
    // on, e.g. the letters sit on the second clip line, row 3; a three-field line after a
    // two-field first line is refused as no number.
    for (const auto& c : cases) {
        MessageScript script;
        CellTable t = areaGrid(before);
        int rows = 3;
        const QString clip = QString::fromUtf8(c.clip);
        BlockHooks h;
        h.clipboardText = [&] { return clip; };
        int changed = 0;
        h.changed = [&] { ++changed; };
        // BlockCommands works on the table and on the row count given by reference, which is read
        // back after each paste.
        BlockCommands cmd(GridKind::Area, t, rows, h);
        t.setCurrent(2, 1);
        EXPECT_FALSE(cmd.paste()) << c.what;
        ASSERT_EQ(script.shown().size(), 1u) << c.what;
        const QString text = script.lastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("第%1行").arg(c.row))) << c.what;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.what;
        // Nothing of the paste went in, and the record is not marked changed.
        EXPECT_EQ(rowsOf(t), before) << c.what;
        EXPECT_EQ(rows, 3) << c.what;
        EXPECT_EQ(changed, 0) << c.what;
    }
}

TEST(PastedValues, ValidRowsReplaceASelectedBlockAsPasted) {
    MessageScript script;
    CellTable t = areaGrid({"116.1000|39.1000", "116.2000|39.2000", "116.3000|39.3000"});
    int rows = 3;
    // The leading point numbers are dropped for this two-column grid, and values stay as pasted
    // text, e.g. "116.5" rather than "116.5000".
    const QString clip = QStringLiteral("1,116.5,39.5\r\n2,-1,0\r\n3,20123456.7,4300000\r\n");
    BlockHooks h;
    h.clipboardText = [&] { return clip; };
    BlockCommands cmd(GridKind::Area, t, rows, h);
    // One selected row is replaced by three, so the grid grows from 3 to 5 data rows, renumbered,
    // with the spare row unnumbered and the current row left at 2.
    t.setSelection(2, 1, 2, 2);
    ASSERT_TRUE(cmd.paste());
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(rowsOf(t), (QStringList{"116.1000|39.1000", "116.5|39.5", "-1|0",
                                      "20123456.7|4300000", "116.3000|39.3000"}));
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(t.text(5, 0), QStringLiteral("5"));
    EXPECT_EQ(t.text(t.entryRow(), 0), QString());
    EXPECT_EQ(t.row(), 2);
}

// The mining grid takes the same value rule: nothing its check would call
// no number goes in, and a text cell holds no control character.
TEST(PastedValues, MiningGridRefusesWhatIsNoCoordinate) {
    // The NUL sits in the second clip line, so row 3 is named.
    const QString nul = QStringLiteral("2,3700000.5,39500000\r\n3,3700001") + QChar(0) +
                        QStringLiteral(",39500001\r\n");
    const QString nulName = QStringLiteral("A") + QChar(0) + QStringLiteral(",3700000,39500000\r\n");
    const struct {
        const char* what;
        QString clip;
        int row;
        const char* says;
    } cases[] = {
        {"letters", QStringLiteral("abc,def\r\n"), 2, "不是数值"},
        {"absurd number", QStringLiteral("1e308,39.5\r\n"), 2, "超出有效范围"},
        {"nan", QStringLiteral("1,nan,39.5\r\n"), 2, "不是数值"},
        {"inf", QStringLiteral("1,3700000,inf\r\n"), 2, "不是数值"},
        {"hex", QStringLiteral("0x1A,39.5\r\n"), 2, "不是数值"},
        {"NUL in a value", nul, 3, "不是数值"},
        {"NUL in a point number", nulName, 2, "控制字符"},
    };
    for (const auto& c : cases) {
        MessageScript script;
        // Header, two data rows and the spare row; column 1 is the point number, 2 and 3 the
        // coordinates, and the paste is aimed at row 2, column 2.
        CellTable t(4, 6);
        t.setText(1, 1, QStringLiteral("1"));
        t.setText(1, 2, QStringLiteral("3700000"));
        t.setText(1, 3, QStringLiteral("39500000"));
        t.setText(2, 1, QStringLiteral("2"));
        t.numberRows();
        int rows = 2;
        BlockHooks h;
        h.clipboardText = [&] { return c.clip; };
        BlockCommands cmd(GridKind::Mining, t, rows, h);
        t.setCurrent(2, 2);
        EXPECT_FALSE(cmd.paste()) << c.what;
        ASSERT_EQ(script.shown().size(), 1u) << c.what;
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("第%1行").arg(c.row)))
            << c.what << " " << script.lastText().toStdString();
        EXPECT_TRUE(script.lastText().contains(QString::fromUtf8(c.says))) << c.what;
        EXPECT_EQ(rows, 2) << c.what;
        // A refused paste leaves the target cell as empty as before.
        EXPECT_EQ(t.text(2, 2), QString()) << c.what;
    }
}

// Degrees past 180 (longitude) or 90 (latitude) are refused by the
// longitude/latitude grids, at typing, paste and save alike; plane values
// and ring markers pass.
TEST(PastedValues, DegreesOutOfTheirRangeAreRefusedAtPasteAndSave) {
    const struct {
        const char* clip;
        int row;
        const char* says; // empty: accepted
    } cases[] = {
        {"500,39.5\r\n", 2, "经度超出有效范围"},
        {"116.5,95\r\n", 2, "纬度超出有效范围"},
        {"-180.5,0\r\n", 2, "经度超出有效范围"},
        {"116.5,39.5\r\n179.9,-89.9\r\n", 0, ""},
        {"20500000.5,4300000\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        MessageScript script;
        CellTable t = areaGrid({"116.1000|39.1000"});
        int rows = 1;
        const QString clip = QString::fromUtf8(c.clip);
        BlockHooks h;
        h.clipboardText = [&] { return clip; };
        BlockCommands cmd(GridKind::Area, t, rows, h);
        t.setCurrent(2, 1);
        // An empty expected text marks a paste that must be accepted.
        const bool accepted = *c.says == 0;
        EXPECT_EQ(cmd.paste(), accepted) << c.clip;
        if (!accepted) {
            EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("第%1行").arg(c.row)))
                << script.lastText().toStdString();
            EXPECT_TRUE(script.lastText().contains(QString::fromUtf8(c.says))) << c.clip;
        }
    }
    // At the save: values that came in without the grid's rule.
    CellTable t = areaGrid({"116.1|39.1", "116.2|39.1", "500|39.0", "116.1|95"});
    // checkBoundaryRows reports only the first bad cell: longitude 500 in row 3; once that is
    // corrected, latitude 95 in row 4, and letters there make the fault NotANumber.
    auto check = area::checkBoundaryRows(t, 4);
    EXPECT_EQ(check.fault, area::BoundaryFault::BadValue);
    EXPECT_EQ(check.row, 3);
    EXPECT_EQ(check.col, area::kColLon);
    EXPECT_TRUE(check.valueRefusal().startsWith(QStringLiteral("第3行")));
    EXPECT_TRUE(check.valueRefusal().contains(QStringLiteral("经度")));
    t.setText(3, 1, QStringLiteral("116.2"));
    check = area::checkBoundaryRows(t, 4);
    EXPECT_EQ(check.row, 4);
    EXPECT_EQ(check.col, area::kColLat);
    t.setText(4, 2, QStringLiteral("abc"));
    EXPECT_EQ(area::checkBoundaryRows(t, 4).valueFault, CoordFault::NotANumber);
}

// The mining grid's values at the save, row named.
TEST(MiningValues, FirstFaultyCellNamed) {
    CellTable t(6, 6);
    const char* rows[][5] = {{"1", "3700000", "39500000", "", ""},
                             {"2", "3700100", "39500000", "", ""},
                             {"3", "3700100", "39500100", "", ""},
                             {"*", "100", "50", "矿体1", "1"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            t.setText(r + 1, c + 1, QString::fromUtf8(rows[r][c]));
    // A clean table reports row 0; each case spoils one cell of a copy and expects exactly that
    // cell and fault, a tab counting as a control character like NUL.
    EXPECT_EQ(checkMiningValues(t).row, 0);
    const struct {
        int row, col;
        QString value;
        CoordFault fault;
    } cases[] = {{2, 2, QStringLiteral("abc"), CoordFault::NotANumber},
                 {3, 3, QStringLiteral("1e308"), CoordFault::OutOfRange},
                 {4, 2, QStringLiteral("inf"), CoordFault::NotANumber},
                 {4, 4, QStringLiteral("矿") + QChar(0), CoordFault::ControlCharacter},
                 {1, 1, QStringLiteral("1") + QChar(9), CoordFault::ControlCharacter}};
    for (const auto& c : cases) {
        CellTable g = t;
        g.setText(c.row, c.col, c.value);
        const auto bad = checkMiningValues(g);
        EXPECT_EQ(bad.row, c.row) << c.value.toStdString();
        EXPECT_EQ(bad.col, c.col) << c.value.toStdString();
        EXPECT_EQ(bad.fault, c.fault) << c.value.toStdString();
    }
}

// coordCellValue returns the text to store or nullopt, and coordFault gives the same fault alone;
// 99999999.99 passes while −100000000 and 1e308 are out of range, 1e999 overflows to no number,
// and empty text stores "0".
TEST(CoordValueRule, TypedAndPastedAlike) {
    struct Case {
        const char* typed;
        std::optional<QString> value;
        CoordFault fault;
    } cases[] = {
        {"116.30256", QString("116.3026"), CoordFault::None},
        {"-1", QString("-1"), CoordFault::None},
        {"", QString("0"), CoordFault::None},
        {"99999999.99", QString("99999999.99"), CoordFault::None},
        {"1e308", std::nullopt, CoordFault::OutOfRange},
        {"-100000000", std::nullopt, CoordFault::OutOfRange},
        {"1e999", std::nullopt, CoordFault::NotANumber},
        {"１１６", std::nullopt, CoordFault::NotANumber},
        {"116,3", std::nullopt, CoordFault::NotANumber},
        {"nan", std::nullopt, CoordFault::NotANumber},
        {"-inf", std::nullopt, CoordFault::NotANumber},
        {"0x1A", std::nullopt, CoordFault::NotANumber},
        {"500", QString("500.0000"), CoordFault::None}, // no axis: the mining grid
    };
    for (const auto& c : cases) {
        CoordFault fault = CoordFault::None;
        EXPECT_EQ(coordCellValue(QString::fromUtf8(c.typed), &fault), c.value) << c.typed;
        EXPECT_EQ(fault, c.fault) << c.typed;
        EXPECT_EQ(coordFault(QString::fromUtf8(c.typed)), c.fault) << c.typed;
    }
}

TEST(CellTableRows, InsertAndRemoveMoveWholeRows) {
    CellTable t(5, 3);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            t.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    t.setCurrent(4, 2);
    // Three empty rows go in at row 2, so old row 2 moves to 5 and old row 4 to 7.
    t.insertRows(2, 3);
    ASSERT_EQ(t.rows(), 8);
    EXPECT_EQ(t.text(1, 1), QStringLiteral("1.1"));
    for (int r = 2; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(t.text(r, c).isEmpty());
    EXPECT_EQ(t.text(5, 0), QStringLiteral("2.0"));
    EXPECT_EQ(t.text(7, 2), QStringLiteral("4.2"));
    // Removing rows 1 to 4 leaves the old rows 0, 2, 3 and 4, so row 1 now reads "2.1" and current
    // row 4 is pulled back to 3.
    t.removeRows(1, 4);
    ASSERT_EQ(t.rows(), 4);
    EXPECT_EQ(t.text(1, 1), QStringLiteral("2.1"));
    EXPECT_EQ(t.text(3, 2), QStringLiteral("4.2"));
    EXPECT_EQ(t.row(), 3); // clamped into the smaller table
    t.removeRows(3, 10);   // past the end: only what is there
    EXPECT_EQ(t.rows(), 3);
    t.insertRows(99, 1); // past the end: appended
    EXPECT_EQ(t.rows(), 4);
    EXPECT_EQ(t.cols(), 3);
    t.setText(3, 2, QStringLiteral("x"));
    EXPECT_EQ(t.text(3, 2), QStringLiteral("x"));
}

} // namespace
