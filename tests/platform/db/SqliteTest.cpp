// SQLCipher side: damaged and protected files, refused writes, updatable
// recordsets and the Access functions statements call.
#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform::db;

namespace {

// Fixture for tests that each build their own files in a fresh temporary directory; the helpers
// make a populated database, count its rows and check that a call fails with a filled-in DbError.
class SqliteFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Every name resolves inside the fixture's temporary directory, so files from one test never
    // meet another's.
    QString path(const char* name = "plan.mdb") const {
        return dir.filePath(QString::fromUtf8(name));
    }

    // A protected plan-like database with enough rows to span many pages.
    QString makeDatabase(const char* name, const QString& password, int rows = 300) {
        // Each row gets ITEM_UID K0001, K0002 and so on, zero-padded to four digits; a name of 矿
        // plus i modulo 100, so row 3 is 矿3; its index as QT_SEQUENCE; and 200 characters of
        // coordinate text. The file is closed before the path is returned, so callers always open
        // it themselves.
        const QString p = path(name);
        auto c = Connection::create();
        c->createFile(p, password);
        c->execute(QStringLiteral("CREATE TABLE DB_PLAN_MINING (ITEM_UID VARCHAR(32) NOT NULL, "
                                  "NA_MINE_NAME VARCHAR(5), QT_SEQUENCE INTEGER, "
                                  "NA_AREA_COORDINATE TEXT, QT_DIGINGS_AREA DOUBLE DEFAULT 7, "
                                  "DT_APPROVE_DATE DATETIME, UNIQUE (ITEM_UID))"));
        // All inserts share one transaction; the later tests rely on exactly these keys and
        // sequence numbers.
        c->beginTrans();
        for (int i = 1; i <= rows; ++i)
            c->execute(
                QStringLiteral("INSERT INTO DB_PLAN_MINING (ITEM_UID, NA_MINE_NAME, QT_SEQUENCE, "
                               "NA_AREA_COORDINATE) VALUES (?,?,?,?)"),
                {QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("矿%1").arg(i % 100), i, QString(200, QLatin1Char('x'))});
        c->commitTrans();
        c->close();
        return p;
    }

    static int count(Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM DB_PLAN_MINING")).toInt();
    }

    // Runs f, which must throw a DbError; returns it.
    template <typename F> static Error expectError(F f, const char* what) {
        try {
            f();
        } catch (const DbError& e) {
            EXPECT_NE(e.number(), 0) << what;
            EXPECT_FALSE(e.error().source.isEmpty()) << what;
            EXPECT_FALSE(e.description().isEmpty()) << what;
            return e.error();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": not a DbError: " << e.what();
            return {};
        }
        ADD_FAILURE() << what << ": no error";
        return {};
    }
};

TEST_F(SqliteFile, MissingFile) {
    auto c = Connection::create();
    // Opening a file that does not exist gives ErrFileNotFound and leaves the connection closed,
    // so no empty file is made in its place.
    const Error e = expectError([&] { c->openFile(path("nothing.mdb"), QString()); }, "missing");
    EXPECT_EQ(e.number, ErrFileNotFound);
    EXPECT_FALSE(c->isOpen());
    // Through the connection text too.
    const Error e2 = expectError(
        [&] {
            // Dbq holds only a file name here, so it has to be found through DefaultDir; the same
            // ErrFileNotFound must come back as from openFile.
            c->open(QStringLiteral(
                        "Driver={Microsoft Access Driver (*.mdb)};Dbq=nothing.mdb;DefaultDir=") +
                    dir.path() + QStringLiteral(";Uid=Admin;Pwd=;"));
        },
        "missing by text");
    EXPECT_EQ(e2.number, ErrFileNotFound);
}

