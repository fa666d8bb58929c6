// First use, the database file dialog, the main window's logic, and the
// small windows and helpers of the shell.
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "shell/CommandRegistry.h"
#include "shell/FirstUse.h"
#include "shell/FirstUseLogic.h"
#include "shell/MineSetMainLogic.h"
#include "shell/ModuleMain.h"
#include "shell/Runtime.h"
#include "shell/SetODBCLogic.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedAppState.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace shelltest {

using platform::db::Connection;
using platform::ui::Answer;

// Gives every first-use test its own administrative-code dictionary in a fresh file, then opens
// that file as the application's dictionary connection, so the tree logic reads only these rows.
class FirstUseTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A small dictionary of its own, with the cases that matter.
        const QString dict = path(QStringLiteral("mini-dict.sys"));
        auto c = Connection::create();
        c->createFile(dict);
        c->execute(QStringLiteral("CREATE TABLE 行政区代码 (代码 VARCHAR(6), 名称 VARCHAR(50))"));
        // Each row is a tree case. 100000 is the root, the two-digit provinces 11 and 32 are
        // listed and 20 is not, 300100 is left out, 330100 and 120100 have no province row, and
        // 320299 has no prefecture row.
        const char* rows[][2] = {
            {"100000", "Varnholt"}, {"110000", "北京市"},   {"110100", "市辖区"},
            {"110101", "东城区"},   {"110102", "西城区"},   {"320000", "江苏省"},
            {"320100", "南京市"},   {"320102", "玄武区"},   {"200000", "不列出"},
            {"300100", "不列出市"}, {"330100", "无省之市"}, {"320299", "无市之县"},
            {"120100", "无省之市"},
        };
        for (const auto& r : rows)
            c->execute(QStringLiteral("INSERT INTO 行政区代码 VALUES (?, ?)"),
                       {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
        c->close();
        auto& app = common::App();
        app.Dict_Conn = Connection::create();
        app.Dict_Conn->openFile(dict, QString(), true);
    }
};

// Node keys follow the code: "root", then "r" plus two digits for a province, "B" plus four for a
// prefecture, and "C" plus six for a county. A node the code leaves out, or one whose parent is
// missing, has no key.
TEST_F(FirstUseTest, TreeIsBuiltAndCountiesLoadOnExpansion) {
    shell::FirstUseLogic logic;
    logic.Init_XZQTree();
    ASSERT_TRUE(logic.node(QStringLiteral("root")));
    EXPECT_EQ(logic.node(QStringLiteral("root"))->text, QStringLiteral("Varnholt"));
    EXPECT_TRUE(logic.node(QStringLiteral("r11")));
    EXPECT_TRUE(logic.node(QStringLiteral("B1101")));
    EXPECT_FALSE(logic.node(QStringLiteral("r20")));
    EXPECT_FALSE(logic.node(QStringLiteral("B3001")));
    EXPECT_FALSE(logic.node(QStringLiteral("B3301"))); // its province is missing
    // One placeholder under each prefecture until it is expanded.
    auto kids = logic.childrenOf(QStringLiteral("B1101"));
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]->text, QStringLiteral("NULL"));
    EXPECT_EQ(kids[0]->key, QStringLiteral("C0"));
    // The running number counts the prefecture rows in code order: 120100,
    // whose province is missing, takes a number; the left-out 300100 does not.
    ASSERT_EQ(logic.childrenOf(QStringLiteral("B3201")).size(), 1u);
    EXPECT_EQ(logic.childrenOf(QStringLiteral("B3201"))[0]->key, QStringLiteral("C2"));
    EXPECT_FALSE(logic.node(QStringLiteral("B1201")));
    EXPECT_TRUE(logic.expandNode(QStringLiteral("B1101")));
    kids = logic.childrenOf(QStringLiteral("B1101"));
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->key, QStringLiteral("C110101"));
    // A second expansion returns false and keeps the two counties, instead of reading them again
    // or adding them twice.
    EXPECT_FALSE(logic.expandNode(QStringLiteral("B1101"))); // read once
    EXPECT_EQ(logic.childrenOf(QStringLiteral("B1101")).size(), 2u);
}

