// The existing exploration-right window as a new user drives it,
// offscreen: a right entered with its fields, a boundary typed in the grid
// and minerals with reserves in the mineral dialog, saved, reopened and seen
// again. With SETTED_SCREENS set to a folder the windows are saved there as
// pictures.
#include "records/exploration/SettedWindows.h"
#include "records/minerals/MineralDialog.h"

#include "test_setted_fixture.h"

#include "common/CommandRegistry.h"
#include "gridgraph/AreaFlex.h"
#include "tests/records/MineralSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace records::exploration;
using namespace setted_test;
using records::minerals::MineralDialog;
using Col = records::minerals::MineralDialogLogic::Col;
using L = Frm_SETTED_PERAMBULATELogic;
using testsupport::clickItem;
using testsupport::typeText;
using testsupport::whenModal;

namespace {

// Every picture in this file is saved through here, so all of them share the one folder variable.
void shot(QWidget* w, const QString& name) {
    testsupport::saveShot(w, "SETTED_SCREENS", name);
}

// One mineral row typed and chosen as a user would.
void enterMineral(MineralDialog* d, int row, const QString& name, const QString& metal,
                  const QString& ore) {
    // A fatal failure inside chooseMineral returns from this helper before the reserve boxes are
    // typed into. The caller carries on.
    ASSERT_NO_FATAL_FAILURE(testsupport::chooseMineral(d, row, name));
    // The two boxes end up as the row's two reserves. In the first test, copper's "1250" is stored
    // with 吨 and "36.5" with 万吨, giving "1|32013|1250|吨|36.5|万吨".
    typeText(d->box(row, Col::Metal), metal);
    typeText(d->box(row, Col::Ore), ore);
}

// The boundary typed cell by cell: the first key opens the cell editor,
// Enter commits and opens the next cell.
void typeBoundary(Frm_SETTED_PERAMBULATE& w, const QStringList& values, bool close = true) {
    // The grid sits on the second tab, so that tab is shown before the grid takes focus and keys.
    w.Tab1()->setCurrentIndex(1);
    gridgraph::area::AreaFlex* grid = w.Area_Flex();
    grid->setFocus();
    // Typing starts at column 1 of row 0. The values then alternate longitude and latitude as each
    // Enter moves on, so six values make three points.
    grid->setCurrentCell(0, 1);
    bool first = true;
    for (const QString& v : values) {
        // The first character goes to the grid itself, which opens the editor. The rest goes into
        // the editor. For "114.1", "1" reaches the grid and "14.1" the editor.
        if (first) {
            typeText(grid, v.left(1));
            ASSERT_TRUE(grid->TxtEdit()->isVisible());
            typeText(grid->TxtEdit(), v.mid(1));
            first = false;
        } else {
            // Each value after the first relies on the previous Enter having opened the next
            // cell's editor.
            ASSERT_TRUE(grid->TxtEdit()->isVisible());
            typeText(grid->TxtEdit(), v);
        }
        QTest::keyClick(grid->TxtEdit(), Qt::Key_Return);
    }
    // With close false, the editor stays open on the next cell so the caller can look at what it
    // holds, as the corner test does.
    if (!close)
        return;
    // Escape shuts the editor left open on the cell after the last value. Going back to the first
    // tab puts the fields in view again for the steps that follow.
    QTest::keyClick(grid->TxtEdit(), Qt::Key_Escape);
    w.Tab1()->setCurrentIndex(0);
}

struct SettedGui : SettedDb {
    // Gives one entry per mineral row of the right, in ID_MINE_NO order, with rows separated by
    // ";" and fields by "|", as in "1|32013|1250|吨|36.5|万吨;2|32017|310|吨|0|万吨".
    QString minerals(const QString& key) {
        return rowsText(
            QStringLiteral("select ID_MINE_NO,QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,"
                           "NA_RESERVES_UNIT1,NA_RESOURCE_RESERVES2,NA_RESERVES_UNIT2 "
                           "from DB_SETTED_PERAMBULATE where ITEM_UID=? order by "
                           "ID_MINE_NO"),
            {key});
    }
};

} // namespace

