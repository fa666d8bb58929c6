// The comparison as a user goes through it, offscreen: choose the two
// databases, read the differences in the grids, open the coordinate panel
// in text and sketch mode, look at the summary and write the report.
#include "compare/FileComp.h"
#include "compare/FileCompSet.h"
#include "compare/Mossgard.h"
#include "platform/core/Notify.h"
#include "tests/compare/ReadWorkbook.h"
#include "tests/compare/SubmissionFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace compare;
using platform::core::MessageScript;

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

int rowWith(const CompGrid& g, int column, const QString& text) {
    for (int r = 0; r < int(g.rows.size()); ++r)
        if (g.rows[std::size_t(r)].cells.value(column).contains(text))
            return r;
    return -1;
}

void clickCell(QTableView* v, int row, int column) {
    v->scrollTo(v->model()->index(row, column));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      v->visualRect(v->model()->index(row, column)).center());
}

} // namespace

TEST(MossgardWindow, ChooseCompareLookAndReport) {
    QTemporaryDir dir;
    const QString zoning = comparetest::demoZoning();
    const QString earlier = dir.filePath(s("原始.mdb"));
    const QString latest = dir.filePath(s("最新.mdb"));
    ASSERT_TRUE(comparetest::makeSubmission(earlier, zoning));
    {
        auto l = comparetest::makeSubmission(latest, zoning);
        ASSERT_TRUE(l);
        comparetest::changeLatest(*l, zoning);
    }
    MessageScript script;

    // The choice: browse for the latest file, type the earlier one, compare.
    setOpenFileChooser([&](QWidget*) { return latest; });
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<File_Comp_Set*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), s("设置区划数据库连接"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command1_0")),
                          Qt::LeftButton);
        EXPECT_EQ(dlg->path(0)->text(), latest);
        dlg->path(1)->setText(dir.filePath(s("没有.mdb")));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2_0")),
                          Qt::LeftButton);
        EXPECT_EQ(script.lastText(), s("所选数据库不存在，请重新选择..."));
        EXPECT_TRUE(dlg->isVisible());
        dlg->path(1)->setText(earlier);
        testsupport::saveShot(dlg, "ZEN_SHOTS", QStringLiteral("mossgard_choice"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2_0")),
                          Qt::LeftButton);
    });
    auto session = compare::Main(testsupport::programDir());
    setOpenFileChooser({});
    ASSERT_TRUE(session);
    File_Comp& w = *session->window;
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.Data_Shown);
    EXPECT_EQ(w.windowTitle(), s("Zenvora文件对比"));

    // 已设采矿权: the removed right, green, marked "-".
    w.Tab1_Click(2);
    EXPECT_TRUE(w.grid(2)->isVisible());
    EXPECT_FALSE(w.grid(0)->isVisible());
    const CompGrid& sm = w.engine().grids[2];
    const int gone = rowWith(sm, 4, s("大余县岭背钨矿"));
    ASSERT_GE(gone, 0);
    const QModelIndex gi = w.grid(2)->model()->index(gone, 1);
    EXPECT_EQ(gi.data(Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 128));
    // Column 3 of the removed row: only the earlier side.
    clickCell(w.grid(2), gone, 3);
    EXPECT_TRUE(w.coordPanel()->isVisible());
    EXPECT_EQ(w.panelTitle(), s("大余县岭背钨矿"));
    EXPECT_TRUE(w.sideText(0)->toPlainText().isEmpty());
    EXPECT_TRUE(w.sideText(1)->toPlainText().startsWith(QStringLiteral("1,")));
    // Another column closes the panel.
    clickCell(w.grid(2), gone, 2);
    EXPECT_FALSE(w.coordPanel()->isVisible());

    // 拟设探矿权: the moved boundary, both sides in the sketch.
    w.Tab1_Click(3);
    const CompGrid& pp = w.engine().grids[3];
    const int moved = rowWith(pp, 2, s("石门坑"));
    ASSERT_GE(moved, 0);
    EXPECT_EQ(w.grid(3)->model()->index(moved, 3).data(Qt::ForegroundRole).value<QColor>(),
              QColor(255, 0, 0));
    clickCell(w.grid(3), moved, 3);
    ASSERT_TRUE(w.coordPanel()->isVisible());
    EXPECT_TRUE(w.sideText(0)->toPlainText().startsWith(QStringLiteral("114.2310,25.4430,")));
    EXPECT_TRUE(w.sideText(1)->toPlainText().startsWith(QStringLiteral("114.2300,25.4430,")));
    QTest::mouseClick(w.sketchBox(), Qt::LeftButton);
    ASSERT_TRUE(w.sketchBox()->isChecked());
    bool red = false, blue = false;
    for (const auto& l : w.canvas()->lines())
        (l.latest ? red : blue) = true;
    EXPECT_TRUE(red && blue);
    EXPECT_TRUE(w.sideBox(1)->isEnabled());
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("mossgard_sketch"));
    // Without the earlier side only red lines are left.
    QTest::mouseClick(w.sideBox(1), Qt::LeftButton);
    for (const auto& l : w.canvas()->lines())
        EXPECT_TRUE(l.latest);

    // The options: only added and removed rows.
    QTest::mouseClick(w.rowOption(0), Qt::LeftButton);
    EXPECT_FALSE(w.coordPanel()->isVisible());
    EXPECT_TRUE(w.grid(3)->isRowHidden(moved));
    QTest::mouseClick(w.rowOption(0), Qt::LeftButton);
    EXPECT_FALSE(w.grid(3)->isRowHidden(moved));

    // The summary panel, with the counts of 拟设采矿权 (one added).
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1_0")), Qt::LeftButton);
    EXPECT_TRUE(w.summaryPanel()->isVisible());
    EXPECT_EQ(w.summaryValue(5 * 4 + 2), QStringLiteral("1"));
    EXPECT_EQ(w.summaryValue(5 * 2 + 3), QStringLiteral("1"));
    EXPECT_FALSE(w.grid(3)->isEnabled());
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("mossgard_summary"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_FALSE(w.summaryPanel()->isVisible());

    // The report under a proposed name of the zoning.
    const QString report = dir.filePath(s("对比报告.xlsx"));
    QString proposed;
    setReportFileChooser([&](QWidget*, const QString& p) {
        proposed = p;
        return report;
    });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
    setReportFileChooser({});
    EXPECT_TRUE(proposed.startsWith(s("对比报告")));
    EXPECT_EQ(script.lastText(), s("Excel表输出完成..."));
    ASSERT_TRUE(QFile::exists(report));
    const auto wb = comparetest::readWorkbook(report);
    if (!wb)
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 not installed");
    ASSERT_FALSE(wb->contains(QStringLiteral("error")))
        << wb->value("error").toString().toStdString();
    const QJsonObject sum = wb->value(s("汇总")).toObject();
    EXPECT_EQ(sum.value("B4").toString(), w.engine().Comp_Area_Name);
    EXPECT_EQ(sum.value("G10").toString(), QStringLiteral("1")); // 已设采矿权 删除
    EXPECT_EQ(sum.value("F12").toString(), QStringLiteral("1")); // 拟设采矿权 新增
    EXPECT_TRUE(sum.value("B15").toString().startsWith(s("检查日期: ")));
    // The removed mining right, the added planned one, the moved boundary.
    bool removed = false;
    for (const auto& v : wb->value(s("已设采矿权")).toObject())
        removed |= v.toString() == s("大余县岭背钨矿");
    EXPECT_TRUE(removed);
    const QJsonObject pm = wb->value(s("拟设采矿权")).toObject();
    bool added = false;
    for (auto it = pm.begin(); it != pm.end(); ++it)
        added |= it.value().toString() == s("崇义县新增锡矿区");
    EXPECT_TRUE(added);
    EXPECT_EQ(wb->value(s("拟设探矿权")).toObject().value("D3").toString(), s("变化"));
}

