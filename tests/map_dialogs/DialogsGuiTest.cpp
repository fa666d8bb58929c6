// The map's dialogs offscreen, driven as a user would: the style dialog
// changes a layer, the layer grid switches a layer and sets its filter, the
// attribute query lists, narrows, locates and exports, and the point sheet
// copies a value.
#include "common/ui/ExcelHelp.h"
#include "map/ColorSwatch.h"
#include "map/FrmMapFSet.h"
#include "map/FrmMapLimitSet.h"
#include "map/FrmMapProSELECT.h"
#include "map/FrmMapSet.h"
#include "map/MapDialogs.h"
#include "map/frmPointseek.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/GuiSteps.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using testsupport::kZoning;

// Wraps QString::fromUtf8 so the UTF-8 literals in this file, the Chinese captions and messages
// included, compare as QStrings.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Left-button click through QTest at the widget's centre, so buttons, check boxes and radio
// buttons react as they would to a real press.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Edits made in the dialog reach the layer table only through 确 定: the first, scoped dialog makes
// the same edits and then cancels, and the table must keep its fill and order; the second dialog
// repeats them and confirms.
TEST(StyleDialogGui, ChangesALayersStyleOnlyWhenConfirmed) {
    map::Map_Layer_Table table = map::Default_Map_Layers();
    // The stubbed colour chooser makes the swatch double-click below yield 0x00AA00 with no user
    // input; it is cleared with an empty function at the end of the test.
    map::setColorChooser([](QWidget*, map::Map_Color) { return map::Map_Color(0x00AA00); });
    {
        // The scope destroys this dialog before the second one is built on the same table.
        map::FrmMapSet dlg(table);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        testsupport::saveShot(&dlg, "ZEN_SHOTS", s("FrmMapSet"));
        EXPECT_EQ(dlg.List1->item(0)->text(), s("拟设采矿权区"));
        dlg.List1->setCurrentRow(dlg.List1->count() - 2); // 区划区域, not filled
        EXPECT_FALSE(dlg.Check1[2]->isChecked());
        // The fill swatch is hidden until the fill box is ticked, so the double-click can only
        // reach it after the click on Check1[2].
        EXPECT_FALSE(dlg.Picture1[1]->isVisible());
        click(dlg.Check1[2]);
        EXPECT_TRUE(dlg.Picture1[1]->isVisible());
        QTest::mouseDClick(dlg.Picture1[1], Qt::LeftButton);
        dlg.Combo1[0]->setCurrentText(s("3"));
        click(dlg.Command1[0]); // up: 区划区域 above 已设探矿权区
        EXPECT_EQ(dlg.List1->currentItem()->text(), s("区划区域"));
        click(dlg.Command2[1]); // 取 消
        // After cancelling, table[1] still has No_Fill and SNo 2, although the colour, width and
        // move were all made above.
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(table[1].BackColor, map::No_Fill);
        EXPECT_EQ(table[1].SNo, 2);
    }
    map::FrmMapSet dlg(table);
    dlg.show();
    dlg.List1->setCurrentRow(dlg.List1->count() - 2);
    click(dlg.Check1[2]);
    QTest::mouseDClick(dlg.Picture1[1], Qt::LeftButton);
    dlg.Combo1[0]->setCurrentText(s("3"));
    // Ticking Check1[1] is the edit that sets Note in the assertions after confirming.
    click(dlg.Check1[1]);
    click(dlg.Command1[0]);
    click(dlg.Command2[0]); // 确 定
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // After 确 定 the edits land in the table, and the move up exchanged the sequence numbers of
    // table[1] and table[2], 2 and 3.
    EXPECT_EQ(table[1].BackColor, 0x00AA00);
    EXPECT_EQ(table[1].LineWidth, 3);
    EXPECT_TRUE(table[1].Note);
    EXPECT_EQ(table[1].SNo, 3);
    EXPECT_EQ(table[2].SNo, 2);
    // Clears the stubbed chooser so that later tests do not get the fixed colour.
    map::setColorChooser({});
}