TEST_F(SettedGui, RightEnteredSavedAndShownAgain) {
    QString key;
    {
        // The window lives in its own block, so it is closed and destroyed before the stored rows
        // are read and a second window opens.
        Frm_SETTED_PERAMBULATE w;
        w.resize(1000, 760);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("已设探矿权项目"));
        EXPECT_EQ(w.REG_COMBO()->count(), 1); // the new-record entry alone
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::ItemName)),
                 QStringLiteral("江西省崇义县某铜矿普查"));
        // A licence number of the wrong length: refused, and the cursor
        // waits in its box.
        auto* licence = static_cast<QLineEdit*>(w.p1DATA(L::Licence));
        // This number has 17 characters, a length the check refuses.
        typeText(licence, QStringLiteral("T3612008040200501"));
        script.expect(QStringLiteral("许可证号位数错误！"));
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_EQ(script.lastText(), QStringLiteral("许可证号位数错误！"));
        EXPECT_EQ(QApplication::focusWidget(), licence);
        script.clear();
        // The added "2" makes 18 characters, a length the check accepts.
        typeText(licence, QStringLiteral("2"));
        // The double click fills the authority from the licence. "T36120080402005012" gives
        // "360000".
        QTest::mouseDClick(w.p1DATA(L::GovCode), Qt::LeftButton);
        EXPECT_EQ(static_cast<QLineEdit*>(w.p1DATA(L::GovCode))->text(), QStringLiteral("360000"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::Applicant)),
                 QStringLiteral("江西省地质调查院"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::ValidFrom)), QStringLiteral("2008-04-02"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::ValidTo)), QStringLiteral("2011-04-02"));
        typeText(static_cast<QLineEdit*>(w.p1DATA(L::Area)), QStringLiteral("12.36"));
        w.ChCBO()->setCurrentIndex(1);
        typeBoundary(w,
                     {QStringLiteral("114.1"), QStringLiteral("25.4"), QStringLiteral("114.15"),
                      QStringLiteral("25.43"), QStringLiteral("114.12"), QStringLiteral("25.38")});
        // Six typed values are three points.
        EXPECT_EQ(w.logic().grid().Point_Rows, 3);
        // The typed fields and boundary are pending, so saving is offered.
        EXPECT_TRUE(w.logic().saveActive());
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
        key = w.logic().Rec_UID();
        // A saved right has a 32-character key. It stays empty while a save is refused.
        ASSERT_EQ(key.size(), 32);
        // The saved right joins the new-record entry in the list.
        EXPECT_EQ(w.REG_COMBO()->count(), 2);

        // The handler is set up before the click that opens the modal mineral dialog.
        whenModal([](QWidget* m) {
            auto* d = qobject_cast<MineralDialog*>(m);
            ASSERT_TRUE(d);
            enterMineral(d, 0, QStringLiteral("铜矿"), QStringLiteral("1250"),
                         QStringLiteral("36.5"));
            enterMineral(d, 1, QStringLiteral("钼矿"), QStringLiteral("310"), QString());
            shot(d, d->objectName());
            QTest::mouseClick(d->Command1(0), Qt::LeftButton);
            QTest::mouseClick(d->Command1(2), Qt::LeftButton);
        });
        QTest::mouseClick(w.CommandCL(), Qt::LeftButton);
        // Any message box during the mineral steps counts as a failure, reported with its text.
        for (const auto& m : script.shown())
            ADD_FAILURE() << m.text.toStdString();
        EXPECT_EQ(w.ChTXT(0)->text(), QStringLiteral("铜矿、钼矿"));
        shot(&w, QStringLiteral("Frm_SETTED_PERAMBULATE"));
        w.close();
    }
    // Molybdenum's empty second box is stored as 0, with the same units as copper's row.
    EXPECT_EQ(minerals(key), QStringLiteral("1|32013|1250|吨|36.5|万吨;2|32017|310|吨|0|万吨"));

    Frm_SETTED_PERAMBULATE again;
    again.show();
    EXPECT_EQ(again.logic().Rec_UID(), key);
    EXPECT_EQ(again.ChTXT(0)->text(), QStringLiteral("铜矿、钼矿"));
    // Index 1 of the phase list was chosen before saving. It comes back as "2、普查".
    EXPECT_EQ(again.ChCBO()->currentText(), QStringLiteral("2、普查"));
    EXPECT_EQ(static_cast<QLineEdit*>(again.p1DATA(L::Area))->text(), QStringLiteral("12.36"));
    EXPECT_EQ(again.Area_Flex()->cellText(2, 2), QStringLiteral("25.3800"));
    // Stored values are padded to four decimals, so the typed "25.38" is kept as "25.3800".
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE"), key),
              QStringLiteral("1,3,114.1000,25.4000,114.1500,25.4300,114.1200,25.3800,0,0,0,"));
    // A right just shown has nothing pending, so saving is not offered.
    EXPECT_FALSE(again.logic().saveActive());
}

