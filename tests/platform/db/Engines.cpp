/*
 * Builds the database each parameterised engine test runs on. EngineSession either creates a new
 * SQLCipher file in a temporary folder, or opens the shared PostgreSQL fixture and drops the
 * tables and view earlier tests left there, so every test starts from the same empty state. ddl
 * rewrites Access type names for PostgreSQL, and makeMiningRegistration uses it to create the
 * registration table, five rows and a view. postgresUnavailable is checked before a session is
 * made, so no connection is tried when PostgreSQL cannot run.
 */
#include "Engines.h"

#include "tests/support/PgFixture.h"

#include <QRegularExpression>

namespace dbtest {

using namespace platform::db;

std::string engineName(const ::testing::TestParamInfo<EngineKind>& info) {
    // Used as the instance suffix in test names, so each case reads as SQLCipher or PostgreSQL.
    return info.param == EngineKind::Sqlite ? "SQLCipher" : "PostgreSQL";
}

bool postgresUnavailable(EngineKind kind, std::string* why) {
    if (kind != EngineKind::Postgres)
        return false;
    // The switch is read first, so a run with PostgreSQL turned off never starts the fixture.
    if (!qEnvironmentVariableIsEmpty("ZEN_TEST_NO_PG")) {
        *why = "PostgreSQL cases switched off (ZEN_TEST_NO_PG)";
        return true;
    }
    auto& pg = testsupport::PgFixture::shared();
    if (!pg.isRunning()) {
        *why = pg.error().toStdString();
        return true;
    }
    return false;
}

EngineSession::EngineSession(EngineKind k) : conn(Connection::create()), kind(k) {
    if (kind == EngineKind::Sqlite) {
        // The folder is owned by the session, so the file lives until the session is destroyed;
        // PostgreSQL sessions leave it null.
        m_dir = std::make_unique<QTemporaryDir>();
        conn->createFile(m_dir->filePath(QStringLiteral("reg.mdb")), QString());
    } else {
        conn->open(testsupport::PgFixture::shared().connectionText());
        // The view is dropped before the table it selects from, because PostgreSQL refuses to drop
        // a table a view depends on without CASCADE.
        for (const char* v : {"v_登记"})
            conn->execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QString::fromUtf8(v)));
        for (const char* t : {"采矿申请登记", "t_types", "t_nav", "t_tx"})
            conn->execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromUtf8(t)));
    }
}

EngineSession::~EngineSession() {
    conn->close();
}

QString EngineSession::ddl(const QString& accessDdl) const {
    if (kind == EngineKind::Sqlite)
        return accessDdl;
    QString s = accessDdl;
    // Word boundaries keep the rewrite off longer identifiers that merely contain DOUBLE or
    // DATETIME.
    s.replace(QRegularExpression(QStringLiteral("\\bDOUBLE\\b")),
              QStringLiteral("DOUBLE PRECISION"));
    s.replace(QRegularExpression(QStringLiteral("\\bDATETIME\\b")), QStringLiteral("TIMESTAMP"));
    return s;
}

void EngineSession::exec(const QString& sql, const QVariantList& params) const {
    conn->execute(sql, params);
}

void makeMiningRegistration(const EngineSession& s) {
    s.exec(s.ddl(QStringLiteral("CREATE TABLE 采矿申请登记 (CK_GUID VARCHAR(38), 许可证号 "
                                "VARCHAR(30), 矿山名称 VARCHAR(100), "
                                "申请人 VARCHAR(100), 项目类型 INTEGER, 设计年限 SMALLINT, "
                                "矿区面积 DOUBLE, 有效期起 DATETIME, "
                                "受理日期 DATETIME, 区域坐标 TEXT, 东经起 DOUBLE, 东经止 DOUBLE, "
                                "北纬起 DOUBLE, 北纬止 DOUBLE)")));
    const QString ins =
        QStringLiteral("INSERT INTO 采矿申请登记 (CK_GUID, 许可证号, 矿山名称, 申请人, 项目类型, "
                       "设计年限, 矿区面积, "
                       "有效期起, 受理日期, 区域坐标, 东经起, 东经止, 北纬起, 北纬止) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A default QVariant binds as SQL Null. G5 pairs a Null mine name with an empty-string
    // applicant so the two can be told apart.
    const QVariant null;
    const QList<QVariantList> rows = {
        {"G1", "C1000001", "金山矿", "张三", 1010, 10, 1.25, QDate(2020, 1, 5), QDate(2019, 12, 1),
         "1,4,1,100,200,2,100,300,", 110.0, 110.5, 30.0, 30.5},
        {"G2", "C1000002", "银山矿", "李四", 1070, 5, 0.5, QDate(2021, 3, 1), QDate(2021, 1, 10),
         null, 111.0, 111.5, 31.0, 31.5},
        {"G3", "C1000003", "铜矿", "王五", 1030, null, null, QDate(2021, 3, 1), QDate(2021, 2, 10),
         null, 112.0, 112.5, 32.0, 32.5},
        {"G4", "C1000004", "铁矿", "赵六", 1020, 20, 3.5, QDate(2018, 6, 30), QDate(2018, 5, 1),
         null, 113.0, 113.5, 33.0, 33.5},
        {"G5", "C1000005", null, "", 1040, 8, 0.75, QDate(2017, 1, 1), QDate(2016, 12, 1), null,
         114.0, 114.5, 34.0, 34.5},
    };
    // Each insert must report exactly one row affected.
    for (const QVariantList& r : rows)
        EXPECT_EQ(s.conn->execute(ins, r), 1);
    // Created after the table it reads, so the schema tests see one table and one view.
    s.exec(QStringLiteral("CREATE VIEW v_登记 AS SELECT CK_GUID, 矿山名称 FROM 采矿申请登记"));
}

} // namespace dbtest
