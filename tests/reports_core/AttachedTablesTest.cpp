// The attached tables of a zoning with every kind of right: rows, order and
// cell texts; the workbook read back by our own layer, by openpyxl and by
// LibreOffice; the text files byte for byte.
#include "reports/core/AttachedTables.h"

#include "common/TextUtil.h"
#include "platform/dbase/Dbase.h"
#include "platform/workbook/Workbook.h"
#include "tests/platform/workbook/Probes.h"
#include "tests/reports_core/ZoningRows.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace reportstest;
using reports::AttachedTables;
using testsupport::kZoning;

const QString kSquareCell =
    s("116.0000,40.0000;116.3000,40.0000;\r\n116.3000,40.3000;116.0000,40.3000;\r\n0,0;");

struct AttachedTablesDb : testsupport::RightsDb {
    QString templatePath() const {
        return QDir(testsupport::programDir()).filePath(QStringLiteral("excout.sys"));
    }
    AttachedTables read(const QString& type = s("整装勘查区")) {
        return reports::readAttachedTables(conn(), kZoning, type);
    }
};

const reports::AttachedTable* table(const AttachedTables& t, int number) {
    for (const auto& x : t.tables)
        if (x.number == number)
            return &x;
    return nullptr;
}

TEST_F(AttachedTablesDb, RowsOrderAndCellTextsOfAllSixTables) {
    fillZoning(conn());
    const AttachedTables t = read();
    ASSERT_TRUE(t.zoningFound);
    ASSERT_EQ(t.tables.size(), 6u);
    EXPECT_TRUE(t.releasePlan);

    const auto* t1 = table(t, 1);
    EXPECT_EQ(t1->title, s("附表1 示范区划区划基本情况表"));
    ASSERT_EQ(t1->rows.size(), 1u);
    EXPECT_EQ(t1->rows[0], QStringList({s("示范区划"), s("整装勘查区"), kSquareCell, s("煤、铜矿"),
                                        s("铅矿"), s("钨矿"), s("123.5"), s("示范县自然资源局"),
                                        s("示范省自然资源厅"), s("备注一")}));

    // By map number, the other zoning's right left out; a one-row right has
    // bare units and reserves, a two-row one names both minerals.
    const auto* t2 = table(t, 2);
    EXPECT_EQ(t2->title, s("附表2 示范区划已设探矿权基本情况表"));
    ASSERT_EQ(t2->rows.size(), 2u);
    EXPECT_EQ(t2->columnCount, 15);
    EXPECT_EQ(t2->rows[0].mid(0, 6),
              QStringList({s("1"), s("T01"), s(""), s("甲区勘探"), s(""), s("煤")}));
    EXPECT_EQ(t2->rows[0][9], s(" "));  // two empty units, one blank between
    EXPECT_EQ(t2->rows[0][10], s("7")); // only the second figure: no leading blank
    EXPECT_EQ(t2->rows[1][0], s("2"));
    EXPECT_EQ(t2->rows[1][5], s("铜矿、铅矿"));
    EXPECT_EQ(t2->rows[1][9], s("铜矿:万吨 \r\n铅矿:吨 千吨"));
    EXPECT_EQ(t2->rows[1][10], s("铜矿:0.5\r\n铅矿:3 4"));
    EXPECT_EQ(t2->rows[1][7], s("12.25"));
    EXPECT_TRUE(t2->rows[1][6].startsWith(s("117.0000,41.0000;117.0000,41.3000;\r\n")));

    // Mining: (主) for the main row whatever its type, then by type; a
    // design scale of 0 is empty, a service year of 0 stays.
    const auto* t3 = table(t, 3);
    ASSERT_EQ(t3->rows.size(), 1u);
    const QStringList& m = t3->rows[0];
    EXPECT_EQ(m[5], s("铜矿、煤、铅矿"));
    EXPECT_EQ(m[6], s("4430000.00,39500000.00;4430000.00,39501000.00;\r\n"
                      "4431000.00,39501000.00;4431000.00,39500000.00;\r\n100,-200,1,1;"));
    EXPECT_EQ(m[8], s("铜矿:万吨 \r\n煤: \r\n铅矿: 吨"));
    EXPECT_EQ(m[9], s("铜矿(主):10\r\n煤(共):0.25\r\n铅矿(伴):2"));
    EXPECT_EQ(m[10], s("0"));
    EXPECT_EQ(m[11], s(""));
    EXPECT_EQ(m[12], s("3"));

    const auto* t4 = table(t, 4);
    ASSERT_EQ(t4->rows.size(), 3u);
    EXPECT_EQ(t4->rows[0].mid(0, 5),
              QStringList({s("1"), s("P01"), s("丁区块"), s("石油天然气"), s("钨矿")}));
    EXPECT_EQ(t4->rows[2][5], s("")); // no coordinate text

    const auto* t5 = table(t, 5);
    ASSERT_EQ(t5->rows.size(), 1u);
    EXPECT_EQ(t5->rows[0][8], s("万吨 "));
    EXPECT_EQ(t5->rows[0][9], s("5"));

    // Only blank-area new rights; the year with 年, or 年 alone.
    const auto* t6 = table(t, 6);
    EXPECT_EQ(t6->title, s("附表6 示范区划探矿权投放计划表"));
    ASSERT_EQ(t6->rows.size(), 2u);
    EXPECT_EQ(t6->rows[0][4], s("2026年"));
    EXPECT_EQ(t6->rows[1][2], s("己区块"));
    EXPECT_EQ(t6->rows[1][4], s("年"));
    EXPECT_EQ(t6->rows[1][0], s("2"));
}