TEST_F(SqliteFile, DamagedFiles) {
    // Cut inside the header: not a database at all.
    const QString a = makeDatabase("a.mdb", QString());
    // 60 bytes is shorter than the 100-byte SQLite header, so either the open or the first query
    // must fail.
    QFile::resize(a, 60);
    auto c = Connection::create();
    expectError(
        [&] {
            c->openFile(a, QString());
            count(*c);
        },
        "header cut");
    // Either outcome passes as long as a failed open leaves no transaction hanging on a connection
    // that still counts as open.
    EXPECT_FALSE(c->isOpen() && c->inTransaction());

    // Cut in the middle of the table pages: the open may pass, reading must fail.
    const QString b = makeDatabase("b.mdb", QString());
    // Halving a file of 300 rows with 200-character texts cuts through its table pages while the
    // header stays whole.
    QFile::resize(b, QFileInfo(b).size() / 2);
    expectError(
        [&] {
            c->openFile(b, QString());
            Recordset rs;
            rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING ORDER BY QT_SEQUENCE"), c);
            while (!rs.eof())
                rs.moveNext();
            // The error may come from the open, from walking every row, or at the latest from this
            // write; the lambda only needs one of them to throw.
            c->execute(QStringLiteral("INSERT INTO DB_PLAN_MINING (ITEM_UID) VALUES ('new')"));
        },
        "half cut");
    // The connection may still be open after the failure, so it is closed before it is reused on
    // the next file.
    c->close();

    // Not a database: a text file with a database's name.
    const QString t = path("notes.mdb");
    QFile f(t);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // About 7 KB of repeated text: large enough to pass for a file with pages, but not a database,
    // and reported as ErrNotADatabase.
    f.write(QByteArray("this is only a note, not a database\n").repeated(200));
    f.close();
    const Error e = expectError([&] { c->openFile(t, QString()); }, "text file");
    EXPECT_EQ(e.number, ErrNotADatabase);
    EXPECT_FALSE(c->isOpen());

    // An empty file is not a plan database either, and stays as it was.
    const QString z = path("empty.mdb");
    // The temporary QFile creates a zero-length file and closes it at the end of the statement.
    QFile(z).open(QIODevice::WriteOnly);
    // An empty file may either open as a database with no tables or be refused with a DbError;
    // both pass, but a successful open must show no tables.
    try {
        c->openFile(z, QString());
        EXPECT_TRUE(c->tableNames().isEmpty());
        c->close();
    } catch (const DbError&) {
    }
}

TEST_F(SqliteFile, Password) {
    const QString p = makeDatabase("secret.mdb", QStringLiteral("s3cret;密码"), 10);
    // Encrypted on disk.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with the text "SQLite format 3", so its absence shows that the
    // pages are encrypted.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();
    EXPECT_FALSE(isPlainSqliteFile(p));

    auto c = Connection::create();
    // The third try, s3cret, is the password cut at its semicolon, so this also checks that the
    // full text after the semicolon is used.
    for (const QString& wrong : {QStringLiteral("wrong"), QString(), QStringLiteral("s3cret")}) {
        const Error e = expectError([&] { c->openFile(p, wrong); }, "wrong password");
        EXPECT_EQ(e.number, ErrNotADatabase);
        // No password given is a wrong one too, and said so.
        EXPECT_TRUE(e.description.contains(QStringLiteral("密码"))) << e.description.toStdString();
        EXPECT_FALSE(c->isOpen());
    }
    c->openFile(p, QStringLiteral("s3cret;密码"));
    EXPECT_EQ(count(*c), 10);
    c->close();
    // The login's connection text carries the password last and unquoted.
    c->open(QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=secret.mdb;DefaultDir=") +
            dir.path() + QStringLiteral(";Uid=Admin;Pwd=s3cret;密码;"));
    // The Pwd value holds a semicolon, so it has to be read as everything up to the final
    // semicolon; the count of 10 shows that s3cret;密码 got through whole.
    EXPECT_EQ(count(*c), 10);

    // A plain file opens whatever password is typed.
    const QString plain = makeDatabase("plain.mdb", QString(), 3);
    EXPECT_TRUE(isPlainSqliteFile(plain));
    // A password given for an unencrypted file is ignored rather than refused.
    c->openFile(plain, QStringLiteral("anything"));
    EXPECT_EQ(count(*c), 3);
}

TEST_F(SqliteFile, ReadOnlyRefusesWrites) {
    const QString p = makeDatabase("ro.mdb", QString(), 5);
    // The same checks run for both ways a file can be read-only: the flag to openFile and the
    // file's permissions. In each case a DELETE and a recordset insert must both fail and the five
    // rows must stay.
    auto check = [&](Connection& c) {
        EXPECT_TRUE(c.isReadOnly());
        EXPECT_EQ(count(c), 5);
        const Error e =
            expectError([&] { c.execute(QStringLiteral("DELETE FROM DB_PLAN_MINING")); }, "delete");
        EXPECT_EQ(e.number, ErrReadOnly);
        Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING"), c, CursorType::Keyset,
                LockType::Optimistic);
        expectError(
            [&] {
                rs.addNew();
                rs.field(QStringLiteral("ITEM_UID")) = QStringLiteral("X");
                rs.update();
            },
            "addNew");
        EXPECT_EQ(count(c), 5);
    };
    auto c = Connection::create();
    // The third argument asks for a read-only open of a file that could be written.
    c->openFile(p, QString(), true);
    check(*c);
    c->close();

    if (::geteuid() == 0)
        return; // root writes a read-only file anyway
    // Without write permission the connection has to notice that it is read-only by itself, since
    // openFile is not asked for it here.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    c->openFile(p, QString());
    check(*c);
}

