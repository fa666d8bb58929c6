// The GIS export dialog: its refusals, the mineral search and choice, and a
// run that writes every content and logs the counts.
#include "reports/gis/TransToGis.h"

#include "tests/reports_core/ZoningRows.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/FocusWalk.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace reportstest;

// Each test starts with fresh zoning rows and its own temporary output folder, which the
// folder-chooser hook hands back in place of a dialog.
struct GisDialog : testsupport::RightsDb {
    QTemporaryDir out;
    void SetUp() override {
        RightsDb::SetUp();
        fillZoning(conn());
        reports::setGisFolderChooser([this](QWidget*) { return out.path(); });
    }
    void TearDown() override {
        // The hook is reset because its lambda captures this fixture, which is destroyed after the
        // test.
        reports::setGisFolderChooser({});
        RightsDb::TearDown();
    }
};

// Each click stops at the first unmet condition, so the test meets one condition before it checks
// the next message: content, then a mineral under the custom condition, then the folder, which is
// never chosen here.
TEST_F(GisDialog, RefusesARunWithoutContentMineralOrFolder) {
    reports::TransToGis dlg;
    for (auto* c : dlg.Check1)
        c->setChecked(false);
    script.expect(s("至少选择一个转换内容..."));
    dlg.Command1[0]->click();
    dlg.Check1[4]->setChecked(true);
    dlg.Option1[3]->click();
    script.expect(s("转换条件选择自定义，至少选择一个矿种..."));
    dlg.Command1[0]->click();
    dlg.Option1[0]->click();
    script.expect(s("转换目录未选择..."));
    dlg.Command1[0]->click();
}

// The search box is usable only under the custom condition, Option1[3]; every listed item must
// contain the searched text.
TEST_F(GisDialog, MineralSearchAndChoice) {
    reports::TransToGis dlg;
    EXPECT_FALSE(dlg.Text3->isEnabled());
    dlg.Option1[3]->click();
    EXPECT_TRUE(dlg.Text3->isEnabled());
    dlg.Text3->setText(s("铜"));
    ASSERT_GT(dlg.List1->count(), 0);
    for (int i = 0; i < dlg.List1->count(); ++i)
        EXPECT_TRUE(dlg.List1->item(i)->text().contains(s("铜")));
    EXPECT_FALSE(dlg.List1->isHidden());
    // Choosing 32013 again after a new search does not repeat it: Text2 names it once, and the
    // chosen codes keep click order, 32013 then 11001.
    dlg.List1_Click(s("32013 铜矿"));
    dlg.Text3->setText(s("铜"));
    dlg.List1_Click(s("32013 铜矿"));
    dlg.List1_Click(s("11001 煤"));
    EXPECT_EQ(dlg.Text2->text(), s("32013 铜矿、11001 煤"));
    EXPECT_EQ(dlg.logic().condition().chosen, (QList<int>{32013, 11001}));
    // With the search text 12 the list is hidden, and Command2 clears the choice.
    dlg.Text3->setText(s("12"));
    EXPECT_TRUE(dlg.List1->isHidden());
    dlg.Command2->click();
    EXPECT_TRUE(dlg.Text2->text().isEmpty());
}

// With the default condition the fixture rows give two proposed exploration records, and every
// content writes its .shp, .shx, .dbf and .cpg files.
TEST_F(GisDialog, RunWritesEveryTickedContentAndLogsItsCounts) {
    reports::TransToGis dlg;
    dlg.Command3->click();
    EXPECT_EQ(dlg.Text4->text(), QDir::toNativeSeparators(out.path()));
    dlg.Command1[0]->click();
    const QString log = dlg.Text1->toPlainText();
    EXPECT_TRUE(log.startsWith(s("生成拟设探矿.shp...处理图形数据2条。\n"
                                 "生成拟设探矿.dbf...处理属性数据2条。\n\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(s("生成区划区.dbf...处理属性数据1条。")));
    for (const char* stem : {"拟设探矿", "拟设采矿", "已设探矿", "已设采矿", "区划区"})
        for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"})
            EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(s(stem) + s(ext))))
                << stem << ext;

    // Only the chosen mineral: the zoning is never restricted by it.
    QTemporaryDir second;
    // A second, empty folder is needed because the first run already wrote 拟设采矿.shp into out; only
    // here can its absence show that a content with zero shapes writes no file.
    reports::setGisFolderChooser([&](QWidget*) { return second.path(); });
    dlg.Command3->click();
    dlg.Option1[3]->click();
    dlg.List1_Click(s("11001 煤"));
    dlg.Command1[0]->click();
    const QString chosen = dlg.Text1->toPlainText();
    EXPECT_TRUE(chosen.contains(s("生成拟设采矿.shp...处理图形数据0条。")));
    EXPECT_TRUE(chosen.contains(s("生成已设探矿.shp...处理图形数据1条。")));
    EXPECT_TRUE(chosen.contains(s("生成区划区.shp...处理图形数据1条。")));
    EXPECT_FALSE(QFileInfo::exists(QDir(second.path()).filePath(s("拟设采矿.shp"))));
}

// With no current zoning UID, each of the five contents logs zero shapes and the folder stays
// empty.
TEST_F(GisDialog, WithoutACurrentZoningNothingIsWritten) {
    common::App().Cur_FAQ_UID.clear();
    reports::TransToGis dlg;
    dlg.Command3->click();
    dlg.Command1[0]->click();
    EXPECT_EQ(dlg.Text1->toPlainText().count(s("处理图形数据0条。")), 5);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

namespace {

// From the keyboard: Tab goes through the boxes, the condition, the folder
// and the commands; Enter in a box moves on instead of pressing a command,
// on 选 择 it chooses the folder; Esc leaves.
TEST_F(GisDialog, KeyboardWalkEnterAndEscape) {
    reports::TransToGis dlg;
    testsupport::activate(&dlg);
    const QStringList order =
        QStringLiteral(
            "Check1_0 Check1_1 Check1_2 Check1_3 Check1_4 Option1_0 Command3 Text1 Command1_0 "
            "Command1_1")
            .split(u' ');
    // Starting at Check1_0, nine Tab presses must visit the ten names in this order; the custom
    // condition's widgets are not in the walk yet.
    EXPECT_EQ(testsupport::walkFocus(&dlg, order.front(), int(order.size()) - 1, Qt::Key_Tab),
              order);
    // Enter on a check box or radio button only moves focus. The box stays ticked, no run writes
    // to the log, and no folder is chosen.
    for (QWidget* w :
         {static_cast<QWidget*>(dlg.Check1[4]), static_cast<QWidget*>(dlg.Option1[0])}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    EXPECT_TRUE(dlg.Check1[4]->isChecked());
    EXPECT_TRUE(dlg.Text1->toPlainText().isEmpty()); // nothing ran
    EXPECT_TRUE(dlg.Text4->text().isEmpty());
    dlg.Command3->setFocus();
    // Enter on Command3 does choose the folder through the hook.
    QTest::keyClick(dlg.Command3, Qt::Key_Return);
    EXPECT_EQ(dlg.Text4->text(), QDir::toNativeSeparators(out.path()));
    // With the custom condition its search box joins the walk.
    dlg.Option1[3]->click();
    // Once the custom condition is on, Text3, Text2 and Command2 follow Option1_3 in the Tab
    // order.
    EXPECT_EQ(testsupport::walkFocus(&dlg, QStringLiteral("Option1_3"), 3, Qt::Key_Tab),
              QStringLiteral("Option1_3 Text3 Text2 Command2").split(u' '));
    // Esc, even from the search box, closes the dialog as rejected.
    QTest::keyClick(dlg.Text3, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
