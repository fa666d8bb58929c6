/*
 * Tests the workbook layer: A1 column and range addressing, sheet naming rules, and
 * save-and-reopen with text, numbers, merges, fonts, borders, formats and sizes intact. It also
 * covers failure messages, the cleanup of scratch files left by killed saves, and the text
 * template builder. Files that Workbook writes are read a second time through the Probes readers
 * (openpyxl and LibreOffice), and those tests skip via ZEN_MISSING when the tools are absent.
 * fillSample builds the content that the round-trip, openpyxl and LibreOffice tests each check, so
 * any change to it must be matched in all three.
 */
#include "Probes.h"

#include "platform/core/Leftovers.h"
#include "platform/workbook/TemplateBuilder.h"
#include "platform/workbook/Workbook.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::workbook;

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(WorkbookAddress, ColumnLettersBothWays) {
    // The cases sit where the letter count grows: 26 is Z, 27 is AA, 702 is ZZ and 703 is AAA.
    // 16384 (XFD) is the last column an xlsx sheet has.
    const struct {
        int n;
        const char* letters;
    } cases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"},    {53, "BA"},
                 {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnLetters(c.n), s(c.letters)) << c.n;
        EXPECT_EQ(columnNumber(s(c.letters)), c.n) << c.letters;
        // Lower-case letters must give the same number.
        EXPECT_EQ(columnNumber(s(c.letters).toLower()), c.n) << c.letters;
    }
    // Column 0 has no letters, and any text that is not letters alone, such as A1 or an empty
    // string, gives 0.
    EXPECT_EQ(columnLetters(0), QString());
    EXPECT_EQ(columnNumber(s("A1")), 0);
    EXPECT_EQ(columnNumber(QString()), 0);
}

TEST(WorkbookAddress, ParseRanges) {
    // CellRange takes first row, first column, last row, last column, so a3:o12 means rows 3 to 12
    // and columns 1 (A) to 15 (O).
    EXPECT_EQ(CellRange::parse(s("a3:o12")), CellRange(3, 1, 12, 15));
    EXPECT_EQ(CellRange::parse(s("$B$7")), CellRange::cell(7, 2));
    EXPECT_EQ(CellRange::parse(s("C9:A5")), CellRange(5, 1, 9, 3)); // corners normalised
    EXPECT_EQ(CellRange(3, 1, 12, 15).toA1(), s("A3:O12"));
    EXPECT_EQ(CellRange::cell(7, 2).toA1(), s("B7"));
    // Rejected here are an empty text, a row before the letters, row 0, a corner without a row,
    // three corners, and a sign inside the row.
    for (const char* bad : {"", "3a", "a0", "a1:b", "a1:b2:c3", "ab-1"})
        EXPECT_FALSE(CellRange::parse(s(bad))) << bad;
}

