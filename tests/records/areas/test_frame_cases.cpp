// Record-frame cases of the area windows that the other files leave open:
// where a saved new record lands in the list, the reload position, the
// first record shown on opening, the tooltip text, the Enter key in the
// boxes; and the pop-ups as a user clicks them (controlled-mineral check
// list, mineral tree of the mineral dialog, the main window's zoning label).
#include "pickers/ReferencePickers.h"
#include "records/areas/FORMULA_Area.h"
#include "records/areas/FORMULA_AreaLogic.h"
#include "records/areas/Register.h"
#include "records/frame/FrmKZ.h"

#include "PlanFixture.h"
#include "PrintQt.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/CommandRegistry.h"
#include "shell/MineSetMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace records::areas;
using platform::ui::Answer;
using platform::ui::MessageScript;
using platform::ui::px;
using records::frame::FrmKZ;

namespace {

// Adds a zoning row directly, with its name, key and display order.
void addRow(areas_test::PlanDb& db, const QString& key, const QString& name, int seq) {
    db.conn().execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, "
                                     "QT_SEQUENCE) values (?, ?, ?)"),
                      {key, name, seq});
}

} // namespace

TEST(AreaFrameCases, ListOrderNewRecordSaveAndReloadPosition) {
    areas_test::PlanDb db;
    MessageScript script;
    // Display order is QT_SEQUENCE, not the order of the names or keys.
    addRow(db, QStringLiteral("K2"), QStringLiteral("乙区"), 2);
    addRow(db, QStringLiteral("K1"), QStringLiteral("甲区"), 1);
    addRow(db, QStringLiteral("K3"), QStringLiteral("丙区"), 3);
    common::App().Cur_FAQ_UID = QStringLiteral("K3");

    FORMULA_AreaLogic w;
    w.Form_Load();
    // The first zoning in display order is shown, whichever is current.
    ASSERT_EQ(w.listEntries(), (QStringList{"甲区", "乙区", "丙区", QStringLiteral("...")}));
    EXPECT_EQ(w.Cur_Key(), QStringLiteral("K1"));
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/3"));

    struct Tip {
        int pos;
        QString text;
    };
    for (const auto& t : {Tip{2, QStringLiteral("丙区")}, Tip{3, QStringLiteral("...")},
                          Tip{4, QString()}, Tip{-1, QString()}})
        EXPECT_EQ(w.entryTip(t.pos), t.text) << t.pos;

    // A new record typed on the new-record entry, another entry clicked,
    // Yes: the row joins the list just before the new-record entry and the
    // clicked entry is shown.
    w.selectEntry(w.newEntryPosition());
    w.setP1DATA(0, QStringLiteral("新区"));
    script.queue(Answer::Yes);
    w.selectEntry(1);
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    ASSERT_EQ(w.listEntries(),
              (QStringList{"甲区", "乙区", "丙区", "新区", QStringLiteral("...")}));
    EXPECT_EQ(w.Cur_Key(), QStringLiteral("K2"));
    EXPECT_EQ(w.p1DATA(0), QStringLiteral("乙区"));
    EXPECT_EQ(db.count(QStringLiteral("DB_FORMULA_AREA_MESS")), 4);
    EXPECT_EQ(db.value(QStringLiteral("select QT_SEQUENCE from DB_FORMULA_AREA_MESS where "
                                      "NA_AREA_NAME='新区'"))
                  .toInt(),
              4);

    // A reload whose list position lies beyond the new-record entry selects 0.
    w.currentIndex = 9;
    w.INI_Combo();
    EXPECT_EQ(w.listIndex(), 0);
    EXPECT_EQ(w.Cur_Key(), QStringLiteral("K1"));
}

TEST(AreaFrameCases, FindDialogClosedWithoutChoiceKeepsTheSelection) {
    areas_test::PlanDb db;
    MessageScript script;
    addRow(db, QStringLiteral("A"), QStringLiteral("甲"), 1);
    addRow(db, QStringLiteral("B"), QStringLiteral("乙"), 2);
    FORMULA_AreaLogic w;
    w.Form_Load();
    struct C {
        int found;    // what the find dialog returns
        bool edited;  // unsaved edits on screen
        int expected; // selection afterwards
        bool asks;    // the save question shown
    };
    // Cancel to the save question keeps the edited record.
    for (const auto& c : {C{-1, false, 0, false}, C{1, false, 1, false}, C{0, true, 1, true}}) {
        w.onFind = [&]() { return c.found; };
        if (c.edited)
            w.setP1DATA(17, QStringLiteral("x"));
        script.clear();
        script.queue(Answer::Cancel);
        w.Tool1_ButtonClick(QStringLiteral("Find"));
        EXPECT_EQ(w.listIndex(), c.expected) << c.found;
        EXPECT_EQ(!script.shown().empty(), c.asks) << c.found;
    }
}

