/*
 * Builds each shell test's private program folder and undoes it afterwards. SetUp copies data.sys,
 * para.sys and dict.sys from the build's program folder into a temporary directory, resets the
 * application state to point there, and swaps the process hooks for recorders that fill started
 * and endRequests. TearDown closes connections and removes the scratch folder before clearing the
 * hooks and the message script. In between, tests call makePlan to write plan databases,
 * setTemplateMark to change data.sys, and openSideDatabases to attach the two side files to the
 * state.
 */
#include "tests/shell/ShellFixture.h"

#include "common/AppState.h"
#include "shell/LinkParams.h"
#include "shell/Runtime.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace shelltest {

using platform::db::Connection;

void ShellTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    const QDir src(testsupport::programDir());
    for (const char* f : {"data.sys", "para.sys", "dict.sys"}) {
        const QString name = QString::fromLatin1(f);
        ASSERT_TRUE(QFile::copy(src.filePath(name), path(name))) << f;
        // The copies are made owner-writable so tests can change them even if the files in the
        // program folder are read-only.
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    auto& app = common::App();
    // A fresh AppState drops whatever connections or current zoning an earlier test left behind,
    // before Program_Dir and Log_File are pointed at the private folder.
    app = common::AppState{};
    app.Program_Dir = m_dir.path();
    app.Log_File = path(QStringLiteral("NRQSET.LOG"));
    script = std::make_unique<platform::ui::MessageScript>();
    // Nothing is launched: each request is recorded in started and reported as a success, so tests
    // can check the program, arguments and stdin line.
    shell::setStartDetachedHandler(
        [this](const QString& p, const QStringList& a, const QString& in) {
            started.push_back({p, a, in});
            return true;
        });
    // An end request is only recorded, so code that would quit the program returns to the test,
    // which reads the exit codes from endRequests.
    shell::setEndProgramHandler([this](int code) { endRequests.push_back(code); });
}

void ShellTest::TearDown() {
    shell::closeAllConnections();
    shell::removeScratchDir();
    // Both hooks capture this fixture, so they are cleared here, before the fixture is destroyed,
    // so that a later call cannot reach a dead object.
    shell::setStartDetachedHandler({});
    shell::setEndProgramHandler({});
    script.reset();
}

QString ShellTest::path(const QString& name) const {
    return m_dir.filePath(name);
}

QString ShellTest::zoningKey(int i) {
    // The number is left-padded with 'A' to 32 characters, so i = 0 gives 31 'A's followed by "1"
    // and i = 9 gives 30 'A's followed by "10"; each position gets its own 32-character key.
    return QStringLiteral("%1").arg(i + 1, 32, 10, QLatin1Char('A')).right(32);
}

void ShellTest::runScript(Connection& c, const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QString sql = QString::fromUtf8(f.readAll());
    // Every "--" up to the end of its line is removed first, so the split below sees only the
    // statements.
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    // Statements end at semicolons; blank pieces, such as the tail after the last semicolon, are
    // skipped.
    for (const QString& stmt : sql.split(QLatin1Char(';'))) {
        if (!stmt.trimmed().isEmpty())
            c.execute(stmt);
    }
}

QString ShellTest::makePlan(const QString& name, const PlanOptions& opts) {
    const QString file = path(name);
    auto c = Connection::create();
    c->createFile(file, opts.password);
    runScript(*c, QStringLiteral(ZEN_SOURCE_DIR "/data/plan/plan_tables.sql"));
    // Without the system table there is nothing to insert; with the table but withSystemRow false,
    // the table is left empty.
    if (!opts.withSystemTable)
        c->execute(QStringLiteral("DROP TABLE DB_SYSTEM"));
    else if (opts.withSystemRow)
        c->execute(QStringLiteral("INSERT INTO DB_SYSTEM VALUES (?, ?, ?, ?)"),
                   {opts.govCode, opts.govName, opts.dbMark, opts.appMark});
    if (!opts.withMainAreaTable)
        c->execute(QStringLiteral("DROP TABLE DB_MAIN_AREA_MESS"));
    for (int i = 0; i < opts.zonings.size(); ++i)
        c->execute(
            QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                           "NA_AREA_TYPE) VALUES (?, ?, ?, ?)"),
            {zoningKey(i), i + 1, opts.zonings.at(i), QStringLiteral("一般矿区（勘查区）")});
    // The file is closed before returning so that the code under test can open it itself.
    c->close();
    return file;
}

void ShellTest::setTemplateMark(const QString& mark) {
    auto c = Connection::create();
    c->openFile(path(QStringLiteral("data.sys")), QString());
    // No WHERE clause, so every row of DB_SYSTEM in the private data.sys gets the new mark.
    c->execute(QStringLiteral("UPDATE DB_SYSTEM SET NA_DB_Ver = ?"), {mark});
    c->close();
}

void ShellTest::openSideDatabases() {
    auto& app = common::App();
    app.Para_Conn = Connection::create();
    app.Para_Conn->openFile(path(QStringLiteral("para.sys")), QString());
    app.Dict_Conn = Connection::create();
    app.Dict_Conn->openFile(path(QStringLiteral("dict.sys")), QString(), true);
}

} // namespace shelltest
