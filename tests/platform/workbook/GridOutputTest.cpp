/*
 * Checks the grid-export helpers: building Excel cell addresses, writing one styled range into a
 * Workbook sheet, the tab-separated text export with its template copy, the full Excel export of a
 * GridSnapshot, taking a snapshot from a QTableWidget, and reading the result with outside tools.
 * Tests that need the template folder point App().Program_Dir at it through the ProgramDir guard,
 * which restores the old folder when it goes out of scope. A MessageScript captures message boxes,
 * so each test can check what was shown, or that nothing was. sampleGrid supplies one fixed 3×5
 * snapshot, with sizes in twips, for the write-and-read-back tests.
 */
#include "Probes.h"

#include "common/AppState.h"
#include "common/ui/ExcelHelp.h"
#include "common/ui/GridOutput.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/Workbook.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace common;
using platform::workbook::BorderLine;
using platform::workbook::CellRange;
using platform::workbook::HAlign;
using platform::workbook::VAlign;
using platform::workbook::Workbook;

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Points the program folder at the build's, or at another folder for a test.
class ProgramDir {
public:
    // Saves the current Program_Dir and replaces it. The default is the build's program folder,
    // where the templates live.
    explicit ProgramDir(const QString& dir = testsupport::programDir()) : m_old(App().Program_Dir) {
        App().Program_Dir = dir;
    }
    // Restoring here keeps a test that points the folder elsewhere from affecting the tests after
    // it.
    ~ProgramDir() { App().Program_Dir = m_old; }

private:
    QString m_old;
};

// 3 rows, 5 columns: a header and two data rows.
GridSnapshot sampleGrid() {
    GridSnapshot g;
    // The fifth header holds a CR LF pair, which the export rewrites; the values "007" and "12.50"
    // show whether numbers stay text.
    g.cells = {{s("序号"), s("图面号"), s("项目名称"), s("面积"), s("备注\r\n说明")},
               {s("1"), s("007"), s("甲矿"), s("12.50"), QString()},
               {s("2"), s("008"), s("乙矿"), s("3"), s("x")}};
    // Widths and heights are in twips. The fifth column's width of 0 is what the Excel export
    // turns into a hidden column.
    g.colWidths = {600, 1200, 2400, 900, 0};
    g.rowHeights = {570, 285, 285};
    g.fontName = s("宋体");
    g.fontBold = false;
    return g;
}

TEST(GridOutput, ExcelRangeAddresses) {
    const struct {
        int r1, c1, r2, c2;
        const char* want;
    } cases[] = {{3, 1, 12, 15, "a3:o12"}, {7, 2, 0, 0, "b7"},       {5, 1, 9, 3, "a5:c9"},
                 {1, 1, 25, 5, "a1:e25"},  {1, 26, 1, 27, "z1:aa1"}, {2, 52, 2, 53, "az2:ba2"},
                 {1, 256, 0, 0, "iv1"},    {4, 2, 9, 0, "b4"}};
    // Rows and columns are 1-based, and columns become lowercase letters: 26 gives z, 27 gives aa,
    // 52 gives az, 53 gives ba and 256 gives iv. When the end row or end column is 0, only the
    // first cell is named, so (4, 2, 9, 0) yields "b4" even though the end row is 9.
    for (const auto& c : cases)
        EXPECT_EQ(Get_ExcelRange(c.r1, c.c1, c.r2, c.c2), s(c.want)) << c.want;
}

