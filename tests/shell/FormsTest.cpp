// The login dialog and the main window driven as a user would, offscreen.
#include "common/AppState.h"
#include "shell/CommandRegistry.h"
#include "shell/LogON.h"
#include "shell/MineSetMain.h"
#include "shell/Runtime.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace shelltest {

// Same setup as the error tests: side databases are opened once the base fixture is ready.
class FormsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
};

TEST_F(FormsTest, LoginDialogRefusesThenLogsIn) {
    PlanOptions opts;
    opts.password = QStringLiteral("demo2026");
    opts.zonings = {QStringLiteral("示范区划")};
    // The plan has one zoning, which a successful login must make current; the settings file
    // written next points the dialog at this plan.
    const QString db = makePlan(QStringLiteral("示范规划.mdb"), opts);
    QFile ini(path(QStringLiteral("nrqszfa.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Zenvora]\r\nDSN=" + db + "\r\n").toUtf8());
    ini.close();

    shell::LogON dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("用户登录"));
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.Text1[0]->setFocus();
    QTest::keyClicks(dlg.Text1[0], QStringLiteral("admin"));
    // Return in the user field moves focus to the password field, and Return there moves it on to
    // the confirm button rather than submitting.
    QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
    EXPECT_TRUE(dlg.Text1[1]->hasFocus());
    EXPECT_EQ(dlg.Text1[1]->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dlg.Text1[1], QStringLiteral("nope"));
    QTest::keyClick(dlg.Text1[1], Qt::Key_Return);
    EXPECT_TRUE(dlg.Command1[0]->hasFocus());
    // A wrong password shows the invalid-login message, clears both fields, counts one failure and
    // keeps the dialog open.
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    ASSERT_FALSE(script->shown().empty());
    EXPECT_EQ(script->shown().back().text, QStringLiteral("输入的用户名/密码无效! 请重新输入。"));
    EXPECT_TRUE(dlg.Text1[0]->text().isEmpty());
    EXPECT_TRUE(dlg.Text1[1]->text().isEmpty());
    EXPECT_EQ(dlg.logic.Fail_Count, 1);
    EXPECT_TRUE(dlg.isVisible());

    script->clear();
    QTest::keyClicks(dlg.Text1[0], QStringLiteral("admin"));
    QTest::keyClicks(dlg.Text1[1], QStringLiteral("demo2026"));
    // The right password closes the dialog as accepted with no message, and the single zoning
    // becomes the current area.
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(common::App().Cur_Area_Name, QStringLiteral("示范区划"));
    EXPECT_TRUE(endRequests.empty());
}