TEST(WorkbookSheets, NamesFollowSpreadsheetRules) {
    Workbook book;
    // A new workbook starts with exactly one sheet.
    ASSERT_EQ(book.sheetCount(), 1);
    Worksheet* first = book.sheet(0);
    EXPECT_TRUE(first->setName(s("项目清单")));
    // Refused names are the empty one, names with / [ ] : or ?, a name wrapped in apostrophes, and
    // a name of 32 characters.
    for (const char* bad :
         {"", "a/b", "a[1]", "x:y", "q?", "'quoted'", "12345678901234567890123456789012"})
        EXPECT_FALSE(first->setName(s(bad))) << bad;
    // A refused rename leaves the earlier name in place.
    EXPECT_EQ(first->name(), s("项目清单"));
    Worksheet* second = book.addSheet(s("Second"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index(), 1);
    // Duplicates are found without regard to case, both when adding and when renaming (next
    // lines), and lookup by name ignores case too.
    EXPECT_EQ(book.addSheet(s("second")), nullptr); // case-insensitive duplicate
    EXPECT_FALSE(second->setName(s("项目清单")));
    EXPECT_EQ(book.sheetNames(), QStringList({s("项目清单"), s("Second")}));
    EXPECT_EQ(book.sheet(s("SECOND")), second);
}

// Fills a sheet with everything the exports use.
void fillSample(Workbook& book) {
    Worksheet* a = book.sheet(0);
    a->setName(s("附表2"));
    // Row 3 holds the awkward values: a text with leading zeros, a CRLF break, surrounding spaces,
    // a formatted number, and XML-special characters plus a literal text in the format's own
    // _xHHHH_ escape form, which must come back unchanged.
    a->setText(1, 1, s("附表2 测试区已设探矿权基本情况表"));
    a->merge(CellRange(1, 1, 1, 5));
    a->setFont(CellRange(1, 1, 1, 5), FontChange{s("黑体"), 16.0, true, std::nullopt});
    a->setAlignment(CellRange(1, 1, 1, 5), HAlign::Center, VAlign::Center);
    a->setText(3, 1, s("007"));
    a->setText(3, 2, s("第一行\r\n第二行"));
    a->setWrap(CellRange::cell(3, 2), true);
    a->setText(3, 3, s(" 前后空格 "));
    a->setNumber(3, 4, 1234.5);
    a->setNumberFormat(CellRange::cell(3, 4), s("0.00"));
    a->setText(3, 5, s("a<b & \"c\" _x0041_"));
    a->setText(4, 1, s("甲"));
    a->setBorders(CellRange(3, 1, 4, 5));
    a->setColumnWidth(2, 30.5);
    // A width of 0 here and a height of 0 on row 5 hide the column and the row, as the read-back
    // checks through isColumnHidden(6) and isRowHidden(5).
    a->setColumnWidth(6, 0);
    // The text format @ on column 1 also reaches cells that have no style of their own, as
    // style(9, 1) shows later.
    a->setColumnNumberFormat(1, s("@"));
    a->setRowHeight(3, 32.25);
    a->setRowHeight(5, 0);
    Worksheet* b = book.addSheet(s("Sheet B"));
    b->setText(2, 2, s("second sheet"));
    // The second sheet's two-by-two merge reads back as B2:C3 through openpyxl.
    b->merge(CellRange(2, 2, 3, 3));
}

TEST(WorkbookFile, SavedWorkbookReadsBackThroughTheLayer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(s("out.sys")); // the content decides, not the name
    {
        // This workbook is destroyed before the read, so the read can only use what reached the
        // disk.
        Workbook book;
        fillSample(book);
        ASSERT_TRUE(book.save(path)) << book.errorString().toStdString();
    }
    Workbook back;
    ASSERT_TRUE(back.open(path)) << back.errorString().toStdString();
    ASSERT_EQ(back.sheetNames(), QStringList({s("附表2"), s("Sheet B")}));
    Worksheet* a = back.sheet(0);
    EXPECT_EQ(a->text(1, 1), s("附表2 测试区已设探矿权基本情况表"));
    // The text 007 must stay text and must not turn into the number 7.
    EXPECT_EQ(a->value(3, 1).type, CellType::Text);
    EXPECT_EQ(a->text(3, 1), s("007"));
    EXPECT_EQ(a->text(3, 2), s("第一行\r\n第二行")); // the carriage return survives
    EXPECT_EQ(a->text(3, 3), s(" 前后空格 "));
    EXPECT_EQ(a->value(3, 4).type, CellType::Number);
    EXPECT_DOUBLE_EQ(a->value(3, 4).number, 1234.5);
    EXPECT_EQ(a->text(3, 5), s("a<b & \"c\" _x0041_"));
    EXPECT_EQ(a->mergedRanges(), QList<CellRange>{CellRange(1, 1, 1, 5)});
    const CellStyle title = a->style(1, 1);
    EXPECT_EQ(title.fontName, s("黑体"));
    EXPECT_DOUBLE_EQ(title.fontSize, 16);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.hAlign, HAlign::Center);
    EXPECT_EQ(title.vAlign, VAlign::Center);
    const CellStyle body = a->style(4, 5);
    EXPECT_EQ(body.left, BorderLine::Thin);
    EXPECT_EQ(body.right, BorderLine::Thin);
    EXPECT_EQ(body.top, BorderLine::Thin);
    EXPECT_EQ(body.bottom, BorderLine::Thin);
    EXPECT_FALSE(body.bold);
    // Row 2 lies outside the bordered rows 3 to 4, so it has no border.
    EXPECT_EQ(a->style(2, 5).left, BorderLine::None);
    EXPECT_EQ(a->style(3, 4).numberFormat, s("0.00"));
    EXPECT_EQ(a->style(3, 1).numberFormat, s("@"));
    EXPECT_EQ(a->style(9, 1).numberFormat, s("@")); // column format
    EXPECT_TRUE(a->style(3, 2).wrap);
    // Width and height are compared exactly, so they must survive the round trip without rounding.
    EXPECT_EQ(a->columnWidth(2), 30.5);
    EXPECT_TRUE(a->isColumnHidden(6));
    EXPECT_EQ(a->rowHeight(3), 32.25);
    EXPECT_TRUE(a->isRowHidden(5));
    EXPECT_EQ(back.sheet(1)->text(2, 2), s("second sheet"));

    // A second round keeps everything (styles and strings are rebuilt).
    const QString again = dir.filePath(s("again.xlsx"));
    ASSERT_TRUE(back.save(again));
    Workbook third;
    ASSERT_TRUE(third.open(again));
    EXPECT_EQ(third.sheet(0)->text(3, 2), s("第一行\r\n第二行"));
    EXPECT_EQ(third.sheet(0)->style(1, 1).fontName, s("黑体"));
    EXPECT_EQ(third.sheet(0)->style(4, 5).bottom, BorderLine::Thin);
}

