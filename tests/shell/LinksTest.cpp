// Registration links: stored settings, protected passwords, which links are
// opened, and the link test against an Access-file link and a PostgreSQL
// data source.
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "shell/LinkParams.h"
#include "shell/SecretStore.h"
#include "shell/SysParmSetLogic.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/PgFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace shelltest {

using platform::db::Connection;

// Fixture for link tests: the shell setup runs first, then the side databases, so the parameter
// table behind Para_Conn is available.
class LinkTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
    // A registration database kept as a file, with both test tables.
    QString makeRegistrationFile(const QString& name, const QString& password = {}) {
        const QString f = path(name);
        auto c = Connection::create();
        // With the default empty password the file is created without one; each table has just a
        // 许可证号 column, which is enough for the link test.
        c->createFile(f, password);
        c->execute(QStringLiteral("CREATE TABLE 采矿申请登记 (许可证号 VARCHAR(30))"));
        c->execute(QStringLiteral("CREATE TABLE 勘查项目登记 (许可证号 VARCHAR(30))"));
        c->close();
        return f;
    }
    // Replaces the whole parameter table with a single row. The values follow the column list:
    // 参数1, then allowed, mode, source, user and password for link 0, then the same five for link
    // 1.
    void storeRow(const QVariantList& values) {
        auto& para = common::App().Para_Conn;
        para->execute(QStringLiteral("DELETE FROM 系统参数表"));
        para->execute(
            QStringLiteral(
                "INSERT INTO 系统参数表 (参数1, 允许采矿权连接, 采矿权连接方式, 采矿权数据源名, "
                "采矿权用户名, 采矿权密码, 允许探矿权连接, 探矿权连接方式, 探矿权数据源名, "
                "探矿权用户名, 探矿权密码) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            values);
    }
    // A k of 0 reads link 0's password column and any other k reads link 1's; it returns the raw
    // stored text, without unprotecting it.
    QString storedPassword(int k) {
        return common::App()
            .Para_Conn
            ->scalar(k == 0 ? QStringLiteral("select 采矿权密码 from 系统参数表")
                            : QStringLiteral("select 探矿权密码 from 系统参数表"))
            .toString();
    }
};

TEST(SecretStore, RoundTripAndKeyFileMode) {
    const QString secret = QStringLiteral("口令-p@ss;word}");
    // The secret mixes Chinese text with punctuation, so the round trip is checked on more than
    // plain ASCII.
    const QString stored = shell::protectSecret(secret);
    EXPECT_TRUE(shell::isProtectedValue(stored));
    EXPECT_FALSE(stored.contains(secret));
    EXPECT_NE(shell::protectSecret(secret), stored); // a fresh nonce each time
    bool ok = false;
    EXPECT_EQ(shell::unprotectSecret(stored, &ok), secret);
    EXPECT_TRUE(ok);
    // A value not in protected form comes back unchanged with ok true, so a plain password from an
    // older row can still be read.
    EXPECT_EQ(shell::unprotectSecret(QStringLiteral("plain"), &ok), QStringLiteral("plain"));
    EXPECT_TRUE(ok);
    // An empty secret stays empty: nothing is wrapped around it.
    EXPECT_EQ(shell::protectSecret(QString()), QString());
    // A damaged value gives nothing rather than garbage.
    QString damaged = stored;
    // The third character from the end is swapped between A and B, so the value changes whatever
    // that character held.
    damaged[damaged.size() - 3] =
        damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(shell::unprotectSecret(damaged, &ok), QString());
    EXPECT_FALSE(ok);
    struct stat st {};
    // Protecting must have created the key file, and its mode must allow only the owner to read
    // and write it (0600).
    ASSERT_EQ(::stat(QFile::encodeName(shell::secretKeyPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LinkTest, EmptyTableGivesFalseAndSaveAppendsResetRow) {
    // Emptying the table makes Get_LinkParm return false. Save then appends a row with the reset
    // values, so the second read succeeds.
    common::App().Para_Conn->execute(QStringLiteral("DELETE FROM 系统参数表"));
    shell::Init_LinkParm();
    EXPECT_FALSE(shell::Get_LinkParm());
    shell::Save_LinkParm();
    EXPECT_TRUE(shell::Get_LinkParm());
    // The reset values, seen on link 0: not allowed, mode 1, ODBC, no source and no connection.
    const auto& l = common::App().Ext_Link[0];
    EXPECT_FALSE(l.Allow);
    EXPECT_EQ(l.Link_Mode, 1);
    EXPECT_TRUE(l.Is_ODBC);
    EXPECT_TRUE(l.Source.isEmpty());
    EXPECT_FALSE(l.Conn);
}

TEST_F(LinkTest, PasswordsAreStoredProtectedAndPlainOnesAreRead) {
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"), QStringLiteral("regpw"));
    // An older installation kept the password in plain text.
    storeRow({QString(), 1, 3, reg, QString(), QStringLiteral("regpw"), 2, 3, reg, QString(),
              QStringLiteral("x")});
    // Because link 0 is allowed, reading it also opens it, so Connected and Conn are both set as
    // soon as Get_LinkParm returns.
    ASSERT_TRUE(shell::Get_LinkParm());
    auto& app = common::App();
    EXPECT_TRUE(app.Ext_Link[0].Allow);
    EXPECT_TRUE(app.Ext_Link[0].Connected);
    EXPECT_TRUE(app.Ext_Link[0].Conn);
    EXPECT_EQ(app.Ext_Link[0].Password, QStringLiteral("regpw"));
    EXPECT_FALSE(app.Ext_Link[1].Allow); // 2 reads as not allowed

    // Saving writes the password in protected form even though it was read in plain text.
    shell::Save_LinkParm();
    EXPECT_TRUE(shell::isProtectedValue(storedPassword(0)));
    EXPECT_FALSE(storedPassword(0).contains(QStringLiteral("regpw")));
    // para.sys as a file holds no clear password either.
    app.Para_Conn->close();
    QFile f(path(QStringLiteral("para.sys")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("regpw"));
    f.close();
    openSideDatabases();
    // A fresh read must unprotect the stored value back to regpw and open the link again with it.
    shell::Init_LinkParm();
    ASSERT_TRUE(shell::Get_LinkParm());
    EXPECT_EQ(app.Ext_Link[0].Password, QStringLiteral("regpw"));
    EXPECT_TRUE(app.Ext_Link[0].Conn);
}

TEST_F(LinkTest, ALinkNotAllowedIsNotOpened) {
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"));
    auto& app = common::App();
    // An open connection from earlier is dropped as well.
    app.Ext_Link[1].Conn = Connection::create();
    app.Ext_Link[1].Conn->openFile(reg, QString(), true);
    // Both allowed flags are 0, so Get_LinkParm must leave link 0 closed and close link 1's
    // existing connection.
    storeRow({QString(), 0, 3, reg, QString(), QString(), 0, 3, reg, QString(), QString()});
    ASSERT_TRUE(shell::Get_LinkParm());
    EXPECT_FALSE(app.Ext_Link[0].Conn);
    EXPECT_FALSE(app.Ext_Link[1].Conn);
    EXPECT_FALSE(app.Ext_Link[0].Connected);
}

TEST_F(LinkTest, OpenLinkCases) {
    auto& app = common::App();
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"), QStringLiteral("pw"));
    auto& l = app.Ext_Link[0];
    // The file link used throughout the tests: not ODBC, mode 3.
    l.Is_ODBC = false;
    l.Link_Mode = 3;

    l.Source.clear();
    EXPECT_FALSE(shell::Open_LinkDB(0)); // no source: never opened

    l.Source = reg;
    l.Password = QStringLiteral("pw");
    // With the right password the file opens and the connection is kept on the link.
    EXPECT_TRUE(shell::Open_LinkDB(0));
    EXPECT_TRUE(l.Conn);

    l.Password = QStringLiteral("bad"); // a failed test after a success drops the link
    EXPECT_FALSE(shell::Open_LinkDB(0));
    EXPECT_FALSE(l.Conn);

    // A file without the test table fails.
    const QString other = makeRegistrationFile(QStringLiteral("other.mdb"));
    {
        auto c = Connection::create();
        c->openFile(other, QString());
        c->execute(QStringLiteral("DROP TABLE 采矿申请登记"));
    }
    l.Source = other;
    l.Password.clear();
    EXPECT_FALSE(shell::Open_LinkDB(0));
    // Link 1 becomes a copy of link 0 without the connection. The file still has 勘查项目登记, so link 1
    // passes where link 0 failed.
    app.Ext_Link[1] = l;
    app.Ext_Link[1].Conn.reset();
    EXPECT_TRUE(shell::Open_LinkDB(1)); // link 1 tests 勘查项目登记
    // There are only two links, so index 2 gives false.
    EXPECT_FALSE(shell::Open_LinkDB(2));
}

class SettingsDialogTest : public LinkTest {};

TEST_F(SettingsDialogTest, PageAcceptRules) {
    shell::SysParmSetLogic logic;
    // The driver and data-source lists are injected, so the test does not depend on what the
    // machine's driver manager reports.
    logic.listDrivers = [] {
        return QStringList{QStringLiteral("PostgreSQL Unicode"),
                           QStringLiteral("Oracle 19 ODBC driver")};
    };
    logic.listDataSources = [] { return QStringList{QStringLiteral("zen_reg")}; };
    logic.Form_Load();
    // With these lists Form_Load preselects no driver.
    EXPECT_EQ(logic.driverIndex, -1);
    auto& app = common::App();

    logic.openLinkPage(1);
    EXPECT_EQ(logic.pageTitle, QStringLiteral("设置数据库连接 - 探矿权"));
    EXPECT_TRUE(logic.pageVisible);
    // Option 0 is the data-source page. Without a chosen driver, OK is refused and the driver
    // message is shown.
    logic.option = 0;
    logic.dsnText = QStringLiteral("zen_reg");
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(), QStringLiteral("请在设置中选择ODBC数据驱动程序..."));
    // The second listed driver gives Link_Mode 2 and the first gives 1, so the mode follows the
    // chosen driver.
    logic.driverIndex = 1;
    EXPECT_TRUE(logic.cmdOK_Click()); // the page closes; the test fails quietly
    EXPECT_EQ(app.Ext_Link[1].Link_Mode, 2);
    EXPECT_EQ(logic.link[1].rlab, QStringLiteral("未通过测试"));
    logic.openLinkPage(1);
    logic.driverIndex = 0;
    logic.cmdOK_Click();
    EXPECT_EQ(app.Ext_Link[1].Link_Mode, 1);

    // Access file: a bare name is refused, a missing extension is added.
    logic.openLinkPage(0);
    // Option 1 is the file page. A bare name with no folder is refused with the format message.
    logic.option = 1;
    logic.Text4 = QStringLiteral("reg");
    script->clear();
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(),
              QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！"));
    // Once reg.mdb exists, a full path without an extension is accepted and .mdb is appended; the
    // new file passes the test.
    makeRegistrationFile(QStringLiteral("reg.mdb"));
    logic.Text4 = path(QStringLiteral("reg"));
    EXPECT_TRUE(logic.cmdOK_Click());
    EXPECT_EQ(app.Ext_Link[0].Source, path(QStringLiteral("reg.mdb")));
    EXPECT_EQ(app.Ext_Link[0].Link_Mode, 3);
    EXPECT_FALSE(app.Ext_Link[0].Is_ODBC);
    EXPECT_EQ(logic.link[0].rlab, QStringLiteral("通过测试"));
    logic.Text4 = path(QStringLiteral("absent.mdb"));
    logic.openLinkPage(0);
    logic.option = 1;
    logic.Text4 = path(QStringLiteral("absent"));
    // A full path whose .mdb file is missing gives the missing-file message instead of the format
    // one.
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(), QStringLiteral("数据库文件不存在..."));
}

TEST_F(SettingsDialogTest, AcceptNeedsAPassedTestForEveryTickedLink) {
    auto& app = common::App();
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"), QStringLiteral("pw"));
    shell::SysParmSetLogic logic;
    logic.listDrivers = [] { return QStringList(); };
    logic.listDataSources = [] { return QStringList(); };
    logic.Form_Load();
    logic.link[0].checked = true;
    // A ticked link with no test behind it makes accept fail and show an error box titled 错误.
    EXPECT_FALSE(logic.accept());
    EXPECT_EQ(script->lastText(), QStringLiteral("选择连接外部数据源,必须通过测试..."));
    EXPECT_EQ(script->shown().back().title, QStringLiteral("错误"));

    app.Ext_Link[0].Source = reg;
    app.Ext_Link[0].Is_ODBC = false;
    app.Ext_Link[0].Link_Mode = 3;
    logic.link[0].password = QStringLiteral("pw");
    // testLink uses the dialog's own password field, not the one stored on the link.
    logic.testLink(0);
    EXPECT_EQ(logic.link[0].rlab, QStringLiteral("通过测试"));
    // Credentials edited after the test are not what was tested.
    logic.link[0].password = QStringLiteral("other");
    EXPECT_FALSE(logic.accept());
    logic.link[0].password = QStringLiteral("pw");
    logic.testLink(0);
    // Accepting after a passed, unchanged test sets Dlg_Return to 1, marks the link allowed and
    // connected, and stores its password protected.
    EXPECT_TRUE(logic.accept());
    EXPECT_EQ(app.Dlg_Return, 1);
    EXPECT_TRUE(app.Ext_Link[0].Allow);
    EXPECT_TRUE(app.Ext_Link[0].Connected);
    EXPECT_TRUE(shell::isProtectedValue(storedPassword(0)));

    // Unticking resets the label; accept stores the link as not allowed and drops it.
    shell::SysParmSetLogic again;
    again.listDrivers = logic.listDrivers;
    again.listDataSources = logic.listDataSources;
    // A second dialog loads the passed label for the link accepted above.
    again.Form_Load();
    EXPECT_EQ(again.link[0].rlab, QStringLiteral("通过测试"));
    // Check2_Click takes the link index and the new tick state; false unticks the box.
    again.Check2_Click(0, false);
    EXPECT_EQ(again.link[0].rlab, QStringLiteral("未通过测试"));
    EXPECT_TRUE(again.accept());
    EXPECT_FALSE(app.Ext_Link[0].Allow);
    EXPECT_FALSE(app.Ext_Link[0].Conn);
    // The stored allowed column is 0 as well, not only the in-memory flag.
    EXPECT_EQ(
        app.Para_Conn->scalar(QStringLiteral("select 允许采矿权连接 from 系统参数表")).toInt(), 0);
}

TEST_F(SettingsDialogTest, CancelReloadsTheStoredLinks) {
    auto& app = common::App();
    shell::Init_LinkParm();
    // Saving the reset values first gives cancel a stored state to reload.
    shell::Save_LinkParm();
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"));
    shell::SysParmSetLogic logic;
    logic.listDrivers = [] { return QStringList(); };
    logic.listDataSources = [] { return QStringList(); };
    logic.Form_Load();
    app.Ext_Link[0].Source = reg;
    app.Ext_Link[0].Is_ODBC = false;
    // The test opens a connection on the edited link, and cancel must discard both the edit and
    // that connection.
    logic.testLink(0);
    EXPECT_TRUE(app.Ext_Link[0].Conn);
    logic.cancel();
    EXPECT_TRUE(app.Ext_Link[0].Source.isEmpty());
    EXPECT_FALSE(app.Ext_Link[0].Conn);
}

TEST_F(SettingsDialogTest, ALinkThatFailsToReopenAfterCancelIsNotPassed) {
    auto& app = common::App();
    const QString reg = makeRegistrationFile(QStringLiteral("reg.mdb"));
    shell::SysParmSetLogic logic;
    logic.listDrivers = [] { return QStringList(); };
    logic.listDataSources = [] { return QStringList(); };
    logic.Form_Load();
    app.Ext_Link[0].Source = reg;
    app.Ext_Link[0].Is_ODBC = false;
    app.Ext_Link[0].Link_Mode = 3;
    logic.link[0].checked = true;
    logic.testLink(0);
    // Link 0 is accepted as passed and connected, so the stored row marks it allowed.
    ASSERT_TRUE(logic.accept());
    ASSERT_TRUE(app.Ext_Link[0].Connected);

    // The registration file goes away; the dialog is opened and cancelled.
    shell::Release_Links();
    ASSERT_TRUE(QFile::remove(reg));
    shell::SysParmSetLogic again;
    again.listDrivers = logic.listDrivers;
    again.listDataSources = logic.listDataSources;
    again.Form_Load();
    // Cancel reloads the stored links and tries to open them again; with the file gone, link 0
    // must end up not connected.
    again.cancel();
    EXPECT_FALSE(app.Ext_Link[0].Connected);
    EXPECT_FALSE(app.Ext_Link[0].Conn);

    // Opened again, the link shows its real state and cannot be stored as passed.
    shell::SysParmSetLogic third;
    third.listDrivers = logic.listDrivers;
    third.listDataSources = logic.listDataSources;
    third.Form_Load();
    // The label shows the failed reopen instead of the state stored earlier, so accept refuses the
    // still-ticked link.
    EXPECT_EQ(third.link[0].rlab, QStringLiteral("未通过测试"));
    EXPECT_FALSE(third.accept());
    EXPECT_EQ(script->lastText(), QStringLiteral("选择连接外部数据源,必须通过测试..."));
    EXPECT_FALSE(app.Ext_Link[0].Connected);
}

TEST_F(SettingsDialogTest, DataSourceLinkToThePostgreSqlFixture) {
    auto& pg = testsupport::PgFixture::shared();
    if (!pg.isRunning())
        ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
    // Both tables are created if missing, and the fixture's user is given SELECT on them, because
    // the link test reads them as that user.
    ASSERT_TRUE(
        pg.psql(QStringLiteral("CREATE TABLE IF NOT EXISTS 采矿申请登记 (许可证号 varchar(30));"
                               "CREATE TABLE IF NOT EXISTS 勘查项目登记 (许可证号 varchar(30));"
                               "GRANT SELECT ON 采矿申请登记, 勘查项目登记 TO \"%1\";")
                    .arg(pg.user())));
    auto& app = common::App();
    // Setting ODBC_Driver before Form_Load lets it preselect the fixture's driver in the real
    // list.
    app.ODBC_Driver = testsupport::PgFixture::driverName();
    shell::SysParmSetLogic logic;
    logic.Form_Load(); // the real lists of the driver manager
    EXPECT_TRUE(logic.dsnList.contains(pg.dsn()));
    ASSERT_GE(logic.driverIndex, 0);
    EXPECT_EQ(logic.driverList.at(logic.driverIndex), testsupport::PgFixture::driverName());

    // Tick link 0 and point its page at the fixture's data source; the PostgreSQL driver gives
    // mode 1.
    logic.Check2_Click(0, true);
    logic.openLinkPage(0);
    logic.option = 0;
    logic.dsnText = pg.dsn();
    EXPECT_TRUE(logic.cmdOK_Click());
    EXPECT_EQ(app.Ext_Link[0].Link_Mode, 1);
    logic.link[0].user = pg.user();
    // A wrong password fails the test and the right one passes it; only the pass lets accept go
    // through.
    logic.link[0].password = QStringLiteral("wrong");
    logic.testLink(0);
    EXPECT_EQ(logic.link[0].rlab, QStringLiteral("未通过测试"));
    logic.link[0].password = pg.password();
    logic.testLink(0);
    EXPECT_EQ(logic.link[0].rlab, QStringLiteral("通过测试"));
    EXPECT_TRUE(logic.accept());
    EXPECT_TRUE(app.Ext_Link[0].Conn);

    // Stored: source and user readable, the password not.
    EXPECT_EQ(
        app.Para_Conn->scalar(QStringLiteral("select 采矿权数据源名 from 系统参数表")).toString(),
        pg.dsn());
    EXPECT_TRUE(shell::isProtectedValue(storedPassword(0)));
    EXPECT_FALSE(storedPassword(0).contains(pg.password()));

    // The next login reads and opens it again.
    shell::Release_Links();
    shell::Init_LinkParm();
    ASSERT_TRUE(shell::Get_LinkParm());
    EXPECT_TRUE(app.Ext_Link[0].Connected);
    EXPECT_TRUE(app.Ext_Link[0].Conn);
}

} // namespace shelltest