// Cell presses in the grid write straight into the table and call the redraw callback. The filter
// cell opens FrmMapLimitSet modally, and only its confirm stores a filter and redraws.
TEST(LayerGridGui, SwitchesRedrawAndTheFilterDialogSetsTheLayer) {
    map::Map_Layer_Table table = map::Default_Map_Layers();
    // Filter value lists of table[5], each entry ended by ';'. The first list holds code and name
    // pairs, and the second holds plain texts.
    table[5].Filter_Values[0] = s("22001 铁矿;32013 铜矿;");
    table[5].Filter_Values[1] = s("空白区新设;探矿权转采矿权;");
    int redraws = 0;
    // Counts every redraw that the grid asks of the map.
    map::FrmMapFSet grid(table, [&]() { ++redraws; });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTableWidget* g = grid.MEDFLEX;
    // Row 0 shows 拟设采矿权区, and the presses below show that this row edits table[5].
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->item(0, 0)->text(), s("拟设采矿权区"));

    // Column 1 toggles Display, and the cell then shows no text.
    grid.pressCell(0, 1); // 可见 off
    EXPECT_FALSE(table[5].Display);
    EXPECT_EQ(g->item(0, 1)->text(), QString());
    grid.pressCell(0, 1);
    EXPECT_TRUE(table[5].Display);
    grid.pressCell(0, 0); // the name: nothing
    grid.pressCell(5, 3); // the empty 筛选 cell of 区划大区: nothing
    grid.doubleClickCell(5, 3);
    // Of the four presses and the double-click, only the two Display toggles redraw, hence 2.
    EXPECT_EQ(redraws, 2);

    bool shown = false;
    // The handler is set before the double-click because the filter dialog is modal and would
    // block the test until it is closed.
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<map::FrmMapLimitSet*>(w);
        ASSERT_TRUE(dlg);
        shown = true;
        EXPECT_EQ(dlg->Check1[0]->text(), s("开采主矿种"));
        // table[5] has two value lists, so two field rows are visible and the third is hidden.
        EXPECT_TRUE(dlg->Check1[1]->isVisible());
        EXPECT_FALSE(dlg->Check1[2]->isVisible());
        click(dlg->ComCom[0]);
        EXPECT_TRUE(dlg->ComLst[0]->isVisible());
        click(dlg->ComCom[1]); // opening the other list closes the first
        EXPECT_FALSE(dlg->ComLst[0]->isVisible());
        EXPECT_TRUE(dlg->ComLst[1]->isVisible());
        click(dlg->ComCom[0]);
        dlg->ComLst[0]->item(0)->setCheckState(Qt::Checked);
        dlg->ComLst[0]->item(1)->setCheckState(Qt::Checked);
        // Ticking two entries also ticks the field's check box, and their full texts are joined
        // with 、 in the text box.
        EXPECT_TRUE(dlg->Check1[0]->isChecked());
        EXPECT_EQ(dlg->ComTxt[0]->text(), s("22001 铁矿、32013 铜矿"));
        testsupport::saveShot(dlg, "ZEN_SHOTS", s("FrmMapLimitSet"));
        click(dlg->Command1[0]);
    });
    grid.doubleClickCell(0, 3);
    EXPECT_TRUE(shown);
    // Confirming marks the cell 设置* and redraws once. Only the codes 22001、32013 are stored, and
    // the untouched second field stays inactive.
    EXPECT_EQ(g->item(0, 3)->text(), s("设置*"));
    EXPECT_EQ(redraws, 3);
    EXPECT_TRUE(table[5].Filter_Active[0]);
    EXPECT_EQ(table[5].Filter_Allowed[0], s("22001、32013"));
    EXPECT_FALSE(table[5].Filter_Active[1]);

    // 放 弃 leaves the layer and the map alone.
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<map::FrmMapLimitSet*>(w);
        ASSERT_TRUE(dlg);
        // On reopening, the stored codes are shown again as their full entry texts.
        EXPECT_EQ(dlg->ComTxt[0]->text(), s("22001 铁矿、32013 铜矿"));
        // The field is unticked and the dialog is then abandoned, so the stored filter and the
        // redraw count must not change.
        click(dlg->Check1[0]);
        click(dlg->Command1[1]);
    });
    grid.doubleClickCell(0, 3);
    EXPECT_EQ(redraws, 3);
    EXPECT_TRUE(table[5].Filter_Active[0]);
    grid.pressCell(0, 3);
    // A press on the filter cell puts the field caption and the stored codes into the grid's
    // tooltip.
    EXPECT_EQ(g->toolTip(), s("开采主矿种 22001、32013"));
    testsupport::saveShot(&grid, "ZEN_SHOTS", s("FrmMapFSet"));
}

