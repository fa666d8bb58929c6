// The SQLite side under engine faults: a transaction the engine rolls back by
// itself when the file is full, a damaged file opened with the right key,
// and statements re-entered through an SQL function.
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class EngineFault : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString make(const char* name, const QString& password, int rows) {
        const QString p = dir.filePath(QString::fromUtf8(name));
        auto c = Connection::create();
        c->createFile(p, password);
        c->execute(QStringLiteral("CREATE TABLE T (K INTEGER, NAME VARCHAR(20), BODY TEXT)"));
        Transaction tx(*c);
        for (int i = 1; i <= rows; ++i)
            c->execute(QStringLiteral("INSERT INTO T (K, NAME, BODY) VALUES (?,?,?)"),
                       {i, QStringLiteral("行%1").arg(i), QString(300, QLatin1Char('a' + i % 26))});
        tx.commit();
        return p;
    }
    static int count(Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
    }
    // Fills the file until the engine refuses a page.
    static int fillUntilFull(Connection& c) {
        for (int i = 0; i < 1000; ++i) {
            try {
                c.execute(QStringLiteral("INSERT INTO T (K, BODY) SELECT K, BODY FROM T"));
            } catch (const DbError& e) {
                return e.number();
            }
        }
        return 0;
    }
};

TEST_F(EngineFault, FullFileRollsBackAndTheLayerFollowsTheEngine) {
    auto c = Connection::create();
    c->openFile(make("full.mdb", QString(), 20), QString());
    const int pages = c->scalar(QStringLiteral("PRAGMA page_count")).toInt();
    c->execute(QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 4));

    // Two levels open when the engine gives up on the whole transaction.
    c->beginTrans();
    c->execute(QStringLiteral("DELETE FROM T WHERE K=1"));
    c->beginTrans();
    EXPECT_NE(fillUntilFull(*c), 0);
    EXPECT_FALSE(c->inTransaction());
    // Nothing written while the levels are still open may be kept on its own.
    EXPECT_THROW(c->execute(QStringLiteral("DELETE FROM T")), DbError);
    EXPECT_NO_THROW(c->rollbackTrans());
    try {
        c->commitTrans();
        ADD_FAILURE() << "a rolled-back transaction was committed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrRolledBack);
    }
    // As after any failed commit, the rollback ends the level.
    EXPECT_NO_THROW(c->rollbackTrans());
    EXPECT_THROW(c->rollbackTrans(), DbError); // nothing left to end
    EXPECT_EQ(count(*c), 20);

    // The connection is usable again, with savepoints nesting as before.
    {
        Transaction outer(*c);
        c->execute(QStringLiteral("DELETE FROM T WHERE K=2"));
        {
            Transaction inner(*c);
            c->execute(QStringLiteral("DELETE FROM T WHERE K=3"));
        } // rolled back: K=3 stays
        EXPECT_TRUE(c->inTransaction());
        outer.commit();
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(*c), 19);

    // The scoped form on the same fault: the error that counts comes out.
    try {
        Transaction tx(*c);
        c->execute(QStringLiteral("DELETE FROM T WHERE K=4"));
        for (;;)
            c->execute(QStringLiteral("INSERT INTO T (K, BODY) SELECT K, BODY FROM T"));
    } catch (const DbError& e) {
        EXPECT_NE(e.number(), ErrRolledBack);
        EXPECT_FALSE(e.description().contains(QStringLiteral("no transaction")));
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(*c), 19);
}

TEST_F(EngineFault, DamagedFileIsNotAWrongPassword) {
    const QString key = QStringLiteral("k3y;钥匙");
    const QString p = make("damaged.mdb", key, 400);
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        ASSERT_GT(size, 40 * 1024);
        // Scramble a run of pages in the middle; the first page stays whole.
        f.seek(size / 2);
        f.write(QByteArray(8192, '\x5a'));
    }
    auto c = Connection::create();
    try {
        c->openFile(p, QStringLiteral("wrong"));
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrNotADatabase);
    }

    auto corrupt = [](const DbError& e) {
        EXPECT_EQ(e.number(), ErrCorrupt);
        EXPECT_FALSE(e.description().contains(QStringLiteral("密码")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("损坏")));
    };
    try {
        c->openFile(p, key);
        c->checkIntegrity();
        ADD_FAILURE() << "the damage went unnoticed";
    } catch (const DbError& e) {
        corrupt(e);
    }
    // Reading the damaged pages says the same.
    if (c->isOpen()) {
        try {
            Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM T"), c);
            ADD_FAILURE() << "read a damaged table";
        } catch (const DbError& e) {
            corrupt(e);
        }
    }

    // A sound file passes.
    auto sound = Connection::create();
    sound->openFile(make("sound.mdb", key, 50), key);
    EXPECT_NO_THROW(sound->checkIntegrity());
}

// Each level runs the same statement again from inside the function that
// the level above is stepping, and enough other statements to push the
// cache past its size.
ConnectionPtr g_reentered;

TEST_F(EngineFault, StatementsInUseSurviveReentryAndCacheFlush) {
    g_reentered = Connection::create();
    g_reentered->openFile(make("reenter.mdb", QString(), 5), QString());
    registerFunction(QStringLiteral("ZEN_TEST_DEPTH"), 1, [](const QVariantList& a) -> QVariant {
        const int n = a.value(0).toInt();
        for (int i = 0; i < 260; ++i)
            g_reentered->scalar(QStringLiteral("SELECT %1 + COUNT(*) FROM T").arg(i));
        if (n <= 0)
            return 0;
        return n +
               g_reentered
                   ->scalar(QStringLiteral("SELECT ZEN_TEST_DEPTH(?) FROM T WHERE K=1"), {n - 1})
                   .toInt();
    });
    Recordset rs;
    rs.open(QStringLiteral("SELECT K, ZEN_TEST_DEPTH(K) FROM T ORDER BY K"), g_reentered);
    std::vector<int> got;
    for (; !rs.eof(); rs.moveNext())
        got.push_back(rs.value(1).toInt());
    EXPECT_EQ(got, (std::vector<int>{1, 3, 6, 10, 15}));
    EXPECT_EQ(g_reentered->scalar(QStringLiteral("SELECT ZEN_TEST_DEPTH(?) FROM T WHERE K=1"), {3})
                  .toInt(),
              6);
    rs.close();
    g_reentered->close();
    g_reentered.reset();
}

} // namespace
