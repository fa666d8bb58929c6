// The two area windows driven through their widgets, as a user works with
// them: a zoning with a two-ring boundary typed and pasted, minerals from the
// mineral dialog, saved, edited, deleted with its rights; a major area saved.
// With AREAS_SCREENS set to a folder the windows are saved there as pictures.
#include "gridgraph/AreaFlex.h"
#include "pickers/ReferencePickers.h"
#include "records/areas/Big_Area.h"
#include "records/areas/FORMULA_Area.h"
#include "records/areas/Register.h"
#include "records/frame/FrmKZ.h"
#include "shell/CommandRegistry.h"
#include "shell/MainWindows.h"
#include "shell/MineSetMain.h"

#include "PlanFixture.h"
#include "PrintQt.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include "common/AppState.h"
#include "common/ui/Toolbar.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace records::areas;
using platform::ui::Answer;
using platform::ui::MessageScript;
using records::frame::FrmKZ;

namespace {

// Passes the widget, the variable name AREAS_SCREENS and the picture name to testsupport::saveShot
// for every screenshot in this file.
void grab(QWidget* w, const QString& name) {
    testsupport::saveShot(w, "AREAS_SCREENS", name);
}

// Typing that also carries characters outside ASCII.
void typeText(QWidget* w, const QString& text) {
    // QTest::keyClick with a char covers only ASCII keys. Every other character, such as the
    // Chinese names typed here, is sent as a key event with Qt::Key_unknown carrying the character
    // as its text.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Types a value into the current cell of the grid and presses Enter.
void typeCell(gridgraph::area::AreaFlex* flex, const QString& text) {
    // While the cell editor is hidden, the first character goes to the grid, which opens the
    // editor; the major-area test shows one key doing this. The rest is typed into the editor, and
    // Return commits the cell.
    if (!flex->TxtEdit()->isVisible()) {
        QTest::keyClicks(flex, text.left(1));
        QTest::keyClicks(flex->TxtEdit(), text.mid(1));
    } else {
        QTest::keyClicks(flex->TxtEdit(), text);
    }
    QTest::keyClick(flex->TxtEdit(), Qt::Key_Return);
}

// Joins the texts of all shown messages with " | ", for the failure output of checks that expect
// no message.
QString shownTexts(const MessageScript& s) {
    QStringList out;
    for (const auto& m : s.shown())
        out << m.text;
    return out.join(QStringLiteral(" | "));
}

} // namespace

TEST(AreaWindows, ZoningWindowEndToEnd) {
    areas_test::PlanDb db;
    MessageScript script;
    auto& app = common::App();
    app.Gov_Code = QStringLiteral("330000");

    FORMULA_Area w;
    w.resize(980, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // On an empty database the register list has one row. After the first save it has two, with
    // the saved name at row 0.
    ASSERT_EQ(w.REG_COMBO()->count(), 1);
    EXPECT_EQ(w.REG_COMBO()->currentRow(), 0);
    for (const char* k : {"SAVE", "Delete"})
        EXPECT_FALSE(w.toolButton(QLatin1String(k))->icon().isNull()) << k;

    // Basic information.
    auto* name = qobject_cast<QLineEdit*>(w.p1DATA(0));
    typeText(name, QStringLiteral("示范县矿产资源规划区"));
    // Index 2 of ChCBO is the type stored as 整装勘查区 further down.
    emit w.ChCBO()->activated(2);
    typeText(qobject_cast<QLineEdit*>(w.p1DATA(1)), QStringLiteral("12.5"));
    typeText(qobject_cast<QLineEdit*>(w.p1DATA(11)), QStringLiteral("330100"));
    // Typing 330100 into p1DATA(11) fills p1DATA(12) without further input.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(w.p1DATA(12))->text().isEmpty());
    // A double-click on p1DATA(6) fills it with a ten-character text.
    QTest::mouseDClick(w.p1DATA(6), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.p1DATA(6))->text().size(), 10);
    EXPECT_TRUE(w.logic().saveActive());

    // Main minerals from the mineral dialog: a name fragment, its suggestion, OK, exit.
    bool dialogSeen = false;
    // The dialog is modal, so the click below blocks in its event loop. A zero-delay timer started
    // before the click fires inside that loop and drives the dialog. Command1(0) applies the pick
    // and Command1(2) leaves the dialog.
    QTimer::singleShot(0, [&]() {
        auto* dlg = qobject_cast<FrmKZ*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dialogSeen = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("主要矿种输入"));
        dlg->Kn4Data(1)->setFocus();
        typeText(dlg->Kn4Data(1), QStringLiteral("铁矿"));
        ASSERT_TRUE(dlg->List1()->isVisible());
        ASSERT_GT(dlg->List1()->count(), 0);
        QListWidgetItem* pick = dlg->List1()->item(0);
        // Prefers the suggestion whose name is exactly 铁矿 over other entries containing it,
        // falling back to the first item.
        for (int i = 0; i < dlg->List1()->count(); ++i)
            if (dlg->List1()->item(i)->text().endsWith(QStringLiteral(" 铁矿")))
                pick = dlg->List1()->item(i);
        QTest::mouseClick(dlg->List1()->viewport(), Qt::LeftButton, {},
                          dlg->List1()->visualItemRect(pick).center());
        EXPECT_FALSE(dlg->Kn4Data(0)->text().isEmpty());
        grab(dlg, QStringLiteral("FrmKZ"));
        QTest::mouseClick(dlg->Command1(0), Qt::LeftButton);
        QTest::mouseClick(dlg->Command1(2), Qt::LeftButton);
    });
    QTest::mouseClick(w.CommandCL(0), Qt::LeftButton);
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(w.ChTXT(0)->text().contains(QStringLiteral("铁矿")));

