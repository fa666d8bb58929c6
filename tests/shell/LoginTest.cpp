// Opening and checking the working database, the login's attempt counter,
// what a successful login sets up, and the restore of the current zoning.
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "shell/LogONLogic.h"
#include "shell/WorkDb.h"
#include "tests/shell/ShellFixture.h"

#include <QFile>

#include <unistd.h>

namespace shelltest {

using platform::db::Connection;
using platform::ui::Answer;
using Outcome = shell::LogONLogic::Outcome;

namespace {

// Returns the whole file as UTF-8, or an empty string if it cannot be opened, so a missing file
// compares as empty.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Reads NA_APP_Ver over a connection of its own, so a change made by the check can be seen after
// Main_Conn is closed.
QString appMarkOf(const QString& file) {
    auto c = Connection::create();
    c->openFile(file, QString());
    return c->scalar(QStringLiteral("select NA_APP_Ver from DB_SYSTEM")).toString();
}

} // namespace

class VersionTest : public ShellTest {};

TEST_F(VersionTest, ResultTable) {
    // table and row say whether DB_SYSTEM and its row exist; mark is stored in the plan and
    // templateMark in the template; result is the expected code.
    struct Case {
        const char* name;
        bool table;
        bool row;
        const char* mark;
        const char* templateMark;
        int result;
    } cases[] = {
        {"no DB_SYSTEM", false, false, "NRVSET2", "NRVSET2", shell::VersionNoTable},
        {"no row", true, false, "NRVSET2", "NRVSET2", shell::VersionNoRow},
        {"mark in small letters", true, true, "nrvset2", "NRVSET2", shell::VersionBadMark},
        {"no mark", true, true, "", "NRVSET2", shell::VersionBadMark},
        {"older structure", true, true, "NRVSET1", "NRVSET2", shell::VersionOlder},
        {"newer structure", true, true, "NRVSET3", "NRVSET2", shell::VersionNewer},
        {"equal, written differently", true, true, "NRVSET2", "NRVSET2.0", shell::VersionEqual},
        {"numbers, not texts", true, true, "NRVSET9", "NRVSET10", shell::VersionOlder},
        {"no number reads as 0", true, true, "NRVSET", "NRVSET1", shell::VersionOlder},
    };
    // The counter gives each case its own file (v0.mdb, v1.mdb, …), so cases never share a plan.
    int i = 0;
    for (const auto& c : cases) {
        // The template mark is set before the plan is made and the check runs.
        setTemplateMark(QString::fromLatin1(c.templateMark));
        PlanOptions opts;
        opts.withSystemTable = c.table;
        opts.withSystemRow = c.row;
        opts.dbMark = QString::fromLatin1(c.mark);
        const QString file = makePlan(QStringLiteral("v%1.mdb").arg(i++), opts);
        auto& app = common::App();
        app.Main_Conn = Connection::create();
        app.Main_Conn->openFile(file, QString());
        // Marks are compared by case-sensitive prefix and then by number. NRVSET9 against NRVSET10
        // compares 9 with 10, so the result is older even though "9" sorts after "10" as text;
        // NRVSET with no number reads as 0.
        EXPECT_EQ(shell::Check_DB_Version(), c.result) << c.name;
        app.Main_Conn->close();
    }
    // The result codes alone describe each case; none of them shows a box.
    EXPECT_TRUE(script->shown().empty());
}

TEST_F(VersionTest, ApplicationMarkComparedAsText) {
    struct Case {
        const char* stored;
        const char* after;
        bool message;
    } cases[] = {
        {"", "2.0.0", false},      {"1.5", "2.0.0", false},
        {"10.0", "2.0.0", false}, // lower than "2.0.0" as text
        {"2.0.0", "2.0.0", false}, {"2.1", "2.1", true},
    };
    int i = 0;
    for (const auto& c : cases) {
        PlanOptions opts;
        opts.appMark = QString::fromLatin1(c.stored);
        const QString file = makePlan(QStringLiteral("a%1.mdb").arg(i++), opts);
        auto& app = common::App();
        app.Main_Conn = Connection::create();
        app.Main_Conn->openFile(file, QString());
        script->clear();
        EXPECT_EQ(shell::Check_DB_Version(), shell::VersionEqual);
        app.Main_Conn->close();
        // A stored mark lower than 2.0.0 as text is rewritten to 2.0.0 without a message; "10.0"
        // counts as lower because '1' < '2'. A higher mark, such as 2.1, is kept and one message
        // asks for an upgrade.
        EXPECT_EQ(appMarkOf(file), QString::fromLatin1(c.after)) << c.stored;
        ASSERT_EQ(script->shown().size(), c.message ? 1u : 0u) << c.stored;
        if (c.message) {
            EXPECT_EQ(script->shown()[0].title, QStringLiteral("信息提示"));
            EXPECT_EQ(
                script->shown()[0].text,
                QStringLiteral("Zenvora软件需要升级！\n\r请及时从Varnholt网站下载最新升级程序..."));
        }
    }
}

TEST_F(VersionTest, MissingTemplateIsAnError) {
    const QString file = makePlan(QStringLiteral("w.mdb"), PlanOptions{});
    // With data.sys removed the check has no template, so it must throw DbError instead of
    // returning a code.
    QFile::remove(path(QStringLiteral("data.sys")));
    common::App().Main_Conn = Connection::create();
    common::App().Main_Conn->openFile(file, QString());
    EXPECT_THROW(shell::Check_DB_Version(), platform::db::DbError);
}

TEST_F(VersionTest, ScratchCopyStaysOutOfTheProgramFolder) {
    const QString file = makePlan(QStringLiteral("w.mdb"), PlanOptions{});
    common::App().Main_Conn = Connection::create();
    common::App().Main_Conn->openFile(file, QString());
    shell::Check_DB_Version();
    // The check must not leave a file named NRVSETPELLUND.MDB in the test's folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("NRVSETPELLUND.MDB"))));
}

class LoginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
    // Runs one login attempt; the same LogONLogic carries Fail_Count from one attempt to the next.
    Outcome attempt(shell::LogONLogic& logic, const QString& user, const QString& pw) {
        return logic.confirm(user, pw);
    }
};

