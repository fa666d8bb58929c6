// The planned exploration-right window as a new user drives it, offscreen:
// a right entered with its release plan, a boundary typed point by point
// in the grid (the corner prefill proposing every second value), minerals
// chosen in the mineral dialog, saved, reopened and seen again; existing
// exploration rights copied into the plan through the copy dialog. With
// PLAN_SCREENS set to a folder the windows are saved there as pictures.
#include "records/exploration/PlanWindows.h"

#include "test_plan_fixture.h"

#include "common/CommandRegistry.h"
#include "common/Coordinates.h"
#include "gridgraph/AreaFlex.h"
#include "records/minerals/MineralDialog.h"
#include "tests/records/MineralSteps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace records::exploration;
using namespace plan_test;
using records::minerals::MineralDialog;
using Col = records::minerals::MineralDialogLogic::Col;
using platform::ui::Answer;
using L = Frm_PLAN_PERAMBULATELogic;
using testsupport::clickItem;
using testsupport::typeText;
using testsupport::whenModal;

namespace {

// The helper passes the environment variable's name, and the picture is written only when that
// variable names a folder.
void shot(QWidget* w, const QString& name) {
    testsupport::saveShot(w, "PLAN_SCREENS", name);
}

// Types a value into the current cell of the grid (or into its open
// editor) and presses Enter.
void typeCell(gridgraph::area::AreaFlex* flex, const QString& text) {
    // With no editor open, the first key typed on the grid starts editing, so only the rest of the
    // text goes into the editor.
    if (!flex->TxtEdit()->isVisible()) {
        QTest::keyClicks(flex, text.left(1));
        QTest::keyClicks(flex->TxtEdit(), text.mid(1));
    } else {
        // An open editor may already hold a proposed value, so it is cleared and the typed text
        // replaces the proposal rather than adding to it.
        flex->TxtEdit()->clear();
        QTest::keyClicks(flex->TxtEdit(), text);
    }
    // Return commits the cell and moves to the next one, which the typing sequence in the test
    // relies on.
    QTest::keyClick(flex->TxtEdit(), Qt::Key_Return);
}

// Enter on the open editor: keeps the proposed value and moves on.
void acceptCell(gridgraph::area::AreaFlex* flex) {
    // Accepting only makes sense while the editor shows a proposal; the assert stops the step
    // otherwise.
    ASSERT_TRUE(flex->TxtEdit()->isVisible());
    QTest::keyClick(flex->TxtEdit(), Qt::Key_Return);
}

void choose(QComboBox* c, int index) {
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // window's handler as a user's choice would.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// One mineral chosen by name as a user would, with its reserves where the
// dialog has them.
void enterMineral(MineralDialog* d, int row, const QString& name, const QString& metal) {
    // Wrapped so that a fatal failure inside chooseMineral ends this helper at once.
    ASSERT_NO_FATAL_FAILURE(testsupport::chooseMineral(d, row, name));
    QLineEdit* metalBox = d->box(row, Col::Metal);
    // Some minerals have no reserves box, or a hidden or disabled one, and those are skipped.
    if (metalBox && metalBox->isVisible() && metalBox->isEnabled())
        typeText(metalBox, metal);
}

struct PlanGui : PlanDb {
    // Each mineral row becomes "mine number|code|sequence|Z", ordered by mine number and joined
    // with ";". The zoning key is reduced to Z, or "?" for any other zoning, so expected strings
    // need not hold the key.
    QString mineralCodes(const QString& key) {
        QStringList out;
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select ID_MINE_NO,QT_PERAMBULATE_MINE,QT_SEQUENCE,FAQ_UID from "
                               "DB_PLAN_PERAMBULATE where ITEM_UID=? order by ID_MINE_NO"),
                conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {key});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < 3; ++i)
                r << common::Get_FieldStr(rs.field(i));
            r << (rs.value(3).toString() == kZoning ? QStringLiteral("Z") : QStringLiteral("?"));
            out << r.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
};

} // namespace