TEST(GridOutput, SetExcelRangeLineBreaksAndAlignment) {
    const struct {
        const char* in;
        const char* out;
    } texts[] = {{"a\r\nb", "a\n\r\nb"}, // CR LF pair: a line feed goes before the CR
                 {"a\rb", "a\n\rb"},     // bare CR likewise
                 {"a\n\rb", "a\n\rb"},   // already has LF CR: unchanged
                 {"a\nb", "a\nb"},
                 {"plain", "plain"}};
    for (const auto& t : texts) {
        Workbook book;
        QString text = s(t.in);
        // The text is passed by reference and rewritten in place, so both the variable and the
        // sheet cell are checked.
        Set_ExcelRange(*book.sheet(0), 1, 1, 1, 1, QString(), 9, false, 4, text, false);
        EXPECT_EQ(text, s(t.out)) << t.in;
        EXPECT_EQ(book.sheet(0)->text(1, 1), s(t.out)) << t.in;
    }

    const struct {
        int code;
        HAlign h;
        VAlign v;
    } aligns[] = {{0, HAlign::Left, VAlign::Top},      {1, HAlign::Left, VAlign::Center},
                  {2, HAlign::Left, VAlign::Bottom},   {4, HAlign::Center, VAlign::Center},
                  {6, HAlign::Right, VAlign::Top},     {8, HAlign::Right, VAlign::Bottom},
                  {9, HAlign::General, VAlign::Bottom}};
    for (const auto& a : aligns) {
        Workbook book;
        QString text = s("x");
        // The argument order is sheet, first row, last row, first column, last column. So 2, 3, 1,
        // 4 covers rows 2–3 and columns 1–4, which is the merged range checked below. The last
        // flag set to true draws thin borders, here checked at the bottom-right cell (3, 4).
        Set_ExcelRange(*book.sheet(0), 2, 3, 1, 4, s("黑体"), 12, true, a.code, text, true);
        const auto st = book.sheet(0)->style(2, 1);
        EXPECT_EQ(st.hAlign, a.h) << a.code;
        EXPECT_EQ(st.vAlign, a.v) << a.code;
        EXPECT_EQ(st.fontName, s("黑体"));
        EXPECT_TRUE(st.bold);
        EXPECT_EQ(book.sheet(0)->style(3, 4).right, BorderLine::Thin);
        EXPECT_EQ(book.sheet(0)->mergedRanges(), QList<CellRange>{CellRange(2, 1, 3, 4)});
    }

    // No font name: the font is left alone; a single cell is not merged.
    Workbook book;
    QString text = s("y");
    Set_ExcelRange(*book.sheet(0), 1, 1, 1, 1, QString(), 20, true, 4, text, false);
    // Bold stays off even though it was requested, so without a font name none of the font
    // settings are applied. The last flag set to false leaves the cells without borders.
    EXPECT_FALSE(book.sheet(0)->style(1, 1).bold);
    EXPECT_TRUE(book.sheet(0)->mergedRanges().isEmpty());
    EXPECT_EQ(book.sheet(0)->style(1, 1).left, BorderLine::None);
}

