// The two exploration mineral dialogs as a user drives them, offscreen, with
// the program's dictionaries: minerals found by name, reserves with their
// units, saved, handed back and seen again in a new dialog. With
// MINERAL_SCREENS set to a folder the dialogs are saved there as pictures.
#include "records/minerals/MineralDialog.h"

#include "MineralFixture.h"

#include "common/Dict.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace records::minerals;
using namespace minerals_test;
using Col = MineralDialogLogic::Col;

namespace {

void shot(QWidget* w) {
    const QString dir = qEnvironmentVariable("MINERAL_SCREENS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(w->objectName() + QStringLiteral(".png")));
}

void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void clickItem(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text ||
            list->item(i)->text().endsWith(QLatin1Char(' ') + text)) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(i)).center());
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}

struct ExplorationForms : MineralDb {
    void SetUp() override {
        MineralDb::SetUp();
        if (!common::App().Dict_Conn) {
            common::App().Program_Dir = testsupport::programDir();
            ASSERT_TRUE(common::Load_Dict());
        }
    }
    void addMain(const QString& table) {
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                      "QT_PERAMBULATE_MINE,NA_ITEM_NAME) values (?,?,7,1,0,'区块')")
                           .arg(table),
                       {kRight, kZoning});
    }
    static void showActive(MineralDialog& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Types the start of a name into the row's name box and picks the mineral.
    static void chooseMineral(MineralDialog& d, int row, const QString& name) {
        QLineEdit* box = d.box(row, Col::Name);
        box->setFocus();
        typeText(box, name.left(1));
        ASSERT_TRUE(d.List1(0)->isVisible()) << name.toStdString();
        clickItem(d.List1(0), name);
        EXPECT_EQ(box->text(), name);
    }
};

} // namespace

TEST_F(ExplorationForms, SettedDialogEntersReservesAndHandsThemBack) {
    addMain(QStringLiteral("DB_SETTED_PERAMBULATE"));
    const MineralDialogInput in{kRight, kZoning, 7};
    {
        FrmKszl d(conn(), in);
        showActive(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("勘查矿种输入"));
        // No type column; the ore-unit popup is Command4 and its list List1(2).
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("Kn4Data_0")));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command4")), d.popup(3));
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("List1_2")), d.List1(3));
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("Command5")));
        EXPECT_FALSE(d.Command1(0)->isEnabled());

        chooseMineral(d, 0, QStringLiteral("钨矿"));
        EXPECT_EQ(d.box(0, Col::MetalUnit)->text(), QStringLiteral("吨(WO3)"));
        typeText(d.box(0, Col::Metal), QStringLiteral("4860"));
        typeText(d.box(0, Col::Ore), QStringLiteral("512"));
        chooseMineral(d, 1, QStringLiteral("锡矿"));
        typeText(d.box(1, Col::Metal), QStringLiteral("1320"));
        // The ore unit chosen from its list, below its button.
        d.box(1, Col::Ore)->setFocus();
        ASSERT_TRUE(d.popup(3)->isVisible());
        QTest::mouseClick(d.popup(3), Qt::LeftButton);
        ASSERT_TRUE(d.List1(3)->isVisible());
        EXPECT_EQ(d.List1(3)->y(), d.popup(3)->geometry().bottom() + 1);
        clickItem(d.List1(3), QStringLiteral("万吨"));
        EXPECT_EQ(d.box(1, Col::OreUnit)->text(), QStringLiteral("万吨"));
        shot(&d);

        QTest::mouseClick(d.Command1(0), Qt::LeftButton);
        EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
        EXPECT_EQ(stored(QStringLiteral("DB_SETTED_PERAMBULATE"),
                         QStringLiteral("ID_MINE_NO,QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,"
                                        "NA_RESERVES_UNIT1,NA_RESOURCE_RESERVES2,"
                                        "NA_RESERVES_UNIT2,QT_SEQUENCE")),
                  (QVariantList{"1|32014|4860|吨(WO3)|512|万吨|7", "2|32015|1320|吨|0|万吨|7"}));
        EXPECT_FALSE(d.Command1(0)->isEnabled());
        QTest::mouseClick(d.Command1(2), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.logic().handBack().names, QStringLiteral("钨矿、锡矿"));
        EXPECT_EQ(d.logic().handBack().codes, QStringLiteral("32014、32015"));
    }
    // Opened again: the saved rows with their names and quantities.
    FrmKszl again(conn(), in);
    EXPECT_EQ(again.box(1, Col::Name)->text(), QStringLiteral("锡矿"));
    EXPECT_EQ(again.box(0, Col::Metal)->text(), QStringLiteral("4860.00"));
    EXPECT_TRUE(again.Command1(1)->isEnabled());
}