    // Boundary: a ring typed with its "0" row, more points pasted into it.
    w.Tab1()->setCurrentIndex(1);
    gridgraph::area::AreaFlex* flex = w.Area_Flex();
    flex->setFocus();
    flex->setCurrentCell(0, 1);
    // Four longitude/latitude points, then a "0","0" row that ends the ring. Point_Rows becomes 5:
    // the four points plus that row. Typed values are shown with four decimals, so "30.12" appears
    // as "30.1200".
    const QStringList ring1{"118.1230", "30.12",   "118.15", "30.12", "118.15",
                            "30.10",    "118.123", "30.1",   "0",     "0"};
    for (const auto& v : ring1)
        typeCell(flex, v);
    EXPECT_EQ(w.logic().grid().Point_Rows, 5);
    EXPECT_EQ(flex->cellText(1, 2), QStringLiteral("30.1200"));
    // A typo is refused, not turned into a ring marker.
    typeCell(flex, QStringLiteral("118.1x"));
    EXPECT_EQ(script.lastText(), QStringLiteral("第6行坐标数据不是数值，请重新输入！"));
    QTest::keyClick(flex->TxtEdit(), Qt::Key_Escape);
    EXPECT_EQ(w.logic().grid().Point_Rows, 5);
    script.clear();
    // Pasted lines are number,longitude,latitude with CRLF ends. Pasting at row 4, the
    // ring-closing row, inserts the three points before it. Point_Rows goes from 5 to 8, and the
    // "0" row moves to row 7.
    QApplication::clipboard()->setText(
        QStringLiteral("1,118.1300,30.1100\r\n2,118.1400,30.1100\r\n3,118.1400,30.1050\r\n"));
    flex->setCurrentCell(4, 1);
    QTest::keyClick(flex, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.logic().grid().Point_Rows, 8);
    EXPECT_EQ(flex->cellText(6, 2), QStringLiteral("30.1050"));
    EXPECT_EQ(flex->cellText(7, 1), QStringLiteral("0"));
    grab(&w, QStringLiteral("FORMULA_Area_coords"));

