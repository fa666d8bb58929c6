// The overlap check window on a small plan database: the diagram button only
// after an overlap, saving the report (GBK, CR LF, replaced on a second save,
// a message when the file cannot be written) and no print without a printer.
#include "common/TextUtil.h"
#include "overlap/ui/OverlapCheckWindow.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PlanFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a QString from a UTF-8 literal; every Chinese text these tests insert or compare goes
// through it.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// All three rights are stored under this zoning and ctx.zoningUid is set to it, so the window
// checks each right against the other two.
const QString kZone = QStringLiteral("Z1");

// Decodes saved report bytes as GBK so the lines can be compared with the expected text; each call
// uses a fresh decoder.
QString gbk(const QByteArray& bytes) {
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

// Each test gets a new plan database holding three rights, a temporary folder for saved reports,
// and a message script that records every box shown.
class CheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        // Two planned exploration rights that overlap, and one far away.
        add(QStringLiteral("A"), s("甲区"),
            QStringLiteral("1,4,114.2000,25.2000,114.3000,25.2000,114.3000,25.3000,114.2000,"
                           "25.3000,0,0,0,"),
            {114 + 20 / 60.0, 114.5, 25 + 20 / 60.0, 25.5});
        // Coordinates are packed degree-minute text, so 114.2500 is 114°25′ and its box starts at
        // 114 + 25/60. B therefore overlaps A on 114°25′–114°30′ by 25°25′–25°30′, and A's report
        // fails.
        add(QStringLiteral("B"), s("乙区"),
            QStringLiteral("1,4,114.2500,25.2500,114.3500,25.2500,114.3500,25.3500,114.2500,"
                           "25.3500,0,0,0,"),
            {114 + 25 / 60.0, 114 + 35 / 60.0, 25 + 25 / 60.0, 25 + 35 / 60.0});
        // C covers 116°–116°10′ by 27°–27°10′, far from A and B, so its check passes.
        add(QStringLiteral("C"), s("丙区"),
            QStringLiteral("1,4,116.0000,27.0000,116.1000,27.0000,116.1000,27.1000,116.0000,"
                           "27.1000,0,0,0,"),
            {116, 116 + 10 / 60.0, 27, 27 + 10 / 60.0});
        ctx.conn = plan.conn();
        ctx.zoningUid = kZone;
        ctx.range = {114.25, 114.5, 25.125, 25.75};
        // With no printer, the print command only shows a message (NoPrinterNoPrint).
        ctx.printerCount = 0;
        // The path is read when saving, not when the window is built, so tests may set savePath
        // after construction; an empty path stands for a cancelled dialog.
        ctx.chooseSaveFile = [this](QWidget*) { return savePath; };
    }
    // Box order is east start, east end, north start, north end, in decimal degrees of the packed
    // ring.
    void add(const QString& uid, const QString& name, const QString& coord,
             std::array<double, 4> box) {
        plan.conn()->execute(
            QStringLiteral("INSERT INTO DB_PLAN_PERAMBULATE (ITEM_UID, FAQ_UID, ID_MINE_NO, "
                           "NA_ITEM_NAME, NA_MAP_NO, NA_AREA_COORDINATE, QT_LONGEAST_START, "
                           "QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END) VALUES "
                           "(?,?,1,?,?,?,?,?,?,?)"),
            {uid, kZone, name, QStringLiteral("M") + uid, coord, box[0], box[1], box[2], box[3]});
    }
    // Reads the stored coordinate text back so the tested right is exactly the row in the
    // database.
    overlap::Check_Area_Rec right(const QString& uid) {
        const QString coord =
            plan.conn()
                ->scalar(QStringLiteral("SELECT NA_AREA_COORDINATE FROM DB_PLAN_PERAMBULATE "
                                        "WHERE ITEM_UID = ?"),
                         {uid})
                .toString();
        return {s("拟设探矿权区"),      coord, uid, QStringLiteral("M") + uid, uid, QString(),
                overlap::kTestedColour, false};
    }

    testsupport::PlanFixture plan;
    QTemporaryDir dir;
    QString savePath;
    overlap::OverlapWindowContext ctx;
    // Records the messages the window shows and hands out answers queued with queue().
    platform::ui::MessageScript script;
};

TEST_F(CheckWindowTest, DiagramButtonOnlyAfterAnOverlap) {
    // A overlaps B, so the diagram button is enabled and the report ends with the failed line; C
    // overlaps nothing.
    const std::pair<const char*, bool> cases[] = {{"A", true}, {"C", false}};
    for (const auto& [uid, overlaps] : cases) {
        // The results are read right after construction, so the check has already run by then.
        overlap::FrmMapCdjy w(right(QString::fromLatin1(uid)), ctx);
        EXPECT_EQ(w.Command1[1]->isEnabled(), overlaps) << uid;
        EXPECT_EQ(w.oTxtResult->toPlainText().endsWith(overlaps ? s("-------检验未通过\n")
                                                                : s("-------检验通过\n")),
                  true)
            << uid;
    }
}