TEST_F(SqliteFile, TextTooLongIsRefused) {
    const QString p = makeDatabase("long.mdb", QString(), 2);
    auto c = Connection::create();
    c->openFile(p, QString());
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING"), c, CursorType::Keyset,
            LockType::Optimistic);
    // The defined size comes from the VARCHAR(5) in the table's declaration.
    EXPECT_EQ(rs.field(QStringLiteral("NA_MINE_NAME")).definedSize(), 5);
    rs.addNew();
    rs.field(QStringLiteral("ITEM_UID")) = QStringLiteral("L1");
    // Five characters fit, whatever their bytes.
    rs.field(QStringLiteral("NA_MINE_NAME")) = QStringLiteral("金山铜铁矿");
    rs.update();
    rs.addNew();
    rs.field(QStringLiteral("ITEM_UID")) = QStringLiteral("L2");
    const Error e = expectError(
        [&] {
            // Six characters go over the five allowed, so update() must refuse the row with
            // ErrTooLong.
            rs.field(QStringLiteral("NA_MINE_NAME")) = QStringLiteral("金山铜铁矿区");
            rs.update();
        },
        "recordset");
    EXPECT_EQ(e.number, ErrTooLong);
    // Dropping the refused new row leaves 2 original rows plus L1, which gives 3.
    rs.cancelUpdate();
    EXPECT_EQ(count(*c), 3);

    // A bound value is held to the same size.
    const Error e2 = expectError(
        [&] {
            // The limit also holds for a plain statement: six digits bound as text into the
            // five-character column.
            c->execute(
                QStringLiteral("INSERT INTO DB_PLAN_MINING (ITEM_UID, NA_MINE_NAME) VALUES (?, ?)"),
                {QStringLiteral("L3"), QStringLiteral("123456")});
        },
        "execute");
    EXPECT_EQ(e2.number, ErrTooLong);
    EXPECT_EQ(count(*c), 3);
}

TEST_F(SqliteFile, FailingStatementAndFailedTransaction) {
    const QString p = makeDatabase("tx.mdb", QString(), 5);
    auto c = Connection::create();
    c->openFile(p, QString());
    const Error e = expectError(
        [&] { c->execute(QStringLiteral("UPDATE DB_PLAN_MINNG SET QT_SEQUENCE=1")); }, "typo");
    EXPECT_LT(e.number, 0);
    EXPECT_TRUE(e.boxText().startsWith(QStringLiteral("Error # -")));

    // A multi-row change that fails half-way keeps nothing.
    c->beginTrans();
    c->execute(QStringLiteral("DELETE FROM DB_PLAN_MINING WHERE QT_SEQUENCE<3"));
    c->execute(QStringLiteral("UPDATE DB_PLAN_MINING SET NA_MINE_NAME=? WHERE QT_SEQUENCE=3"),
               {QStringLiteral("改")});
    expectError(
        [&] {
            c->execute(QStringLiteral("INSERT INTO DB_PLAN_MINING (ITEM_UID) VALUES (?)"),
                       {QStringLiteral("K0004")});
        },
        "duplicate key");
    c->rollbackTrans();
    EXPECT_EQ(count(*c), 5);
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT NA_MINE_NAME FROM DB_PLAN_MINING WHERE QT_SEQUENCE=3"))
            .toString(),
        QStringLiteral("矿3"));

    // A transaction left open when the connection closes is not kept.
    c->beginTrans();
    c->execute(QStringLiteral("DELETE FROM DB_PLAN_MINING"));
    c->close();
    c->openFile(p, QString());
    EXPECT_EQ(count(*c), 5);

    // Commit without a transaction is an error, not a crash.
    expectError([&] { c->commitTrans(); }, "commit without begin");
    EXPECT_FALSE(c->inTransaction());
}