TEST_F(SettedGui, ACornerComesFilledAndEnterKeepsIt) {
    Frm_SETTED_PERAMBULATE w;
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Along a parallel: the third point's longitude is filled in, and the
    // editor opens on it with the text selected.
    typeBoundary(w,
                 {QStringLiteral("114.201"), QStringLiteral("25.352"), QStringLiteral("114.213"),
                  QStringLiteral("25.352")},
                 false);
    QLineEdit* editor = w.Area_Flex()->TxtEdit();
    ASSERT_TRUE(editor->isVisible());
    // The second point has the same latitude as the first (25.352). The third point's longitude
    // therefore comes filled with the second's, 114.213, padded to four decimals.
    EXPECT_EQ(editor->text(), QStringLiteral("114.2130"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("114.2130"));
    QTest::keyClick(editor, Qt::Key_Return); // kept as it is
    typeText(editor, QStringLiteral("25.341"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Typing over a selected prefill replaces it.
    ASSERT_TRUE(editor->isVisible());
    typeText(editor, QStringLiteral("114.2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Escape);
    const auto& g = w.logic().grid().grid();
    // Row 3 holds the third point and row 4 the fourth.
    EXPECT_EQ(g.text(3, 1), QStringLiteral("114.2130"));
    EXPECT_EQ(g.text(3, 2), QStringLiteral("25.3410"));
    EXPECT_EQ(g.text(4, 1), QStringLiteral("114.2000"));
    // No latitude was typed for row 4, yet it holds 25.3410 although Escape closed its editor. The
    // filled value is therefore already in the cell.
    EXPECT_EQ(g.text(4, 2), QStringLiteral("25.3410"));
}

TEST_F(SettedGui, EditMenuWorksOnThisWindowsGrid) {
    Frm_SETTED_PERAMBULATE w;
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Tab1()->setCurrentIndex(1);
    // Cleared first, so the value checked below can only come from the right click.
    common::App().Edit_Form_Kind = 0;
    gridgraph::area::AreaFlex* grid = w.Area_Flex();
    // A right click on the grid's viewport records this window's form kind in the app state.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(100, 10));
    EXPECT_EQ(common::App().Edit_Form_Kind, L::kFormKind);
    // The main window's 追加 reaches this window's grid: the editor opens
    // on the entry row.
    const auto* target = common::CommandRegistry::instance().editTarget(L::kFormKind);
    ASSERT_TRUE(target);
    (*target)(1);
    EXPECT_TRUE(grid->TxtEdit()->isVisible());
    EXPECT_EQ(w.logic().grid().grid().row(), 1);
}

TEST_F(SettedGui, MenuKeyOpensTheWindowOnce) {
    // Registers the windows so that the "TKItem" command can be found.
    registerSettedWindows();
    const auto* make = common::CommandRegistry::instance().find(QStringLiteral("TKItem"));
    ASSERT_TRUE(make);
    // The first window is held until the test ends, so it is still open when the command is run
    // again.
    std::unique_ptr<QWidget> w((*make)(nullptr));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("已设探矿权项目"));
    // While a window made by this command is open, a second call makes none.
    EXPECT_EQ((*make)(nullptr), nullptr);
}
