// A throw-away PostgreSQL server reached through ODBC data sources, for
// tests of the registration links. Under ctest one server serves the whole
// run (fixture pg_server, started by pg_fixture.sh start-shared; the tests
// find it through ZEN_PG_SHARED); a test program run by hand starts one of
// its own. Either way the process gets databases of its own on it: an empty
// one (dsn()) and copies of the two demo registration databases
// (registrationConnectionText), so programs running at once share no table.
// Nothing system-wide is touched.
//
//   auto& pg = testsupport::PgFixture::shared();
//   if (!pg.isRunning()) GTEST_SKIP() << pg.error();
//   conn->open(pg.connectionText());   // "DSN=...;UID=...;PWD=...;"
//
// shared() sets ODBCSYSINI and ODBCINI of this process to the fixture's own
// files, so it must be called before the first ODBC call of the process (the
// driver manager reads those variables once). It also exports ZEN_PG_DSN,
// ZEN_PG_USER, ZEN_PG_PASSWORD, ZEN_PG_HOST, ZEN_PG_PORT, ZEN_PG_DATABASE,
// ZEN_PG_SOCKET_DIR and ZEN_PG_DIR for child processes. The server stops and
// its folder is removed when the process ends (a watchdog does it even when
// the process dies); on the run's server the process's databases are dropped.
#pragma once

#include <QString>

namespace testsupport {

class PgFixture {
public:
    // The process's server, started on first use.
    static PgFixture& shared();

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    QString dsn() const { return m_dsn; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString socketDir() const { return m_socketDir; }
    QString dir() const { return m_dir; }
    // Driver name of the data source.
    static QString driverName() { return QStringLiteral("PostgreSQL Unicode"); }

    // "DSN=<dsn>;UID=<user>;PWD=<password>;" as a registration link builds it.
    QString connectionText() const;
    // Data sources of this process's copies of the demo registration
    // databases (data/registration): mining rights, exploration rights.
    QString miningDsn() const { return m_miningDsn; }
    QString explorationDsn() const { return m_explorationDsn; }
    QString registrationConnectionText(bool exploration) const;
    // A driver connection string without a DSN (host, port, database, user, password).
    QString driverConnectionString() const;

    // Runs SQL as the server's superuser through psql on the fixture's
    // database; returns false (and sets *output to the error) on failure.
    bool psql(const QString& sql, QString* output = nullptr) const;

    void stop();
    ~PgFixture();

    PgFixture(const PgFixture&) = delete;
    PgFixture& operator=(const PgFixture&) = delete;

private:
    PgFixture();
    void start();

    bool m_running = false;
    QString m_error;
    QString m_script;
    bool m_ownServer = false;
    QString m_tag;
    QString m_miningDsn, m_explorationDsn;
    QString m_dsn, m_user, m_password, m_host, m_database, m_socketDir, m_dir, m_bin;
    int m_port = 0;
};

} // namespace testsupport