// Only a node click sets the code. Text typed into the combo box alone must be refused with a
// warning, and the dialog must stay open with no end request.
TEST_F(FirstUseTest, TypedNameAloneGivesNoCodeAndStaysOutOfTheList) {
    shell::FirstUse dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.Combo1->lineEdit());
    dlg.Combo1->lineEdit()->setFocus();
    // insert() puts the whole text in at once, as an input method would, rather than sending a key
    // press for each character.
    dlg.Combo1->lineEdit()->insert(QStringLiteral("某某县")); // typed by an input method
    QTest::keyClick(dlg.Combo1->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    EXPECT_EQ(script->lastText(), QStringLiteral("无对应的管理机关代码!"));
    EXPECT_EQ(script->shown().back().title, QStringLiteral("警告"));
    EXPECT_EQ(dlg.Combo1->count(), 0); // the box's own list stays empty
    EXPECT_TRUE(dlg.codeLabel->text().isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(endRequests.empty());
}

// A click sets the code of the node clicked. The name joins the names from the province down to
// that node: the root and a province give only their own name, and a county gives province,
// prefecture and county.
TEST_F(FirstUseTest, ClicksGiveCodeAndNameAndConfirmStores) {
    shell::FirstUseLogic logic;
    logic.Init_XZQTree();
    logic.expandNode(QStringLiteral("B3201"));
    struct Case {
        const char* key;
        const char* code;
        const char* name;
    } cases[] = {
        {"root", "100000", "Varnholt"},
        {"r32", "320000", "江苏省"},
        {"B3201", "320100", "江苏省南京市"},
        {"C320102", "320102", "江苏省南京市玄武区"},
    };
    for (const auto& c : cases) {
        logic.nodeClicked(QString::fromLatin1(c.key));
        EXPECT_EQ(logic.codeLabel, QString::fromLatin1(c.code)) << c.key;
        EXPECT_EQ(logic.comboText, QString::fromUtf8(c.name)) << c.key;
    }

    // The plan starts with no government code or name, so the checks after the save prove that
    // confirm wrote both into DB_SYSTEM.
    PlanOptions opts;
    opts.govCode.clear();
    opts.govName.clear();
    const QString db = makePlan(QStringLiteral("fresh.mdb"), opts);
    auto& app = common::App();
    app.Main_Conn = Connection::create();
    app.Main_Conn->openFile(db, QString());

    // A logic object with no node clicked has no code, so confirm stops at the warning whatever
    // name is given.
    shell::FirstUseLogic none;
    EXPECT_EQ(none.confirm(QStringLiteral("只输入名称")),
              shell::FirstUseLogic::ConfirmResult::NoCode);
    EXPECT_EQ(script->lastText(), QStringLiteral("无对应的管理机关代码!"));
    EXPECT_EQ(script->shown().back().title, QStringLiteral("警告"));

    // The queued answer replies to confirm's question box. Cancel must save nothing, and Ok must
    // store the code in App().Gov_Code and in DB_SYSTEM.
    script->queue(Answer::Cancel);
    EXPECT_EQ(logic.confirm(QStringLiteral("玄武区局")),
              shell::FirstUseLogic::ConfirmResult::Cancelled);
    EXPECT_EQ(script->lastText(),
              QStringLiteral("您选择的\n\r   管理机关: 玄武区局   \n\r   代    码: 320102"));
    script->queue(Answer::Ok);
    EXPECT_EQ(logic.confirm(QStringLiteral("玄武区局")),
              shell::FirstUseLogic::ConfirmResult::Saved);
    EXPECT_EQ(app.Gov_Code, QStringLiteral("320102"));
    EXPECT_EQ(app.Main_Conn->scalar(QStringLiteral("select NA_GOV_CODE from DB_SYSTEM")).toString(),
              QStringLiteral("320102"));
    EXPECT_EQ(app.Main_Conn->scalar(QStringLiteral("select NA_GOV_NAME from DB_SYSTEM")).toString(),
              QStringLiteral("玄武区局"));
    EXPECT_EQ(app.Main_Conn->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString(),
              QStringLiteral("NRVSET2"));
}

class SetODBCTest : public ShellTest {};

// A bare name with no folder is refused, and so is a path into a folder that does not exist. A
// missing file in an existing folder leads to the creation question.
TEST_F(SetODBCTest, AcceptRules) {
    auto& app = common::App();
    shell::SetODBCLogic logic;
    logic.Text2 = QStringLiteral("zone2023");
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(),
              QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！"));
    logic.Text2 = path(QStringLiteral("no/such/folder/x.mdb"));
    EXPECT_FALSE(logic.cmdOK_Click());

    // A missing file: declining keeps the dialog open, agreeing makes a copy.
    logic.Text2 = path(QStringLiteral("zone2023"));
    script->queue(Answer::No);
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(), QStringLiteral("数据库文件不存在！是否创立新的采矿数据库?"));
    EXPECT_TRUE(app.DB_Path.isEmpty());
    script->queue(Answer::Yes);
    // The created file gets ".mdb" appended: zone2023 becomes zone2023.mdb. It carries data.sys's
    // NA_DB_Ver, and that is the path stored in App().DB_Path.
    EXPECT_TRUE(logic.cmdOK_Click());
    EXPECT_EQ(app.DB_Path, path(QStringLiteral("zone2023.mdb")));
    auto c = Connection::create();
    c->openFile(app.DB_Path, QString());
    EXPECT_EQ(c->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString(),
              QStringLiteral("NRVSET2"));
    c->close();

    // Without the template nothing is stored.
    QFile::remove(path(QStringLiteral("data.sys")));
    logic.Text2 = path(QStringLiteral("other"));
    script->queue(Answer::Yes);
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(script->lastText(), QStringLiteral("文件路径错！"));
    EXPECT_EQ(app.DB_Path, path(QStringLiteral("zone2023.mdb")));
}