// A Transaction that goes out of scope without commit() rolls its work back, both when an
// exception unwinds it and when it is simply dropped.
TEST_F(SqliteFile, ScopedTransactionKeepsAllOrNothing) {
    const QString p = makeDatabase("scoped.mdb", QString(), 5);
    auto c = Connection::create();
    c->openFile(p, QString());
    // An exception half-way through leaves the file as it was.
    EXPECT_THROW(
        {
            platform::db::Transaction tx(*c);
            c->execute(QStringLiteral("DELETE FROM DB_PLAN_MINING WHERE QT_SEQUENCE<3"));
            c->execute(QStringLiteral("INSERT INTO DB_PLAN_MINING (ITEM_UID) VALUES (?)"),
                       {QStringLiteral("K0004")});
            tx.commit();
        },
        DbError);
    // The duplicate K0004 throws before commit(), so the unwinding undoes the DELETE as well.
    EXPECT_EQ(count(*c), 5);
    EXPECT_FALSE(c->inTransaction());

    // Committed work stays, also when nested inside an outer one.
    {
        platform::db::Transaction outer(*c);
        {
            platform::db::Transaction inner(*c);
            c->execute(QStringLiteral("DELETE FROM DB_PLAN_MINING WHERE QT_SEQUENCE=1"));
            inner.commit();
        }
        {
            // This scope never commits, so deleting QT_SEQUENCE=2 is undone even though the outer
            // transaction commits later; the count of 4 shows that only row 1 went.
            platform::db::Transaction dropped(*c);
            c->execute(QStringLiteral("DELETE FROM DB_PLAN_MINING WHERE QT_SEQUENCE=2"));
        }
        outer.commit();
    }
    EXPECT_EQ(count(*c), 4);
    EXPECT_FALSE(c->inTransaction());
}

TEST_F(SqliteFile, ClosedConnection) {
    auto c = Connection::create();
    // A connection that was never opened refuses statements with ErrClosed instead of failing in
    // some other way.
    const Error e = expectError([&] { c->execute(QStringLiteral("SELECT 1")); }, "closed");
    EXPECT_EQ(e.number, ErrClosed);
}

// ------------------------------------------------------------ updatable

class Updatable : public SqliteFile {
protected:
    // Every Updatable test starts on a fresh open file of three rows, K0001 to K0003.
    void SetUp() override {
        c = Connection::create();
        c->openFile(makeDatabase("upd.mdb", QString(), 3), QString());
    }
    ConnectionPtr c;
    // The column name is pasted into the SQL text and the key is bound. When no row matches, the
    // result is an invalid QVariant, which the delete checks rely on.
    QVariant valueOf(const char* column, const QString& key) {
        return c->scalar(QStringLiteral("SELECT %1 FROM DB_PLAN_MINING WHERE ITEM_UID=?")
                             .arg(QString::fromLatin1(column)),
                         {key});
    }
};

TEST_F(Updatable, AddNewUpdateShowsTheStoredRow) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING WHERE ITEM_UID=?"), c, CursorType::Keyset,
            LockType::Optimistic, {QStringLiteral("none")});
    EXPECT_TRUE(rs.eof());
    rs.addNew();
    EXPECT_TRUE(rs.editPending());
    // Field names are matched without regard to case.
    rs.field(QStringLiteral("item_uid")) = QStringLiteral("NEW1");
    // The text "12" is converted to the number 12 for the INTEGER column, as both the recordset
    // and the file show below.
    rs[QStringLiteral("QT_SEQUENCE")] = QStringLiteral("12"); // text into a number column
    rs[QStringLiteral("DT_APPROVE_DATE")] = QDate(2011, 5, 1);
    rs.update();
    EXPECT_FALSE(rs.editPending());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("QT_SEQUENCE")).toInt(), 12);
    // The column default shows after the update, as the database stored it.
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("QT_DIGINGS_AREA")).toDouble(), 7.0);
    EXPECT_EQ(rs.value(QStringLiteral("DT_APPROVE_DATE")).toDate(), QDate(2011, 5, 1));
    EXPECT_EQ(valueOf("QT_SEQUENCE", QStringLiteral("NEW1")).toInt(), 12);
    // The date reaches the file as text beginning yyyy-MM-dd.
    EXPECT_EQ(valueOf("DT_APPROVE_DATE", QStringLiteral("NEW1")).toString().left(10),
              QStringLiteral("2011-05-01"));
    EXPECT_EQ(count(*c), 4);
}

