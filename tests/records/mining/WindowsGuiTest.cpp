// The mining windows as a new user drives them, offscreen: an existing and
// a planned right entered with a two-ring boundary in the grid control and
// three minerals with reserves in the mineral dialog, saved, reopened and
// seen again; existing rights copied into the plan; one deleted. With
// MINING_SCREENS set to a folder the windows are saved there as pictures.
#include "records/minerals/MineralDialog.h"
#include "records/mining/ID_SELECT_CK_SETTED.h"
#include "records/mining/MiningCoordPage.h"
#include "records/mining/MiningWindows.h"

#include "MiningFixture.h"

#include "common/CommandRegistry.h"
#include "gridgraph/Grid_Graph.h"
#include "tests/records/MineralSteps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace records::mining;
using namespace mining_test;
using records::minerals::MineralDialog;
using Col = records::minerals::MineralDialogLogic::Col;
using platform::ui::Answer;
using testsupport::clickItem;
using testsupport::typeText;
using testsupport::whenModal;

namespace {

// This is two groups of three points, each ended by a line beginning with "*". The reopened window
// is expected to give them back as a string starting "2,3,J1,".
const QString kRings = QStringLiteral(
    "J1,3500000,39500000\r\nJ2,3502000,39500000\r\nJ3,3502000,39502000\r\n*,120,80,K1,1\r\n"
    "H1,3500500,39500500\r\nH2,3501000,39500500\r\nH3,3501000,39501000\r\n*,120,80,孔,-1\r\n");

// A picture is written only when MINING_SCREENS names a folder.
void shot(QWidget* w, const QString& name) {
    testsupport::saveShot(w, "MINING_SCREENS", name);
}

// One mineral row typed and chosen as a user would.
void enterMineral(MineralDialog* d, int row, const QString& name, const QString& type,
                  const QString& metal, const QString& ore) {
    ASSERT_NO_FATAL_FAILURE(testsupport::chooseMineral(d, row, name));
    // popup(2) opens the type list, which has to be visible before one of its items can be
    // clicked.
    QTest::mouseClick(d->popup(2), Qt::LeftButton); // type list
    ASSERT_TRUE(d->List1(2)->isVisible());
    clickItem(d->List1(2), type);
    typeText(d->box(row, Col::Metal), metal);
    typeText(d->box(row, Col::Ore), ore);
}

struct MiningGui : MiningDb {
    // Tab 1 holds the coordinate grid. The current cell is set to 0,0 so that Ctrl+V pastes from
    // the top-left. Switching back to tab 0 returns to the fields.
    void pasteBoundary(MiningWindow& w) {
        w.Tab1()->setCurrentIndex(1);
        QTableView* grid = w.coordPage()->Grid_Graph1()->grid();
        QApplication::clipboard()->setText(kRings);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        w.Tab1()->setCurrentIndex(0);
    }
    void enterThreeMinerals(MiningWindow& w) {
        // whenModal is set up before the click, because the mineral dialog is modal and the click
        // does not return while it is open. kThree is what the table is expected to hold after the
        // two button clicks.
        whenModal([](QWidget* m) {
            auto* d = qobject_cast<MineralDialog*>(m);
            ASSERT_TRUE(d);
            enterMineral(d, 0, QStringLiteral("钨矿"), QStringLiteral("主要矿产"),
                         QStringLiteral("4860"), QStringLiteral("512"));
            enterMineral(d, 1, QStringLiteral("锡矿"), QStringLiteral("共生矿产"),
                         QStringLiteral("1320"), QStringLiteral("512"));
            enterMineral(d, 2, QStringLiteral("铅矿"), QStringLiteral("伴生矿产"),
                         QStringLiteral("410.5"), QString());
            shot(d, d->objectName());
            QTest::mouseClick(d->Command1(0), Qt::LeftButton);
            QTest::mouseClick(d->Command1(2), Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandCL(0), Qt::LeftButton);
    }
    // rowsText joins columns with '|' and rows with ';', and the rows are ordered by mineral
    // number, as kThree is written.
    QString minerals(const QString& table, const QString& key) {
        return rowsText(
            QStringLiteral("select ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,"
                           "NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,NA_RESOURCE_RESERVES2,"
                           "NA_RESERVES_UNIT2 from %1 where ITEM_UID=? order by ID_MINE_NO")
                .arg(table),
            {key});
    }
};

// Lead's empty ore reserve is stored as 0. Each row takes its unit from its mineral, and
// tungsten's first unit is 吨(WO3).
const QString kThree = QStringLiteral("1|32014|主要矿产|4860|吨(WO3)|512|万吨;"
                                      "2|32015|共生矿产|1320|吨|512|万吨;"
                                      "3|32006|伴生矿产|410.5|吨|0|万吨");

} // namespace

TEST_F(MiningGui, ExistingRightEnteredSavedAndShownAgain) {
    QString key;
    {
        // The window lives in this block, so it is closed and destroyed before the second window
        // reads the saved right.
        Frm_SETTED_MINING w;
        w.resize(1000, 760);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        typeText(static_cast<QLineEdit*>(w.p1DATA(SettedMiningRight::MineName)),
                 QStringLiteral("崇义县长坑钨矿"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(SettedMiningRight::Licence)),
                 QStringLiteral("C3607002011041120110045"));
        QTest::mouseDClick(w.p1DATA(SettedMiningRight::GovCode), Qt::LeftButton);
        typeText(static_cast<QLineEdit*>(w.p1DATA(SettedMiningRight::Holder)),
                 QStringLiteral("崇义县宏鑫矿业有限公司"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(SettedMiningRight::ValidFrom)),
                 QStringLiteral("2011-04-20"));
        pasteBoundary(w);
        // The typed fields and the pasted boundary turn the save button on.
        EXPECT_TRUE(w.logic().saveActive());
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
        key = w.logic().Rec_UID();
        ASSERT_EQ(key.size(), 32);
        // The minerals are entered after the save, because the mineral button needs a saved right.
        enterThreeMinerals(w);
        EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("钨矿、锡矿、铅矿"));
        EXPECT_EQ(minerals(QStringLiteral("DB_SETTED_MINING"), key), kThree);
        shot(&w, QStringLiteral("Frm_SETTED_MINING"));
        w.close();
    }
    Frm_SETTED_MINING again;
    again.show();
    // The only saved right is the one shown first, and its boundary is read back with two
    // decimals.
    EXPECT_EQ(again.logic().Rec_UID(), key);
    EXPECT_EQ(again.ChTXT(0)->text(), QStringLiteral("钨矿、锡矿、铅矿"));
    EXPECT_EQ(static_cast<QLineEdit*>(again.p1DATA(SettedMiningRight::GovName))->text(),
              QStringLiteral("江西省赣州市"));
    const QString rings = again.coordPage()->Grid_Graph1()->ZB_String();
    EXPECT_TRUE(rings.startsWith(QStringLiteral("2,3,J1,3500000.00,39500000.00,")))
        << rings.toStdString();
    EXPECT_FALSE(again.logic().saveActive());
}

TEST_F(MiningGui, PlannedRightAndExistingOnesReadIn) {
    // S1 has two mineral rows and the boundary kRing. S2 has one row. Both are in kZoning and are
    // the source for the read-in below.
    conn().execute(
        QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                       "QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,"
                       "NA_MINE_NAME,ID_LICENCEID,NA_APPLY_PERSON,DT_USEFULLIFE_START,"
                       "NA_AREA_COORDINATE) values "
                       "('S1',?,1,1,32014,'主要矿产',10,'吨','甲钨矿','3607002011041','甲公司',"
                       "'2011-01-01',?),('S1',?,1,2,32015,'共生矿产',5,'吨',null,null,null,null,"
                       "null),('S2',?,2,1,32006,'主要矿产',3,'吨','乙铅矿',null,'乙公司',null,"
                       "null)"),
        {kZoning, kRing, kZoning, kZoning});
    Frm_PLAN_MINING w;
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    typeText(static_cast<QLineEdit*>(w.p1DATA(PlanMiningRight::MineName)),
             QStringLiteral("拟设丙钨矿"));
    w.ChCBO()->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the signal is emitted to make the logic react as
    // it would to a user's choice.
    emit w.ChCBO()->activated(3);
    pasteBoundary(w);
    w.toolButton(QStringLiteral("SAVE"))->trigger();
    const QString key = w.logic().Rec_UID();
    ASSERT_EQ(key.size(), 32) << script.lastText().toStdString();
    enterThreeMinerals(w);
    // Any box during the save or the mineral entry counts as a failure.
    for (const auto& m : script.shown())
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("钨矿、锡矿、铅矿"));
    EXPECT_EQ(minerals(QStringLiteral("DB_PLAN_MINING"), key), kThree);
    shot(&w, QStringLiteral("Frm_PLAN_MINING"));

    // 读取: the two existing rights become planned ones.
    whenModal([this](QWidget* m) {
        auto* d = qobject_cast<ID_SELECT_CK_SETTED*>(m);
        ASSERT_TRUE(d);
        QTableWidget* g = d->MEDFLEX();
        ASSERT_EQ(g->rowCount(), 2);
        // Clicking column 1 ticks each row with √. The queued Yes answers the confirmation that
        // names the count 2.
        for (int r = 0; r < 2; ++r)
            testsupport::clickCell(g, r, 1);
        EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("√"));
        shot(d, QStringLiteral("ID_SELECT_CK_SETTED"));
        script.queue(Answer::Yes);
        QTest::mouseClick(d->Command1(0), Qt::LeftButton);
    });
    w.toolButton(QStringLiteral("ReadDisk"))->trigger();
    EXPECT_EQ(script.lastText(), QStringLiteral("执行2个已设矿权读入拟设矿权操作，确认吗？"));
    // The list holds the planned right, the two copies and the new-record entry. The first copy,
    // 甲钨矿, is at index 1.
    ASSERT_EQ(w.REG_COMBO()->count(), 4);
    EXPECT_EQ(w.REG_COMBO()->itemText(1), QStringLiteral("甲钨矿"));
    w.REG_COMBO()->setCurrentIndex(w.REG_COMBO()->model()->index(1, 0));
    EXPECT_EQ(w.ChCBO()->currentText(), QStringLiteral("3、已设采矿权保留"));
    const QString copied = w.logic().Rec_UID();
    EXPECT_NE(copied, QStringLiteral("S1"));
    // In SQL, each "is null" comes back as 1, so the copy has sequence 2 and no control mine or
    // appendix.
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"),
                  QStringLiteral("QT_SEQUENCE, NA_CONTROL_MINE is null, NA_APPENDIX is null"),
                  QStringLiteral("ITEM_UID=? and ID_MINE_NO=1"), {copied}),
              QStringLiteral("2|1|1"));
    // S1's mineral codes 32014 and 32015 come back as their names.
    EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("钨矿、锡矿"));

    // Delete the second copy: the list closes up.
    w.REG_COMBO()->setCurrentIndex(w.REG_COMBO()->model()->index(2, 0));
    script.queue(Answer::Yes);
    // Index 2 is the second copy, 乙铅矿. Yes removes it, and the list shrinks from 4 to 3.
    w.toolButton(QStringLiteral("Delete"))->trigger();
    EXPECT_EQ(w.REG_COMBO()->count(), 3);
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MINE_NAME='乙铅矿'")), 0);
    w.close();
}

TEST_F(MiningGui, MenuKeysOpenEachWindowOnce) {
    // registerWindows makes the CKItem and NewCItem keys known to the registry.
    registerWindows();
    for (const char* key : {"CKItem", "NewCItem"}) {
        const auto* make = common::CommandRegistry::instance().find(QString::fromLatin1(key));
        ASSERT_TRUE(make) << key;
        // The window is kept open until the end of the loop pass, so the second call finds it open
        // and returns null.
        std::unique_ptr<QWidget> w((*make)(nullptr));
        ASSERT_TRUE(w) << key;
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(key) == QLatin1String("CKItem")
                                        ? QStringLiteral("已设采矿权项目")
                                        : QStringLiteral("拟设采矿权项目"));
        // A second command brings the open window forward instead.
        EXPECT_EQ((*make)(nullptr), nullptr) << key;
    }
}