TEST_F(LoginTest, SuccessfulLoginSetsEverythingUp) {
    PlanOptions opts;
    opts.password = QStringLiteral("s3cret");
    opts.zonings = {QStringLiteral("示范区划")};
    const QString db = makePlan(QStringLiteral("plan.mdb"), opts);
    QFile ini(path(QStringLiteral("nrqszfa.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The ini starts with a comment line and holds an absolute DSN under [Sorvane] with ISODBC=0;
    // Form_Load must take DB_Path from it.
    ini.write(("'x\r\n[Sorvane]\r\nISODBC=0\r\nDSN=" + db + "\r\n").toUtf8());
    ini.close();

    shell::LogONLogic logic;
    logic.Form_Load();
    EXPECT_EQ(common::App().DB_Path, db);
    EXPECT_EQ(attempt(logic, QStringLiteral("admin"), QStringLiteral("s3cret")), Outcome::LoggedIn);
    EXPECT_TRUE(script->shown().empty());

    auto& app = common::App();
    // The user name is stored in upper case: admin becomes ADMIN.
    EXPECT_EQ(app.Login_User, QStringLiteral("ADMIN"));
    // Authority and structure mark come from the defaults of the plan made above.
    EXPECT_EQ(app.Gov_Code, QStringLiteral("110000"));
    EXPECT_EQ(app.Gov_Name, QStringLiteral("北京市"));
    EXPECT_EQ(app.DB_Ver, QStringLiteral("NRVSET2"));
    // The plan's only zoning becomes the current one.
    EXPECT_EQ(app.Cur_FAQ_UID, zoningKey(0));
    EXPECT_EQ(app.Cur_Area_Name, QStringLiteral("示范区划"));
    // The ini is rewritten under the [Zenvora] section without an ISODBC key.
    EXPECT_EQ(readAll(path(QStringLiteral("nrqszfa.ini"))),
              QStringLiteral("[Zenvora]\r\nDSN=plan.mdb\r\n")); // kept relative to the folder
    const QString log = readAll(path(QStringLiteral("NRQSET.LOG")));
    // The log records who logged in and never the password.
    EXPECT_TRUE(log.contains(QStringLiteral("：用户【ADMIN】登录\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
    // An empty parameter table receives one row with the reset link values.
    auto para = app.Para_Conn;
    EXPECT_EQ(para->scalar(QStringLiteral("select count(*) from 系统参数表")).toInt(), 1);
    EXPECT_EQ(para->scalar(QStringLiteral("select 采矿权连接方式 from 系统参数表")).toInt(), 1);
    EXPECT_EQ(para->scalar(QStringLiteral("select 允许采矿权连接 from 系统参数表")).toInt(), 0);
    EXPECT_FALSE(app.Ext_Link[0].Conn);
}

TEST_F(LoginTest, ThreeRefusalsAreAnsweredAndTheFourthEnds) {
    PlanOptions opts;
    opts.password = QStringLiteral("right");
    common::App().DB_Path = makePlan(QStringLiteral("plan.mdb"), opts);
    shell::LogONLogic logic;
    // Each of the first three wrong attempts is refused with exactly one box and no request to
    // end.
    for (int i = 0; i < 3; ++i) {
        script->clear();
        EXPECT_EQ(attempt(logic, QStringLiteral("u"), QStringLiteral("wrong")), Outcome::Refused);
        // One message, in Chinese: no engine box before it.
        ASSERT_EQ(script->shown().size(), 1u);
        EXPECT_EQ(script->shown()[0].title, QStringLiteral("合法性检验"));
        EXPECT_EQ(script->shown()[0].text, QStringLiteral("输入的用户名/密码无效! 请重新输入。"));
        EXPECT_TRUE(endRequests.empty());
    }
    script->clear();
    // The fourth wrong attempt ends the program through one end request.
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QStringLiteral("wrong")), Outcome::Ended);
    EXPECT_EQ(endRequests.size(), 1u);
    // The program ends without a message.
    EXPECT_TRUE(script->shown().empty());
    // Nothing was logged.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("NRQSET.LOG"))));
}

TEST_F(LoginTest, FourthAttemptMaySucceed) {
    PlanOptions opts;
    opts.password = QStringLiteral("right");
    common::App().DB_Path = makePlan(QStringLiteral("plan.mdb"), opts);
    shell::LogONLogic logic;
    for (int i = 0; i < 3; ++i)
        attempt(logic, QStringLiteral("u"), QStringLiteral("wrong"));
    // The fourth attempt is checked before the program ends, so correct credentials still log in.
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QStringLiteral("right")), Outcome::LoggedIn);
    EXPECT_TRUE(endRequests.empty());
}

TEST_F(LoginTest, NoDataSourceIsNotCounted) {
    shell::LogONLogic logic;
    // With no DB_Path, all five attempts give NoDataSource and leave Fail_Count at 0, so they
    // never lead to the end.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::NoDataSource);
    EXPECT_EQ(logic.Fail_Count, 0);
    EXPECT_EQ(script->lastText(), QStringLiteral("数据源未指定,请选择【设置】操作!"));
    EXPECT_TRUE(endRequests.empty());
}

TEST_F(LoginTest, EachBadDatabaseGetsItsMessageAndCounts) {
    struct Case {
        const char* name;
        std::function<QString()> make;
        QString title;
        QString text; // empty: the "Error # ..." box
                  // (title empty too: no box of its own)
    };
    const std::vector<Case> cases = {
        {"missing file",
         [&] { return path(QStringLiteral("nowhere/none.mdb")); },
         QStringLiteral("Error"),
         {}},
        {"not a database",
         [&] {
             QFile f(path(QStringLiteral("text.mdb")));
             f.open(QIODevice::WriteOnly);
             f.write("this is no database at all, just some text that is long enough");
             return f.fileName();
         },
         // To the engine this is a wrong key: the login's message alone.
         QString(),
         {}},
        {"no DB_MAIN_AREA_MESS",
         [&] {
             PlanOptions s;
             s.withMainAreaTable = false;
             return makePlan(QStringLiteral("nomain.mdb"), s);
         },
         QStringLiteral("错误"),
         QStringLiteral("不能找到Zenvora数据库中必需的数据表！\n\r请检查您的权限，并确认是否为Zenvo"
                        "ra数据库！")},
        {"no DB_SYSTEM",
         [&] {
             PlanOptions s;
             s.withSystemTable = false;
             return makePlan(QStringLiteral("nosys.mdb"), s);
         },
         QStringLiteral("错误"), QStringLiteral("数据库结构不正确！非Zenvora数据库...")},
        {"DB_SYSTEM without rows",
         [&] {
             PlanOptions s;
             s.withSystemRow = false;
             return makePlan(QStringLiteral("norow.mdb"), s);
         },
         QStringLiteral("提示"),
         QStringLiteral("Zenvora数据库重要参数缺失。\n\r\n\r   系统无法继续运行...")},
        {"bad mark",
         [&] {
             PlanOptions s;
             s.dbMark = QStringLiteral("XYZ");
             return makePlan(QStringLiteral("mark.mdb"), s);
         },
         QStringLiteral("提示"),
         QStringLiteral("Zenvora数据库异常。\n\r\n\r   系统无法继续运行...")},
    };
    // A copy, so that the read-only case can be added only when it can actually fail.
    std::vector<Case> all = cases;
    // The superuser may write any file, so a read-only file is one only for others.
    if (::geteuid() != 0)
        all.push_back({"read-only file",
                       [&] {
                           const QString f = makePlan(QStringLiteral("ro.mdb"), PlanOptions{});
                           QFile::setPermissions(f, QFile::ReadOwner);
                           return f;
                       },
                       QStringLiteral("Error"),
                       {}});
    // Each case gets a new LogONLogic, so Fail_Count starts at 0 and must be 1 after the single
    // attempt.
    for (const auto& c : all) {
        shell::LogONLogic logic;
        common::App().DB_Path = c.make();
        script->clear();
        EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::Refused) << c.name;
        EXPECT_EQ(logic.Fail_Count, 1) << c.name;
        // An empty title means the login's own box is the only one shown.
        if (c.title.isEmpty()) {
            ASSERT_EQ(script->shown().size(), 1u) << c.name;
            EXPECT_EQ(script->shown()[0].title, QStringLiteral("合法性检验")) << c.name;
            continue;
        }
        // Otherwise the database's box comes first and the login's box second.
        ASSERT_EQ(script->shown().size(), 2u) << c.name;
        EXPECT_EQ(script->shown()[0].title, c.title) << c.name;
        if (c.text.isEmpty())
            EXPECT_TRUE(script->shown()[0].text.startsWith(QStringLiteral("Error # "))) << c.name;
        else
            EXPECT_EQ(script->shown()[0].text, c.text) << c.name;
        EXPECT_EQ(script->shown()[1].title, QStringLiteral("合法性检验")) << c.name;
    }
    // A path that names no file did not create one.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere/none.mdb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("NRQSET.LOG"))));
}

TEST_F(LoginTest, OlderStructureOffersTheMaintenanceTool) {
    // The template is set above the plan's default mark, so the plan reads as an older structure.
    setTemplateMark(QStringLiteral("NRVSET3"));
    const QString db = makePlan(QStringLiteral("old plan.mdb"), PlanOptions{});
    common::App().DB_Path = db;
    const QString older =
        QStringLiteral("当前操作数据库对象为老版本,请使用[数据库维护工具]进行升级。\n\r\n\r"
                       "   系统无法继续运行...\n\r\n\r   是否立即执行升级操作？");

    // No tool in the program folder.
    shell::LogONLogic logic;
    // The queued Yes answers the question about upgrading now.
    script->queue(Answer::Yes);
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::Refused);
    ASSERT_GE(script->shown().size(), 2u);
    EXPECT_EQ(script->shown()[0].text, older);
    EXPECT_EQ(script->shown()[1].text, QStringLiteral("没有找到[数据库维护工具]软件..."));
    EXPECT_TRUE(started.empty());

    // With the tool: started with the path as one argument, the attempt counts.
    QFile tool(path(QStringLiteral("Pellund")));
    // An empty file named Pellund in the folder is enough for the tool to be found.
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    script->clear();
    script->queue(Answer::Yes);
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::Refused);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, path(QStringLiteral("Pellund")));
    // The path contains a space and must still arrive as a single argument.
    EXPECT_EQ(started[0].args, QStringList{db});
    EXPECT_TRUE(started[0].stdinLine.isEmpty());
    // Both older-structure attempts counted, so Fail_Count is now 2.
    EXPECT_EQ(logic.Fail_Count, 2);
    // The database is free for the tool.
    EXPECT_FALSE(common::App().Main_Conn->isOpen());

    // No: nothing starts.
    script->clear();
    // Answering No starts nothing, and the count of started programs stays at 1.
    script->queue(Answer::No);
    attempt(logic, QStringLiteral("u"), QString());
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(LoginTest, NewerStructureWarnsAndLogsIn) {
    PlanOptions opts;
    opts.dbMark = QStringLiteral("NRVSET5");
    common::App().DB_Path = makePlan(QStringLiteral("new.mdb"), opts);
    shell::LogONLogic logic;
    // A newer structure still logs in, after a single upgrade warning.
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::LoggedIn);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, QStringLiteral("Zenvora软件需要升级..."));
}