// Leaving the choice ends the tool without a window.
TEST(MossgardWindow, LeavingTheChoiceEndsTheTool) {
    MessageScript script;
    testsupport::whenModal([&](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2_1")), Qt::LeftButton);
    });
    EXPECT_FALSE(compare::Main(testsupport::programDir()));
    EXPECT_TRUE(script.shown().empty());
}

namespace {

// The two submissions of the tests, the latest one changed.
void makePair(const QTemporaryDir& dir, QString& latest, QString& earlier) {
    const QString zoning = comparetest::demoZoning();
    earlier = dir.filePath(s("原始.mdb"));
    latest = dir.filePath(s("最新.mdb"));
    ASSERT_TRUE(comparetest::makeSubmission(earlier, zoning));
    auto l = comparetest::makeSubmission(latest, zoning);
    ASSERT_TRUE(l);
    comparetest::changeLatest(*l, zoning);
}

// Starts the tool in `programDir` and accepts the choice of the two files.
std::unique_ptr<MossgardSession> startOn(const QString& programDir, const QString& latest,
                                         const QString& earlier) {
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<File_Comp_Set*>(w);
        ASSERT_TRUE(dlg);
        dlg->path(0)->setText(latest);
        dlg->path(1)->setText(earlier);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2_0")),
                          Qt::LeftButton);
    });
    return compare::Main(programDir);
}

} // namespace

