/*
 * Starts or joins a PostgreSQL server for tests by running a bash fixture script and reading the
 * export lines it prints. shared() builds the single instance on first call, and its constructor
 * runs start(). start() takes the server settings from the run's shared server folder or from a
 * server it starts itself, asks the script for databases under a random tag, exports every
 * variable and fills the members. stop() undoes this through a forked script call, and psql() and
 * the connection-text builders read what start() filled.
 */
#include "tests/support/PgFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

QString scriptPath() {
    // A non-empty environment value overrides the build-time path; an empty value counts as unset.
    const QByteArray env = qgetenv("ZEN_PG_FIXTURE_SCRIPT");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(ZEN_PG_FIXTURE_SCRIPT_PATH);
}

} // namespace

PgFixture& PgFixture::shared() {
    // Built on the first call and destroyed during static destruction, which runs stop() through
    // the destructor.
    static PgFixture fixture;
    return fixture;
}

PgFixture::PgFixture() : m_script(scriptPath()) {
    start();
}

PgFixture::~PgFixture() {
    stop();
}

namespace {

// Lines "export NAME='value'" or "export NAME=value".
QHash<QString, QString> readExports(const QString& text) {
    // Names are upper-case letters and underscores, the quotes are optional, and the value holds
    // no single quote; for example "export ZEN_PG_PORT='5433'" gives ZEN_PG_PORT → 5433. Other
    // lines are ignored, and a later line with the same name overwrites an earlier one.
    static const QRegularExpression line(QStringLiteral("^export ([A-Z_]+)='?([^']*)'?$"));
    QHash<QString, QString> vars;
    for (const QString& l : text.split(u'\n')) {
        const auto m = line.match(l.trimmed());
        if (m.hasMatch())
            vars.insert(m.captured(1), m.captured(2));
    }
    return vars;
}

// Runs the script; its standard output, or nothing on failure (*error set).
std::optional<QString> runScript(const QString& script, const QStringList& args,
                                 const QProcessEnvironment& env, QString* error) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), QStringList{script} + args);
    // Waits up to three minutes; a timeout, a crash and a nonzero exit each give nullopt, with
    // standard error as the reason, and a process still running after the timeout is killed.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

