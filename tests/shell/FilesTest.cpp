// The settings file and the login log.
#include "common/AppState.h"
#include "shell/LogFile.h"
#include "shell/LogONLogic.h"
#include "shell/SettingsFile.h"
#include "tests/support/ScopedAppState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened, so a missing file compares equal to
// empty text instead of failing here.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void writeAll(const QString& path, const QString& text) {
    QFile f(path);
    // An ASSERT inside a void helper only leaves the helper; the calling test carries on after a
    // failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// One settings-file case: the text written, what Readini must return, and the DB_Path and
// ODBC_Driver it must leave.
struct IniCase {
    const char* name;
    const char* text;
    bool result;
    const char* dsn;
    const char* driver;
};

// Together the cases fix the rules. The first line must be a section header, and the section name
// matches case-sensitively while keys do not. A blank before '=' spoils the key, but a blank after
// it stays in the value, and lines starting with ' are skipped. A later key overwrites an earlier
// one, a later other section does not end the scope, and a missing DSN fails.
const IniCase kIniCases[] = {
    {"plain", "[Zenvora]\r\nDSN=/data/a.mdb\r\n", true, "/data/a.mdb", ""},
    {"old section name", "[Sorvane]\r\nDSN=/data/b.mdb\r\n", true, "/data/b.mdb", ""},
    {"key before any section", "DSN=/data/a.mdb\r\n[Zenvora]\r\n", false, "", ""},
    {"empty first line", "\r\n[Zenvora]\r\nDSN=/data/a.mdb\r\n", false, "", ""},
    {"comments around the section", "'note\r\n[Zenvora]\r\n' DSN=/x\r\nDSN=/y\r\n", true, "/y", ""},
    {"small letters in the key", "[Zenvora]\r\ndsn=/data/c.mdb\r\n", true, "/data/c.mdb", ""},
    {"blank before '=' is no key", "[Zenvora]\r\nDSN =/data/c.mdb\r\n", false, "", ""},
    {"blank after '=' stays", "[Zenvora]\r\nDSN= /data/c.mdb\r\n", true, " /data/c.mdb", ""},
    {"section in other case", "[zenvora]\r\nDSN=/data/c.mdb\r\n", false, "", ""},
    {"later key wins", "[Zenvora]\r\nDSN=/a\r\nISODBC=1\r\nDSN=/b\r\n", true, "/b", ""},
    {"other section does not scope", "[Zenvora]\r\n[Other]\r\nDSN=/a\r\n", true, "/a", ""},
    {"driver remembered", "[Zenvora]\r\nODBCDRIVER=PostgreSQL Unicode\r\nDSN=/a\r\n", true, "/a",
     "PostgreSQL Unicode"},
    {"no DSN", "[Zenvora]\r\nGDSN=x\r\n", false, "", ""},
    {"value with '='", "[Zenvora]\r\nDSN=/a=b.mdb\r\n", true, "/a=b.mdb", ""},
    {"LF line ends", "[Zenvora]\nDSN=/lf.mdb\n", true, "/lf.mdb", ""},
    {"relative path", "[Zenvora]\r\nDSN=demo/示范规划.mdb\r\n", true, "demo/示范规划.mdb", ""},
};

// A relative DSN names a file of the settings file's folder.
QString expectedDbPath(const QTemporaryDir& dir, const char* dsn) {
    const QString d = QString::fromUtf8(dsn);
    // For example "demo/示范规划.mdb" becomes that path under the temporary folder, while "/y" and the
    // empty string come back unchanged.
    return d.isEmpty() || d.startsWith(QLatin1Char('/')) ? d : QDir::cleanPath(dir.filePath(d));
}

TEST(SettingsFile, ReadsByTheProgramsRules) {
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nrqszfa.ini"));
    for (const auto& c : kIniCases) {
        writeAll(file, QString::fromUtf8(c.text));
        // DB_Path is set to a stale value first, so the failing cases, which expect an empty path,
        // show that Readini clears it when it fails.
        common::App().DB_Path = QStringLiteral("stale");
        common::App().ODBC_Driver.clear();
        // A fresh LogONLogic per case keeps any state of one read out of the next.
        shell::LogONLogic logic;
        EXPECT_EQ(logic.Readini(file), c.result) << c.name;
        EXPECT_EQ(common::App().DB_Path, expectedDbPath(dir, c.dsn)) << c.name;
        EXPECT_EQ(common::App().ODBC_Driver, QString::fromUtf8(c.driver)) << c.name;
    }
    shell::LogONLogic logic;
    EXPECT_FALSE(logic.Readini(dir.filePath(QStringLiteral("missing.ini"))));
    // A missing file also fails and leaves DB_Path empty, clearing the value the last table case
    // left behind.
    EXPECT_TRUE(common::App().DB_Path.isEmpty());
}