// An empty string stands for a cancelled file dialog and leaves Text2 unchanged. Declining to
// create a missing file clears Text2; agreeing creates the file and puts its path in Text2.
TEST_F(SetODBCTest, FileChoice) {
    shell::SetODBCLogic logic;
    logic.Text2 = QStringLiteral("keep");
    logic.Command3_Click(QString()); // cancelled
    EXPECT_EQ(logic.Text2, QStringLiteral("keep"));
    script->queue(Answer::No);
    logic.Command3_Click(path(QStringLiteral("new.mdb")));
    EXPECT_TRUE(logic.Text2.isEmpty());
    EXPECT_EQ(script->lastText(), QStringLiteral("数据库文件不存在！是否创立新的数据库?"));
    script->queue(Answer::Yes);
    logic.Command3_Click(path(QStringLiteral("new.mdb")));
    EXPECT_EQ(logic.Text2, path(QStringLiteral("new.mdb")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("new.mdb"))));
}

class MainLogicTest : public ShellTest {};

// The cases show that height counts as well as width: at 800 wide the index is 0 at 600 high but 1
// at 768. Anything at or below 800x600 gives 0.
TEST_F(MainLogicTest, BackgroundByScreenSize) {
    struct Case {
        int w, h, index;
    } cases[] = {{800, 600, 0},  {800, 768, 1},   {1024, 768, 1}, {1280, 1024, 2},
                 {1440, 900, 3}, {1600, 1200, 4}, {640, 480, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::MineSetMainLogic::backgroundIndex(c.w, c.h), c.index) << c.w << "x" << c.h;
}

// The caption puts "V" in front of the version. Edit item 3 maps to command 0, and the items
// around it shift by one.
TEST_F(MainLogicTest, CommandsAndEditMenu) {
    EXPECT_EQ(shell::MineSetMainLogic::caption(QStringLiteral("3.1.0")),
              QStringLiteral("Zenvora软件 - V3.1.0"));
    const int expected[7] = {1, 2, 3, 0, 4, 5, 6};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shell::MineSetMainLogic::editCommandFor(i), expected[i]);

    int n = 0;
    shell::MineSetMainLogic::commandTable(&n);
    EXPECT_EQ(n, 18);
    for (const char* key : {"DIC2", "DIC4", "DIC5"}) {
        const auto* c = shell::MineSetMainLogic::command(QString::fromLatin1(key));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->kind, shell::CommandKind::RecordWindow);
        // dicKind equals the key's last digit, found as key[3] - '0', so "DIC4" gives 4.
        EXPECT_EQ(c->dicKind, key[3] - '0');
    }
    // TKItem needs a zoning chosen first, while IMPORT passes without one and shows no message.
    EXPECT_FALSE(shell::MineSetMainLogic::checkZoning(QStringLiteral("TKItem")));
    EXPECT_EQ(script->lastText(), QStringLiteral("请先在区划管理中选择区划！"));
    script->clear();
    EXPECT_TRUE(shell::MineSetMainLogic::checkZoning(QStringLiteral("IMPORT")));
    EXPECT_TRUE(script->shown().empty());
}