TEST_F(LoginTest, FirstUseIsAskedWhenNoAuthorityIsStored) {
    PlanOptions opts;
    // The authority code and name are cleared, so the plan has no authority stored.
    opts.govCode.clear();
    opts.govName.clear();
    common::App().DB_Path = makePlan(QStringLiteral("fresh.mdb"), opts);
    shell::LogONLogic logic;
    int shown = 0;
    // The hook writes an authority into DB_SYSTEM and counts its calls; the login then reads those
    // values back.
    logic.showFirstUse = [&] {
        ++shown;
        common::App().Main_Conn->execute(
            QStringLiteral("UPDATE DB_SYSTEM SET NA_GOV_CODE = '320000', NA_GOV_NAME = '江苏省'"));
    };
    EXPECT_EQ(attempt(logic, QStringLiteral("u"), QString()), Outcome::LoggedIn);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(common::App().Gov_Code, QStringLiteral("320000"));
    EXPECT_EQ(common::App().Gov_Name, QStringLiteral("江苏省"));
}

class RestoreTest : public LoginTest {
protected:
    // Makes a new plan (r1.mdb, r2.mdb, …) with the given zonings and opens it as Main_Conn.
    // Unless paraRow is false it stores storedKey in 参数1, and it clears the current zoning so each
    // case starts empty.
    void open(const QStringList& zonings, const QString& storedKey, bool paraRow = true) {
        PlanOptions opts;
        opts.zonings = zonings;
        const QString db = makePlan(QStringLiteral("r%1.mdb").arg(++m_n), opts);
        auto& app = common::App();
        app.Main_Conn = Connection::create();
        app.Main_Conn->openFile(db, QString());
        app.Para_Conn->execute(QStringLiteral("DELETE FROM 系统参数表"));
        if (paraRow)
            app.Para_Conn->execute(QStringLiteral("INSERT INTO 系统参数表 (参数1) VALUES (?)"),
                                   {storedKey});
        app.Cur_FAQ_UID.clear();
        app.Cur_Area_Name.clear();
        app.Cur_Area_Type.clear();
    }
    int m_n = 0;
};