TEST(SettingsFile, DriverKeyIsTakenEvenWhenEmptyAndKeptWhenAbsent) {
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nrqszfa.ini"));
    struct Case {
        const char* text;
        const char* driver;
    } cases[] = {
        {"[Zenvora]\r\nODBCDRIVER=\r\nDSN=/a\r\n", ""},
        {"[Zenvora]\r\nDSN=/a\r\n", "stale"},
        {"ODBCDRIVER=x\r\n[Zenvora]\r\nDSN=/a\r\n", "stale"}, // read stops before the section
    };
    // The driver is preset to a stale value each time. An empty ODBCDRIVER value overwrites it,
    // while an absent key, or one before the section, leaves it alone.
    for (const auto& c : cases) {
        writeAll(file, QString::fromUtf8(c.text));
        common::App().ODBC_Driver = QStringLiteral("stale");
        shell::LogONLogic logic;
        logic.Readini(file);
        EXPECT_EQ(common::App().ODBC_Driver, QString::fromUtf8(c.driver)) << c.text;
    }
}

TEST(SettingsFile, ReadsAFileInTheChineseCodePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nrqszfa.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "[Zenvora]\r\nDSN=/数据/规划.mdb" in GBK.
    f.write("[Zenvora]\r\nDSN=/\xca\xfd\xbe\xdd/\xb9\xe6\xbb\xae.mdb\r\n");
    f.close();
    // readSettingsFile fills a SettingsValues rather than the app state, so this test needs no
    // ScopedAppState.
    shell::SettingsValues v;
    EXPECT_TRUE(shell::readSettingsFile(file, v));
    EXPECT_EQ(v.dsn, QStringLiteral("/数据/规划.mdb"));
}

TEST(SettingsFile, RewritesExactlyTwoLines) {
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nrqszfa.ini"));
    writeAll(file,
             QStringLiteral("'old\r\n[Sorvane]\r\nISODBC=1\r\nODBCDRIVER=x\r\nDSN=/old.mdb\r\n"));
    // With DB_Path empty, Writeini refuses and leaves the old file as it was. Once DB_Path is set,
    // the whole file is replaced by just the section header and the DSN line, dropping the
    // comment, the older section name and the other keys.
    shell::LogONLogic logic;
    common::App().DB_Path.clear();
    EXPECT_FALSE(logic.Writeini(file));
    EXPECT_TRUE(readAll(file).startsWith(QStringLiteral("'old"))); // untouched
    common::App().DB_Path = QStringLiteral("/plans/区划.mdb");
    EXPECT_TRUE(logic.Writeini(file));
    EXPECT_EQ(readAll(file), QStringLiteral("[Zenvora]\r\nDSN=/plans/区划.mdb\r\n"));
}

TEST(SettingsFile, ACopiedProgramFolderWorksOnItsOwnDatabase) {
    testsupport::ScopedAppState state;
    QTemporaryDir original, copy;
    const QString db = original.filePath(QStringLiteral("demo/示范规划.mdb"));
    shell::LogONLogic logic;
    common::App().DB_Path = db;
    // A database inside the settings file's folder is written relative to that folder. Readini
    // resolves the relative path against the folder it reads from, so the copied file points at
    // the copy's own database.
    ASSERT_TRUE(logic.Writeini(original.filePath(QStringLiteral("nrqszfa.ini"))));
    EXPECT_EQ(readAll(original.filePath(QStringLiteral("nrqszfa.ini"))),
              QStringLiteral("[Zenvora]\r\nDSN=demo/示范规划.mdb\r\n"));

    ASSERT_TRUE(QFile::copy(original.filePath(QStringLiteral("nrqszfa.ini")),
                            copy.filePath(QStringLiteral("nrqszfa.ini"))));
    EXPECT_TRUE(logic.Readini(copy.filePath(QStringLiteral("nrqszfa.ini"))));
    EXPECT_EQ(common::App().DB_Path, copy.filePath(QStringLiteral("demo/示范规划.mdb")));

    // A database outside the folder keeps its absolute path.
    common::App().DB_Path = QStringLiteral("/plans/区划.mdb");
    ASSERT_TRUE(logic.Writeini(copy.filePath(QStringLiteral("nrqszfa.ini"))));
    EXPECT_TRUE(logic.Readini(copy.filePath(QStringLiteral("nrqszfa.ini"))));
    EXPECT_EQ(common::App().DB_Path, QStringLiteral("/plans/区划.mdb"));
}