// Adds three mining rights of the zoning kZoning, with main minerals 32013, 22001 and 42200, to
// the RightsDb database. QT_SEQUENCE numbers them 1 to 3, and ID_MINE_NO is 1 for each.
struct QueryGui : testsupport::RightsDb {
    void SetUp() override {
        RightsDb::SetUp();
        const char* rows[][4] = {
            {"SM1", "铜陵铜矿", "C3400001", "32013"},
            {"SM2", "马鞍山铁矿", "C3400002", "22001"},
            {"SM3", "黄山金矿", "C3400003", "42200"},
        };
        int seq = 1;
        for (const auto& r : rows)
            conn().execute(s("insert into DB_SETTED_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, "
                             "ID_MINE_NO, NA_MINE_NAME, ID_LICENCEID, QT_MAIN_MINE, "
                             "NA_APPLY_PERSON, NA_MAP_NO) values (?,?,?,1,?,?,?,'某公司','I50')"),
                           {s(r[0]), kZoning, seq++, s(r[1]), s(r[2]), s(r[3]).toInt()});
    }
};

TEST_F(QueryGui, ListsNarrowsLocatesAndExports) {
    map::Map_Layer_Table table = map::Default_Map_Layers();
    table[2].Display = false; // no 已设探矿权 on the map: its option is off
    // The active mineral filter of table[3] allows 32013 and 22001, so SM3 (42200) is left out,
    // and Label2 counts 2 rows.
    table[3].Filter_Active[0] = true;
    table[3].Filter_Allowed[0] = s("32013、22001");
    QStringList located;
    // The callback collects each key that the dialog asks the map to locate.
    map::FrmMapProSELECT dlg(conn(), table, kZoning, [&](const QString& key) { located << key; });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(dlg.Option1[0]->isEnabled());
    EXPECT_EQ(dlg.Cur_Table(), 1);
    EXPECT_EQ(dlg.Label2->text(), s("2")); // the layer's filter holds
    // Keywords narrow the rows already read: the database is not asked again.
    conn().execute(s("delete from DB_SETTED_MINING"));
    // 'mas' matches the initials of 马鞍山, which leaves a single row.
    testsupport::typeText(dlg.Text1, s("mas"));
    EXPECT_EQ(dlg.Label2->text(), s("1"));
    EXPECT_EQ(dlg.MEDFLEX->model()->index(0, 1).data().toString(), s("马鞍山铁矿"));
    testsupport::saveShot(&dlg, "ZEN_SHOTS", s("FrmMapProSELECT"));
    click(dlg.Command1[0]); // 确 认: the first row is selected already
    EXPECT_EQ(located, QStringList{s("SM2")});
    EXPECT_TRUE(dlg.isVisible());

    dlg.Text1->clear();
    // With two rows selected, the dialog shows 请选择一个查询项目... and locates nothing, so located still
    // holds only SM2.
    dlg.MEDFLEX->selectAll(); // two rows
    script.expect(s("请选择一个查询项目..."));
    click(dlg.Command1[0]);
    EXPECT_EQ(located.size(), 1);

    // Export: the workbook at the chosen place, nothing elsewhere.
    QTemporaryDir dir;
    const QString target = dir.filePath(s("清单.xlsx"));
    // The stubbed save chooser returns the target path without showing a file dialog.
    common::setSaveFileChooser([&](QWidget*, const QString&) { return target; });
    script.expect(s("Excel表输出完成"));
    click(dlg.Command1[2]);
    EXPECT_TRUE(QFileInfo(target).isFile());
    // No work copy in the program folder or beside the workbook.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{s("清单.xlsx")});
    EXPECT_FALSE(QFileInfo::exists(QDir(testsupport::programDir()).filePath(s("qel.xls"))));
    common::setSaveFileChooser({});
}

