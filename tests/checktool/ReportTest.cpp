// The check report as a workbook (read back by an independent reader) and
// as text files, and the instructions for finishing it by hand.
#include "CheckFixture.h"

#include "checktool/ui/CheckReport.h"
#include "checktool/ui/CheckWindowLogic.h"
#include "common/TextUtil.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace checktool;
using namespace checktest;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// extout.sys in the program folder is the template passed to both writers; the text writer copies
// it to the target name.
QString templatePath() {
    return QDir(testsupport::programDir()).filePath(QStringLiteral("extout.sys"));
}

// Lists of one zoning with two planned exploration rights, one hidden by the
// view, after a check.
struct ReportFixture {
    CheckFixture fx;
    std::unique_ptr<CheckWindowLogic> logic;
    ReportFixture() {
        fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), cleanZoning());
        Row good = cleanRight(3, QStringLiteral("R1"));
        good["NA_MAP_NO"] = QStringLiteral("P1");
        Row bad = cleanRight(3, QStringLiteral("R2"));
        bad["NA_MAP_NO"] = QStringLiteral("P2");
        // Two empty fields give the bad right two findings, which sheet cell F3 then lists
        // together.
        bad["NA_ITEM_NAME"] = QString();
        bad["NA_HAZARD_TYPE"] = QString();
        fx.insertRight(3, good);
        fx.insertRight(3, bad);
        // The logic is built after the inserts and then checked, so the lists passed to the
        // writers carry findings.
        logic = std::make_unique<CheckWindowLogic>(fx.data(), fx.ctx());
        logic->load();
        logic->runAllChecks();
        logic->choosePopupItem(4); // the clean right is hidden
    }
};

// Cells of every sheet as {sheet: {A1: text}} through openpyxl.
std::optional<QJsonObject> readWorkbook(const QString& file) {
    // Returns nullopt only when python3 is absent, so only a missing interpreter skips the
    // workbook checks.
    const QString py = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(py))
        return std::nullopt;
    QProcess p;
    // The script prints one JSON object. For each sheet it maps cell coordinate to text, adds
    // '#numbers' listing the coordinates of numeric cells, and adds '#print' with orientation,
    // fit-to-width, fit-to-height and the fit-to-page flag.
    p.start(py, {QStringLiteral("-c"),
                 QStringLiteral(
                     "import json,sys,openpyxl\n"
                     "wb=openpyxl.load_workbook(open(sys.argv[1],'rb'))\n"
                     "def cells(ws):\n"
                     "  d={c.coordinate:str(c.value) for r in ws.iter_rows() for c in r "
                     "if c.value is not None}\n"
                     "  d['#numbers']=' '.join(c.coordinate for r in ws.iter_rows() for c in r "
                     "if isinstance(c.value,(int,float)))\n"
                     "  ps=ws.page_setup; pr=ws.sheet_properties.pageSetUpPr\n"
                     "  d['#print']='%s %s %s %s'%(ps.orientation,ps.fitToWidth,ps.fitToHeight,"
                     "bool(pr and pr.fitToPage))\n"
                     "  return d\n"
                     "print(json.dumps({ws.title:cells(ws) for ws in wb.worksheets},"
                     "ensure_ascii=False))"),
                 file});
    // Waits up to 60 seconds; a timeout counts the same as a non-zero exit.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        // A workbook openpyxl cannot read is a failure, not a missing tool.
        QJsonObject failed;
        failed.insert(QStringLiteral("error"),
                      QString::fromUtf8(p.readAllStandardError()) + p.errorString());
        return failed;
    }
    // Standard output is the JSON text; ensure_ascii=False keeps the Chinese cell text as it is,
    // so it compares directly against the expected strings.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(CheckReport, WorkbookHoldsCoverSummariesAndShownRows) {
    ReportFixture r;
    ASSERT_TRUE(r.fx.ok());
    QTemporaryDir dir;
    const QString file = dir.filePath(s("检查报告.xls"));
    // A fixed date makes the cover's date cell predictable: 2016-02-08 reads 2016年2月8日.
    ASSERT_TRUE(writeExcelReport(templatePath(), file, r.logic->lists(), QDate(2016, 2, 8)));
    const auto wb = readWorkbook(file);
    if (!wb)
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 not installed");
    ASSERT_FALSE(wb->contains(QStringLiteral("error")))
        << wb->value("error").toString().toStdString();
    const QJsonObject cover = wb->value(s("封面")).toObject();
    EXPECT_EQ(cover.value("B4").toString(), s("测试区划"));
    EXPECT_EQ(cover.value("D11").toString(), QStringLiteral("2"));
    EXPECT_EQ(cover.value("E11").toString(), QStringLiteral("2"));
    EXPECT_EQ(cover.value("F11").toString(), QStringLiteral("0"));
    EXPECT_EQ(cover.value("D8").toString(), QStringLiteral("1"));
    EXPECT_EQ(cover.value("B14").toString(), s("检查日期：2016年2月8日"));
    const QJsonObject sum = wb->value(s("探矿权汇总")).toObject();
    EXPECT_EQ(sum.value("B5").toString(), s("钨矿"));
    EXPECT_EQ(sum.value("B6").toString(), s("合 计"));
    const QJsonObject planned = wb->value(s("拟设探矿权")).toObject();
    // Data starts on row 3, and the shown bad right P2 gets sequence 1.
    EXPECT_EQ(planned.value("A3").toString(), QStringLiteral("1"));
    EXPECT_EQ(planned.value("D3").toString(), QStringLiteral("P2"));
    // Both findings share one cell as field[message], joined by 、.
    EXPECT_TRUE(planned.value("F3").toString().contains(
        s("区块名称[区块名称为空]、风险类别[风险类别为空]")));
    EXPECT_FALSE(planned.contains("D4")); // the hidden clean right is left out
    // Counts are numbers, map numbers and texts stay text.
    const QStringList numbers = planned.value("#numbers").toString().split(u' ');
    for (const char* c : {"A3", "B3", "C3"})
        EXPECT_TRUE(numbers.contains(QLatin1String(c))) << c;
    EXPECT_FALSE(numbers.contains(QStringLiteral("D3")));
    // The lists print across an A4 page, one page wide.
    for (const char* sheet : {"探矿权汇总", "设置区划", "拟设探矿权", "拟设采矿权"})
        EXPECT_EQ(wb->value(s(sheet)).toObject().value("#print").toString(),
                  QStringLiteral("landscape 1 0 True"))
            << sheet;
    // G5 on the summary sheet must be numeric; on failure the whole sheet is dumped.
    EXPECT_TRUE(sum.value("#numbers").toString().split(u' ').contains(QStringLiteral("G5")))
        << QJsonDocument(sum).toJson().toStdString();
}