TEST_F(Updatable, EditCancelAndDelete) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING ORDER BY QT_SEQUENCE"), c,
            CursorType::Keyset, LockType::Optimistic);
    // Ordering by QT_SEQUENCE makes K0001 the first row, and that is the row the edits below
    // change.
    ASSERT_EQ(rs.recordCount(), 3);

    // Edit in place.
    rs.field(QStringLiteral("NA_MINE_NAME")) = QStringLiteral("新名");
    EXPECT_TRUE(rs.editPending());
    rs.update();
    EXPECT_EQ(valueOf("NA_MINE_NAME", QStringLiteral("K0001")).toString(), QStringLiteral("新名"));

    // Cancel an edit: the old value comes back, nothing is written.
    rs.field(QStringLiteral("NA_MINE_NAME")) = QStringLiteral("不要");
    rs.cancelUpdate();
    EXPECT_EQ(rs.text(QStringLiteral("NA_MINE_NAME")), QStringLiteral("新名"));
    EXPECT_EQ(valueOf("NA_MINE_NAME", QStringLiteral("K0001")).toString(), QStringLiteral("新名"));

    // Cancel a new row.
    rs.addNew();
    rs.field(QStringLiteral("ITEM_UID")) = QStringLiteral("NOPE");
    rs.cancelUpdate();
    EXPECT_EQ(count(*c), 3);
    // A cancelled new row leaves neither the file nor the recordset's count changed.
    EXPECT_EQ(rs.recordCount(), 3);

    // Null into a number.
    rs.moveFirst();
    rs.field(QStringLiteral("QT_SEQUENCE")) = QVariant();
    rs.update();
    EXPECT_TRUE(valueOf("QT_SEQUENCE", QStringLiteral("K0001")).isNull());

    // Delete the second row.
    rs.moveFirst();
    // The second row in sequence order, K0002, is the one deleted.
    rs.moveNext();
    const QString key = rs.text(QStringLiteral("ITEM_UID"));
    rs.deleteCurrent();
    EXPECT_EQ(count(*c), 2);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(valueOf("ITEM_UID", key).isValid());
    // Walking the recordset skips the deleted row.
    QStringList keys;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        keys << rs.text(QStringLiteral("ITEM_UID"));
    EXPECT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.contains(key));
}

// Two recordsets over one table with different column lists: each new row
// goes to its own columns.
TEST_F(Updatable, NewRowsGoToTheirOwnColumns) {
    // WHERE 1=0 opens both recordsets empty. Each one then inserts through its own column list
    // only, so every row must hold NULL in the column the other recordset sets.
    Recordset names, numbers;
    names.open(QStringLiteral("SELECT ITEM_UID, NA_MINE_NAME FROM DB_PLAN_MINING WHERE 1=0"), c,
               CursorType::Keyset, LockType::Optimistic);
    numbers.open(QStringLiteral("SELECT ITEM_UID, QT_SEQUENCE FROM DB_PLAN_MINING WHERE 1=0"), c,
                 CursorType::Keyset, LockType::Optimistic);
    for (int round = 0; round < 2; ++round) {
        names.addNew();
        names[QStringLiteral("ITEM_UID")] = QStringLiteral("N%1").arg(round);
        names[QStringLiteral("NA_MINE_NAME")] = QStringLiteral("名%1").arg(round);
        names.update();
        numbers.addNew();
        // Fields can be reached by their position in the SELECT list; 0 here is ITEM_UID and 1 is
        // QT_SEQUENCE.
        numbers[0] = QStringLiteral("Q%1").arg(round);
        numbers[1] = 40 + round;
        numbers.update();
        EXPECT_EQ(numbers.value(1).toInt(), 40 + round);
    }
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(valueOf("NA_MINE_NAME", QStringLiteral("N%1").arg(round)).toString(),
                  QStringLiteral("名%1").arg(round));
        EXPECT_TRUE(valueOf("QT_SEQUENCE", QStringLiteral("N%1").arg(round)).isNull());
        EXPECT_EQ(valueOf("QT_SEQUENCE", QStringLiteral("Q%1").arg(round)).toInt(), 40 + round);
        EXPECT_TRUE(valueOf("NA_MINE_NAME", QStringLiteral("Q%1").arg(round)).isNull());
    }
    // Three original rows plus two from each recordset give seven.
    EXPECT_EQ(count(*c), 7);
}

TEST_F(Updatable, ReadOnlyLockAndJoinsRefuseWrites) {
    Recordset ro;
    // A recordset opened with LockType::ReadOnly refuses both update() and deleteCurrent().
    ro.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING"), c, CursorType::Static,
            LockType::ReadOnly);
    EXPECT_THROW(
        {
            ro.field(QStringLiteral("NA_MINE_NAME")) = QStringLiteral("x");
            ro.update();
        },
        DbError);
    // The refused assignment may leave an edit pending, so it is cancelled before the delete is
    // tried.
    ro.cancelUpdate();
    EXPECT_THROW(ro.deleteCurrent(), DbError);
    EXPECT_EQ(count(*c), 3);

    Recordset join;
    // Each row of a self-join comes from two rows of the table, so deleting through it is refused.
    join.open(
        QStringLiteral("SELECT a.ITEM_UID, b.QT_SEQUENCE FROM DB_PLAN_MINING a, DB_PLAN_MINING b "
                       "WHERE a.ITEM_UID=b.ITEM_UID"),
        c, CursorType::Keyset, LockType::Optimistic);
    EXPECT_THROW(join.deleteCurrent(), DbError);
    EXPECT_EQ(count(*c), 3);
}