// The list goes to a file that is there already: asked first, and No
// leaves the file as it was.
TEST_F(QueryGui, ExportAsksBeforeReplacingAFile) {
    map::Map_Layer_Table table = map::Default_Map_Layers();
    map::FrmMapProSELECT dlg(conn(), table, kZoning, [](const QString&) {});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTemporaryDir dir;
    const QString target = dir.filePath(s("清单.xlsx"));
    {
        // Writing 'old' lets the later read show whether the export touched the file.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    common::setSaveFileChooser([&](QWidget*, const QString&) { return target; });
    // The overwrite question is expected and answered No, so the export must stop before writing.
    script.expect(s("文件已经存在,是否覆盖？"), platform::core::Answer::No);
    click(dlg.Command1[2]);
    common::setSaveFileChooser({});
    script.verify();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// The export asks for its file in a dialog of its own title; cancelling it
// writes nothing.
TEST_F(QueryGui, ExportAsksForItsFileUnderItsTitle) {
    map::Map_Layer_Table table = map::Default_Map_Layers();
    map::FrmMapProSELECT dlg(conn(), table, kZoning, [](const QString&) {});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QString title;
    // No save chooser is stubbed at this point, so the export opens its own modal file dialog. The
    // handler records that dialog's title and closes it.
    testsupport::whenModal([&](QWidget* chooser) {
        title = chooser->windowTitle();
        chooser->close();
    });
    click(dlg.Command1[2]);
    EXPECT_EQ(title, s("选择Excel文件"));
}

TEST_F(QueryGui, PointSheetCopiesOneValue) {
    // Layer 4 opens the mining sheet for SM3, with one caption and value per row.
    map::frmPointseek sheet(conn(), 4, s("SM3"));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.Label1->text(), s("已设采矿权"));
    ASSERT_EQ(sheet.MedFlex->rowCount(), 14);
    EXPECT_EQ(sheet.MedFlex->item(0, 0)->text(), s("矿山名称 "));
    // Row 4 shows the mineral name 金矿 for SM3's code 42200, not the code.
    EXPECT_EQ(sheet.MedFlex->item(4, 1)->text(), s("金矿"));
    // The clipboard is primed with 'before' so that an untouched clipboard can be detected.
    QGuiApplication::clipboard()->setText(s("before"));
    sheet.MedFlex->setCurrentCell(4, 0);
    sheet.MedFlex_DblClick(); // caption column: nothing
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s("before"));
    // Row 1 column 1 holds the licence C3400003, and double-clicking it copies that value and
    // shows the message.
    sheet.MedFlex->setCurrentCell(1, 1);
    script.expect(s("成功将所选内容复制到剪切板..."));
    sheet.MedFlex_DblClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s("C3400003"));
    testsupport::saveShot(&sheet, "ZEN_SHOTS", s("frmPointseek"));
}

// MapDialogs keeps one layer grid, reused on every request, and one point sheet, which a new
// inquiry replaces at the old sheet's position. Both close when the map window closes.
TEST_F(QueryGui, MapWindowsBesideTheMapFollowItAndCloseWithIt) {
    QWidget mapWindow;
    mapWindow.setGeometry(100, 100, 800, 600);
    mapWindow.show();
    map::Map_Layer_Table table = map::Default_Map_Layers();
    int redraws = 0;
    QStringList located;
    // Created on the heap with the map window as its first argument, and never deleted by the
    // test.
    map::MapDialogs& dialogs = *new map::MapDialogs(
        &mapWindow, table, {[&]() { ++redraws; }, [&](const QString& k) { located << k; }});
    map::FrmMapFSet* grid = dialogs.showLayerControl();
    EXPECT_EQ(dialogs.showLayerControl(), grid); // one grid, brought forward
    // Column 2 toggles Note on table[5] and redraws once.
    grid->pressCell(0, 2);
    EXPECT_TRUE(table[5].Note);
    EXPECT_EQ(redraws, 1);

    // QPointer becomes null once the first sheet is deleted.
    QPointer<map::frmPointseek> first = dialogs.showPointInquiry(conn(), 4, s("SM1"));
    ASSERT_TRUE(first);
    // Moving the first sheet gives a position that the second sheet must take over.
    first->move(first->pos() + QPoint(40, 30));
    const QPoint where = first->pos();
    map::frmPointseek* second = dialogs.showPointInquiry(conn(), 4, s("SM2"));
    EXPECT_EQ(second->pos(), where); // the new sheet stands where the last one stood
    EXPECT_EQ(second->MedFlex->item(0, 1)->text(), s("马鞍山铁矿"));
    // The replaced sheet goes away through a deferred delete, so posted DeferredDelete events are
    // flushed before the pointer is checked.
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);

    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<map::FrmMapProSELECT*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Label2->text(), s("0")); // no existing exploration rights here
        click(dlg->Option1[1]);
        // Option1[1] switches to the mining table, and all three rows show because no layer filter
        // is set.
        EXPECT_EQ(dlg->Label2->text(), s("3"));
        dlg->MEDFLEX->selectRow(2);
        click(dlg->Command1[0]);
        EXPECT_TRUE(dlg->isVisible()); // locating leaves the query open
        click(dlg->Command1[1]);
    });
    // This call returns only after the handler closes the modal query with Command1[1].
    dialogs.showAttributeQuery(conn(), kZoning);
    EXPECT_EQ(located, QStringList{s("SM3")});

    // Closing the map window closes its modeless windows.
    QPointer<map::FrmMapFSet> g = grid;
    QPointer<map::frmPointseek> p = second;
    mapWindow.close();
    // Both pointers must be null right after close, with no flush of deferred deletes here.
    EXPECT_FALSE(g);
    EXPECT_FALSE(p);
}

} // namespace