// The tool starts only when three things are in place: a zoning, a Tralvik file in the program
// folder, and an AccessWord in install.ini. Each missing one stops the start, in that order.
TEST_F(MainLogicTest, CheckToolStart) {
    auto& app = common::App();
    EXPECT_FALSE(shell::MineSetMainLogic::startCheckTool(QStringLiteral("3.1.0")));
    EXPECT_EQ(script->lastText(), QStringLiteral("请先在区划管理中选择区划！"));
    app.Cur_FAQ_UID = zoningKey(0);
    EXPECT_FALSE(shell::MineSetMainLogic::startCheckTool(QStringLiteral("3.1.0")));
    EXPECT_EQ(script->lastText(), QStringLiteral("没有找到Tralvik软件..."));
    QFile tool(path(QStringLiteral("Tralvik")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    app.Login_Password = QStringLiteral("pw");
    // Without the installation's access word the tool is not started.
    QFile::remove(path(QStringLiteral("install.ini")));
    EXPECT_FALSE(shell::MineSetMainLogic::startCheckTool(QStringLiteral("3.1.0")));
    EXPECT_TRUE(started.empty());
    {
        QFile ini(path(QStringLiteral("install.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Tools]\r\nAccessWord=abc123\r\n");
    }
    EXPECT_TRUE(shell::MineSetMainLogic::startCheckTool(QStringLiteral("3.1.0")));
    ASSERT_EQ(started.size(), 1u);
    // The arguments are the access word, "V" plus the version, and the zoning key. The login
    // password is sent on standard input, never as an argument.
    EXPECT_EQ(started[0].args,
              (QStringList{QStringLiteral("abc123"), QStringLiteral("V3.1.0"), zoningKey(0)}));
    EXPECT_FALSE(started[0].args.contains(QStringLiteral("pw")));
    EXPECT_EQ(started[0].stdinLine, QStringLiteral("pw"));
}

// unloadSteps deletes the scratch file and resets all three connections. It also writes the
// current zoning key into para.sys's parameter table.
TEST_F(MainLogicTest, ClosingStepsStoreTheZoningAndCloseEverything) {
    openSideDatabases();
    auto& app = common::App();
    app.Main_Conn = Connection::create();
    app.Main_Conn->openFile(makePlan(QStringLiteral("w.mdb"), PlanOptions{}), QString());
    const QString scratch = shell::scratchFile(QStringLiteral("NRVSETPELLUND.MDB"));
    QFile(scratch).open(QIODevice::WriteOnly);
    app.Cur_FAQ_UID = zoningKey(3);
    auto para = app.Para_Conn;
    shell::MineSetMainLogic::unloadSteps();
    EXPECT_FALSE(QFile::exists(scratch));
    EXPECT_FALSE(app.Main_Conn);
    EXPECT_FALSE(app.Para_Conn);
    EXPECT_FALSE(app.Dict_Conn);
    auto c = Connection::create();
    c->openFile(path(QStringLiteral("para.sys")), QString());
    EXPECT_EQ(c->scalar(QStringLiteral("select 参数1 from 系统参数表")).toString(), zoningKey(3));

    // With no zoning an empty key is stored.
    openSideDatabases();
    app.Cur_FAQ_UID.clear();
    shell::MineSetMainLogic::unloadSteps();
    EXPECT_EQ(c->scalar(QStringLiteral("select 参数1 from 系统参数表")).toString(), QString());
    // The count stays 1, so the stored row is overwritten and not added again.
    EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from 系统参数表")).toInt(), 1);
}

// A close query lives only as long as its owner. While the owner exists its false answer blocks
// closing; once the owner is destroyed, closing passes and the query is not asked again.
TEST(CommandRegistry, CloseQueriesFollowTheirOwners) {
    auto& reg = shell::CommandRegistry::instance();
    int asked = 0;
    {
        QObject owner;
        reg.registerCloseQuery(&owner, [&] {
            ++asked;
            return false;
        });
        EXPECT_FALSE(reg.queryCloseAll());
    }
    EXPECT_TRUE(reg.queryCloseAll());
    EXPECT_EQ(asked, 1);
}

// The code string must be exactly these 19 five-digit codes, joined by commas with no comma at the
// end. A trailing comma would make split() return an empty 20th entry.
TEST(ControlMineCodes, NineteenFiveDigitCodesWithoutATrailingComma) {
    const QString codes = QString::fromLatin1(common::kControlMineCodes);
    EXPECT_EQ(codes, QStringLiteral("32014,32019,52500,52501,52502,52503,52504,52505,52506,52507,"
                                    "52508,52509,52600,52601,52602,52603,52604,52605,52606"));
    const QStringList list = codes.split(QLatin1Char(','));
    ASSERT_EQ(list.size(), 19);
    EXPECT_EQ(list.first(), QStringLiteral("32014"));
    EXPECT_EQ(list.last(), QStringLiteral("52606"));
    for (const QString& c : list)
        EXPECT_TRUE(c.size() == 5 && c.toInt() > 0) << c.toStdString();
}

// The shell script reads its standard input into "line". sh -c sets $0 to "word" and $1 to the
// output path, so the file should hold the input line, then "|", then "word".
TEST(Runtime, StartDetachedHandsTheLineToStandardInput) {
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("got.txt"));
    common::App().Program_Dir = dir.path();
    ASSERT_TRUE(
        shell::startDetached(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"),
                              QStringLiteral("read line; printf '%s|%s' \"$line\" \"$0\" > \"$1\""),
                              QStringLiteral("word"), out},
                             QStringLiteral("geheim 口令")));
    // The file exists before the shell has written it: wait for the content.
    const QString expected = QStringLiteral("geheim 口令|word");
    // An unreadable or missing file counts as empty text, so the wait just tries again.
    auto content = [&out]() {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // The check polls for up to 10000 ms, because the detached process writes the file at its own
    // pace.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return content() == expected; }, 10000))
        << content().toStdString();
}

} // namespace shelltest