// Writes made through the recordset join the transaction the connection already has open, so one
// rollback undoes both the insert and the delete.
TEST_F(Updatable, UpdateInsideATransactionRollsBack) {
    c->beginTrans();
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM DB_PLAN_MINING"), c, CursorType::Keyset,
            LockType::Optimistic);
    rs.addNew();
    rs.field(QStringLiteral("ITEM_UID")) = QStringLiteral("TX");
    rs.update();
    rs.moveFirst();
    rs.deleteCurrent();
    c->rollbackTrans();
    EXPECT_EQ(count(*c), 3);
    EXPECT_FALSE(valueOf("ITEM_UID", QStringLiteral("TX")).isValid());
}

// ------------------------------------------------------------ conversions

struct StoreCase {
    const char* column;
    QVariant value;
    // The text is what the file holds afterwards as typeof and quote(); it is only checked when
    // error is 0.
    QString stored; // typeof and quote() of what the file holds; empty = refused
    // The DbError number that the write must raise; 0 means it has to succeed.
    int error = 0;
};

// What a field keeps of a value written to it, on a new row and on a row
// being changed, as the file holds it afterwards.
class StoredValues : public SqliteFile, public ::testing::WithParamInterface<StoreCase> {};

// Each case is written twice: first to a new row with K=2, then to the existing row K=1. When a
// write fails, cancelUpdate clears it so the next round starts without a pending edit.
TEST_P(StoredValues, AsTheFieldConvertsThem) {
    const StoreCase& k = GetParam();
    auto c = Connection::create();
    c->createFile(path("conv.mdb"));
    c->execute(QStringLiteral("CREATE TABLE T (K INTEGER, V VARCHAR(5), M TEXT, I INTEGER, "
                              "S SMALLINT, B BIGINT, D DOUBLE, DT DATETIME)"));
    c->execute(QStringLiteral("INSERT INTO T (K) VALUES (1)"));
    const QString column = QString::fromLatin1(k.column);
    // This reads the file directly, not through the recordset, so the stored type is the one the
    // field conversion chose.
    auto stored = [&](int key) {
        return c
            ->scalar(QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM T WHERE K=?")
                         .arg(column),
                     {key})
            .toString();
    };
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM T"), c, CursorType::Keyset, LockType::Optimistic);
    for (const bool newRow : {true, false}) {
        SCOPED_TRACE(newRow ? "new row" : "changed row");
        if (newRow) {
            rs.addNew();
            rs[QStringLiteral("K")] = 2;
        } else {
            rs.moveFirst();
        }
        try {
            rs[column] = k.value;
            rs.update();
            EXPECT_EQ(k.error, 0) << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), k.error);
            rs.cancelUpdate();
        }
        if (!k.error) {
            EXPECT_EQ(stored(newRow ? 2 : 1), k.stored);
        }
    }
}

// One non-ASCII character repeated 1000 times; the TEXT column M has no size limit, so all of it
// must be kept.
const QString kLong(1000, QChar(0x77FF));

// Some worked cases: 2.5, 3.5 and -2.5 into INTEGER give 2, 4 and -2, so halves round to even.
// 3000000000.0 fits BIGINT but is refused for INTEGER, and 40000 is refused for SMALLINT while
// -32768 fits. A null QString is stored as empty text while an invalid QVariant is stored as NULL.
// A lone surrogate becomes '?'. 12 into the VARCHAR is stored as the text '12', and 123456 has six
// characters, which is too long.
INSTANTIATE_TEST_SUITE_P(
    Fields, StoredValues,
    ::testing::Values(
        StoreCase{"V", QStringLiteral(""), QStringLiteral("text ''")},
        StoreCase{"V", QString(), QStringLiteral("text ''")},
        StoreCase{"V", QVariant(), QStringLiteral("null NULL")},
        StoreCase{"V", QStringLiteral("金山铜铁矿"), QStringLiteral("text '金山铜铁矿'")},
        StoreCase{"V", QStringLiteral("金山铜铁矿区"), {}, ErrTooLong},
        StoreCase{"V", 2.5, QStringLiteral("text '2.5'")},
        StoreCase{"V", 12, QStringLiteral("text '12'")}, StoreCase{"V", 123456, {}, ErrTooLong},
        StoreCase{"M", QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("text '?x'")},
        StoreCase{"M", kLong, QStringLiteral("text '") + kLong + QLatin1Char('\'')},
        StoreCase{"I", 2.5, QStringLiteral("integer 2")},
        StoreCase{"I", 3.5, QStringLiteral("integer 4")},
        StoreCase{"I", -2.5, QStringLiteral("integer -2")},
        StoreCase{"I", QStringLiteral(" 12 "), QStringLiteral("integer 12")},
        StoreCase{"I", QStringLiteral("abc"), {}, ErrTypeMismatch},
        StoreCase{"I", true, QStringLiteral("integer 1")},
        StoreCase{"I", QVariant(), QStringLiteral("null NULL")},
        StoreCase{"I", 3000000000.0, {}, ErrTypeMismatch},
        StoreCase{"S", -32768, QStringLiteral("integer -32768")},
        StoreCase{"S", 40000, {}, ErrTypeMismatch}, StoreCase{"B", 5, QStringLiteral("integer 5")},
        StoreCase{"B", 3000000000.0, QStringLiteral("integer 3000000000")},
        StoreCase{"D", 2.5, QStringLiteral("real 2.5")},
        StoreCase{"D", 3, QStringLiteral("real 3.0")},
        StoreCase{"D", QStringLiteral("1e3"), QStringLiteral("real 1000.0")},
        StoreCase{"D", QStringLiteral("x"), {}, ErrTypeMismatch},
        StoreCase{"DT", QDate(2011, 5, 1), QStringLiteral("text '2011-05-01'")},
        StoreCase{"DT", QStringLiteral("2011/5/1"), QStringLiteral("text '2011-05-01'")},
        StoreCase{"DT", QDateTime(QDate(2011, 5, 1), QTime(10, 11, 12)),
                  QStringLiteral("text '2011-05-01 10:11:12'")},
        StoreCase{"DT", QStringLiteral("不是日期"), {}, ErrTypeMismatch}));