TEST(GridOutput, GridToTxtWritesQuotedTabSeparatedLines) {
    ProgramDir pd;
    QTemporaryDir dir;
    const QString target = dir.filePath(s("清单.xls"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    GridSnapshot g;
    g.cells = {{s("a"), s("b\"q")}, {s("中文"), QString()}};
    // The text file is named after the third argument and placed beside the target. Every cell is
    // quoted, cells are separated by tabs and lines end in CR LF; the embedded quote in b"q is
    // written as it stands.
    ASSERT_TRUE(Grid_To_Txt(target, g, s("项目清单")));

    QFile txt(dir.filePath(s("项目清单.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // GBK, as the offices' machines read it: 中文 is D6 D0 CE C4.
    EXPECT_EQ(txt.readAll(), QByteArray("\"a\"\t\"b\"q\"\r\n\"\xD6\xD0\xCE\xC4\"\t\"\"\r\n"));
    // The template copy replaced the old file.
    Workbook copy;
    EXPECT_TRUE(copy.open(target)) << copy.errorString().toStdString();
    // The steps for the list name the text file as it was written.
    const QRegularExpressionMatch named =
        QRegularExpression(s("(?i)项目清单\\.txt")).match(common::excelHelpText(target, 2));
    ASSERT_TRUE(named.hasMatch());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(named.captured())))
        << named.captured().toStdString();

    // Written anew: a smaller grid leaves nothing of the old text behind.
    GridSnapshot one;
    one.cells = {{s("z")}};
    ASSERT_TRUE(Grid_To_Txt(target, one, s("项目清单")));
    // The file is still open at its end from the first read, so it is reopened to read the new
    // content from the start.
    txt.close();
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), QByteArray("\"z\"\r\n"));
}

TEST(GridOutput, GridToTxtFailsQuietly) {
    QTemporaryDir dir;
    platform::ui::MessageScript script;
    GridSnapshot g = sampleGrid();
    {
        ProgramDir pd(dir.filePath(s("nowhere"))); // no template there
        EXPECT_FALSE(Grid_To_Txt(dir.filePath(s("a.xls")), g, s("t")));
    }
    ProgramDir pd;
    // A target inside a missing folder also returns false. Neither failure may show a box, which
    // the empty script record confirms.
    EXPECT_FALSE(Grid_To_Txt(dir.filePath(s("missing/a.xls")), g, s("t")));
    EXPECT_TRUE(script.shown().empty());
}

TEST(GridOutput, GridToExcelFillsTheTemplate) {
    ProgramDir pd;
    QTemporaryDir dir;
    const QString target = dir.filePath(s("out.xls"));
    platform::ui::MessageScript script;
    QProgressBar bar;
    bar.setVisible(false);
    // The bar is given and the last flag is true; a finished export then shows exactly one
    // information box. The bar's maximum is set to the row count, 3, the bar ends there and stays
    // hidden.
    ASSERT_TRUE(Grid_To_Excel(target, sampleGrid(), s("项目清单"), &bar, true));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, s("Excel表输出完成..."));
    EXPECT_EQ(script.shown()[0].title, s("提示"));
    EXPECT_EQ(script.shown()[0].icon, platform::ui::Icon::Information);
    EXPECT_EQ(bar.maximum(), 3);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_FALSE(bar.isVisible());

    Workbook book;
    ASSERT_TRUE(book.open(target)) << book.errorString().toStdString();
    auto* sh = book.sheet(0);
    EXPECT_EQ(sh->name(), s("项目清单"));
    // The sheet holds exactly the 3×5 block and nothing more.
    EXPECT_EQ(sh->lastRow(), 3);
    EXPECT_EQ(sh->lastColumn(), 5);
    // Header: bold, centred both ways, 9.25.
    for (int c = 1; c <= 5; ++c) {
        const auto st = sh->style(1, c);
        EXPECT_TRUE(st.bold) << c;
        EXPECT_EQ(st.fontSize, 9.25);
        EXPECT_EQ(st.hAlign, HAlign::Center);
        EXPECT_EQ(st.vAlign, VAlign::Center);
    }
    EXPECT_EQ(sh->text(1, 5), s("备注\n\r\n说明"));
    // Body: plain 9-point text with borders all round, numbers kept as text.
    EXPECT_EQ(sh->value(2, 2).type, platform::workbook::CellType::Text);
    EXPECT_EQ(sh->text(2, 2), s("007"));
    EXPECT_EQ(sh->text(2, 4), s("12.50"));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c) {
            const auto st = sh->style(r, c);
            EXPECT_EQ(st.left, BorderLine::Thin) << r << "," << c;
            EXPECT_EQ(st.bottom, BorderLine::Thin) << r << "," << c;
            EXPECT_EQ(st.numberFormat, s("@")) << r << "," << c;
        }
    EXPECT_FALSE(sh->style(2, 3).bold);
    EXPECT_EQ(sh->style(2, 3).fontSize, 9);
    EXPECT_EQ(sh->style(2, 3).fontName, s("宋体"));
    EXPECT_EQ(sh->style(4, 1).left, BorderLine::None); // nothing outside the block
    // Sizes from twips.
    EXPECT_NEAR(*sh->columnWidth(3), 2400 * 25.4 / 1440 / 2.3, 1e-9);
    EXPECT_TRUE(sh->isColumnHidden(5));
    EXPECT_NEAR(*sh->rowHeight(1), 570 * 2.762 * 25.4 / 1440, 1e-9);
}

TEST(GridOutput, GridToExcelFailuresShowNothing) {
    QTemporaryDir dir;
    platform::ui::MessageScript script;
    {
        ProgramDir pd(dir.path()); // no tkres.sys there
        EXPECT_FALSE(Grid_To_Excel(dir.filePath(s("a.xls")), sampleGrid(), s("x"), nullptr, false));
    }
    ProgramDir pd;
    // A sheet name with a slash is refused, and the export leaves no b.xls behind; a target in a
    // missing folder fails too. None of these shows a box, even though a script is active to catch
    // one.
    EXPECT_FALSE(
        Grid_To_Excel(dir.filePath(s("b.xls")), sampleGrid(), s("bad/name"), nullptr, false));
    EXPECT_FALSE(
        Grid_To_Excel(dir.filePath(s("no/such/c.xls")), sampleGrid(), s("x"), nullptr, false));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(s("b.xls"))));
}