TEST_F(AttachedTablesDb, OtherZoningKindsHaveNoTableSixAndAMissingRowNoTitle) {
    fillZoning(conn(), s("一般矿区"));
    const AttachedTables t = read(s("一般矿区"));
    EXPECT_EQ(t.tables.size(), 5u);
    EXPECT_FALSE(t.releasePlan);

    // Release years all empty: table 6 filled, no summary due.
    conn().execute(s("update DB_PLAN_PERAMBULATE set QT_INPUT_YEAR=null"));
    const AttachedTables noYear = read();
    ASSERT_EQ(noYear.tables.size(), 6u);
    EXPECT_FALSE(noYear.releasePlan);

    conn().execute(s("delete from DB_FORMULA_AREA_MESS"));
    const AttachedTables missing = read();
    EXPECT_FALSE(missing.zoningFound);
    EXPECT_TRUE(table(missing, 1)->title.isEmpty());
    EXPECT_TRUE(table(missing, 1)->rows.empty());
    EXPECT_EQ(table(missing, 2)->title, s("附表2 已设探矿权基本情况表"));
}

// Reads the workbook back through our own layer: titles, headings of the
// template, data from row 3 with borders, text format and wrapping.
TEST_F(AttachedTablesDb, WorkbookHasTitlesDataAndBordersAndLeavesNoWorkCopy) {
    fillZoning(conn());
    QTemporaryDir dir;
    const QString target = dir.filePath(s("附表.xlsx"));
    const QString programDir = testsupport::programDir();
    const QStringList before = QDir(programDir).entryList(QDir::Files);
    QString why;
    ASSERT_TRUE(reports::writeAttachedWorkbook(read(), templatePath(), target, why))
        << why.toStdString();
    // No work copy anywhere: the program folder is as it was, the target's
    // folder holds the workbook alone.
    EXPECT_EQ(QDir(programDir).entryList(QDir::Files), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{s("附表.xlsx")});

    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(target));
    ASSERT_EQ(book.sheetCount(), 6);
    const auto* s3 = book.sheet(2);
    EXPECT_EQ(s3->text(1, 1), s("附表3 示范区划已设采矿权基本情况表"));
    EXPECT_EQ(s3->text(2, 1), s("序号")); // the template's heading
    EXPECT_EQ(s3->text(3, 10), s("铜矿(主):10\r\n煤(共):0.25\r\n铅矿(伴):2"));
    const auto style = s3->style(3, 17);
    EXPECT_EQ(style.right, platform::workbook::BorderLine::Thin);
    EXPECT_EQ(style.numberFormat, s("@"));
    EXPECT_TRUE(style.wrap);
    EXPECT_EQ(s3->style(4, 1).left, platform::workbook::BorderLine::None);
    // A row of three-line cells is made high enough to show them.
    EXPECT_GE(s3->rowHeight(3).value_or(0), 3 * 13.5);
    // A table without rows keeps its title and gets no borders.
    conn().execute(s("delete from DB_PLAN_MINING"));
    ASSERT_TRUE(reports::writeAttachedWorkbook(read(), templatePath(), target, why));
    ASSERT_TRUE(book.open(target));
    EXPECT_EQ(book.sheet(4)->text(1, 1), s("附表5 示范区划拟设采矿权基本情况表"));
    EXPECT_EQ(book.sheet(4)->style(3, 1).left, platform::workbook::BorderLine::None);
}

