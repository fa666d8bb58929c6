// The comparison report, read back through openpyxl.
#include "compare/CompareReport.h"
#include "tests/compare/ReadWorkbook.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace compare;

namespace {

// Wraps UTF-8 literals so the Chinese expected texts compare as QString values.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

} // namespace

// The engine is never given databases: the grid layout comes from the layout table, then the
// labels and rows of one grid are filled by hand.
TEST(CompareReport, SummaryDateAndTheShownRowsOfEveryTable) {
    CompareSetup setup(testsupport::programDir());
    ASSERT_TRUE(setup.Load_Comp_Para());
    CompareEngine e(setup);
    ASSERT_TRUE(e.Init_Comp_Grid());
    e.Comp_Area_Name = s("示范区划");
    // Labels hold five entries per table, indexed 5 * table + entry; every one not set below stays
    // "-".
    e.labels.fill(QStringLiteral("-"));
    e.labels[0] = QStringLiteral("1");
    e.labels[5 * 2 + 3] = QStringLiteral("1");
    CompGrid& g = e.grids[2];
    // Pads each row to the grid's column count so the coordinate column and every column the
    // report reads exist, and sizes the changed flags to match.
    auto add = [&](QStringList cells, RowKind kind, bool shown) {
        CompRow r;
        while (cells.size() < g.columnCount())
            cells.append(QString());
        r.cells = cells;
        r.kind = kind;
        r.shown = shown;
        r.changed.assign(std::size_t(g.columnCount()), false);
        g.rows.push_back(r);
    };
    add({QStringLiteral("1 *"), QStringLiteral("G1"), s("[现]新名\r[原]旧名"), s("变化")},
        RowKind::Changed, true);
    add({QStringLiteral("2"), QStringLiteral("G2"), s("隐藏"), QStringLiteral("-")}, RowKind::Same,
        false);
    add({QStringLiteral("3 -"), QStringLiteral("G3"), s("删除的"), QStringLiteral("-")},
        RowKind::Removed, true);
    // Both coordinate texts are joined by "!!!!!"; the loop near the end checks that this marker
    // never reaches any cell.
    g.rows[0].cells[g.coordColumn()] = QStringLiteral("1,3,secret!!!!!text");

    QTemporaryDir dir;
    // Keeps the .xlsx ending because openpyxl picks its reader by the file's name and refuses a
    // misnamed workbook.
    const QString file = dir.filePath(s("对比报告甲.xlsx"));
    const QString tmpl = QDir(testsupport::programDir()).filePath(QStringLiteral("expout.sys"));
    ASSERT_TRUE(Write_Compare_Report(tmpl, file, e, QDate(2016, 2, 8)));
    const auto wb = comparetest::readWorkbook(file);
    if (!wb)
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 not installed");
    ASSERT_FALSE(wb->contains(QStringLiteral("error")))
        << wb->value("error").toString().toStdString();
    EXPECT_EQ(wb->value("_sheets").toInt(), 7);
    const QJsonObject sum = wb->value(s("汇总")).toObject();
    EXPECT_EQ(sum.value("B4").toString(), s("示范区划"));
    EXPECT_EQ(sum.value("D8").toString(), QStringLiteral("1"));
    EXPECT_EQ(sum.value("G10").toString(), QStringLiteral("1"));
    EXPECT_EQ(sum.value("H13").toString(), QStringLiteral("-"));
    EXPECT_EQ(sum.value("B15").toString(), s("检查日期: 2016年2月8日"));
    const QJsonObject sm = wb->value(s("已设采矿权")).toObject();
    // Row 3 is the first data row; the hidden Same row is skipped, so the Removed row lands in row
    // 4 and row 5 stays empty.
    EXPECT_EQ(sm.value("A3").toString(), QStringLiteral("1 *"));
    const QString two = sm.value("C3").toString();
    // The "\r" between current and original value is expected to come back as a line break inside
    // the cell.
    EXPECT_TRUE(two.startsWith(s("[现]新名")) && two.contains('\n') && two.endsWith(s("[原]旧名")))
        << two.toStdString();
    EXPECT_EQ(sm.value("D3").toString(), s("变化"));
    // The hidden row is left out; the removed row follows.
    EXPECT_EQ(sm.value("C4").toString(), s("删除的"));
    EXPECT_FALSE(sm.contains("A5"));
    // The hidden coordinates never reach the workbook.
    for (const auto& v : sm)
        EXPECT_FALSE(v.toString().contains(QStringLiteral("!!!!!")));
    EXPECT_NEAR(wb->value("_heights").toObject().value(s("已设采矿权")).toDouble(), 32.17, 0.05);
    // A table without rows gets none.
    EXPECT_FALSE(wb->value(s("投放计划")).toObject().contains("A3"));
}

// Day and month are written without leading zeros, as the 2 and 8 of the first case show.
TEST(CompareReport, DateLine) {
    EXPECT_EQ(compareDateLine(QDate(2016, 2, 8)), s("检查日期: 2016年2月8日"));
    EXPECT_EQ(compareDateLine(QDate(2026, 12, 17)), s("检查日期: 2026年12月17日"));
}