// A layout row that cannot be laid out is said once; the window stays open
// and empty.
TEST(MossgardWindow, LayoutRowsThatCannotBeLaidOut) {
    QTemporaryDir dir;
    QString latest, earlier;
    makePair(dir, latest, earlier);
    struct Case {
        const char* what;
        const char* change;
    } cases[] = {
        {"row missing", "delete from 对比参数 where 序号 = 4"},
        {"more columns than headers", "update 对比参数 set 表头名称 = 'a,b,c,' where 序号 = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prog;
        for (const char* name : {"dict.sys", "方案对比参数.sys", "expout.sys"}) {
            const QString to = prog.filePath(s(name));
            ASSERT_TRUE(QFile::copy(QDir(testsupport::programDir()).filePath(s(name)), to));
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        {
            auto p = platform::db::Connection::create();
            p->openFile(prog.filePath(s("方案对比参数.sys")), QString());
            p->execute(s(c.change));
        }
        MessageScript script;
        auto session = startOn(prog.path(), latest, earlier);
        ASSERT_TRUE(session);
        EXPECT_EQ(script.lastText(), s("无法提取比较数据..."));
        File_Comp& w = *session->window;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(w.Data_Shown);
        for (int k = 0; k < kCompTables; ++k)
            EXPECT_EQ(w.grid(k)->model()->rowCount(), 0);
    }
}

// Enter in a path box compares, as the default button does.
TEST(MossgardWindow, EnterInAPathBoxCompares) {
    QTemporaryDir dir;
    QString latest, earlier;
    makePair(dir, latest, earlier);
    int browsed = 0;
    setOpenFileChooser([&](QWidget*) {
        ++browsed;
        return QString();
    });
    MessageScript script;
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<File_Comp_Set*>(w);
        ASSERT_TRUE(dlg);
        dlg->path(0)->setText(latest);
        dlg->path(1)->setText(earlier);
        dlg->path(1)->setFocus();
        QTest::keyClick(dlg->path(1), Qt::Key_Return);
        if (dlg->isVisible()) // still open: leave it
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2_1")),
                              Qt::LeftButton);
    });
    auto session = compare::Main(testsupport::programDir());
    setOpenFileChooser({});
    EXPECT_EQ(browsed, 0);
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->window->Data_Shown);
}

// The report is a workbook named .xlsx whatever is typed, readable by an
// independent reader under its own name; an existing file is asked about
// once, by the tool.
TEST(MossgardWindow, ReportIsAnXlsxWorkbookAskedAboutOnce) {
    QTemporaryDir dir;
    QString latest, earlier;
    makePair(dir, latest, earlier);
    MessageScript script;
    auto session = startOn(testsupport::programDir(), latest, earlier);
    ASSERT_TRUE(session);
    File_Comp& w = *session->window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* output = w.findChild<QPushButton*>(QStringLiteral("Command1_1"));

    const QString typed = dir.filePath(s("对比报告乙"));
    const QString written = typed + QStringLiteral(".xlsx");
    bool dialogAsksNothing = false;
    auto saveAs = [&](const QString& name) {
        testsupport::whenModal([&, name](QWidget* m) {
            auto* fd = qobject_cast<QFileDialog*>(m);
            ASSERT_TRUE(fd);
            EXPECT_TRUE(fd->selectedFiles().value(0).endsWith(
                s("对比报告") + w.engine().Comp_Area_Name + QStringLiteral(".xlsx")))
                << fd->selectedFiles().value(0).toStdString();
            dialogAsksNothing = fd->testOption(QFileDialog::DontConfirmOverwrite);
            // Typed into the name box, as a user does.
            auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            edit->setText(name);
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        QTest::mouseClick(output, Qt::LeftButton);
    };

    // Typed without an ending.
    saveAs(typed);
    EXPECT_EQ(script.lastText(), s("Excel表输出完成...")) << script.shown().size();
    ASSERT_TRUE(QFile::exists(written)) << QDir(dir.path()).entryList().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(typed));
    const auto wb = comparetest::readWorkbook(written);
    if (!wb)
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 not installed");
    ASSERT_FALSE(wb->contains(QStringLiteral("error")))
        << wb->value("error").toString().toStdString();
    EXPECT_EQ(wb->value(s("汇总")).toObject().value("B4").toString(), w.engine().Comp_Area_Name);

    // The same name again: one question, the tool's.
    ASSERT_TRUE(dialogAsksNothing) << "the file dialog would ask about an existing file too";
    script.clear();
    script.queue(platform::core::Answer::Yes);
    saveAs(written);
    ASSERT_EQ(script.shown().size(), std::size_t(2));
    EXPECT_EQ(script.shown()[0].text, s("文件已经存在,是否覆盖?"));
    EXPECT_EQ(script.shown()[1].text, s("Excel表输出完成..."));
}
