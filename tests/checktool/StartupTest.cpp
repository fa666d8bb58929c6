// Start-up of the check tool: refusals in their order, the access word, the
// password handed over on standard input and never on the command line.
#include "CheckFixture.h"

#include "checktool/ui/StartupLogic.h"
#include "checktool/ui/ToolStart.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace checktool;
namespace ui = platform::ui;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

const QString kAccess = QStringLiteral("abc123");
const QString kPassword = QStringLiteral("demo2026");

// A program folder of its own: side files of the build, the encrypted demo
// database as working database.
struct ToolFolder {
    QTemporaryDir dir;
    explicit ToolFolder(bool withPara = true) {
        const QDir src(testsupport::programDir());
        for (const char* f : {"dict.sys", "ABIT.SYS", "extout.sys", "tkres.sys"})
            QFile::copy(src.filePath(s(f)), dir.filePath(s(f)));
        if (withPara)
            QFile::copy(src.filePath(s("数据检查参数.sys")), dir.filePath(s("数据检查参数.sys")));
        const QString db = dir.filePath(s("plan.mdb"));
        QFile::copy(src.filePath(s("demo/示范规划.mdb")), db);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        QFile ini(dir.filePath(s("nrqszfa.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[Zenvora]\r\nDSN=" + db + "\r\n").toUtf8());
    }
    QString path() const { return dir.path(); }
};

struct Outcome {
    StartupLogic::Outcome result;
    std::vector<ui::Message> shown;
    bool passwordAsked = false;
};

Outcome run(const ToolFolder& folder, const QString& line, const QString& password = kPassword) {
    ui::MessageScript script;
    StartupLogic start(folder.path(), kAccess);
    Outcome o;
    o.result = start.start(line, [&] {
        o.passwordAsked = true;
        return password;
    });
    o.shown = script.shown();
    return o;
}

const QString kZoningWords = QStringLiteral(" V3.1.0 5144D7B3EA8F51A499974DDC3F48162A");

TEST(ToolStartup, RefusalsInTheirOrder) {
    const QString notAlone = s("【Tralvik】不能单独运行，请在主系统中调用...");
    struct Case {
        bool withPara;
        QString line;
        StartupLogic::Outcome result;
        const char* lastMessage; // nullptr: nothing shown
        bool passwordAsked;
    };
    const Case cases[] = {
        {false, QString(), StartupLogic::Outcome::Refused,
         "缺少【Tralvik】必须的数据库,无法运行...", false},
        {true, QStringLiteral("   "), StartupLogic::Outcome::Standalone, nullptr, false},
        {true, kAccess + QStringLiteral(" V3.1.0"), StartupLogic::Outcome::Refused,
         "系统启动参数不正确...", false},
        // A wrong access word is refused before any password is read.
        {true, QStringLiteral("ABC123") + kZoningWords, StartupLogic::Outcome::Refused,
         "【Tralvik】不能单独运行，请在主系统中调用...", false},
        {true, kPassword + kZoningWords, StartupLogic::Outcome::Refused,
         "【Tralvik】不能单独运行，请在主系统中调用...", false},
        {true, kAccess + kZoningWords, StartupLogic::Outcome::Run, nullptr, true},
    };
    for (const Case& c : cases) {
        ToolFolder folder(c.withPara);
        const Outcome o = run(folder, c.line);
        EXPECT_EQ(o.result, c.result) << c.line.toStdString();
        EXPECT_EQ(o.passwordAsked, c.passwordAsked) << c.line.toStdString();
        if (!c.lastMessage) {
            EXPECT_TRUE(o.shown.empty()) << c.line.toStdString();
            continue;
        }
        ASSERT_FALSE(o.shown.empty()) << c.line.toStdString();
        EXPECT_EQ(o.shown.back().text, s(c.lastMessage));
        EXPECT_EQ(o.shown.back().title, s("严重错误"));
        EXPECT_EQ(o.shown.back().icon, ui::Icon::Critical);
    }
    (void)notAlone;
}

// Once the access word matched, the main program started the tool: a refusal
// says what failed and never that the tool was started alone.
TEST(ToolStartup, RefusedAfterTheMainProgramStartedItSaysWhy) {
    const QString notAlone = s("【Tralvik】不能单独运行，请在主系统中调用...");
    const QString cannotOpen = s("无法打开规划数据库，【Tralvik】不能运行...");
    struct Case {
        const char* what;
        std::function<void(ToolFolder&)> prepare;
        QString password;
        QString starts; // the box's first words
        QString ends;   // the box's last line
    };
    const auto planDb = [](ToolFolder& f) { return QDir(f.path()).filePath("plan.mdb"); };
    std::shared_ptr<platform::db::Connection> holder;
    const Case cases[] = {
        {"wrong password", {}, QStringLiteral("wrong"), QStringLiteral("Error # "), cannotOpen},
        {"locked by another program",
         [&](ToolFolder& f) {
             holder = platform::db::Connection::create();
             holder->openFile(planDb(f), kPassword);
             holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
         },
         kPassword, QStringLiteral("Error # "), cannotOpen},
        {"no DB_SYSTEM row",
         [&](ToolFolder& f) {
             auto c = platform::db::Connection::create();
             c->openFile(planDb(f), kPassword);
             c->execute(QStringLiteral("delete from DB_SYSTEM"));
         },
         kPassword, s("数据库“"), cannotOpen},
        {"no nrqszfa.ini",
         [](ToolFolder& f) { QFile::remove(QDir(f.path()).filePath("nrqszfa.ini")); }, kPassword,
         s("设置文件 nrqszfa.ini"),
         s("设置文件 nrqszfa.ini 中没有规划数据库的路径，【Tralvik】不能运行...")},
    };
    for (const Case& c : cases) {
        ToolFolder folder;
        if (c.prepare)
            c.prepare(folder);
        const Outcome o = run(folder, kAccess + kZoningWords, c.password);
        holder.reset();
        EXPECT_EQ(o.result, StartupLogic::Outcome::Refused) << c.what;
        ASSERT_EQ(o.shown.size(), 1u) << c.what;
        const ui::Message& box = o.shown.front();
        EXPECT_EQ(box.title, s("严重错误")) << c.what;
        EXPECT_EQ(box.icon, ui::Icon::Critical) << c.what;
        EXPECT_TRUE(box.text.startsWith(c.starts)) << c.what << ": " << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(c.ends)) << c.what << ": " << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(notAlone)) << c.what;
        EXPECT_FALSE(box.text.contains(QStringLiteral("wrong"))) << c.what;
        EXPECT_FALSE(box.text.contains(s("对象关闭时"))) << c.what;
    }
}