TEST_F(PlanGui, RightEnteredWithBoundaryAndMineralsSavedAndShownAgain) {
    QString key;
    {
        Frm_PLAN_PERAMBULATE w;
        w.resize(1000, 800);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The release-plan fields stay hidden until a setting choice calls for them.
        EXPECT_FALSE(w.p1DATA(L::InputYear)->isVisible());
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::ItemName)), QStringLiteral("大湖塘钨矿普查"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::MapNo)), QStringLiteral("T01"));
        // Index choices for phase, grade, hazard and setting. Setting 0 in this area type is the
        // one that shows the release plan.
        choose(w.ChCBO(L::Phase), 1);
        choose(w.ChCBO(L::Grade), 0);
        choose(w.ChCBO(L::Hazard), 0);
        choose(w.ChCBO(L::Setting), 0);
        // An integrated exploration area: the release plan appears, and a
        // save without its year is refused with the focus in the year box.
        ASSERT_TRUE(w.p1DATA(L::InputYear)->isVisible());
        // The window is made active so that focusWidget reports its focus after the refused save.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Registered before the trigger, so the refusal box is expected rather than counted as a
        // failure.
        script.expect(QStringLiteral("计划投放年度填写错误！"));
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_EQ(script.lastText(), QStringLiteral("计划投放年度填写错误！"));
        EXPECT_EQ(QApplication::focusWidget(), w.p1DATA(L::InputYear));
        // A refused save creates no key.
        EXPECT_TRUE(w.logic().Rec_UID().isEmpty());
        // Cleared so the later loops over shown() see only boxes from the real save.
        script.clear();
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::InputYear)), QStringLiteral("2026"));
        // Sell way 3 and funding 1 are stored later as "挂牌" and "社会出资".
        choose(w.ChCBO(L::SellWay), 3);
        choose(w.ChCBO(L::Funding), 1);
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::Area)), QStringLiteral("12.5"));

        // The boundary, one rectangle typed along meridians and parallels.
        w.Tab1()->setCurrentIndex(1);
        gridgraph::area::AreaFlex* flex = w.Area_Flex();
        flex->setFocus();
        // Typing starts at row 0, column 1. Column 1 takes longitudes and column 2 latitudes, as
        // the checks on cellText show.
        flex->setCurrentCell(0, 1);
        typeCell(flex, QStringLiteral("116.253"));
        typeCell(flex, QStringLiteral("39.451"));
        typeCell(flex, QStringLiteral("116.253"));
        typeCell(flex, QStringLiteral("39.402"));
        // Same longitude twice: the next latitude is proposed.
        EXPECT_EQ(flex->cellText(2, 2), QStringLiteral("39.4020"));
        typeCell(flex, QStringLiteral("116.301"));
        // Accepts the proposed latitude, so the third corner becomes 116.301, 39.402.
        acceptCell(flex);
        // Same latitude twice: the next longitude is proposed.
        EXPECT_EQ(flex->cellText(3, 1), QStringLiteral("116.3010"));
        // Accepts the proposed 116.3010 as the fourth corner's longitude.
        acceptCell(flex);
        typeCell(flex, QStringLiteral("39.451"));
        // The "0" row closes the ring: four corners plus the end row make the 5 Point_Rows.
        typeCell(flex, QStringLiteral("0")); // ring end
        // Escape closes the editor that opened on the next cell.
        QTest::keyClick(flex->TxtEdit(), Qt::Key_Escape);
        EXPECT_EQ(w.logic().grid().Point_Rows, 5);
        shot(&w, QStringLiteral("Frm_PLAN_PERAMBULATE_coords"));
        w.Tab1()->setCurrentIndex(0);

        EXPECT_TRUE(w.logic().saveActive());
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        // No box is expected during this save, so any box shown is reported as a failure.
        for (const auto& m : script.shown())
            ADD_FAILURE() << m.text.toStdString();
        key = w.logic().Rec_UID();
        // A new key is 32 characters long.
        ASSERT_EQ(key.size(), 32);
        // Stored as one block of 4 points, each value written with four decimals, the end row
        // becoming "0,".
        EXPECT_TRUE(row(QStringLiteral("NA_AREA_COORDINATE"), QStringLiteral("ITEM_UID=?"), {key})
                        .startsWith(QStringLiteral("1,4,116.2530,39.4510,116.2530,39.4020,"
                                                   "116.3010,39.4020,116.3010,39.4510,0,")));
        // The choices are stored as their plain texts, without the "1、" style prefix the lists
        // show.
        EXPECT_EQ(row(QStringLiteral("NA_PERAMBULATE_PHASE,NA_PERAMBULATE_GRADE,NA_HAZARD_TYPE,"
                                     "NA_SETTING_TYPE,QT_INPUT_YEAR,NA_SELL_TREAMENT,"
                                     "IN_CONTRIBUTION_KIND,QT_TOTAL_AREA,NA_MAP_NO"),
                      QStringLiteral("ITEM_UID=?"), {key}),
                  QStringLiteral("普查|调查评价|高风险|空白区新设|2026|挂牌|社会出资|12.5|T01"));
        // 116.301 is packed degrees, 116°30′10″, so EastTo shows the text for 116.50278 decimal
        // degrees.
        EXPECT_EQ(w.p1DATA(L::EastTo)->property("text").toString(),
                  common::Degree_To_DMSText(116 + 30.0 / 60 + 10.0 / 3600));

        // Minerals: two chosen in the dialog.
        whenModal([](QWidget* m) {
            auto* d = qobject_cast<MineralDialog*>(m);
            ASSERT_TRUE(d);
            enterMineral(d, 0, QStringLiteral("锡矿"), QStringLiteral("1320"));
            enterMineral(d, 1, QStringLiteral("铅矿"), QStringLiteral("410.5"));
            shot(d, d->objectName());
            // The two button clicks end the dialog; after them the two chosen minerals have been
            // handed back.
            QTest::mouseClick(d->Command1(0), Qt::LeftButton);
            QTest::mouseClick(d->Command1(2), Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandCL(0), Qt::LeftButton);
        for (const auto& m : script.shown())
            ADD_FAILURE() << m.text.toStdString();
        // Mineral names are joined with "、" in the order chosen.
        EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("锡矿、铅矿"));
        // Two mineral rows, numbered 1 and 2, both with the right's sequence 1 in the zoning.
        EXPECT_EQ(mineralCodes(key), QStringLiteral("1|32015|1|Z;2|32006|1|Z"));
        shot(&w, QStringLiteral("Frm_PLAN_PERAMBULATE"));
        w.close();
    }
    // After reopening, the only right in the zoning is shown with everything that was saved.
    Frm_PLAN_PERAMBULATE again;
    again.show();
    EXPECT_EQ(again.logic().Rec_UID(), key);
    EXPECT_EQ(again.ChTXT(0)->text(), QStringLiteral("锡矿、铅矿"));
    // The list shows the numbered text for the plain stored value "空白区新设".
    EXPECT_EQ(again.ChCBO(L::Setting)->currentText(), QStringLiteral("1、空白区新设"));
    EXPECT_TRUE(again.p1DATA(L::InputYear)->isVisible());
    EXPECT_EQ(static_cast<QLineEdit*>(again.p1DATA(L::InputYear))->text(), QStringLiteral("2026"));
    EXPECT_EQ(again.logic().grid().Point_Rows, 5);
    // Nothing has changed since loading, so save is not active.
    EXPECT_FALSE(again.logic().saveActive());
}

