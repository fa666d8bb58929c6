#include "tests/support/PgFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

QString scriptPath() {
    const QByteArray env = qgetenv("ZEN_PG_FIXTURE_SCRIPT");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(ZEN_PG_FIXTURE_SCRIPT_PATH);
}

} // namespace

PgFixture& PgFixture::shared() {
    static PgFixture fixture;
    return fixture;
}

PgFixture::PgFixture() : m_script(scriptPath()) {
    start();
}

PgFixture::~PgFixture() {
    stop();
}

void PgFixture::start() {
    if (!QFileInfo::exists(m_script)) {
        m_error = QStringLiteral("fixture script missing: %1").arg(m_script);
        return;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEN_PG_OWNER_PID"), QString::number(::getpid()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {m_script, QStringLiteral("start")});
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("PostgreSQL fixture did not start: %1")
                      .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
        return;
    }
    // Lines "export NAME='value'" or "export NAME=value".
    static const QRegularExpression line(QStringLiteral("^export ([A-Z_]+)='?([^']*)'?$"));
    QHash<QString, QString> vars;
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n');
    for (const QString& l : lines) {
        const auto m = line.match(l.trimmed());
        if (m.hasMatch())
            vars.insert(m.captured(1), m.captured(2));
    }
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        qputenv(it.key().toLocal8Bit().constData(), it.value().toLocal8Bit());
    m_dir = vars.value(QStringLiteral("ZEN_PG_DIR"));
    m_bin = vars.value(QStringLiteral("ZEN_PG_BIN"));
    m_dsn = vars.value(QStringLiteral("ZEN_PG_DSN"));
    m_user = vars.value(QStringLiteral("ZEN_PG_USER"));
    m_password = vars.value(QStringLiteral("ZEN_PG_PASSWORD"));
    m_host = vars.value(QStringLiteral("ZEN_PG_HOST"));
    m_port = vars.value(QStringLiteral("ZEN_PG_PORT")).toInt();
    m_database = vars.value(QStringLiteral("ZEN_PG_DATABASE"));
    m_socketDir = vars.value(QStringLiteral("ZEN_PG_SOCKET_DIR"));
    if (m_dir.isEmpty() || m_dsn.isEmpty() || m_port == 0) {
        m_error = QStringLiteral("PostgreSQL fixture gave no settings");
        return;
    }
    m_running = true;
}

QString PgFixture::connectionText() const {
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;").arg(m_dsn, m_user, m_password);
}

QString PgFixture::driverConnectionString() const {
    return QStringLiteral(
               "DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;SSLmode=disable;")
        .arg(driverName(), m_host, QString::number(m_port), m_database, m_user, m_password);
}

bool PgFixture::psql(const QString& sql, QString* output) const {
    if (!m_running) {
        if (output)
            *output = m_error;
        return false;
    }
    QStringList args;
    const QString psqlBin = m_bin + QStringLiteral("/psql");
    QString program = psqlBin;
    if (::geteuid() == 0) {
        program = QStringLiteral("runuser");
        args << QStringLiteral("-u") << QStringLiteral("postgres") << QStringLiteral("--")
             << psqlBin;
    }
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
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const bool good = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(good ? p.readAllStandardOutput() : p.readAllStandardError());
    return good;
}

void PgFixture::stop() {
    if (!m_running)
        return;
    m_running = false;
    // Plain fork/exec: this also runs during static destruction.
    const QByteArray script = m_script.toLocal8Bit();
    const QByteArray dir = m_dir.toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char* argv[] = {"bash", script.constData(), "stop", dir.constData(), nullptr};
        ::execvp("bash", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

} // namespace testsupport