// Started by hand, a wrong password or a locked file is said once and the
// database asked again; only cancelling the question ends the tool.
TEST(ToolStartup, StartedByHandAsksAgainAfterAFailedOpen) {
    ToolFolder folder;
    const QString db = QDir(folder.path()).filePath("plan.mdb");
    struct Case {
        const char* what;
        std::vector<QString> passwords; // one per question; cancelled after the last
        bool started;
        std::size_t boxes;
    } cases[] = {
        {"wrong, then right", {QStringLiteral("wrong"), kPassword}, true, 1},
        {"wrong twice, then cancelled", {QStringLiteral("wrong"), QStringLiteral("bad")}, false, 2},
        {"right at once", {kPassword}, true, 0},
    };
    for (const Case& c : cases) {
        std::size_t asked = 0;
        setDatabaseAsker([&](QString& path, QString& password) {
            if (asked >= c.passwords.size())
                return false;
            path = db;
            password = c.passwords[asked++];
            return true;
        });
        ui::MessageScript script;
        auto session = startTool(folder.path(), kAccess, {}, {});
        setDatabaseAsker({});
        EXPECT_EQ(session.has_value(), c.started) << c.what;
        EXPECT_EQ(asked, c.passwords.size()) << c.what;
        EXPECT_EQ(script.shown().size(), c.boxes) << c.what;
        for (const auto& m : script.shown())
            EXPECT_NE(m.text, s("【Tralvik】不能单独运行，请在主系统中调用...")) << c.what;
    }
}