TEST(GridOutput, SnapshotOfAView) {
    QTableWidget table(2, 3);
    table.setHorizontalHeaderLabels({s("甲"), s("乙"), s("丙")});
    table.setItem(0, 0, new QTableWidgetItem(s("a")));
    table.setItem(1, 2, new QTableWidgetItem(s("f")));
    table.setColumnWidth(1, 80);
    table.setColumnHidden(2, true);
    table.setRowHidden(1, true);
    QFont f(s("宋体"));
    f.setBold(true);
    table.setFont(f);

    GridSnapshot g = gridFromView(table);
    // With the horizontal header visible, its labels become row 0, so the two view rows are
    // snapshot rows 1 and 2.
    ASSERT_EQ(g.rowCount(), 3); // the header row first
    ASSERT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cells[0], QStringList({s("甲"), s("乙"), s("丙")}));
    EXPECT_EQ(g.text(1, 0), s("a"));
    EXPECT_EQ(g.text(2, 2), s("f")); // hidden cells are exported too
    // Pixel widths are multiplied by 15 to give twips: 80 px gives 1200. A hidden column or row
    // gets size 0, and its text is still exported; snapshot row 2 is view row 1, which was hidden.
    EXPECT_EQ(g.colWidths[1], 80 * 15);
    EXPECT_EQ(g.colWidths[2], 0);
    EXPECT_EQ(g.rowHeights[2], 0);
    EXPECT_TRUE(g.fontBold);

    // A grid that keeps its header inside the table hides the view's header.
    table.horizontalHeader()->hide();
    // Once the header is hidden, no header row is added and the first view row is snapshot row 0.
    g = gridFromView(table);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.text(0, 0), s("a"));
}

TEST(GridOutput, ExportedGridOpensInIndependentReaders) {
    const bool havePython = !probes::python().isEmpty();
    const bool haveCalc = !probes::soffice().isEmpty();
    // The test is skipped through ZEN_MISSING only when both readers are absent; each reader that
    // is present is checked on its own.
    if (!havePython && !haveCalc)
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "neither openpyxl nor LibreOffice installed");
    ProgramDir pd;
    QTemporaryDir dir;
    // Callers name the file .xls; readers go by the content.
    const QString target = dir.filePath(s("grid.xls"));
    platform::ui::MessageScript script;
    ASSERT_TRUE(Grid_To_Excel(target, sampleGrid(), s("数据核查错误清单"), nullptr, false));

    if (havePython) {
        QString err;
        const auto wb = probes::dump(target, &err);
        ASSERT_TRUE(wb) << err.toStdString();
        // The openpyxl dump must show the sheet name, the text values and the header font as name,
        // size and bold. It must also show thin borders on all four sides of the corner cells and
        // one inner cell, and no merges.
        const QJsonObject sh = wb->value(s("sheets")).toArray()[0].toObject();
        EXPECT_EQ(sh.value(s("name")).toString(), s("数据核查错误清单"));
        EXPECT_EQ(probes::cell(sh, s("B2")).value(s("value")).toString(), s("007"));
        EXPECT_EQ(probes::cell(sh, s("C3")).value(s("value")).toString(), s("乙矿"));
        EXPECT_EQ(probes::cell(sh, s("A1")).value(s("font")).toArray(),
                  QJsonArray({s("宋体"), 9.25, true}));
        const QJsonArray thin{s("thin"), s("thin"), s("thin"), s("thin")};
        for (const char* c : {"A1", "E1", "A3", "E3", "E2"})
            EXPECT_EQ(probes::cell(sh, s(c)).value(s("border")).toArray(), thin) << c;
        EXPECT_TRUE(sh.value(s("merges")).toArray().isEmpty());
    }
    if (haveCalc) {
        QString err;
        // LibreOffice converts the file to CSV, which must hold three rows. The fifth header,
        // which carries the rewritten line break, is left out of the comparison, and the empty
        // cell reads back as an empty string.
        const auto csv = probes::toCsv(target, dir.path(), &err);
        ASSERT_TRUE(csv) << err.toStdString();
        const QList<QStringList> rows = probes::parseCsv(*csv);
        ASSERT_EQ(rows.size(), 3) << csv->toStdString();
        EXPECT_EQ(rows[0].mid(0, 4),
                  QStringList({s("序号"), s("图面号"), s("项目名称"), s("面积")}));
        EXPECT_EQ(rows[1], QStringList({s("1"), s("007"), s("甲矿"), s("12.50"), QString()}));
        EXPECT_EQ(rows[2], QStringList({s("2"), s("008"), s("乙矿"), s("3"), s("x")}));
    }
}

} // namespace