TEST(WorkbookFile, OpenFailuresLeaveTheWorkbookAlone) {
    QTemporaryDir dir;
    // The text set here must survive both failed opens below.
    Workbook book;
    book.sheet(0)->setText(1, 1, s("kept"));
    EXPECT_FALSE(book.open(dir.filePath(s("missing.xlsx"))));
    EXPECT_FALSE(book.errorString().isEmpty());
    QFile junk(dir.filePath(s("junk.sys")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("Standard Jet DB\0\0\0 not a workbook");
    junk.close();
    EXPECT_FALSE(book.open(junk.fileName()));
    EXPECT_EQ(book.sheet(0)->text(1, 1), s("kept"));
    // A folder that does not exist: the save fails and says so.
    EXPECT_FALSE(book.save(dir.filePath(s("no/such/folder/x.xlsx"))));
    EXPECT_FALSE(book.errorString().isEmpty());
}

// What reaches the user's messages is said in Chinese, with the file's path
// and, where the system gave one, its own reason.
TEST(WorkbookFile, FailuresAreSaidInChinese) {
    QTemporaryDir dir;
    const QString junk = dir.filePath(s("junk.xlsx"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook at all");
    }
    Workbook book;
    EXPECT_FALSE(book.open(junk));
    // The exact form is the path, a colon and a space, then the reason.
    EXPECT_EQ(book.errorString(), junk + s(": 不是Excel文件（zip压缩包）"));
    const QString missing = dir.filePath(s("missing.xlsx"));
    EXPECT_FALSE(book.open(missing));
    EXPECT_EQ(book.errorString(), missing + s(": 文件不存在"));

    const QString folder = dir.filePath(s("无此目录"));
    const QString target = folder + s("/表.xlsx");
    EXPECT_FALSE(book.save(target));
    EXPECT_TRUE(book.errorString().startsWith(
        target + s(": 不能在文件夹“%1”中写入：").arg(QDir::toNativeSeparators(folder))))
        << book.errorString().toStdString();
}

// A save killed half-way leaves its scratch files beside the target. The
// next save there removes those whose process has ended, and only those:
// a running save's, another machine's and the user's own files stay.
TEST(WorkbookFile, ASaveRemovesWhatAKilledSaveLeftBesideIt) {
    // The child exits at once and is reaped, which gives a process id known to have ended, to
    // stand for a killed save's owner in the scratch names.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    QTemporaryDir dir;
    // Scratch files are made owner-only; the shared file below differs only in its extra read
    // permissions.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    auto make = [&](const QString& name, QFileDevice::Permissions p) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("PK partial");
        f.close();
        f.setPermissions(p);
    };
    // scratchStem gives the scratch-name prefix for the given process id; without an id it uses
    // this process's own id.
    const QString deadStem = platform::core::scratchStem(s(".wb"), gone);
    // Both a plain suffix and a dotted one count as scratch names of the dead process and must be
    // removed.
    const QStringList removed{deadStem + s("a1B2c3"), deadStem + s("d4E5f6.G7h8I9")};
    const QStringList kept{platform::core::scratchStem(s(".wb")) +
                               s("j1K2l3"),                       // this process: still writing
                           s(".wb-zzzzzzzz-%1-m4N5o6").arg(gone), // another machine's
                           deadStem + s("p7Q8r9.bak"),            // not a scratch name
                           s("草稿.xlsx")};
    for (const QString& n : removed + kept)
        make(n, ownerOnly);
    const QString shared = deadStem + s("s1T2u3"); // readable by others: not ours
    make(shared, ownerOnly | QFile::ReadGroup | QFile::ReadOther);

    Workbook book;
    book.sheet(0)->setText(1, 1, s("新"));
    const QString target = dir.filePath(s("表.xlsx"));
    ASSERT_TRUE(book.save(target)) << book.errorString().toStdString();
    // After the save, the directory must hold exactly the kept names, the shared file and the new
    // target; no removed name and no scratch file of this save may remain.
    QStringList expected = kept + QStringList{shared, s("表.xlsx")};
    expected.sort();
    // QDir::Hidden is needed because scratch names begin with a dot.
    QStringList there = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    there.sort();
    EXPECT_EQ(there, expected);
    // The saved file is open to others as any other file of the user.
    EXPECT_TRUE(QFileInfo(target).permissions().testFlag(QFile::ReadOther));
}

TEST(WorkbookFile, IndependentReaderSeesCellsMergesBordersAndFormats) {
    if (probes::python().isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 with openpyxl not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(s("probe.xlsx"));
    Workbook book;
    fillSample(book);
    ASSERT_TRUE(book.save(path));
    QString err;
    const auto wb = probes::dump(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    // The dump holds sheets, each with cells keyed by A1 (value, type, fmt, font as
    // name/size/bold, h, wrap, border as four side names), merges, widths keyed by letter, heights
    // keyed by row number as text, hidden_cols and hidden_rows.
    const QJsonArray sheets = wb->value(s("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject a = sheets[0].toObject();
    EXPECT_EQ(a.value(s("name")).toString(), s("附表2"));
    EXPECT_EQ(sheets[1].toObject().value(s("name")).toString(), s("Sheet B"));

    const QJsonObject title = probes::cell(a, s("A1"));
    EXPECT_EQ(title.value(s("value")).toString(), s("附表2 测试区已设探矿权基本情况表"));
    EXPECT_EQ(title.value(s("font")).toArray(), QJsonArray({s("黑体"), 16.0, true}));
    EXPECT_EQ(title.value(s("h")).toString(), s("center"));
    const QJsonObject text007 = probes::cell(a, s("A3"));
    EXPECT_EQ(text007.value(s("value")).toString(), s("007"));
    // "s" is openpyxl's data type for a string cell.
    EXPECT_EQ(text007.value(s("type")).toString(), s("s"));
    EXPECT_EQ(text007.value(s("fmt")).toString(), s("@"));
    EXPECT_EQ(probes::cell(a, s("B3")).value(s("value")).toString(), s("第一行\r\n第二行"));
    EXPECT_TRUE(probes::cell(a, s("B3")).value(s("wrap")).toBool());
    EXPECT_EQ(probes::cell(a, s("C3")).value(s("value")).toString(), s(" 前后空格 "));
    EXPECT_EQ(probes::cell(a, s("D3")).value(s("value")).toDouble(), 1234.5);
    EXPECT_EQ(probes::cell(a, s("D3")).value(s("fmt")).toString(), s("0.00"));
    EXPECT_EQ(probes::cell(a, s("E3")).value(s("value")).toString(), s("a<b & \"c\" _x0041_"));
    const QJsonArray thin{s("thin"), s("thin"), s("thin"), s("thin")};
    // These are the corners and the middle of the bordered block A3:E4.
    for (const char* c : {"A3", "E3", "A4", "C4", "E4"})
        EXPECT_EQ(probes::cell(a, s(c)).value(s("border")).toArray(), thin) << c;
    EXPECT_EQ(a.value(s("merges")).toArray(), QJsonArray({s("A1:E1")}));
    EXPECT_EQ(a.value(s("widths")).toObject().value(s("B")).toDouble(), 30.5);
    EXPECT_TRUE(a.value(s("hidden_cols")).toArray().contains(s("F")));
    EXPECT_EQ(a.value(s("heights")).toObject().value(s("3")).toDouble(), 32.25);
    EXPECT_TRUE(a.value(s("hidden_rows")).toArray().contains(5));
    EXPECT_EQ(sheets[1].toObject().value(s("merges")).toArray(), QJsonArray({s("B2:C3")}));

    // Worksheet elements in the order the schema fixes.
    const QStringList schema{s("sheetPr"),       s("dimension"),   s("sheetViews"),
                             s("sheetFormatPr"), s("cols"),        s("sheetData"),
                             s("mergeCells"),    s("pageMargins"), s("pageSetup")};
    // order maps each worksheet part in the file to its element names in file order, one part per
    // sheet.
    const QJsonObject order = wb->value(s("order")).toObject();
    ASSERT_EQ(order.size(), 2);
    // Each element must appear in the schema list and rank after the one before it, so elements
    // may be absent but not out of order. For example, sheetViews then cols passes, while cols
    // then dimension fails.
    for (const QString& part : order.keys()) {
        int last = -1;
        for (const QJsonValue& v : order.value(part).toArray()) {
            const int rank = schema.indexOf(v.toString());
            ASSERT_GE(rank, 0) << v.toString().toStdString();
            EXPECT_GT(rank, last) << part.toStdString() << " " << v.toString().toStdString();
            last = rank;
        }
    }
}

TEST(WorkbookFile, ForeignWorkbookCanBeFilledAndSaved) {
    if (probes::python().isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 with openpyxl not installed");
    QTemporaryDir dir;
    const QString foreign = dir.filePath(s("foreign.xlsx"));
    QString err;
    // The foreign file's contents come from the script's make command; the names, values and
    // styles checked below follow it.
    ASSERT_TRUE(probes::make(foreign, &err)) << err.toStdString();

    Workbook book;
    ASSERT_TRUE(book.open(foreign)) << book.errorString().toStdString();
    ASSERT_EQ(book.sheetNames(), QStringList({s("外来表"), s("Second")}));
    Worksheet* a = book.sheet(0);
    EXPECT_EQ(a->text(1, 1), s("标题"));
    EXPECT_EQ(a->style(1, 1).fontName, s("Arial"));
    EXPECT_DOUBLE_EQ(a->value(2, 1).number, 12.5);
    // The formula is held without its equals sign, while openpyxl reports it with the sign after
    // the save (C2 below).
    EXPECT_EQ(a->value(2, 3).formula, s("A2*2"));
    EXPECT_EQ(a->style(2, 2).left, BorderLine::Thin);
    EXPECT_EQ(a->mergedRanges(), QList<CellRange>{CellRange(1, 1, 1, 3)});
    EXPECT_EQ(book.sheet(1)->style(3, 2).hAlign, HAlign::Right);

    ASSERT_TRUE(a->setName(s("改名")));
    a->setText(5, 1, s("新行"));
    a->setBorders(CellRange(5, 1, 5, 2));
    const QString out = dir.filePath(s("filled.xlsx"));
    ASSERT_TRUE(book.save(out)) << book.errorString().toStdString();

    const auto wb = probes::dump(out, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    const QJsonArray sheets = wb->value(s("sheets")).toArray();
    const QJsonObject first = sheets[0].toObject();
    EXPECT_EQ(first.value(s("name")).toString(), s("改名"));
    EXPECT_EQ(probes::cell(first, s("A1")).value(s("value")).toString(), s("标题"));
    // The size and bold were never touched by this test and must survive the open and save
    // unchanged.
    EXPECT_EQ(probes::cell(first, s("A1")).value(s("font")).toArray(),
              QJsonArray({s("Arial"), 14.0, true}));
    EXPECT_EQ(probes::cell(first, s("C2")).value(s("value")).toString(), s("=A2*2"));
    EXPECT_EQ(probes::cell(first, s("A5")).value(s("value")).toString(), s("新行"));
    EXPECT_EQ(probes::cell(first, s("B5")).value(s("border")).toArray().first().toString(),
              s("thin"));
    EXPECT_EQ(probes::cell(first, s("B2")).value(s("border")).toArray().first().toString(),
              s("thin"));
    // Column B's width comes from the foreign file and must be kept.
    EXPECT_EQ(first.value(s("widths")).toObject().value(s("B")).toDouble(), 20);
    EXPECT_EQ(sheets[1].toObject().value(s("name")).toString(), s("Second"));

    // Saving over the file that was opened replaces it whole.
    ASSERT_TRUE(book.save(foreign)) << book.errorString().toStdString();
    Workbook again;
    ASSERT_TRUE(again.open(foreign));
    EXPECT_EQ(again.sheet(0)->text(5, 1), s("新行"));
    // Only foreign.xlsx and filled.xlsx remain; a scratch file or backup left by the overwrite
    // would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers
}

TEST(WorkbookFile, LibreOfficeOpensTheWorkbook) {
    if (probes::soffice().isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "LibreOffice not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(s("calc.xlsx"));
    Workbook book;
    fillSample(book);
    ASSERT_TRUE(book.save(path));
    QString err;
    const auto csv = probes::toCsv(path, dir.path(), &err);
    ASSERT_TRUE(csv) << err.toStdString();
    const QList<QStringList> rows = probes::parseCsv(*csv);
    // Four rows come back: rows 1 to 4 of the first sheet, the last one with content being row 4.
    ASSERT_EQ(rows.size(), 4) << csv->toStdString();
    EXPECT_EQ(rows[0].value(0), s("附表2 测试区已设探矿权基本情况表"));
    // LibreOffice writes the CRLF break as a plain line feed inside quotes, and writes the number
    // in its 0.00 format.
    EXPECT_EQ(rows[2], QStringList({s("007"), s("第一行\n第二行"), s(" 前后空格 "), s("1234.50"),
                                    s("a<b & \"c\" _x0041_")}));
    EXPECT_EQ(rows[3].value(0), s("甲"));
}

TEST(TemplateBuilder, BuildsSheetsAndReportsBadLines) {
    // Each line is a command with arguments: \n inside text becomes a line break, cells and ranges
    // are in A1 form, a:c is a column span and 2:3 a row span.
    const QString desc = s("# comment\n"
                           "default-font 宋体 10\n"
                           "sheet 封面\n"
                           "text b4 区划:\\n名称\n"
                           "number d8 3\n"
                           "font a1:f1 黑体 18 bold\n"
                           "merge a1:f1\n"
                           "align a1 center center wrap\n"
                           "border a8:f12\n"
                           "width a:c 12.5\n"
                           "column-format d @\n"
                           "height 2:3 20\n"
                           "sheet 探矿权汇总\n"
                           "text a1 汇总\n");
    Workbook book;
    QString err;
    ASSERT_TRUE(buildFromDescription(desc, book, &err)) << err.toStdString();
    ASSERT_EQ(book.sheetNames(), QStringList({s("封面"), s("探矿权汇总")}));
    Worksheet* a = book.sheet(0);
    EXPECT_EQ(a->text(4, 2), s("区划:\n名称"));
    EXPECT_DOUBLE_EQ(a->value(8, 4).number, 3);
    EXPECT_EQ(a->style(1, 3).fontName, s("黑体"));
    EXPECT_TRUE(a->style(1, 1).wrap);
    EXPECT_EQ(a->style(12, 6).bottom, BorderLine::Thin);
    EXPECT_EQ(a->columnWidth(3), 12.5);
    // column-format applies down the whole column, here as far as row 30.
    EXPECT_EQ(a->style(30, 4).numberFormat, s("@"));
    EXPECT_EQ(a->rowHeight(3), 20);
    // A cell far from every command still carries the size set by default-font.
    EXPECT_EQ(a->style(20, 20).fontSize, 10); // default font

    // Each error names its line, counted from 1 with blank lines included, then either the
    // command's usage or the refused value.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {{"sheet A\nbogus a1", "line 2: unknown command bogus"},
               {"text zz", "line 1: text CELL TEXT"},
               {"font a1 宋体 big", "line 1: font RANGE NAME SIZE [bold]"},
               {"sheet A\nsheet a", "line 2: sheet name not allowed: a"},
               {"\n\nwidth 1 3", "line 3: width COLUMNS VALUE"}};
    for (const auto& b : bad) {
        Workbook w;
        QString e;
        EXPECT_FALSE(buildFromDescription(s(b.text), w, &e)) << b.text;
        EXPECT_EQ(e, s(b.error)) << b.text;
    }
}

TEST(TemplateBuilder, TemplatesInProgramFolder) {
    // Each template in the program folder must open with exactly these sheet names; when openpyxl
    // is available, it must also see the same number of sheets.
    const struct {
        const char* file;
        QStringList sheets;
    } templates[] = {{"tkres.sys", {s("Sheet1")}},
                     {"excout.sys",
                      {s("附表1区划"), s("附表2已设探矿权"), s("附表3已设采矿权"),
                       s("附表4拟设探矿权"), s("附表5拟设采矿权"), s("附表6投放计划")}},
                     {"extout.sys",
                      {s("封面"), s("探矿权汇总"), s("采矿权汇总"), s("设置区划"), s("已设探矿权"),
                       s("已设采矿权"), s("拟设探矿权"), s("拟设采矿权")}},
                     {"expout.sys",
                      {s("汇总"), s("设置区划"), s("已设探矿权"), s("已设采矿权"), s("拟设探矿权"),
                       s("拟设采矿权"), s("投放计划")}}};
    for (const auto& t : templates) {
        const QString path = QDir(testsupport::programDir()).filePath(s(t.file));
        Workbook book;
        ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
        EXPECT_EQ(book.sheetNames(), t.sheets) << t.file;
        if (probes::python().isEmpty())
            continue;
        QString err;
        const auto wb = probes::dump(path, &err);
        ASSERT_TRUE(wb) << t.file << ": " << err.toStdString();
        EXPECT_EQ(wb->value(s("sheets")).toArray().size(), t.sheets.size()) << t.file;
    }
    // The grid export starts on an empty first sheet.
    Workbook grid;
    ASSERT_TRUE(grid.open(QDir(testsupport::programDir()).filePath(s("tkres.sys"))));
    // lastRow 0 means the sheet has no used row.
    EXPECT_EQ(grid.sheet(0)->lastRow(), 0);
    // The attached tables put their data under the headings of row 2.
    Workbook tables;
    ASSERT_TRUE(tables.open(QDir(testsupport::programDir()).filePath(s("excout.sys"))));
    // Columns 15 and 17 are O and Q, the width of the two headings.
    EXPECT_EQ(tables.sheet(1)->lastColumn(), 15);
    EXPECT_EQ(tables.sheet(2)->lastColumn(), 17);
    EXPECT_EQ(tables.sheet(1)->lastRow(), 2);
}

} // namespace