    // Save.
    w.toolButton(QStringLiteral("SAVE"))->trigger();
    EXPECT_TRUE(script.shown().empty()) << shownTexts(script).toStdString();
    ASSERT_EQ(w.REG_COMBO()->count(), 2);
    EXPECT_EQ(w.REG_COMBO()->itemText(0), QStringLiteral("示范县矿产资源规划区"));
    EXPECT_EQ(w.REG_COMBO()->currentRow(), 0);
    // After the save, the record's key becomes the application's current zoning and its name
    // becomes the current area name.
    const QString key = w.logic().Cur_Key();
    EXPECT_EQ(app.Cur_FAQ_UID, key);
    EXPECT_EQ(app.Cur_Area_Name, QStringLiteral("示范县矿产资源规划区"));
    EXPECT_NEAR(db.value("select QT_LONGEAST_START from DB_FORMULA_AREA_MESS").toDouble(),
                118 + 12.5 / 60, 1e-9);
    EXPECT_NEAR(db.value("select QT_LONGEAST_END from DB_FORMULA_AREA_MESS").toDouble(), 118.25,
                1e-9);
    EXPECT_NEAR(db.value("select QT_LATNORTH_START from DB_FORMULA_AREA_MESS").toDouble(),
                30 + 1.0 / 6, 1e-9);
    EXPECT_NEAR(db.value("select QT_LATNORTH_END from DB_FORMULA_AREA_MESS").toDouble(), 30.2,
                1e-9);
    EXPECT_FALSE(db.value("select NA_MAIN_MINE from DB_FORMULA_AREA_MESS").toString().isEmpty());
    EXPECT_EQ(db.value("select NA_AREA_TYPE from DB_FORMULA_AREA_MESS").toString(),
              QStringLiteral("整装勘查区"));
    EXPECT_EQ(db.value("select NA_AREA_COORDINATE from DB_FORMULA_AREA_MESS").toString(),
              QStringLiteral("1,7,118.1230,30.1200,118.1500,30.1200,118.1500,30.1000,118.1230,"
                             "30.1000,118.1300,30.1100,118.1400,30.1100,118.1400,30.1050,0,0,0,"));
    // Panel3 of the status bar shows 1/1 for the single saved record.
    EXPECT_EQ(w.reg_StaBar()->findChild<QLabel*>(QStringLiteral("Panel3"))->text(),
              QStringLiteral("1/1"));
    w.Tab1()->setCurrentIndex(0);
    QApplication::processEvents();
    grab(&w, QStringLiteral("FORMULA_Area_basic"));

    // Edit and save again.
    typeText(qobject_cast<QLineEdit*>(w.p1DATA(17)), QStringLiteral("示规〔2026〕3号"));
    EXPECT_TRUE(w.logic().saveActive());
    w.toolButton(QStringLiteral("SAVE"))->trigger();
    EXPECT_TRUE(script.shown().empty()) << shownTexts(script).toStdString();
    EXPECT_EQ(db.value("select NA_APPROVE_NUMBER from DB_FORMULA_AREA_MESS").toString(),
              QStringLiteral("示规〔2026〕3号"));
    EXPECT_EQ(db.count("DB_FORMULA_AREA_MESS"), 1);

    // Delete it together with its rights.
    for (const char* t :
         {"DB_SETTED_MINING", "DB_PLAN_MINING", "DB_SETTED_PERAMBULATE", "DB_PLAN_PERAMBULATE"})
        db.conn().execute(QStringLiteral("insert into %1 (ITEM_UID, FAQ_UID, QT_SEQUENCE, "
                                         "ID_MINE_NO) values ('R1', ?, 1, 1)")
                              .arg(QLatin1String(t)),
                          {key});
    // Delete asks for confirmation, so the Yes is queued before the button is triggered.
    script.queue(Answer::Yes);
    w.toolButton(QStringLiteral("Delete"))->trigger();
    EXPECT_EQ(db.count("DB_FORMULA_AREA_MESS"), 0);
    for (const char* t :
         {"DB_SETTED_MINING", "DB_PLAN_MINING", "DB_SETTED_PERAMBULATE", "DB_PLAN_PERAMBULATE"})
        EXPECT_EQ(db.count(QLatin1String(t)), 0) << t;
    // The deleted zoning is no longer current and the register list is back to one row. close then
    // returns true with nothing left to save.
    EXPECT_TRUE(app.Cur_FAQ_UID.isEmpty());
    EXPECT_EQ(w.REG_COMBO()->count(), 1);
    EXPECT_TRUE(w.close());
}