TEST(ToolStartup, StartedByHandOpensTheNamedDatabase) {
    ToolFolder folder;
    ui::MessageScript script;
    StartupLogic start(folder.path(), kAccess);
    ASSERT_EQ(start.start(QString(), {}), StartupLogic::Outcome::Standalone);
    ASSERT_TRUE(start.openStandalone(QDir(folder.path()).filePath("plan.mdb"), kPassword));
    EXPECT_FALSE(start.data().Gov_Code.isEmpty());
    EXPECT_FALSE(start.zonings().empty());
    EXPECT_TRUE(script.shown().empty());
}

// The real program, started as the main program starts it: the password
// never appears in its command line; a refusal is also written to standard
// error; a start that went through says so on standard output.
struct ToolRun {
    QByteArray cmdline;
    QByteArray errors;
    bool ready = false;
    bool stillRunning = false;
};

constexpr char kReadyLine[] = "Tralvik ready\n";

// The run is judged once the tool has printed its ready line, or written
// `waitFor` to standard error, or ended (a loaded machine may take many
// seconds to get there; the bound only keeps a hung tool from hanging us).
ToolRun runTool(const QString& password, const QByteArray& waitFor = {}) {
    ToolRun r;
    const QString exe = QDir(testsupport::programDir()).filePath(QStringLiteral("Tralvik"));
    QSettings installIni(QDir(testsupport::programDir()).filePath("install.ini"),
                         QSettings::IniFormat);
    const QString access = installIni.value("Tools/AccessWord").toString();
    QProcess p;
    p.setProgram(exe);
    p.setArguments(
        {access, QStringLiteral("V3.1.0"), QStringLiteral("5144D7B3EA8F51A499974DDC3F48162A")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start();
    if (!p.waitForStarted())
        return r;
    p.write((password + QStringLiteral("\n")).toUtf8());
    p.closeWriteChannel();
    // The command line is readable once the program is under way.
    for (int i = 0; i < 40 && r.cmdline.isEmpty(); ++i) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
        if (cmdline.open(QIODevice::ReadOnly))
            r.cmdline = cmdline.readAll();
        if (r.cmdline.isEmpty())
            QThread::msleep(50);
    }
    QByteArray out;
    const auto judged = [&] {
        return out.contains(kReadyLine) || (!waitFor.isEmpty() && r.errors.contains(waitFor));
    };
    for (int i = 0; i < 240 && !judged() && p.state() == QProcess::Running; ++i) {
        p.waitForReadyRead(500);
        out += p.readAllStandardOutput();
        r.errors += p.readAllStandardError();
    }
    out += p.readAllStandardOutput();
    r.errors += p.readAllStandardError();
    r.ready = out.contains(kReadyLine);
    r.stillRunning = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    r.errors += p.readAllStandardError();
    return r;
}

TEST(ToolProcess, PasswordTravelsOnStandardInputOnly) {
    const ToolRun ok = runTool(kPassword);
    ASSERT_FALSE(ok.cmdline.isEmpty());
    EXPECT_FALSE(ok.cmdline.contains(kPassword.toUtf8()));
    EXPECT_TRUE(ok.ready);
    EXPECT_TRUE(ok.stillRunning);
    EXPECT_FALSE(ok.errors.contains("Tralvik:")) << ok.errors.toStdString();

    const ToolRun wrong = runTool(QStringLiteral("not-the-password"), "Tralvik: Error # ");
    // The database's refusal comes first (its box waits for the user).
    EXPECT_TRUE(wrong.errors.contains("Tralvik: Error # ")) << wrong.errors.toStdString();
    EXPECT_FALSE(wrong.ready);
    EXPECT_FALSE(wrong.errors.contains("not-the-password"));
}

} // namespace