TEST_F(AttachedTablesDb, OpenpyxlAndLibreOfficeReadTheWorkbook) {
    fillZoning(conn());
    QTemporaryDir dir;
    const QString target = dir.filePath(s("tables.xlsx"));
    QString why;
    ASSERT_TRUE(reports::writeAttachedWorkbook(read(), templatePath(), target, why));

    if (probes::python().isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 with openpyxl not installed");
    QString err;
    const auto dumped = probes::dump(target, &err);
    ASSERT_TRUE(dumped) << err.toStdString();
    const QJsonArray sheets = dumped->value(s("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 6);
    const QStringList names{s("附表1区划"),       s("附表2已设探矿权"), s("附表3已设采矿权"),
                            s("附表4拟设探矿权"), s("附表5拟设采矿权"), s("附表6投放计划")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sheets[i].toObject().value(s("name")).toString(), names[i]);
    const QJsonObject s2 = sheets[1].toObject();
    EXPECT_EQ(probes::cell(s2, s("A1")).value(s("value")).toString(),
              s("附表2 示范区划已设探矿权基本情况表"));
    EXPECT_TRUE(s2.value(s("merges")).toArray().contains(s("A1:O1")));
    EXPECT_EQ(probes::cell(s2, s("G2")).value(s("value")).toString(), s("拐点坐标"));
    const QJsonObject k4 = probes::cell(s2, s("K4"));
    EXPECT_EQ(k4.value(s("value")).toString(), s("铜矿:0.5\r\n铅矿:3 4"));
    EXPECT_EQ(k4.value(s("type")).toString(), s("s"));
    EXPECT_EQ(k4.value(s("fmt")).toString(), s("@"));
    EXPECT_TRUE(k4.value(s("wrap")).toBool());
    EXPECT_EQ(k4.value(s("border")).toArray(),
              QJsonArray({s("thin"), s("thin"), s("thin"), s("thin")}));
    EXPECT_EQ(probes::cell(s2, s("A3")).value(s("value")).toString(), s("1"));
    EXPECT_EQ(probes::cell(s2, s("B4")).value(s("value")).toString(), s("T02"));
    const QJsonObject s6 = sheets[5].toObject();
    EXPECT_EQ(probes::cell(s6, s("E3")).value(s("value")).toString(), s("2026年"));
    EXPECT_EQ(probes::cell(s6, s("E4")).value(s("value")).toString(), s("年"));

    if (probes::soffice().isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "LibreOffice not installed");
    const auto csv = probes::toCsv(target, dir.path(), &err);
    ASSERT_TRUE(csv) << err.toStdString();
    const QList<QStringList> rows = probes::parseCsv(*csv);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].value(0), s("附表1 示范区划区划基本情况表"));
    EXPECT_EQ(rows[2].value(0), s("示范区划"));
    EXPECT_EQ(rows[2].value(3), s("煤、铜矿"));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(AttachedTablesDb, TextFilesBesideAnEmptyTemplateCopy) {
    fillZoning(conn(), s("一般矿区"));
    QTemporaryDir dir;
    const QString target = dir.filePath(s("手工.xlsx"));
    // A 附表6.txt of an earlier run stays as it was for a zoning without table 6.
    {
        QFile old(dir.filePath(s("附表6.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    conn().execute(s("delete from DB_PLAN_MINING"));
    QString why;
    ASSERT_TRUE(
        reports::exportTablesToText(conn(), kZoning, s("一般矿区"), templatePath(), target, why))
        << why.toStdString();
    EXPECT_EQ(readFile(target), readFile(templatePath()));
    EXPECT_EQ(readFile(dir.filePath(s("附表6.txt"))), QByteArray("old"));
    EXPECT_EQ(readFile(dir.filePath(s("附表5.txt"))), QByteArray()); // empty, not missing

    const QByteArray t3 = readFile(dir.filePath(s("附表3.txt")));
    const QString text3 = platform::dbase::fromGbk(t3);
    EXPECT_TRUE(text3.startsWith(s("\"1\"\t\"C01\"\t\"C4400001\"\t\"丙公司\"\t\"丙矿\"\t")));
    EXPECT_TRUE(text3.contains(s("\"铜矿(主):10\r\n煤(共):0.25\r\n铅矿(伴):2\"\t")));
    EXPECT_TRUE(text3.endsWith(s("\"\"\t\r\n")));
    EXPECT_EQ(t3.count("\r\n"), 1 + 2 + 2 + 2); // the record; coordinates, units, reserves
    // GBK, not UTF-8.
    EXPECT_EQ(t3, common::toGbk(text3).value());
    EXPECT_NE(t3, text3.toUtf8());

    const QString text2 = platform::dbase::fromGbk(readFile(dir.filePath(s("附表2.txt"))));
    EXPECT_TRUE(text2.startsWith(s("\"1\"\t\"T01\"\t")));
    EXPECT_TRUE(text2.contains(s("\r\n\"2\"\t\"T02\"\t")));

    // A character without a GBK form is named, not replaced.
    conn().execute(s("update DB_SETTED_MINING set NA_MINE_NAME=? where ID_MINE_NO=1"),
                   {s("丙矿\U0001F600")});
    EXPECT_FALSE(
        reports::exportTablesToText(conn(), kZoning, s("一般矿区"), templatePath(), target, why));
    EXPECT_TRUE(why.contains(s("\U0001F600"))) << why.toStdString();
}

} // namespace

namespace {

// The summary runs once the workbook is saved, with the zoning's name; its
// failure is told apart and never turns the saved workbook into a failure.
TEST_F(AttachedTablesDb, SummaryFailureLeavesTheWorkbookSaved) {
    fillZoning(conn());
    QTemporaryDir dir;
    const QString target = dir.filePath(s("t.xlsx"));
    QString named;
    const reports::WorkbookExport r =
        reports::exportTablesToWorkbook(conn(), kZoning, s("整装勘查区"), templatePath(), target,
                                        [&](const QString& name, QString& why) {
                                            named = name;
                                            why = s("磁盘已满");
                                            return false;
                                        });
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.summaryDue);
    EXPECT_FALSE(r.summaryWritten);
    EXPECT_EQ(r.summaryWhy, s("磁盘已满"));
    EXPECT_EQ(named, s("示范区划"));
    EXPECT_TRUE(QFileInfo::exists(target));

    // Not an integrated exploration area: no summary is due.
    const reports::WorkbookExport other =
        reports::exportTablesToWorkbook(conn(), kZoning, s("一般矿区"), templatePath(), target,
                                        [](const QString&, QString&) { return false; });
    EXPECT_TRUE(other.saved);
    EXPECT_FALSE(other.summaryDue);
}

} // namespace