TEST(AreaFrameCases, EnterMovesOnInLineBoxesAndBreaksLinesInTheRemarks) {
    areas_test::PlanDb db;
    MessageScript script;
    addRow(db, QStringLiteral("K1"), QStringLiteral("一个名称很长很长的区划区域基本情况"), 1);
    FORMULA_Area w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Every list entry carries its full text as its tooltip.
    ASSERT_EQ(w.REG_COMBO()->count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(w.REG_COMBO()->itemToolTip(i), w.REG_COMBO()->itemText(i)) << i;
    w.activateWindow();
    auto* name = qobject_cast<QLineEdit*>(w.p1DATA(0));
    name->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(name->hasFocus());

    auto* remarks = qobject_cast<QPlainTextEdit*>(w.p1DATA(15));
    ASSERT_TRUE(remarks);
    remarks->setFocus();
    QTest::keyClicks(remarks, QStringLiteral("a"));
    QTest::keyClick(remarks, Qt::Key_Return);
    QTest::keyClicks(remarks, QStringLiteral("b"));
    EXPECT_TRUE(remarks->hasFocus());
    EXPECT_EQ(w.logic().p1DATA(15), QStringLiteral("a\nb"));
    script.queue(Answer::No);
    EXPECT_TRUE(w.close());
}

TEST(AreaFrameCases, ControlledMineralListTicksOnAClickOnItsText) {
    areas_test::PlanDb db;
    MessageScript script;
    FORMULA_Area w;
    w.resize(980, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.CommandCL(2), Qt::LeftButton);
    QListWidget* list = w.List1();
    ASSERT_TRUE(list->isVisible());
    auto clickText = [&](int row) {
        QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(r.right() - 4, r.center().y()));
    };
    struct Step {
        int row;
        const char* field;
    };
    // Ticks follow the clicks; the field lists them in list order.
    for (const auto& s :
         {Step{2, "稀土矿"}, Step{0, "钨矿、稀土矿"}, Step{2, "钨矿"}, Step{0, ""}}) {
        clickText(s.row);
        EXPECT_EQ(w.logic().p1DATA(10), QString::fromUtf8(s.field)) << s.row;
    }
    EXPECT_TRUE(w.logic().Is_Modified());
    // A second press of the button hides the list and keeps the field.
    clickText(1);
    QTest::mouseClick(w.CommandCL(2), Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.logic().p1DATA(10), QStringLiteral("锑矿"));
    script.queue(Answer::No);
    EXPECT_TRUE(w.close());
}

TEST(AreaFrameCases, MineralTreeStaysInsideTheDialogAndOffItsButtons) {
    const int dialogHeight = px(5325);
    const int buttonsTop = px(4920);
    for (int r = 1; r <= 10; ++r) {
        const QRect drop(px(1620 + 975), px(1620 + 270 * (r - 1)), px(315), px(285));
        const QRect t = FrmKZ::treeGeometry(drop, buttonsTop);
        EXPECT_EQ(t.left(), px(1560)) << r;
        EXPECT_EQ(t.width(), px(4000)) << r;
        EXPECT_GE(t.top(), 0) << r;
        EXPECT_LT(t.bottom(), buttonsTop) << r;
        EXPECT_LT(t.bottom(), dialogHeight) << r;
        EXPECT_GE(t.height(), px(1500)) << r;
        // Either below the drop button or wholly above it.
        EXPECT_TRUE(t.top() > drop.bottom() || t.bottom() < drop.top()) << r;
    }
    // Row 1: the tree drops just below its button and stops above the buttons.
    const QRect first =
        FrmKZ::treeGeometry(QRect(px(2595), px(1620), px(315), px(285)), buttonsTop);
    EXPECT_EQ(first.top(), px(1620) + px(285) + px(20));
    EXPECT_GE(first.bottom(), buttonsTop - px(100));
}