TEST_F(PlanGui, ExistingExplorationRightsReadIn) {
    // Two rights in kZoning: S1 with two mineral rows and kRect as its boundary, and S2 with one
    // row.
    exec("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
         "QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_APPLY_PERSON,NA_PERAMBULATE_PHASE,QT_TOTAL_AREA,"
         "NA_AREA_COORDINATE) values "
         "('S1',?,1,1,42200,'金山金矿详查','金山公司','详查',4.5,?),"
         "('S1',?,1,2,42300,null,null,null,null,null),"
         "('S2',?,2,1,22001,'铁山铁矿普查','铁山公司','普查',2,null)",
         {kZoning, kRect, kZoning, kZoning});
    Frm_PLAN_PERAMBULATE w;
    w.resize(1000, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Registered before ReadDisk is triggered; the copy dialog is modal, so the callback runs
    // inside the trigger.
    whenModal([this](QWidget* m) {
        auto* d = qobject_cast<ID_SELECT_TK_SETTED*>(m);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("已设探矿权项目选择"));
        QTableWidget* g = d->MEDFLEX();
        // One row per right; S1's second mineral row does not add one.
        ASSERT_EQ(g->rowCount(), 2);
        // Clicks the tick column of both rows; a ticked cell shows "√".
        for (int r = 0; r < 2; ++r)
            testsupport::clickCell(g, r, 1);
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("√"));
        shot(d, QStringLiteral("ID_SELECT_TK_SETTED"));
        // The queued Yes answers the question asking whether to copy the two ticked rights.
        script.queue(Answer::Yes);
        QTest::mouseClick(d->Command1(0), Qt::LeftButton);
    });
    w.toolButton(QStringLiteral("ReadDisk"))->trigger();
    EXPECT_EQ(script.lastText(), QStringLiteral("执行2个已设矿权读入拟设矿权操作，确认吗？"));
    // Three entries after the copy, the first carrying S1's name.
    ASSERT_EQ(w.REG_COMBO()->count(), 3);
    EXPECT_EQ(w.REG_COMBO()->itemText(0), QStringLiteral("金山金矿详查"));
    w.REG_COMBO()->setCurrentIndex(w.REG_COMBO()->model()->index(0, 0));
    // The copied right carries the retained setting, S1's phase "详查" appears in the Grade list,
    // and Phase stays without a choice.
    EXPECT_EQ(w.ChCBO(L::Setting)->currentText(), QStringLiteral("2、已设探矿权保留"));
    EXPECT_EQ(w.ChCBO(L::Grade)->currentText(), QStringLiteral("4、详查"));
    EXPECT_EQ(w.ChCBO(L::Phase)->currentIndex(), -1);
    // The mineral text is built from both of S1's mineral rows.
    EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("金矿、银矿"));
    // kRect was copied: four corners plus the end row.
    EXPECT_EQ(w.logic().grid().Point_Rows, 5);
    // The copy gets its own key and does not reuse the source's.
    EXPECT_NE(w.logic().Rec_UID(), QStringLiteral("S1"));
    w.close();
}