// Bound values of a statement reach the file as they are.
TEST_F(SqliteFile, BoundValuesAreStoredAsGiven) {
    auto c = Connection::create();
    c->createFile(path("bound.mdb"));
    c->execute(QStringLiteral("CREATE TABLE T (K INTEGER, X)"));
    // Unlike field writes, true binds as -1, and an invalid QDate binds as empty text. A lone low
    // surrogate again becomes '?', and quote() doubles the apostrophe in it's.
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QStringLiteral(""), QStringLiteral("text ''")},
        {QString(), QStringLiteral("text ''")},
        {QVariant(), QStringLiteral("null NULL")},
        {QString(QChar(0xDC00)) + QStringLiteral("矿"), QStringLiteral("text '?矿'")},
        {QStringLiteral("it's"), QStringLiteral("text 'it''s'")},
        {QDate(2011, 5, 1), QStringLiteral("text '2011-05-01'")},
        {QDate(), QStringLiteral("text ''")},
        {7, QStringLiteral("integer 7")},
        {qlonglong(1) << 40, QStringLiteral("integer 1099511627776")},
        {2.25, QStringLiteral("real 2.25")},
        {true, QStringLiteral("integer -1")},
        {QByteArray("\x01\x02", 2), QStringLiteral("blob X'0102'")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Several values in one statement, so each lands beside others.
        c->execute(QStringLiteral("INSERT INTO T (K, X) VALUES (?, ?)"), {int(i), cases[i].first});
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT typeof(X) || ' ' || quote(X) FROM T WHERE K=?"),
                            {int(i)})
                      .toString(),
                  cases[i].second)
            << i;
    }
    // Texts bound beside each other keep apart.
    c->execute(QStringLiteral("INSERT INTO T (K, X) VALUES (?, ? || ? || ?)"),
               {100, QStringLiteral("甲"), QString(), QStringLiteral("乙")});
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT X FROM T WHERE K=100")).toString(),
              QStringLiteral("甲乙"));
}

// ------------------------------------------------------------ functions

struct FunctionCase {
    const char* expr;
    QVariant expected;
};

// This prints each parameter as its expression in gtest's output, so a failing case can be
// recognised.
void PrintTo(const FunctionCase& c, std::ostream* os) {
    *os << c.expr;
}

class AccessFunctions : public SqliteFile, public ::testing::WithParamInterface<FunctionCase> {
protected:
    void SetUp() override {
        c = Connection::create();
        c->createFile(path("fn.mdb"), QString());
        // Only the row with 代码 110100 is queried by the parameterised test; its n of 2.5 is what
        // the IIF and NZ cases depend on.
        c->execute(QStringLiteral(
            "CREATE TABLE 行政区代码 (代码 VARCHAR(6), 名称 VARCHAR(50), n DOUBLE)"));
        c->execute(QStringLiteral("INSERT INTO 行政区代码 VALUES ('110000','北京市',NULL), "
                                  "('110100','市辖区',2.5), ('120000','天津市',NULL)"));
    }
    ConnectionPtr c;
};

