// The overlap check of the main program on the demo zoning, as a user meets
// it: the zoning's rights in their window, a right picked in its list and
// 图查询 pressed, 查重 in the map that opens on it; the report names the
// right it overlaps, the diagram draws both, and a right that only shares an
// edge with its neighbour passes.
#include "common/AppState.h"
#include "common/ProgramWindows.h"
#include "map/FrmMap.h"
#include "map/core/MapLayers.h"
#include "overlap/ui/OverlapCheckWindow.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/MessageBox.h"
#include "records/exploration/PlanWindows.h"
#include "records/mining/MiningWindows.h"
#include "shell/MainWindows.h"
#include "shell/MineSetMain.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString, so the Chinese texts in this file compare correctly.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

class DemoOverlapCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The demo database is copied into the temporary folder and made owner-writable, so the
        // check works on a copy and the program folder's file is left as it is.
        const QString path = dir.filePath(QStringLiteral("demo.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::programDir() + QStringLiteral("/demo/示范规划.mdb"),
                                path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn = platform::db::Connection::create();
        conn->openFile(path, QStringLiteral("demo2026"));
        // The copy is installed as the main connection, and the current zoning is set below,
        // before any window opens, because the record windows and the map read them from the
        // application state.
        common::App().Main_Conn = conn;
        common::App().Printer_Count = 0;
        // The demo zoning with the deliberate overlap, chosen as current.
        common::App().Cur_FAQ_UID = conn->scalar(
            QStringLiteral("SELECT FAQ_UID FROM DB_PLAN_MINING WHERE NA_MINE_NAME = ?"),
            {s("崇义县长坑外围钼铋矿区")}).toString();
        // If the demo right is not found, there is no current zoning, and every step after this
        // would test nothing.
        ASSERT_FALSE(common::App().Cur_FAQ_UID.isEmpty());
        common::App().Cur_Area_Name =
            conn->scalar(QStringLiteral("SELECT NA_AREA_NAME FROM DB_FORMULA_AREA_MESS WHERE "
                                        "FAQ_UID = ?"),
                         {common::App().Cur_FAQ_UID})
                .toString();
        common::App().Program_Dir = dir.path(); // the map keeps its styles there
        // The layers are reset to the defaults so that layer changes made by an earlier test do
        // not carry into this map.
        map::Map_Layers() = map::Default_Map_Layers();
        // Registering the record windows lets the toolbar commands NewCItem and NewTItem open
        // them.
        records::mining::registerWindows();
        records::exploration::registerPlanWindows();
        main.fillStatusBar();
        main.show();
    }
    void TearDown() override {
        // The map is deleted first, then the record windows are closed, and the posted deferred
        // deletes are run so that the closed windows are gone before the members below are
        // destroyed.
        delete map::FrmMap::instance();
        main.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the rights of the main window's `command`, picks `name` in the
    // list, presses 图查询, then 查重 in the map, and returns the report that
    // the check window shows; `inWindow` runs on the open check window.
    template <class Window>
    QString check(const char* command, const QString& name,
                  const std::function<void(overlap::FrmMapCdjy*)>& inWindow = {}) {
        // The toolbar command opens the rights window, and its instance is then reached through
        // Window::instance; a missing window ends the check with an empty report.
        main.Toolbar1_ButtonMenuClick(QString::fromLatin1(command));
        Window* w = Window::instance();
        if (!w) {
            ADD_FAILURE() << "no window for " << command;
            return {};
        }
        const QStringList entries = w->logic().listEntries();
        // The first entry whose text contains name is taken, so a name that is part of another
        // entry's text would pick whichever is listed first.
        int row = -1;
        for (int i = 0; i < entries.size() && row < 0; ++i)
            if (entries[i].contains(name))
                row = i;
        if (row < 0) {
            ADD_FAILURE() << "not listed: " << name.toStdString();
            return {};
        }
        testsupport::clickCell(w->REG_COMBO(), row, 0);
        // The click on column 0 of the list must move the window's current index to that row,
        // because 图查询 opens the map on that right.
        EXPECT_EQ(w->logic().currentIndex, row);
        testsupport::saveShot(&main, "ZEN_SHOTS", QStringLiteral("overlap_rights_") +
                                                      QString::fromLatin1(command));
        QString shown;
        // The handler is registered before the map opens because the check window is modal: 查重
        // below returns only after this handler has read the report and pressed 退 出.
        testsupport::whenModal([&](QWidget* m) {
            auto* win = qobject_cast<overlap::FrmMapCdjy*>(m);
            if (!win) {
                ADD_FAILURE() << "not the check window: " << m->objectName().toStdString();
                m->close();
                return;
            }
            EXPECT_EQ(win->windowTitle(), s("查重叠"));
            // The report is copied before inWindow runs and before the window is closed; if the
            // handler never runs, check returns an empty string and every expectation on the
            // report fails.
            shown = win->oTxtResult->toPlainText();
            if (inWindow)
                inWindow(win);
            win->Command1[2]->click(); // 退 出
        });
        w->toolButton(QStringLiteral("Map"))->trigger(); // 图查询
        map::FrmMap* m = map::FrmMap::instance();
        if (!m) {
            ADD_FAILURE() << "no map for " << name.toStdString();
            return {};
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        // Status field 4 of the map must show the picked right, which proves that 图查询 carried the
        // selection over.
        EXPECT_EQ(m->statusText(4), name); // selected on the map
        testsupport::saveShot(m, "ZEN_SHOTS", QStringLiteral("overlap_map_") +
                                                  QString::fromLatin1(command));
        auto* check = m->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
                          ->findChild<QAction*>(QStringLiteral("Check"));
        EXPECT_EQ(check->text(), s("查重"));
        // The trigger blocks while the modal check window is open, and it returns once the handler
        // above has closed it.
        check->trigger();
        m->close();
        // The map and then the rights window are closed, and deferred deletes are run after each,
        // so the next check starts with neither instance alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->toolButton(QStringLiteral("Exit"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }

    // Members are destroyed in reverse order: main goes first, while the installed windows and the
    // message script still exist; conn is released before dir removes the copied database, and
    // state restores the application state last of all.
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    platform::db::ConnectionPtr conn;
    // Every message box the program shows during a test is caught here, so a test can require that
    // none appeared.
    platform::ui::MessageScript script;
    shell::MainWindowsInstalled windows;
    shell::MineSetMain main;
};

TEST_F(DemoOverlapCheck, TheDeliberateOverlapIsReportedAndDrawn) {
    QStringList diagramList;
    // Starts false, so the expectation fails unless the callback ran and found 简 图 enabled.
    bool diagramEnabled = false;
    const QString report = check<records::mining::Frm_PLAN_MINING>(
        "NewCItem", s("崇义县长坑外围钼铋矿区"), [&](overlap::FrmMapCdjy* w) {
            diagramEnabled = w->Command1[1]->isEnabled();
            // The diagram dialog is also modal, so its handler is queued before 简 图 is clicked; it
            // collects column 2 of each row of BGlist, which are the names drawn.
            testsupport::whenModal([&](QWidget* d) {
                EXPECT_EQ(d->objectName(), QStringLiteral("FrmMapCheck"));
                EXPECT_EQ(d->windowTitle(), s("简图"));
                if (auto* list = d->findChild<QTableWidget*>(QStringLiteral("BGlist")))
                    for (int r = 0; r < list->rowCount(); ++r)
                        diagramList << list->item(r, 2)->text();
                testsupport::saveShot(d, "ZEN_SHOTS", QStringLiteral("overlap_diagram"));
                d->close();
            });
            testsupport::saveShot(w, "ZEN_SHOTS", QStringLiteral("overlap_report"));
            w->Command1[1]->click(); // 简 图
        });
    EXPECT_TRUE(report.contains(s("被检查区域：崇义县长坑外围钼铋矿区(G50E009005)  【拟设采矿权区】")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(s("② 与已设采矿权项目重叠：")));
    EXPECT_TRUE(report.contains(s("\n  崇义县长坑钨矿\n  区域坐标: \n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(s("① 与已设探矿权项目不重叠")));
    EXPECT_TRUE(report.endsWith(s("-------检验未通过\n")));
    EXPECT_TRUE(diagramEnabled);
    // The diagram must list exactly the checked right and the one it overlaps, in that order.
    EXPECT_EQ(diagramList, (QStringList{s("崇义县长坑外围钼铋矿区"), s("崇义县长坑钨矿")}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DemoOverlapCheck, ARightSharingOnlyAnEdgeWithItsNeighbourPasses) {
    // 左拔东 lies against the whole east edge of the existing right 左拔.
    bool diagramEnabled = true;
    const QString report = check<records::exploration::Frm_PLAN_PERAMBULATE>(
        "NewTItem", s("江西省大余县左拔东锡矿详查"), [&](overlap::FrmMapCdjy* win) {
            diagramEnabled = win->Command1[1]->isEnabled();
            testsupport::saveShot(win, "ZEN_SHOTS", QStringLiteral("overlap_report_pass"));
        });
    EXPECT_TRUE(report.contains(s("被检查区域：江西省大余县左拔东锡矿详查(G50E010006)  【拟设探矿权区】")))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(s("\n  ④ 与拟设采矿权项目不重叠\n-------检验通过\n")))
        << report.toStdString();
    // A neighbour that only touches the edge must not appear anywhere in the report.
    EXPECT_FALSE(report.contains(s("江西省大余县左拔锡矿普查")));
    EXPECT_FALSE(diagramEnabled);
    EXPECT_TRUE(script.shown().empty());
}

} // namespace