// No zoning row is inserted, so both writers refuse. They still leave the template copy and an
// empty cover text behind, so a false result does not mean that no files were written.
TEST(CheckReport, WorkbookNeedsTheZoningRow) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    CheckWindowLogic logic(fx.data(), fx.ctx());
    logic.load();
    QTemporaryDir dir;
    EXPECT_FALSE(
        writeExcelReport(templatePath(), dir.filePath("a.xls"), logic.lists(), QDate(2016, 2, 8)));
    EXPECT_FALSE(
        writeTextReport(templatePath(), dir.filePath("a.xls"), logic.lists(), QDate(2016, 2, 8)));
    EXPECT_TRUE(QFile::exists(dir.filePath("a.xls")));
    EXPECT_TRUE(QFile::exists(dir.filePath(s("封面.txt"))));
    EXPECT_EQ(QFileInfo(dir.filePath(s("封面.txt"))).size(), 0);
}

TEST(CheckReport, TextFilesBesideTheTemplateCopy) {
    ReportFixture r;
    ASSERT_TRUE(r.fx.ok());
    QTemporaryDir dir;
    const QString file = dir.filePath(s("检查报告.xls"));
    ASSERT_TRUE(writeTextReport(templatePath(), file, r.logic->lists(), QDate(2016, 2, 8)));
    EXPECT_TRUE(QFile::exists(file));
    // GBK, as the offices read them.
    auto read = [&](const char* name) {
        QFile f(dir.filePath(s(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // Decoding as GBK and encoding back must give the same bytes, which fails if the file held
        // anything GBK cannot express.
        QStringDecoder gbk("GBK");
        const QString text = gbk.decode(bytes);
        EXPECT_EQ(common::toGbk(text).value_or(QByteArray()), bytes) << name;
        return text;
    };
    // The cover holds the zoning name, five lines of three quoted, tab-separated counts and the
    // date line, each ended by CRLF.
    EXPECT_EQ(read("封面.txt"),
              s("测试区划\r\n\"1\"\t\"0\"\t\"0\"\r\n\"0\"\t\"0\"\t\"0\"\r\n"
                "\"0\"\t\"0\"\t\"0\"\r\n\"2\"\t\"2\"\t\"0\"\r\n\"0\"\t\"0\"\t\"0\"\r\n"
                "检查日期：2016年2月8日\r\n"));
    const QString planned = read("拟设探矿权.txt");
    EXPECT_TRUE(planned.startsWith(s("\"1\"\t\"2\"\t\"0\"\t\"P2\"\t\"\"\t\"")));
    // One CRLF: only the shown right P2 is written, and the hidden clean one is left out.
    EXPECT_EQ(planned.count(QStringLiteral("\r\n")), 1);
    // A list with no rows still gets a file, written empty.
    EXPECT_EQ(read("采矿权汇总.txt"), QString());
    EXPECT_TRUE(read("探矿权汇总.txt").contains(s("\"合 计\"")));
    // Files for the other lists exist even when they have nothing to list.
    for (const char* f : {"设置区划.txt", "已设探矿权.txt", "已设采矿权.txt", "拟设采矿权.txt"})
        EXPECT_TRUE(QFile::exists(dir.filePath(s(f)))) << f;
}

TEST(CheckReport, TextFilesWrittenInGbkOrTheCharacterNamed) {
    ReportFixture r;
    ASSERT_TRUE(r.fx.ok());
    QTemporaryDir dir;
    // The target ends in .xlsx here, yet the text files are still GBK.
    const QString file = dir.filePath(s("检查报告.xlsx"));
    ASSERT_TRUE(writeTextReport(templatePath(), file, r.logic->lists(), QDate(2016, 2, 8)));
    QFile cover(dir.filePath(s("封面.txt")));
    ASSERT_TRUE(cover.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cover.readAll().startsWith(common::toGbk(s("测试区划\r\n")).value()));

    // A name GBK has no code for: the file and the character are named.
    PlanLists lists = r.logic->lists();
    // U+1F600 has no GBK code, so the cover file cannot be written, and why must name both the
    // file and the character.
    lists.results[0].rows[1].cells[ColName] = s("测试区划\U0001F600");
    QString why;
    EXPECT_FALSE(writeTextReport(templatePath(), file, lists, QDate(2016, 2, 8), &why));
    EXPECT_TRUE(why.contains(s("封面.txt"))) << why.toStdString();
    EXPECT_TRUE(why.contains(s("\U0001F600"))) << why.toStdString();
}

TEST(CheckReport, FailuresSayWhatAndWhere) {
    ReportFixture r;
    ASSERT_TRUE(r.fx.ok());
    QTemporaryDir dir;
    // A folder that is not there (a read-only one is not for a superuser).
    const QString locked = dir.filePath(s("不在的文件夹"));
    // The target sits inside a folder that does not exist; each writer must fail and put the
    // folder's name in why.
    const QString file = QDir(locked).filePath(s("检查报告.xlsx"));
    QString why;
    EXPECT_FALSE(writeExcelReport(templatePath(), file, r.logic->lists(), QDate(2016, 2, 8), &why));
    EXPECT_TRUE(why.contains(s("不在的文件夹"))) << why.toStdString();
    why.clear();
    EXPECT_FALSE(writeTextReport(templatePath(), file, r.logic->lists(), QDate(2016, 2, 8), &why));
    EXPECT_TRUE(why.contains(s("不在的文件夹"))) << why.toStdString();
    why.clear();
    // A template that is not there is named in the message by its file name.
    EXPECT_FALSE(writeExcelReport(dir.filePath(s("没有.sys")), dir.filePath(s("a.xlsx")),
                                  r.logic->lists(), QDate(2016, 2, 8), &why));
    EXPECT_TRUE(why.contains(s("没有.sys"))) << why.toStdString();
}

TEST(ExcelInstructions, NameFolderTemplateAndContentFiles) {
    // In mode 1 the text opens with the target's folder in 【】 and lists the workbook and the cover
    // text; the workbook's name appears six times across the steps.
    const QString one = excelInstructions(s("D:\\报告\\检查报告.xls"), 1);
    EXPECT_TRUE(one.startsWith(s("    在【D:\\报告】目录下，有文件‘检查报告.xls、封面.txt")));
    EXPECT_EQ(one.count(s("检查报告.xls")), 6);
    EXPECT_TRUE(one.contains(s("\r\n\r\n    1、打开‘检查报告.xls’，选择【封面】工作表；\r\n")));
    EXPECT_TRUE(excelInstructions(s("C:\\a.xls"), 2).startsWith(s("    在【C:\\】目录下")));
    // Mode 3 names the error summary text three times and mode 2 names the error list text three
    // times; a path with forward slashes works as well.
    EXPECT_EQ(excelInstructions(s("/home/u/a.xls"), 3).count(s("错误信息汇总表.txt")), 3);
    EXPECT_EQ(excelInstructions(s("/home/u/a.xls"), 2).count(s("数据核查错误清单.txt")), 3);
}

} // namespace