void PgFixture::start() {
    if (!QFileInfo::exists(m_script)) {
        m_error = QStringLiteral("fixture script missing: %1").arg(m_script);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QHash<QString, QString> vars;
    QString why;
    const QString shared = qEnvironmentVariable("ZEN_PG_SHARED");
    // ZEN_PG_SHARED names a file whose content is the server folder, and env.sh in that folder
    // holds the export lines.
    if (!shared.isEmpty()) {
        // The server of the whole test run (ctest fixture pg_server).
        QFile pointer(shared);
        QString dir;
        if (pointer.open(QIODevice::ReadOnly))
            dir = QString::fromLocal8Bit(pointer.readAll()).trimmed();
        QFile envFile(dir + QStringLiteral("/env.sh"));
        // An unreadable pointer file leaves dir empty, so it reports the same error as a missing
        // env.sh; m_ownServer stays false, so stop() will only end this process's session.
        if (dir.isEmpty() || !envFile.open(QIODevice::ReadOnly)) {
            m_error =
                QStringLiteral("the test run's PostgreSQL server is not running (%1)").arg(shared);
            return;
        }
        vars = readExports(QString::fromLocal8Bit(envFile.readAll()));
    } else {
        // Run by hand: a server of this process's own.
        env.insert(QStringLiteral("ZEN_PG_OWNER_PID"), QString::number(::getpid()));
        const auto out = runScript(m_script, {QStringLiteral("start")}, env, &why);
        if (!out) {
            m_error = QStringLiteral("PostgreSQL fixture did not start: %1").arg(why);
            return;
        }
        vars = readExports(*out);
        // Set only after the script succeeded, so stop() shuts a server down only when this
        // process started it.
        m_ownServer = true;
    }
    m_dir = vars.value(QStringLiteral("ZEN_PG_DIR"));
    // stop() returns at once while m_dir is empty, so without ZEN_PG_DIR there is nothing to stop
    // or end.
    if (m_dir.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL fixture gave no settings");
        return;
    }
    // This process's own databases on the server.
    m_tag =
        QStringLiteral("p%1_%2").arg(::getpid()).arg(QRandomGenerator::global()->bounded(1000000));
    // The tag is p<pid>_<0..999999>, for example p4242_17, and names this process's databases; the
    // session command prints their export lines.
    const auto session = runScript(m_script, {QStringLiteral("session"), m_dir, m_tag}, env, &why);
    if (!session) {
        m_error = QStringLiteral("PostgreSQL fixture gave no databases: %1").arg(why);
        // m_dir is already set here, so stop() either stops this process's server or, on the
        // shared one, ends the session for the tag.
        stop();
        return;
    }
    const auto own = readExports(*session);
    // Session values replace server values that have the same name.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        vars.insert(it.key(), it.value());
    // Every variable, from the server and from the session, goes into this process's environment,
    // so child processes inherit them.
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        qputenv(it.key().toLocal8Bit().constData(), it.value().toLocal8Bit());
    m_bin = vars.value(QStringLiteral("ZEN_PG_BIN"));
    m_dsn = vars.value(QStringLiteral("ZEN_PG_DSN"));
    m_miningDsn = vars.value(QStringLiteral("ZEN_PG_MINING_DSN"));
    m_explorationDsn = vars.value(QStringLiteral("ZEN_PG_EXPLORATION_DSN"));
    m_user = vars.value(QStringLiteral("ZEN_PG_USER"));
    m_password = vars.value(QStringLiteral("ZEN_PG_PASSWORD"));
    m_host = vars.value(QStringLiteral("ZEN_PG_HOST"));
    // toInt() gives 0 for a missing or non-numeric port, which the check below rejects.
    m_port = vars.value(QStringLiteral("ZEN_PG_PORT")).toInt();
    m_database = vars.value(QStringLiteral("ZEN_PG_DATABASE"));
    m_socketDir = vars.value(QStringLiteral("ZEN_PG_SOCKET_DIR"));
    // Only the DSN, the port and the mining DSN are required; the other fields may stay empty.
    if (m_dsn.isEmpty() || m_port == 0 || m_miningDsn.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL fixture gave no settings");
        stop();
        return;
    }
    // Reached only when every step succeeded; psql() refuses to run otherwise.
    m_running = true;
}

QString PgFixture::connectionText() const {
    // Points at the empty database's data source; registrationConnectionText() gives the demo
    // copies instead.
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;").arg(m_dsn, m_user, m_password);
}

QString PgFixture::driverConnectionString() const {
    return QStringLiteral(
               "DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;SSLmode=disable;")
        .arg(driverName(), m_host, QString::number(m_port), m_database, m_user, m_password);
}

bool PgFixture::psql(const QString& sql, QString* output) const {
    // When the fixture is not running, *output gets the start error, so the caller can report why.
    if (!m_running) {
        if (output)
            *output = m_error;
        return false;
    }
    QStringList args;
    const QString psqlBin = m_bin + QStringLiteral("/psql");
    QString program = psqlBin;
    // When run as root, psql is started through runuser as the postgres user.
    if (::geteuid() == 0) {
        program = QStringLiteral("runuser");
        args << QStringLiteral("-u") << QStringLiteral("postgres") << QStringLiteral("--")
             << psqlBin;
    }
    // -X skips psqlrc, and -q, -A and -t give bare, unaligned rows without headers. ON_ERROR_STOP
    // makes the first failing statement end psql with a nonzero code, which becomes false. It
    // connects as postgres through the socket folder.
    args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-A")
         << QStringLiteral("-t") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
         << QStringLiteral("-h") << m_socketDir << QStringLiteral("-p") << QString::number(m_port)
         << QStringLiteral("-U") << QStringLiteral("postgres") << QStringLiteral("-d")
         << m_database;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (output)
            *output = p.errorString();
        return false;
    }
    // The SQL goes to standard input, and closing the write channel ends that input so psql can
    // finish.
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const bool good = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(good ? p.readAllStandardOutput() : p.readAllStandardError());
    return good;
}

QString PgFixture::registrationConnectionText(bool exploration) const {
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;")
        .arg(exploration ? m_explorationDsn : m_miningDsn, m_user, m_password);
}

void PgFixture::stop() {
    // An empty m_dir marks a fixture that was never set up or was already stopped, so a second
    // call, such as the destructor after an explicit stop(), does nothing.
    if (m_dir.isEmpty())
        return;
    m_running = false;
    // Plain fork/exec: this also runs during static destruction. A server of
    // its own goes with the process; on the run's server only this
    // process's databases go.
    const QByteArray script = m_script.toLocal8Bit();
    const QByteArray dir = m_dir.toLocal8Bit();
    const QByteArray tag = m_tag.toLocal8Bit();
    // Cleared before forking, so a repeated call returns early.
    m_dir.clear();
    const pid_t pid = ::fork();
    // The child replaces itself with bash; it exits with 127 when exec fails or when there is
    // neither a server of its own nor a tag.
    if (pid == 0) {
        if (m_ownServer) {
            const char* argv[] = {"bash", script.constData(), "stop", dir.constData(), nullptr};
            ::execvp("bash", const_cast<char* const*>(argv));
        } else if (!tag.isEmpty()) {
            const char* argv[] = {"bash",          script.constData(), "end-session",
                                  dir.constData(), tag.constData(),    nullptr};
            ::execvp("bash", const_cast<char* const*>(argv));
        }
        ::_exit(127);
    }
    // The parent waits for the script to finish; a failed fork (-1) skips the wait, and nothing is
    // cleaned up.
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

} // namespace testsupport