TEST_F(RestoreTest, ZoningRestoreCases) {
    auto& app = common::App();
    shell::LogONLogic logic;

    // With no zonings, nothing is restored even though a key is stored.
    open({}, zoningKey(0));
    logic.Restore_CurArea();
    EXPECT_TRUE(app.Cur_FAQ_UID.isEmpty());

    // With one zoning and a key that matches none, the only zoning is chosen, including its name
    // and type.
    open({QStringLiteral("唯一区划")}, QStringLiteral("SOMETHINGELSE"));
    logic.Restore_CurArea();
    EXPECT_EQ(app.Cur_FAQ_UID, zoningKey(0));
    EXPECT_EQ(app.Cur_Area_Name, QStringLiteral("唯一区划"));
    EXPECT_EQ(app.Cur_Area_Type, QStringLiteral("一般矿区（勘查区）"));

    // With two zonings, the stored key selects the second one.
    open({QStringLiteral("甲"), QStringLiteral("乙")}, zoningKey(1));
    logic.Restore_CurArea();
    EXPECT_EQ(app.Cur_FAQ_UID, zoningKey(1));
    EXPECT_EQ(app.Cur_Area_Name, QStringLiteral("乙"));

    // With two zonings and no matching key, nothing is chosen.
    open({QStringLiteral("甲"), QStringLiteral("乙")}, QStringLiteral("NOTAKEY"));
    logic.Restore_CurArea();
    EXPECT_TRUE(app.Cur_FAQ_UID.isEmpty());
    EXPECT_TRUE(app.Cur_Area_Name.isEmpty());

    // With no parameter row, nothing is restored.
    open({QStringLiteral("甲"), QStringLiteral("乙")}, QString(), false);
    logic.Restore_CurArea();
    EXPECT_TRUE(app.Cur_FAQ_UID.isEmpty());
}

} // namespace shelltest