TEST_P(AccessFunctions, GiveTheAccessResult) {
    const FunctionCase& fc = GetParam();
    // The expression is pasted into a SELECT over the single row whose 代码 is 110100.
    const QVariant got = c->scalar(QStringLiteral("SELECT %1 FROM 行政区代码 WHERE 代码='110100'")
                                       .arg(QString::fromUtf8(fc.expr)));
    // An invalid expected value stands for an SQL NULL result; either an invalid or a null
    // QVariant passes.
    if (!fc.expected.isValid()) {
        EXPECT_TRUE(!got.isValid() || got.isNull())
            << fc.expr << " gave " << got.toString().toStdString();
    } else if (fc.expected.typeId() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(got.toDouble(), fc.expected.toDouble()) << fc.expr;
    } else {
        EXPECT_EQ(got.toString(), fc.expected.toString()) << fc.expr;
    }
}

// Traced on 代码='110100': MID(代码,3,2) gives 01, and INSTR(4,代码,'1') starts looking at position 4
// and finds the 1 there. LEFT with 10 returns all six characters, and MID starting past the end
// gives an empty text. VAL(' 1 2') skips the spaces to give 12, while VAL('abc') and VAL(NULL)
// give 0. IIF with a NULL condition takes the else branch.
INSTANTIATE_TEST_SUITE_P(
    Table, AccessFunctions,
    ::testing::Values(FunctionCase{"LEFT(代码,4)", "1101"}, FunctionCase{"left(名称,1)", "市"},
                      FunctionCase{"RIGHT(代码,2)", "00"}, FunctionCase{"Right(名称,2)", "辖区"},
                      FunctionCase{"LEFT(代码,0)", ""}, FunctionCase{"LEFT(代码,10)", "110100"},
                      FunctionCase{"LEFT(NULL,2)", QVariant()}, FunctionCase{"MID(代码,3,2)", "01"},
                      FunctionCase{"MID(名称,2)", "辖区"}, FunctionCase{"MID(代码,9,2)", ""},
                      FunctionCase{"LEN(名称)", 3}, FunctionCase{"LEN('')", 0},
                      FunctionCase{"LEN(NULL)", QVariant()}, FunctionCase{"INSTR(代码,'01')", 3},
                      FunctionCase{"INSTR(代码,'9')", 0}, FunctionCase{"INSTR(4,代码,'1')", 4},
                      FunctionCase{"UCASE('abC')", "ABC"}, FunctionCase{"LCASE('AbC')", "abc"},
                      FunctionCase{"TRIM('  a b  ')", "a b"}, FunctionCase{"LTRIM('  a ')", "a "},
                      FunctionCase{"RTRIM(' a  ')", " a"}, FunctionCase{"IIF(n>2,'大','小')", "大"},
                      FunctionCase{"IIF(n>3,'大','小')", "小"},
                      FunctionCase{"IIF(NULL,'y','n')", "n"}, FunctionCase{"NZ(NULL,0)", 0},
                      FunctionCase{"NZ(n,0)", 2.5}, FunctionCase{"NZ(NULL,'-')", "-"},
                      FunctionCase{"VAL('12.5abc')", 12.5}, FunctionCase{"VAL(' 1 2')", 12.0},
                      FunctionCase{"VAL('abc')", 0.0}, FunctionCase{"VAL(代码)", 110100.0},
                      FunctionCase{"VAL(NULL)", 0.0},
                      FunctionCase{"LEFT(代码,2) || '-' || RIGHT(代码,1)", "11-0"}));

// Only 110000 and 120000 end in 0000, so the count is 2; the bound '11' matches 110000 and 110100,
// so that count is 2 as well.
TEST_F(AccessFunctions, InConditionsAndJoins) {
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM 行政区代码 WHERE RIGHT(代码,4)='0000'"))
            .toInt(),
        2);
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM 行政区代码 WHERE LEFT(代码,2)=?"), {"11"})
            .toInt(),
        2);
    // A quoted text that reads like a call is left alone.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT 'LEFT(x,1)' FROM 行政区代码 WHERE 代码='110000'"))
                  .toString(),
              QStringLiteral("LEFT(x,1)"));
    // A LEFT JOIN is a join, also before a parenthesised sub-query.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM 行政区代码 a LEFT JOIN 行政区代码 b "
                                       "ON LEFT(b.代码,2)=LEFT(a.代码,2) AND b.代码<>a.代码"))
                  .toInt(),
              3);
    // The sub-query keeps only 110100, the one row with a non-null n, but the LEFT JOIN still
    // returns all three left rows. The join above also gives 3: 110000 and 110100 match each
    // other, and 120000 has no partner but is kept.
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM 行政区代码 a LEFT JOIN (SELECT 代码 FROM "
                                 "行政区代码 WHERE n IS NOT NULL) b ON b.代码=a.代码"))
            .toInt(),
        3);
}

} // namespace