TEST_F(ExplorationForms, PlannedDialogEntersCodesOnly) {
    addMain(QStringLiteral("DB_PLAN_PERAMBULATE"));
    const MineralDialogInput in{kRight, kZoning, 7};
    {
        FrmKszl2 d(conn(), in);
        showActive(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("勘查矿种输入"));
        // A reset main row shows no mineral, not "0".
        EXPECT_EQ(d.box(0, Col::Code)->text(), QString());
        EXPECT_FALSE(d.box(0, Col::Metal));
        EXPECT_FALSE(d.popup(1));
        EXPECT_GE(d.box(0, Col::Name)->width(), 2 * d.box(0, Col::Code)->width());
        // The dialog's own buttons and rows all lie inside it.
        EXPECT_LE(d.Command1(2)->geometry().right(), d.width());
        chooseMineral(d, 0, QStringLiteral("钨矿"));
        EXPECT_TRUE(d.popup(0)->isVisible());
        chooseMineral(d, 1, QStringLiteral("铅矿"));
        shot(&d);
        QTest::mouseClick(d.Command1(0), Qt::LeftButton);
        EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
        EXPECT_EQ(stored(QStringLiteral("DB_PLAN_PERAMBULATE"),
                         QStringLiteral("ID_MINE_NO,QT_PERAMBULATE_MINE,QT_SEQUENCE")),
                  (QVariantList{"1|32014|7", "2|32006|7"}));
        QTest::mouseClick(d.Command1(2), Qt::LeftButton);
        EXPECT_EQ(d.logic().handBack().names, QStringLiteral("钨矿、铅矿"));
        EXPECT_EQ(d.logic().handBack().codes, QStringLiteral("32014、32006"));
    }
    // Unsaved rows: leaving asks, and Cancel keeps the dialog open.
    FrmKszl2 again(conn(), in);
    showActive(again);
    EXPECT_EQ(again.box(1, Col::Name)->text(), QStringLiteral("铅矿"));
    again.box(1, Col::Code)->setFocus();
    QTest::mouseClick(again.Command1(1), Qt::LeftButton);
    EXPECT_EQ(again.box(1, Col::Name)->text(), QString());
    script.queue(platform::ui::Answer::Cancel);
    QTest::mouseClick(again.Command1(2), Qt::LeftButton);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(script.lastText(), QStringLiteral("矿石质量信息已经修改，将不保存，确定要退出吗？"));
    script.queue(platform::ui::Answer::Ok);
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(stored(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("ID_MINE_NO")).size(),
              2);
}

// Picking from the tree with a double click closes it and leaves the row
// that asked for it active: the next choice must not land in row 1.
TEST_F(ExplorationForms, TreeClosesWithoutMovingTheActiveRow) {
    addMain(QStringLiteral("DB_PLAN_PERAMBULATE"));
    FrmKszl2 d(conn(), MineralDialogInput{kRight, kZoning, 7});
    showActive(d);
    chooseMineral(d, 0, QStringLiteral("钨矿"));
    chooseMineral(d, 1, QStringLiteral("锡矿"));
    d.box(2, Col::Name)->setFocus();
    ASSERT_EQ(d.logic().activeRow, 2);
    QTest::mouseClick(d.popup(0), Qt::LeftButton);
    QTreeWidget* tree = d.TreeView2();
    ASSERT_TRUE(tree->isVisible());
    EXPECT_TRUE(tree->hasFocus());
    QTreeWidgetItem* lead = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !lead; ++i)
        for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
            if (tree->topLevelItem(i)->child(k)->text(0).endsWith(QStringLiteral(" 铅矿"))) {
                lead = tree->topLevelItem(i)->child(k);
                tree->expandItem(lead->parent());
                break;
            }
    ASSERT_TRUE(lead);
    tree->scrollToItem(lead);
    QApplication::processEvents(); // lays out the expanded branch
    // A double click as the widgets see it: a click that picks, then the
    // double click that closes the tree.
    const QPoint at = tree->visualItemRect(lead).center();
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(d.box(2, Col::Name)->text(), QStringLiteral("铅矿"));
    EXPECT_EQ(d.logic().activeRow, 2);
    EXPECT_EQ(d.popup(0)->y(), d.box(2, Col::Name)->y());
    // Moving on to another box closes an open tree too.
    QTest::mouseClick(d.popup(0), Qt::LeftButton);
    ASSERT_TRUE(tree->isVisible());
    QTest::mouseClick(d.box(1, Col::Name), Qt::LeftButton);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(d.logic().activeRow, 1);
}
