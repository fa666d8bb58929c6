// ODBC side: links to a data source as the settings dialog makes them,
// catalogue lists, refused row writes, legacy Jet files.
#include "Engines.h"
#include "platform/db/Backend.h"
#include "platform/db/OdbcCatalog.h"
#include "tests/support/PgFixture.h"

#include <QFile>

using namespace platform::db;
using dbtest::EngineKind;
using testsupport::PgFixture;

namespace {

class Odbc : public ::testing::Test {
protected:
    void SetUp() override { DBTEST_REQUIRE_ENGINE(EngineKind::Postgres); }
    PgFixture& pg() { return PgFixture::shared(); }
    QString linkText(const QString& user, const QString& password) {
        // As the registration link writes it: "DSN=" + Source + ";UID=" + User + ";PWD=" + Password
        // + ";"
        return QStringLiteral("DSN=") + pg().dsn() + QStringLiteral(";UID=") + user +
               QStringLiteral(";PWD=") + password + QStringLiteral(";");
    }
};

TEST_F(Odbc, OpensTheLinkAndReportsTheEngine) {
    auto c = Connection::create();
    c->open(linkText(pg().user(), pg().password()));
    EXPECT_TRUE(c->isOpen());
    EXPECT_TRUE(c->isOdbc());
    EXPECT_TRUE(c->filePath().isEmpty());
    EXPECT_TRUE(c->dbmsName().contains(QStringLiteral("PostgreSQL")))
        << c->dbmsName().toStdString();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT current_user")).toString(), pg().user());
    c->close();
    EXPECT_FALSE(c->isOpen());
    EXPECT_THROW(c->execute(QStringLiteral("SELECT 1")), DbError);
}

TEST_F(Odbc, RefusedConnectionsGiveErrors) {
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"wrong password", linkText(pg().user(), QStringLiteral("wrong"))},
        {"empty password", linkText(pg().user(), QString())},
        {"unknown user", linkText(QStringLiteral("nobody"), pg().password())},
        {"unknown data source", QStringLiteral("DSN=NoSuchSource;UID=a;PWD=b;")},
    };
    for (const Case& k : cases) {
        auto c = Connection::create();
        try {
            c->open(k.text);
            ADD_FAILURE() << k.what << ": opened";
        } catch (const DbError& e) {
            EXPECT_LT(e.number(), 0) << k.what;
            EXPECT_FALSE(e.description().isEmpty()) << k.what;
            // The password never shows in the message.
            EXPECT_FALSE(e.description().contains(pg().password())) << k.what;
        }
        EXPECT_FALSE(c->isOpen()) << k.what;
    }
}

// A password with ';' and braces, typed in the settings dialog and written
// unquoted into the link's connection text.
TEST_F(Odbc, PasswordWithSeparators) {
    const QString password = QStringLiteral("p;w}d{x");
    QString out;
    ASSERT_TRUE(pg().psql(QStringLiteral("DROP ROLE IF EXISTS zen_sep; CREATE ROLE zen_sep LOGIN "
                                         "PASSWORD 'p;w}d{x';"),
                          &out))
        << out.toStdString();
    auto c = Connection::create();
    c->open(linkText(QStringLiteral("zen_sep"), password));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT current_user")).toString(),
              QStringLiteral("zen_sep"));
    c->close();
    // The same password as the settings dialog's catalogue helper quotes it.
    auto b =
        openOdbcBackend(odbcDsnConnectionString(pg().dsn(), QStringLiteral("zen_sep"), password));
    EXPECT_TRUE(b->isOpen());
}

TEST_F(Odbc, RecordsetRowWritesAreRefused) {
    dbtest::EngineSession s(EngineKind::Postgres);
    dbtest::makeMiningRegistration(s);
    Recordset rs;
    rs.open(QStringLiteral("select * from 采矿申请登记 where 项目类型<>1070"), s.conn,
            CursorType::Keyset, LockType::Optimistic);
    try {
        rs.addNew();
        rs.field(QStringLiteral("CK_GUID")) = QStringLiteral("X");
        rs.update();
        ADD_FAILURE() << "row written through an ODBC recordset";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrReadOnly);
    }
    rs.cancelUpdate();
    EXPECT_THROW(rs.deleteCurrent(), DbError);
    EXPECT_EQ(s.conn->scalar(QStringLiteral("SELECT COUNT(*) FROM 采矿申请登记")).toInt(), 5);
    // The backend says so directly as well.
    EXPECT_THROW(s.conn->backend().deleteRow(QStringLiteral("采矿申请登记"), 1), DbError);
}

TEST_F(Odbc, CatalogueLists) {
    const QStringList drivers = odbcDrivers();
    EXPECT_TRUE(drivers.contains(PgFixture::driverName())) << drivers.join(u',').toStdString();
    EXPECT_TRUE(drivers.contains(QStringLiteral("MDBTools")));
    const QStringList sources = odbcDataSources();
    EXPECT_EQ(sources.count(pg().dsn()), 1) << sources.join(u',').toStdString();
}

TEST(OdbcValue, QuotesOnlyWhatNeedsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"}, {"", ""},         {"a;b", "{a;b}"},   {"a}b;", "{a}}b;}"},
        {"{x", "{{x}"},     {"k=v", "{k=v}"}, {" pad", "{ pad}"}, {"密码", "密码"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(odbcValue(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(
        odbcDsnConnectionString(QStringLiteral("R"), QStringLiteral("u"), QStringLiteral("a;b")),
        QStringLiteral("DSN=R;UID=u;PWD={a;b};"));
}

// A file with the Jet signature goes to the MDBTools driver; a damaged one
// gives an error, never a crash.
TEST(Jet, DamagedJetFileGivesAnError) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("reg.mdb"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray head(4096, '\0');
    head.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20).left(19));
    f.write(head);
    f.close();
    ASSERT_TRUE(isJetFile(p));
    auto c = Connection::create();
    try {
        c->openFile(p, QString());
        // Some driver versions open anything; reading must then fail or find nothing.
        EXPECT_TRUE(c->isReadOnly());
        EXPECT_THROW(c->execute(QStringLiteral("DELETE FROM 采矿申请登记")), DbError);
    } catch (const DbError& e) {
        EXPECT_LT(e.number(), 0);
        EXPECT_FALSE(c->isOpen());
    }
    // A missing Jet path is "file not found".
    try {
        openJetBackend(dir.filePath(QStringLiteral("gone.mdb")));
        ADD_FAILURE() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
    }
}

} // namespace
