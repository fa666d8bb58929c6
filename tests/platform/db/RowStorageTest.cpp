// Rows added through a recordset are held one at a time and read back from
// the file when visited again; a list reads its columns row by row.
#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class RowStorage : public ::testing::Test {
protected:
    void SetUp() override {
        c = Connection::create();
        c->createFile(dir.filePath(QStringLiteral("rows.mdb")));
        c->execute(QStringLiteral("CREATE TABLE T (K INTEGER, NAME VARCHAR(10), "
                                  "QTY DOUBLE DEFAULT 2.5)"));
        c->execute(QStringLiteral("INSERT INTO T (K, NAME) VALUES (1, '甲'), (2, '乙')"));
    }
    QTemporaryDir dir;
    ConnectionPtr c;
};

TEST_F(RowStorage, AddedRowsReadBackWhenVisitedAndEditable) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM T ORDER BY K"), c, CursorType::Keyset,
            LockType::Optimistic);
    Transaction tx(*c);
    for (int k = 3; k <= 6; ++k) {
        rs.addNew();
        rs.field(QStringLiteral("K")) = k;
        rs.field(QStringLiteral("NAME")) = QStringLiteral("新%1").arg(k);
        rs.update();
        // The current row shows what was stored, defaults included.
        EXPECT_EQ(rs.value(QStringLiteral("QTY")).toDouble(), 2.5);
    }
    EXPECT_EQ(rs.recordCount(), 6);
    // Walk back over every row, read rows and added ones alike.
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("NAME"));
    EXPECT_EQ(names, (QStringList{"甲", "乙", "新3", "新4", "新5", "新6"}));

    // Change an added row that is no longer the held one, then another.
    rs.setAbsolutePosition(4);
    rs.field(QStringLiteral("NAME")) = QStringLiteral("改4");
    rs.update();
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("新3"));
    rs.deleteCurrent();
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("改4"));
    EXPECT_EQ(rs.value(QStringLiteral("K")).toInt(), 4);
    tx.commit();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(NAME, ',') FROM "
                                       "(SELECT NAME FROM T ORDER BY K)"))
                  .toString(),
              QStringLiteral("甲,乙,改4,新5,新6"));
}

TEST_F(RowStorage, ReadRowsHandsOverEachRowWithBoundValues) {
    std::vector<std::pair<int, QString>> got;
    int width = 0;
    c->readRows(QStringLiteral("SELECT K, NAME FROM T WHERE K >= ? ORDER BY K"), {1},
                [&](const QVariant* v, int n) {
                    width = n;
                    got.emplace_back(v[0].toInt(), v[1].toString());
                    // The connection may be used again from inside.
                    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
                });
    EXPECT_EQ(width, 2);
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{1, "甲"}, {2, "乙"}}));
    EXPECT_THROW(c->readRows(QStringLiteral("SELECT NOPE FROM T"), {}, [](const QVariant*, int) {}),
                 DbError);
}

TEST_F(RowStorage, CloseFromInsideReadRowsWaitsForTheStatement) {
    c->execute(QStringLiteral("INSERT INTO T (K, NAME) VALUES (3, '丙')"));
    // Closed at the first row, directly and from a nested read: no further
    // row comes, the connection counts as closed at once and really closes
    // once the read is over.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "direct");
        auto conn = Connection::create();
        conn->openFile(c->filePath(), {});
        int rows = 0;
        conn->readRows(QStringLiteral("SELECT K FROM T ORDER BY K"), {},
                       [&](const QVariant*, int) {
                           ++rows;
                           if (nested)
                               conn->readRows(QStringLiteral("SELECT K FROM T"), {},
                                              [&](const QVariant*, int) { conn->close(); });
                           else
                               conn->close();
                           EXPECT_FALSE(conn->isOpen());
                           EXPECT_THROW(conn->scalar(QStringLiteral("SELECT 1")), DbError);
                           // Opening again while the statement steps is refused.
                           EXPECT_THROW(conn->openFile(c->filePath(), {}), DbError);
                       });
        EXPECT_EQ(rows, 1);
        EXPECT_FALSE(conn->isOpen());
        // The connection opens again after the read.
        conn->openFile(c->filePath(), {});
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
    }
}

TEST_F(RowStorage, RealsOutOfRangeInAnIntegerColumnAreHeldAtTheEnds) {
    c->execute(QStringLiteral("CREATE TABLE N (I INTEGER)"));
    // 1e999 stored as text reads as +inf; reals and 64-bit integers past
    // the 32-bit range.
    c->execute(QStringLiteral("INSERT INTO N (rowid, I) VALUES (1, CAST('1e999' AS REAL)), "
                              "(2, CAST('-1e999' AS REAL)), (3, 1e300), (4, -5e12), "
                              "(5, 9000000000), (6, 42.9)"));
    c->execute(QStringLiteral("CREATE TABLE S (I INTEGER)"));
    c->execute(QStringLiteral("INSERT INTO S (rowid, I) VALUES (1, '1e999')"));
    std::vector<int> got;
    c->readRows(QStringLiteral("SELECT I FROM N ORDER BY rowid"), {},
                [&](const QVariant* v, int) { got.push_back(v[0].toInt()); });
    EXPECT_EQ(got, (std::vector<int>{INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 42}));
    const QVariant text = c->scalar(QStringLiteral("SELECT I FROM S"));
    EXPECT_TRUE(text.toString() == QStringLiteral("1e999") || text.toInt() == INT_MAX)
        << text.toString().toStdString();
}

} // namespace