// First line of every newly created log.
const QString kBanner = QStringLiteral("----------《Quorrin-采矿权子系统》系统日志文件----------");

TEST(LogFile, CreatesBannerThenSectionsAndLogins) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("NRQSET.LOG"));
    const QDateTime day1(QDate(2024, 5, 17), QTime(9, 5));
    // A new log holds only the banner and the creation line, so scanLogFile finds no section for
    // the day yet.
    ASSERT_TRUE(shell::Create_LogFile(log, day1));
    EXPECT_EQ(readAll(log), kBanner + QStringLiteral("\r\n创建时间:2024年05月17日\r\n"));
    EXPECT_FALSE(shell::scanLogFile(log, day1.date()));

    // The user name is trimmed. The second login, 5 h 7 min after 09:05, lands at 14:12 under the
    // same day's section, and the next day opens a new section after a blank line.
    ASSERT_TRUE(shell::writeLoginLog(log, QStringLiteral("  ADMIN "), day1));
    ASSERT_TRUE(
        shell::writeLoginLog(log, QStringLiteral("ZHANG"), day1.addSecs(3600 * 5 + 60 * 7)));
    const QDateTime day2(QDate(2024, 5, 18), QTime(0, 1));
    ASSERT_TRUE(shell::writeLoginLog(log, QStringLiteral("ADMIN"), day2));
    EXPECT_EQ(readAll(log), kBanner + QStringLiteral("\r\n创建时间:2024年05月17日\r\n"
                                                     "\r\n[2024/05/17]\r\n"
                                                     "09:05：用户【ADMIN】登录\r\n"
                                                     "14:12：用户【ZHANG】登录\r\n"
                                                     "\r\n[2024/05/18]\r\n"
                                                     "00:01：用户【ADMIN】登录\r\n"));
}

TEST(LogFile, FirstLoginCreatesTheFile) {
    testsupport::ScopedAppState state;
    QTemporaryDir dir;
    common::App().Log_File = dir.filePath(QStringLiteral("NRQSET.LOG"));
    common::App().Login_User = QStringLiteral("ADMIN");
    // Write_LoginLog takes the log path and the user from the app state. With no file yet, it
    // creates one with the banner before writing the day's section and the login.
    ASSERT_TRUE(shell::Write_LoginLog(QDateTime(QDate(2025, 1, 2), QTime(23, 59))));
    EXPECT_EQ(
        readAll(common::App().Log_File),
        kBanner +
            QStringLiteral(
                "\r\n创建时间:2025年01月02日\r\n\r\n[2025/01/02]\r\n23:59：用户【ADMIN】登录\r\n"));
}

TEST(LogFile, SectionLineRules) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("NRQSET.LOG"));
    const QDate today(2024, 5, 17);
    // scanLogFile reports whether the last section line names the given day. A line counts as a
    // section only when it starts with '[' and is long enough to hold a date, and trailing blanks
    // are trimmed before comparing.
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"[2024/05/17]\r\n09:00：用户【A】登录\r\n\r\n", true},
        {"[2024/05/17]\r\n[2024/05/16]\r\n", false}, // the last section decides
        {" [2024/05/17]\r\n", false},                // a blank before the bracket
        {"[2024/05/16]\r\n [2024/05/17]\r\n", false},
        {"[\r\n", false},            // too short to carry a date
        {"[2024/05/17] \r\n", true}, // trailing blank trimmed
    };
    for (const auto& c : cases) {
        writeAll(log, QString::fromUtf8(c.text));
        EXPECT_EQ(shell::scanLogFile(log, today), c.found) << c.text;
    }
}

} // namespace
