// The login dialog and the main window driven as a user would, offscreen.
#include "common/AppState.h"
#include "shell/CommandRegistry.h"
#include "shell/LogON.h"
#include "shell/MineSetMain.h"
#include "tests/shell/ShellFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace shelltest {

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
    QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
    EXPECT_TRUE(dlg.Text1[1]->hasFocus());
    EXPECT_EQ(dlg.Text1[1]->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dlg.Text1[1], QStringLiteral("nope"));
    QTest::keyClick(dlg.Text1[1], Qt::Key_Return);
    EXPECT_TRUE(dlg.Command1[0]->hasFocus());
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
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_TRUE(script->shown().empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(common::App().Cur_Area_Name, QStringLiteral("示范区划"));
    EXPECT_TRUE(endRequests.empty());
}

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

    w.Toolbar1_ButtonMenuClick(QStringLiteral("CKItem"));
    EXPECT_EQ(script->lastText(), QStringLiteral("请先在区划管理中选择区划！"));
    w.Toolbar1_ButtonMenuClick(QStringLiteral("TOTAL"));
    EXPECT_EQ(script->lastText(), QStringLiteral("“区划数据统计”的窗口尚未建立。"));

    // A registered record window hides the toolbar and the status bar until it closes.
    int made = 0;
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
    EXPECT_TRUE(w.Check_ChildForms(0));
    w.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.Toolbar1()->isVisible());
    EXPECT_TRUE(w.MAINBAR()->isVisible());
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));

    app.Gov_Code = QStringLiteral("110000");
    app.Gov_Name = QStringLiteral("北京市");
    app.DB_Path = QStringLiteral("/plans/a.mdb");
    app.Cur_FAQ_UID = zoningKey(0);
    app.Cur_Area_Name = QStringLiteral("示范区划");
    w.fillStatusBar();
    EXPECT_EQ(w.panelText(1), QStringLiteral("110000 北京市"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("当前区划名称：【示范区划】"));
    EXPECT_EQ(w.panelText(3), QStringLiteral("/plans/a.mdb"));
    EXPECT_EQ(w.panelText(4), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(w.Label2()->text(), QStringLiteral("示范区划"));

    // The Edit menu forwards to the registered grid of the window kind.
    int forwarded = 0;
    shell::CommandRegistry::instance().registerEditTarget(2, [&] { ++forwarded; });
    app.Edit_Form_Kind = 2;
    w.E_MENU_Click(4);
    EXPECT_EQ(app.Edit_Cmd, 4);
    EXPECT_EQ(forwarded, 1);
    app.Edit_Form_Kind = 4; // the mining-right windows get nothing
    w.E_MENU_Click(0);
    EXPECT_EQ(forwarded, 1);
    shell::CommandRegistry::instance().unregisterEditTarget(2);

    // Closing runs the closing steps: the zoning goes to para.sys.
    w.close();
    auto c = platform::db::Connection::create();
    c->openFile(path(QStringLiteral("para.sys")), QString());
    EXPECT_EQ(c->scalar(QStringLiteral("select 参数1 from 系统参数表")).toString(), zoningKey(0));
}

} // namespace shelltest