// Closing with unsaved edits asks whether to save. Cancel keeps the window open and close returns
// false; Yes saves the record and lets the window close.
TEST(AreaWindows, UnsavedEditsKeepTheWindowOpenOnCancel) {
    areas_test::PlanDb db;
    MessageScript script;
    FORMULA_Area w;
    w.show();
    typeText(qobject_cast<QLineEdit*>(w.p1DATA(0)), QStringLiteral("未保存"));
    script.queue(Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    script.queue(Answer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(db.count("DB_FORMULA_AREA_MESS"), 1);
}

TEST(AreaWindows, MajorAreaWindow) {
    areas_test::PlanDb db;
    MessageScript script;
    auto& app = common::App();
    // DIC_Kind picks the kind of major area the window handles. With 4, the title and ChCBO show
    // the provincial key-area type, and there is nothing to save yet.
    app.DIC_Kind = 4;
    {
        Big_Area w;
        w.resize(900, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("省级重点矿区（勘查区）"));
        EXPECT_EQ(w.ChCBO()->currentText(), QStringLiteral("4、省级重点矿区（勘查区）"));
        EXPECT_FALSE(w.logic().saveActive());
        typeText(w.p1DATA(0), QStringLiteral("北山铜多金属重点勘查区"));
        typeText(w.p1DATA(1), QStringLiteral("86.25"));
        typeText(w.p1DATA(6), QStringLiteral("2012-06-30"));
        // Four longitude,latitude lines without point numbers, pasted from row 0, column 1.
        QApplication::clipboard()->setText(QStringLiteral(
            "120.0530,30.2015\r\n120.1045,30.2015\r\n120.1045,30.1530\r\n120.0530,30.1530\r\n"));
        w.Area_Flex()->setFocus();
        w.Area_Flex()->setCurrentCell(0, 1);
        QTest::keyClick(w.Area_Flex(), Qt::Key_V, Qt::ControlModifier);
        // A ring-closing row typed but not yet committed is kept by the save.
        w.Area_Flex()->setCurrentCell(4, 1);
        // A single 0 at row 4 opens the editor without committing it. The save still stores the
        // value, so the stored boundary ends with 0,,0, after the last point.
        QTest::keyClick(w.Area_Flex(), Qt::Key_0);
        ASSERT_TRUE(w.Area_Flex()->TxtEdit()->isVisible());
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_TRUE(db.value("select NA_AREA_COORDINATE from DB_MAIN_AREA_MESS")
                        .toString()
                        .endsWith(QStringLiteral("120.0530,30.1530,0,,0,")));
        EXPECT_TRUE(script.shown().empty()) << shownTexts(script).toStdString();
        ASSERT_EQ(w.REG_COMBO()->count(), 2);
        EXPECT_EQ(db.value("select NA_AREA_TYPE from DB_MAIN_AREA_MESS").toString(),
                  QStringLiteral("省级重点矿区（勘查区）"));
        // After the save, the area is shown with three decimals: 86.25 becomes 86.250.
        EXPECT_EQ(w.p1DATA(1)->text(), QStringLiteral("86.250"));
        // The first record of this kind gets sequence 1.
        EXPECT_EQ(db.value("select QT_SEQUENCE from DB_MAIN_AREA_MESS").toInt(), 1);
        grab(&w, QStringLiteral("Big_Area_coords"));
        w.Tab1()->setCurrentIndex(1);
        QApplication::processEvents();
        grab(&w, QStringLiteral("Big_Area_sketch"));

        // An emptied date clears the stored date.
        w.p1DATA(6)->clear();
        emit w.p1DATA(6)->textEdited(QString());
        w.toolButton(QStringLiteral("SAVE"))->trigger();
        EXPECT_TRUE(db.value("select DT_SETTED_DATE from DB_MAIN_AREA_MESS").isNull());
        EXPECT_TRUE(w.close());
    }
    // Destroying the window resets DIC_Kind to 0.
    EXPECT_EQ(app.DIC_Kind, 0);

    // Opened for another kind, the row is not listed.
    app.DIC_Kind = 2;
    Big_Area other;
    EXPECT_EQ(other.REG_COMBO()->count(), 1);
    other.close();
}

TEST(AreaWindows, PickerFillsTheZoningAndRegistryOpensOnce) {
    areas_test::PlanDb db;
    MessageScript script;
    // K1 is a major area of the provincial key-area type, with a four-point boundary for the
    // picker to offer.
    db.conn().execute(QStringLiteral(
        "insert into DB_MAIN_AREA_MESS (DQ_UID, QT_SEQUENCE, NA_AREA_NAME, QT_TOTAL_AREA, "
        "NA_AREA_TYPE, NA_AREA_COORDINATE) values ('K1', 1, '南岭重点区', 33.5, "
        "'省级重点矿区（勘查区）', '1,4,113.1,25.1,113.2,25.1,113.2,25.0,113.1,25.0,0,0,0,')"));

    // registerWindows puts the window factories into the command registry. The NewItem factory
    // builds a FORMULA_Area, owned here by win, and returns nullptr while that instance exists.
    records::areas::registerWindows();
    const shell::MainWindowsInstalled programWindows;
    const auto* factory = shell::CommandRegistry::instance().find(QStringLiteral("NewItem"));
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> win((*factory)(nullptr));
    auto* w = qobject_cast<FORMULA_Area*>(win.get());
    ASSERT_TRUE(w);
    EXPECT_EQ((*factory)(nullptr), nullptr); // one instance
    w->show();

    // Type index 3 makes Command3 open the reference picker for provincial key areas. The timer
    // runs inside its modal loop, as in the zoning test.
    emit w->ChCBO()->activated(3);
    bool seen = false;
    QTimer::singleShot(0, [&]() {
        auto* dlg = qobject_cast<pickers::ReferencePicker*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        seen = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("省级重点矿区（勘查区）选择"));
        ASSERT_EQ(dlg->MEDFLEX()->model()->rowCount(), 1);
        // A filter that matches nothing leaves the list empty, and OK then refuses with
        // 必须选择一个项目....
        dlg->Text1()->setText(QStringLiteral("无此区"));
        dlg->Command1_Click(0); // nothing listed
        EXPECT_EQ(script.lastText(), QStringLiteral("必须选择一个项目..."));
        // A piece of the boundary finds the area too.
        dlg->Text1()->setText(QStringLiteral("113.2"));
        dlg->Command1_Click(0);
    });
    QTest::mouseClick(w->Command3(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The pick fills the reference name, its DQ_UID key and the area, and loads the four-point
    // boundary: five rows including the closing row. It also marks the zoning modified.
    EXPECT_EQ(w->logic().p1DATA(7), QStringLiteral("南岭重点区"));
    EXPECT_EQ(w->logic().p1DATA(16), QStringLiteral("K1"));
    EXPECT_EQ(w->logic().p1DATA(1), QStringLiteral("33.5"));
    EXPECT_EQ(w->logic().grid().Point_Rows, 5);
    EXPECT_TRUE(w->logic().Is_Modified());

    // A major area saved without a boundary gives its name, key and area;
    // the zoning keeps the boundary it has.
    db.conn().execute(QStringLiteral(
        "insert into DB_MAIN_AREA_MESS (DQ_UID, QT_SEQUENCE, NA_AREA_NAME, QT_TOTAL_AREA, "
        "NA_AREA_TYPE) values ('K2', 2, '无界区', 7, '省级重点矿区（勘查区）')"));
    QTimer::singleShot(0, [&]() {
        auto* dlg = qobject_cast<pickers::ReferencePicker*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->Text1()->setText(QStringLiteral("无界区"));
        dlg->Command1_Click(0);
    });
    QTest::mouseClick(w->Command3(), Qt::LeftButton);
    EXPECT_EQ(w->logic().p1DATA(7), QStringLiteral("无界区"));
    EXPECT_EQ(w->logic().p1DATA(16), QStringLiteral("K2"));
    EXPECT_EQ(w->logic().grid().Point_Rows, 5);
    EXPECT_EQ(w->logic().Put_XY_Area(),
              QStringLiteral("1,4,113.1,25.1,113.2,25.1,113.2,25.0,113.1,25.0,0,0,0,"));
    grab(w, QStringLiteral("zoning-after-boundless-pick"));
    // Answering No to the save question lets the window close without saving the picks.
    script.queue(Answer::No);
    EXPECT_TRUE(w->close());
}

TEST(AreaWindows, OpenedFromTheMainWindowMenu) {
    areas_test::PlanDb db;
    MessageScript script;
    records::areas::registerWindows();
    shell::MineSetMain main;
    main.show();
    // The main window's NewItem menu opens the zoning window, reachable through
    // FORMULA_Area::instance(), and hides the main toolbar while it is open.
    main.Toolbar1_ButtonMenuClick(QStringLiteral("NewItem"));
    FORMULA_Area* w = FORMULA_Area::instance();
    ASSERT_TRUE(w);
    EXPECT_FALSE(main.Toolbar1()->isVisible());

    typeText(qobject_cast<QLineEdit*>(w->p1DATA(0)), QStringLiteral("菜单区划"));
    EXPECT_TRUE(w->logic().saveActive());
    EXPECT_FALSE(common::isToolUnavailable(w->toolButton(QStringLiteral("SAVE"))));
    EXPECT_EQ(w->logic().listIndex(), 0);
    w->toolButton(QStringLiteral("SAVE"))->trigger();
    EXPECT_TRUE(script.shown().empty()) << shownTexts(script).toStdString();
    EXPECT_EQ(db.count("DB_FORMULA_AREA_MESS"), 1);
    // Saving also updates the main window: the current area name, status panel 2 and Label2. After
    // processEvents the subwindow is maximized.
    EXPECT_EQ(common::App().Cur_Area_Name, QStringLiteral("菜单区划"));
    EXPECT_EQ(w->logic().p1DATA(0), QStringLiteral("菜单区划"));
    EXPECT_EQ(main.panelText(2), QStringLiteral("当前区划名称：【菜单区划】"));
    EXPECT_EQ(main.Label2()->text(), QStringLiteral("菜单区划"));
    QApplication::processEvents();
    EXPECT_TRUE(main.mdiArea()->currentSubWindow() &&
                main.mdiArea()->currentSubWindow()->isMaximized());
    grab(&main, QStringLiteral("main_with_FORMULA_Area"));

    // The Edit menu reaches the grid: append opens the editor on the entry row.
    w->Tab1()->setCurrentIndex(1);
    // With Edit_Form_Kind 2, the first Edit menu entry appends to the grid and opens its editor;
    // Escape leaves the editor without a value.
    common::App().Edit_Form_Kind = 2;
    main.E_MENU_Click(0);
    EXPECT_TRUE(w->Area_Flex()->TxtEdit()->isVisible());
    QTest::keyClick(w->Area_Flex()->TxtEdit(), Qt::Key_Escape);

    // Deleting it resets the current zoning in the main window.
    script.queue(Answer::Yes);
    // Delete resets the main window's current zoning to 未选定.
    w->toolButton(QStringLiteral("Delete"))->trigger();
    EXPECT_EQ(main.panelText(2), QStringLiteral("当前区划名称：未选定"));
    w->toolButton(QStringLiteral("Exit"))->trigger();
    // Exit's deletion arrives as a DeferredDelete event. Flushing those events here lets the test
    // see the subwindow gone, the instance cleared and the toolbar shown again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(FORMULA_Area::instance());
    EXPECT_TRUE(main.Toolbar1()->isVisible());
}

TEST(AreaWindows, DemoDatabaseRecordsAreShown) {
    areas_test::loadDictionaries();
    QTemporaryDir dir;
    // The demo file is copied into a temporary folder so the test writes only to the copy. The
    // copy is made owner-writable in case the source was read-only.
    const QString path = dir.filePath(QStringLiteral("demo.mdb"));
    ASSERT_TRUE(
        QFile::copy(testsupport::programDir() + QStringLiteral("/demo/示范规划.mdb"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto conn = platform::db::Connection::create();
    conn->openFile(path, QStringLiteral("demo2026"));
    auto& app = common::App();
    // Main_Conn points at the demo database for both windows and is reset at the end.
    app.Main_Conn = conn;
    MessageScript script;
    {
        FORMULA_Area w;
        w.resize(1000, 780);
        w.show();
        // The demo holds at least two register rows. The first zoning is loaded on open, with its
        // type, main minerals containing 钨, more than two boundary rows and nothing to save.
        ASSERT_GE(w.REG_COMBO()->count(), 2);
        EXPECT_EQ(w.REG_COMBO()->currentRow(), 0);
        EXPECT_EQ(w.logic().p1DATA(0), QStringLiteral("赣州市崇义—大余钨锡多金属矿整装勘查区"));
        EXPECT_EQ(w.logic().ChCBOText(), QStringLiteral("3、整装勘查区"));
        EXPECT_TRUE(w.logic().ChTXT(0).contains(QStringLiteral("钨")));
        EXPECT_GT(w.logic().grid().Point_Rows, 2);
        EXPECT_FALSE(w.logic().saveActive());
        QApplication::processEvents();
        grab(&w, QStringLiteral("demo_FORMULA_Area"));
        w.Tab1()->setCurrentIndex(1);
        QApplication::processEvents();
        grab(&w, QStringLiteral("demo_FORMULA_Area_coords"));
        EXPECT_TRUE(w.close());
    }
    // With DIC_Kind 2, the major-area window lists the demo's records of that kind.
    app.DIC_Kind = 2;
    {
        Big_Area w;
        w.resize(900, 700);
        w.show();
        ASSERT_GE(w.REG_COMBO()->count(), 2);
        EXPECT_EQ(w.logic().p1DATA(0), QStringLiteral("赣县稀土重点矿区"));
        w.Tab1()->setCurrentIndex(1);
        QApplication::processEvents();
        grab(&w, QStringLiteral("demo_Big_Area_sketch"));
        EXPECT_TRUE(w.close());
    }
    // Neither window may show any message while loading or closing the demo data.
    EXPECT_TRUE(script.shown().empty()) << shownTexts(script).toStdString();
    app.Main_Conn.reset();
}