TEST_F(PlanGui, MenuKeyOpensTheWindowOnce) {
    registerPlanWindows();
    const auto* make = common::CommandRegistry::instance().find(QStringLiteral("NewTItem"));
    ASSERT_TRUE(make);
    // The first window is kept alive so that the second call finds it still open.
    std::unique_ptr<QWidget> w((*make)(nullptr));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("拟设探矿权项目"));
    // While that window exists, the command makes no second one and returns nullptr.
    EXPECT_EQ((*make)(nullptr), nullptr);
}

TEST_F(PlanGui, TheEditMenuReachesThisWindowsGrid) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲区块"));
    exec("update DB_PLAN_PERAMBULATE set NA_AREA_COORDINATE=?", {kRect});
    Frm_PLAN_PERAMBULATE w;
    w.resize(1000, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Tab1()->setCurrentIndex(1);
    gridgraph::area::AreaFlex* flex = w.Area_Flex();
    ASSERT_EQ(w.logic().grid().Point_Rows, 5);
    // The left click first makes cell (1,1) current, so the edit item acts on that row.
    const QPoint cell = flex->visualRect(flex->model()->index(1, 1)).center();
    QTest::mouseClick(flex->viewport(), Qt::LeftButton, {}, cell);
    // Reset so the next check proves that the right-click set the kind.
    common::App().Edit_Form_Kind = 0;
    QTest::mouseClick(flex->viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(common::App().Edit_Form_Kind, L::kFormKind);
    // The main window hands the chosen item to the grid of that kind.
    const auto* target = common::CommandRegistry::instance().editTarget(L::kFormKind);
    ASSERT_TRUE(target);
    (*target)(2); // 插入
    // Rows go from 5 to 6; row 1 is empty and row 2 holds the former row 1, 116.2000.
    EXPECT_EQ(w.logic().grid().Point_Rows, 6);
    EXPECT_TRUE(flex->cellText(1, 1).isEmpty());
    EXPECT_EQ(flex->cellText(2, 1), QStringLiteral("116.2000"));
    EXPECT_TRUE(w.logic().Rec_Changed());
    // The insert marked the record changed; the flag is cleared before the window closes.
    w.logic().setModified(false);
    w.close();
}