TEST_F(FormsTest, LoginTabOrderAndLayout) {
    shell::LogON dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // 4155 x 1860 twips at 15 twips a pixel.
    EXPECT_EQ(dlg.size(), QSize(277, 124));
    EXPECT_EQ(dlg.Command1[0]->text(), QStringLiteral("确认"));
    EXPECT_EQ(dlg.Command1[1]->text(), QStringLiteral("取消"));
    EXPECT_EQ(dlg.Command1[2]->text(), QStringLiteral("【设置】"));
    EXPECT_EQ(dlg.Text1[0]->maxLength(), 15);
    EXPECT_EQ(dlg.Text1[1]->maxLength(), 15);
    dlg.Text1[0]->setFocus();
    // Tab is sent to whichever widget holds focus, so each step starts where the last one ended;
    // the order wraps from the settings button back to the user field.
    QWidget* expected[] = {dlg.Text1[1], dlg.Command1[0], dlg.Command1[1], dlg.Command1[2],
                           dlg.Text1[0]};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Escape does not leave the login.
    QTest::keyClick(dlg.Text1[0], Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(endRequests.empty());
}

// Cancel does more than close the dialog: it asks the program to end, exactly once.
TEST_F(FormsTest, LoginCancelEndsTheProgram) {
    shell::LogON dlg;
    dlg.show();
    QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    EXPECT_EQ(endRequests.size(), 1u);
}

TEST_F(FormsTest, MainWindowDispatchAndStatusBar) {
    auto& app = common::App();
    shell::MineSetMain w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zenvora软件 - V3.1.0"));
    EXPECT_EQ(w.Label2()->text(), QStringLiteral("未选定"));
    w.show();

    // A command that needs a zoning refuses while none is current, and a command with no window
    // registered reports that its window is not built.
    w.Toolbar1_ButtonMenuClick(QStringLiteral("CKItem"));
    EXPECT_EQ(script->lastText(), QStringLiteral("请先在区划管理中选择区划！"));
    w.Toolbar1_ButtonMenuClick(QStringLiteral("TOTAL"));
    EXPECT_EQ(script->lastText(), QStringLiteral("“区划数据统计”的窗口尚未建立。"));

    // A registered record window hides the toolbar and the status bar until it closes.
    int made = 0;
    // The check inside the factory shows that the DIC4 command sets DIC_Kind to 4 before it
    // creates the window.
    shell::CommandRegistry::instance().registerWindow(QStringLiteral("DIC4"), [&](QWidget* parent) {
        ++made;
        auto* rec = new QLabel(QStringLiteral("record"), parent);
        EXPECT_EQ(common::App().DIC_Kind, 4);
        return rec;
    });
    w.fillStatusBar();
    w.Toolbar1_ButtonMenuClick(QStringLiteral("DIC4"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(w.Toolbar1()->isVisible());
    EXPECT_FALSE(w.MAINBAR()->isVisible());
    // Check_ChildForms(0) is true while the record window is open.
    EXPECT_TRUE(w.Check_ChildForms(0));
    w.mdiArea()->closeAllSubWindows();
    // Closing the sub-windows only schedules their deletion; running the deferred deletes here
    // lets the window react to their removal before the toolbar and status bar are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.Toolbar1()->isVisible());
    EXPECT_TRUE(w.MAINBAR()->isVisible());
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));

    app.Gov_Code = QStringLiteral("110000");
    app.Gov_Name = QStringLiteral("北京市");
    app.DB_Path = QStringLiteral("/plans/a.mdb");
    app.Cur_FAQ_UID = zoningKey(0);
    app.Cur_Area_Name = QStringLiteral("示范区划");
    // With code, name, path and zoning set, the panels show the code and name, the zoning in
    // brackets, the database path and today's date as yyyy-MM-dd. The banner label shows the bare
    // zoning name.
    w.fillStatusBar();
    EXPECT_EQ(w.panelText(1), QStringLiteral("110000 北京市"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("当前区划名称：【示范区划】"));
    EXPECT_EQ(w.panelText(3), QStringLiteral("/plans/a.mdb"));
    EXPECT_EQ(w.panelText(4), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(w.Label2()->text(), QStringLiteral("示范区划"));

    // The Edit menu forwards to the registered grid of the window kind.
    int forwarded = 0;
    int lastCmd = 0;
    // The Edit menu passes its item index to the target registered for the current Edit_Form_Kind;
    // kind 4 has none, so the second click reaches nothing.
    shell::CommandRegistry::instance().registerEditTarget(2, [&](int cmd) {
        ++forwarded;
        lastCmd = cmd;
    });
    app.Edit_Form_Kind = 2;
    w.E_MENU_Click(4);
    EXPECT_EQ(lastCmd, 4);
    EXPECT_EQ(forwarded, 1);
    app.Edit_Form_Kind = 4; // the mining-right windows get nothing
    w.E_MENU_Click(0);
    EXPECT_EQ(forwarded, 1);
    shell::CommandRegistry::instance().unregisterEditTarget(2);

    // Closing runs the closing steps: the zoning goes to para.sys.
    w.close();
    // A fresh connection reads the stored key back from the first parameter of 系统参数表.
    auto c = platform::db::Connection::create();
    c->openFile(path(QStringLiteral("para.sys")), QString());
    EXPECT_EQ(c->scalar(QStringLiteral("select 参数1 from 系统参数表")).toString(), zoningKey(0));
}

TEST_F(FormsTest, ToolbarButtonsAndMenusAsTheUserSeesThem) {
    shell::MineSetMain w;
    struct Button {
        const char* key;
        const char* caption;
        const char* toolTip;
        const char* items; // menu items in order, "-" for a separator, joined by "|"
    } buttons[] = {
        {"Management", "区划管理", "新建、打开Zenvora", "区划管理(&D)|-|选择区划(&S)|-|退出(&E)"},
        {"REPORT", "区划附表", "设置区划附表",
         "附表1 区划基本情况表(&B)|-|附表2 已设探矿权基本情况表(&T)|附表3 "
         "已设采矿权基本情况表(&C)|-|附表4 拟设探矿权基本情况表(&E)|附表5 "
         "拟设采矿权基本情况表(&M)"},
        {"DATA", "数据维护", "数据上报导出、导入",
         "当前区划数据上报导出(&E)|区划数据导入(&I)|-|国家规划矿区(&G)|"
         "对国民经济具有重要价值的矿区(&Z)|整装勘查区(&K)|省级重点矿区（勘查区）(&P)|"
         "一般矿区（勘查区）(&C)|-|区划数据统计(&T)|-|数据转换通用GIS格式(&G)|-|区划数据检查(&D)"},
        {"SYSSET", "系统设置", "连接外部矿业权数据库", ""},
        {"EXIT", "退出", "退出Zenvora软件", ""},
        {"help", "帮助", "系统帮助信息", ""},
    };
    const auto shown =
        w.Toolbar1()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList order;
    // Only direct-child buttons with an object name count; names starting with qt_ belong to Qt's
    // own toolbar buttons and are skipped.
    for (auto* b : shown)
        if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")))
            order << b->objectName();
    QStringList expectedOrder;
    for (const auto& b : buttons)
        expectedOrder << QString::fromLatin1(b.key);
    EXPECT_EQ(order, expectedOrder);
    for (const auto& b : buttons) {
        QToolButton* tb = w.toolButton(QString::fromLatin1(b.key));
        ASSERT_TRUE(tb) << b.key;
        EXPECT_EQ(tb->text(), QString::fromUtf8(b.caption)) << b.key;
        EXPECT_EQ(tb->toolTip(), QString::fromUtf8(b.toolTip)) << b.key;
        QStringList items;
        if (QMenu* m = tb->menu())
            for (QAction* a : m->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items.join(QLatin1Char('|')), QString::fromUtf8(b.items)) << b.key;
    }

    // Which commands ask for a current zoning first.
    const char* needZoning[] = {"BasicInfo", "TKItem", "CKItem", "NewTItem",
                                "NewCItem",  "EXPORT", "TEST"};
    int n = 0;
    // commandTable returns the array and writes its length into n; every entry must ask for a
    // zoning exactly when its key is in the list above.
    const shell::CommandInfo* table = shell::MineSetMainLogic::commandTable(&n);
    for (int i = 0; i < n; ++i) {
        bool expected = false;
        for (const char* k : needZoning)
            expected = expected || QLatin1String(k) == QLatin1String(table[i].key);
        EXPECT_EQ(table[i].needsZoning, expected) << table[i].key;
    }

    // The Edit menu of the coordinate grids.
    QStringList edit;
    for (QAction* a : w.EDIT_MENU()->actions())
        edit << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(w.EDIT_MENU()->title(), QStringLiteral("编辑"));
    EXPECT_EQ(edit.join(QLatin1Char('|')),
              QStringLiteral("追加(&A)|插入(&I)|删除(&Y)|-|剪切(&T)|复制(&C)|粘贴(&P)"));
}

TEST_F(FormsTest, ImportAndModalCommands) {
    auto& app = common::App();
    auto& reg = shell::CommandRegistry::instance();
    shell::MineSetMain w;
    w.show();
    w.fillStatusBar();

    // The import's Load asks for the source; cancelled there, nothing stays open.
    struct Case {
        int dlgReturn;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    // Dlg_Return, set by the factory, is what the import reads as the answer to its source
    // question: 0 cancels, while 1 goes on to run the dialog.
    for (const auto& c : cases) {
        bool executed = false, destroyed = false;
        reg.registerWindow(QStringLiteral("IMPORT"), [&](QWidget* parent) {
            auto* dlg = new QDialog(parent);
            QObject::connect(dlg, &QObject::destroyed, [&] { destroyed = true; });
            // The timer is bound to the dialog, so it cannot fire once the dialog is gone;
            // executed therefore shows whether the dialog got to run before its deletion.
            QTimer::singleShot(0, dlg, [&, dlg] {
                executed = true;
                dlg->accept();
            });
            common::App().Dlg_Return = c.dlgReturn;
            return dlg;
        });
        w.Toolbar1_ButtonMenuClick(QStringLiteral("IMPORT"));
        // processEvents runs any pending timer or deletion before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(executed, c.shown) << c.dlgReturn;
        EXPECT_TRUE(destroyed) << c.dlgReturn;
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    }
    reg.unregisterWindow(QStringLiteral("IMPORT"));

    // A zoning chosen in the modal picker shows in the banner and panel 2.
    reg.registerWindow(QStringLiteral("SelectItem"), [&](QWidget* parent) {
        auto* dlg = new QDialog(parent);
        // The picker sets the zoning from inside its own event loop and accepts; the main window
        // must then refresh the banner and panel 2.
        QTimer::singleShot(0, dlg, [dlg] {
            common::App().Cur_FAQ_UID = zoningKey(0);
            common::App().Cur_Area_Name = QStringLiteral("新区划");
            dlg->accept();
        });
        return dlg;
    });
    // Clearing the key first means the new name can only come from the picker.
    app.Cur_FAQ_UID.clear();
    w.Toolbar1_ButtonMenuClick(QStringLiteral("SelectItem"));
    EXPECT_EQ(w.Label2()->text(), QStringLiteral("新区划"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("当前区划名称：【新区划】"));
    reg.unregisterWindow(QStringLiteral("SelectItem"));
}

TEST_F(FormsTest, ExitMenuItemAndExitButtonBothRunTheClosingSteps) {
    struct Case {
        const char* how;
        int zoning; // -1: none current
    } cases[] = {{"menu", 1}, {"button", 2}, {"menu", -1}};
    // The menu item Exit and the toolbar button EXIT are two routes to the same closing steps; the
    // last case has no current zoning.
    for (const auto& c : cases) {
        // Side databases are reopened on each pass because the closing steps release Para_Conn.
        openSideDatabases();
        auto& app = common::App();
        app.Cur_FAQ_UID = c.zoning < 0 ? QString() : zoningKey(c.zoning);
        // An empty scratch file is created so the test can see the closing steps delete it.
        const QString scratch = shell::scratchFile(QStringLiteral("NRVSETPELLUND.MDB"));
        {
            QFile f(scratch);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        shell::MineSetMain w;
        w.show();
        if (QLatin1String(c.how) == QLatin1String("menu"))
            w.Toolbar1_ButtonMenuClick(QStringLiteral("Exit"));
        else
            QTest::mouseClick(w.toolButton(QStringLiteral("EXIT")), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible()) << c.how;
        EXPECT_FALSE(QFile::exists(scratch)) << c.how;
        EXPECT_FALSE(app.Para_Conn) << c.how;
        auto para = platform::db::Connection::create();
        para->openFile(path(QStringLiteral("para.sys")), QString());
        // para.sys must hold the zoning key that was current, or an empty value when none was.
        EXPECT_EQ(para->scalar(QStringLiteral("select 参数1 from 系统参数表")).toString(),
                  app.Cur_FAQ_UID)
            << c.how << c.zoning;
        para->close();
    }
}

} // namespace shelltest