TEST_F(CheckWindowTest, SavedReportIsGbkWithCrLfAndReplacesTheFile) {
    overlap::FrmMapCdjy w(right(QStringLiteral("A")), ctx);
    savePath = dir.filePath(QStringLiteral("报告.txt"));
    {
        // The old file holds 10000 'x' bytes, more than the report; finding none afterwards shows
        // the file was truncated, not overwritten in place.
        QFile old(savePath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
    }
    ASSERT_TRUE(w.Save_Overlap_Report());
    // A second save to the same path must replace the first one as well.
    ASSERT_TRUE(w.Save_Overlap_Report());
    QFile f(savePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains('x'));
    const QStringList lines = gbk(bytes).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(s("重叠检查时间:")));
    EXPECT_EQ(lines[1], s("重叠检查范围: 东经114.2500 至 114.5000"));
    EXPECT_EQ(lines[2], s("              北纬25.1250 至 25.7500"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], s("重叠检查结果:"));
    EXPECT_EQ(lines[5], s("***执行区划区域重叠检查***  "));
    // The overlapping right B is named in A's report, followed by its coordinate heading.
    EXPECT_TRUE(gbk(bytes).contains(s("\r\n  乙区\r\n  区域坐标: \r\n")));
    // An empty line written with a bare LF would show up as two LFs in a row.
    EXPECT_FALSE(bytes.contains("\n\n")); // every line break is CR LF
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(CheckWindowTest, SaveThatCannotWriteSaysSoAndCancelWritesNothing) {
    overlap::FrmMapCdjy w(right(QStringLiteral("A")), ctx);
    // An empty path makes the save return false without any message.
    savePath.clear(); // cancelled
    EXPECT_FALSE(w.Save_Overlap_Report());
    EXPECT_TRUE(script.shown().empty());
    // The folder does not exist, so the file cannot be opened. Exactly one error box appears, and
    // the shown result text stays unchanged.
    savePath = dir.filePath(QStringLiteral("没有的目录/报告.txt"));
    const QString before = w.oTxtResult->toPlainText();
    EXPECT_FALSE(w.Save_Overlap_Report());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, s("所选文件无法打开..."));
    EXPECT_EQ(script.shown()[0].title, s("错误"));
    EXPECT_EQ(w.oTxtResult->toPlainText(), before);
}

// A character GBK has no form for is named with its file and line, and the
// file already there stays as it was: no report in another encoding.
TEST_F(CheckWindowTest, CharacterWithoutGbkFormIsNamedAndNothingWritten) {
    overlap::Check_Area_Rec tested = right(QStringLiteral("A"));
    // U+20000 has no GBK form, so encoding the report must fail on the line that holds the name.
    tested.Area_Name = s("甲\U00020000区");
    overlap::FrmMapCdjy w(tested, ctx);
    savePath = dir.filePath(QStringLiteral("报告.txt"));
    {
        QFile old(savePath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    EXPECT_FALSE(w.Save_Overlap_Report());
    ASSERT_EQ(script.shown().size(), 1u);
    // Line 8 of the file: time, range (two lines), an empty line, the result
    // heading, the report's title, an empty line, then the tested right.
    EXPECT_EQ(script.shown()[0].text, s("文件“") + QDir::toNativeSeparators(savePath) +
                                          s("”第8行的字符“\U00020000”不能用GBK编码保存。"));
    EXPECT_EQ(script.shown()[0].title, s("错误"));
    QFile f(savePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The earlier content survives, so nothing was written before the encoding check failed.
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
}

// Printing the report and its diagram writes the printer's output and
// nothing else: no picture or text put aside in the temporary folder.
TEST_F(CheckWindowTest, PrintingLeavesNoFileBehind) {
    QTemporaryDir temp;
    // Temporary files made through the Qt temp path go to this empty folder; the old value is
    // restored after the block.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        overlap::FrmMapCdjy w(right(QStringLiteral("A")), ctx);
        QPrinter report(QPrinter::HighResolution);
        report.setOutputFormat(QPrinter::PdfFormat);
        report.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
        EXPECT_TRUE(w.printOn(report));
        overlap::FrmMapCheck d(w.report().areas, 1);
        QPrinter diagram(QPrinter::HighResolution);
        diagram.setOutputFormat(QPrinter::PdfFormat);
        diagram.setOutputFileName(dir.filePath(QStringLiteral("diagram.pdf")));
        // Answers the question the diagram asks while printing.
        script.queue(platform::ui::Answer::No); // 是否标注[图面号]标识
        EXPECT_TRUE(d.printOn(diagram));
    }
    qputenv("TMPDIR", oldTemp);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("report.pdf"))).size(), 0);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("diagram.pdf"))).size(), 0);
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Only the two PDFs are in the save folder; no report was saved.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(CheckWindowTest, NoPrinterNoPrint) {
    overlap::FrmMapCdjy w(right(QStringLiteral("A")), ctx);
    // Index 3 is the print command; with printerCount 0 it shows the no-printer prompt.
    w.Command1_Click(3);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, s("未安装打印机！"));
    EXPECT_EQ(script.shown()[0].title, s("提示"));
}

} // namespace