TEST(AreaFrameCases, DeletingTheCurrentZoningResetsTheMainWindowLabel) {
    areas_test::PlanDb db;
    MessageScript script;
    records::areas::registerWindows();
    shell::MineSetMain main;
    main.show();
    main.Toolbar1_ButtonMenuClick(QStringLiteral("NewItem"));
    FORMULA_Area* w = FORMULA_Area::instance();
    ASSERT_TRUE(w);
    w->logic().setP1DATA(0, QStringLiteral("将删除"));
    w->toolButton(QStringLiteral("SAVE"))->trigger();
    ASSERT_EQ(main.Label2()->text(), QStringLiteral("将删除"));
    script.queue(Answer::Yes);
    w->toolButton(QStringLiteral("Delete"))->trigger();
    EXPECT_EQ(main.panelText(2), QStringLiteral("当前区划名称：未选定"));
    EXPECT_EQ(main.Label2()->text(), QStringLiteral("未选定"));
    w->toolButton(QStringLiteral("Exit"))->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AreaFrameCases, PickerColumnsByKind) {
    areas_test::PlanDb db;
    areas_test::loadDictionaries();
    MessageScript script;
    db.conn().execute(QStringLiteral(
        "insert into DB_MAIN_AREA_MESS (DQ_UID, QT_SEQUENCE, NA_AREA_NAME, QT_TOTAL_AREA, "
        "NA_AREA_TYPE) values ('K1', 1, '重要矿区', 7.5, '对国民经济具有重要价值的矿区')"));
    FORMULA_AreaLogic zoning;
    struct C {
        int kind;
        const char* third; // header of the third column
    };
    for (const auto& c : {C{1, "区域面积"}, C{3, "区域面积"}, C{2, "区域类别"}}) {
        pickers::ReferencePicker dlg(c.kind, false);
        const QAbstractItemModel* g = dlg.MEDFLEX()->model();
        EXPECT_EQ(g->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8(c.third))
            << c.kind;
        ASSERT_GT(g->rowCount(), 0) << c.kind;
        // The third column shows the area for dictionary areas, the kind for major areas.
        const QString expected = c.kind == 2
                                     ? QStringLiteral("对国民经济具有重要价值的矿区")
                                     : pickers::referenceArea(c.kind, dlg.shownRows()->record(0)).area;
        EXPECT_FALSE(expected.isEmpty()) << c.kind;
        EXPECT_EQ(g->index(0, 2).data().toString(), expected) << c.kind;
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST(AreaFrameCases, AnOlderDatabaseWithoutTheListIndexWorksAsBefore) {
    areas_test::PlanDb db;
    MessageScript script;
    db.conn().execute(QStringLiteral("drop index IX_FORMULA_AREA_LIST"));
    addRow(db, QStringLiteral("K2"), QStringLiteral("乙区"), 2);
    addRow(db, QStringLiteral("K1"), QStringLiteral("甲区"), 1);
    FORMULA_AreaLogic w;
    w.Form_Load();
    EXPECT_EQ(w.listEntries(), (QStringList{"甲区", "乙区", QStringLiteral("...")}));
    w.selectEntry(w.newEntryPosition());
    w.setP1DATA(0, QStringLiteral("丙区"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(w.listEntries(), (QStringList{"甲区", "乙区", "丙区", QStringLiteral("...")}));
    EXPECT_EQ(db.value(QStringLiteral("select QT_SEQUENCE from DB_FORMULA_AREA_MESS where "
                                      "FAQ_UID=?"),
                       {w.Cur_Key()})
                  .toInt(),
              3);
}

TEST(AreaFrameCases, TextBoxesTakeNoMoreThanTheirFields) {
    areas_test::PlanDb db;
    MessageScript script;
    FORMULA_Area w;
    struct C {
        int box;
        int maxLength;
    };
    for (const auto& c : {C{0, 255}, C{11, 6}, C{13, 6}, C{17, 255}}) {
        auto* e = qobject_cast<QLineEdit*>(w.p1DATA(c.box));
        ASSERT_TRUE(e) << c.box;
        EXPECT_EQ(e->maxLength(), c.maxLength) << c.box;
    }
    // Typing stops at the field's size.
    auto* code = qobject_cast<QLineEdit*>(w.p1DATA(11));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("33010099"));
    EXPECT_EQ(w.logic().p1DATA(11), QStringLiteral("330100"));
    script.queue(Answer::No);
    w.close();
}

TEST(AreaFrameCases, CancelToTheSaveQuestionKeepsTheHighlightOnTheShownRecord) {
    areas_test::PlanDb db;
    MessageScript script;
    addRow(db, QStringLiteral("K1"), QStringLiteral("甲区"), 1);
    addRow(db, QStringLiteral("K2"), QStringLiteral("乙区"), 2);
    FORMULA_Area w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.logic().setP1DATA(17, QStringLiteral("改动"));
    auto* list = w.REG_COMBO();
    script.queue(Answer::Cancel);
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    EXPECT_EQ(w.logic().Cur_Key(), QStringLiteral("K1"));
    EXPECT_EQ(w.logic().p1DATA(17), QStringLiteral("改动"));
    EXPECT_EQ(list->currentRow(), 0);
    const auto selected = list->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
    script.queue(Answer::No);
    w.close();
}
