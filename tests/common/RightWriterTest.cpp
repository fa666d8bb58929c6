#include "common/RightWriter.h"
#include "common/RecordHelpers.h"
#include "tests/support/PlanFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace common;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

const QString kZoning = QStringLiteral("Z0000000000000000000000000000001");
const QString kOther = QStringLiteral("Z0000000000000000000000000000002");
// One ring in each layout, 116°06′–116°12′ E, 39°00′–39°06′ N.
const QString kAreaRing =
    QStringLiteral("1,4,116.06,39.06,116.12,39.06,116.12,39.00,116.06,39.00,0,0,0,");
const QString kMineRing =
    QStringLiteral("1,4,1,116.06,39.06,2,116.12,39.06,3,116.12,39.00,4,116.06,39.00,0,0,,1,");

class RightWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plan.ok()); }
    platform::db::Connection& conn() { return *plan.conn(); }
    // The rows of a right as "no:seq:zoning:column" texts in ID_MINE_NO order.
    QStringList rowsOf(const RightTableInfo& t, const QString& key, const QString& column) {
        QStringList out;
        Recordset rs;
        rs.open(QStringLiteral("select ID_MINE_NO, QT_SEQUENCE, FAQ_UID, %1 from %2 where "
                               "ITEM_UID=? order by ID_MINE_NO")
                    .arg(column, t.table),
                conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {key});
        for (; !rs.eof(); rs.moveNext()) {
            const QString zoning = Get_FieldStr(rs.field(2));
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(Get_FieldStr(rs.field(0)), Get_FieldStr(rs.field(1)),
                            zoning == kZoning ? QStringLiteral("Z") : zoning,
                            Get_FieldStr(rs.field(3)));
        }
        return out;
    }
    int rowCount(const RightTableInfo& t) {
        return conn().scalar(QStringLiteral("select count(*) from %1").arg(t.table)).toInt();
    }
    static RowFill set(const QString& column, const QVariant& value) {
        return [column, value](Recordset& rs) {
            rs.field(column).setValue(value);
            return true;
        };
    }

    testsupport::PlanFixture plan;
};

// A right copied from another database keeps its key and sequence; its
// mineral rows follow it as usual.
TEST_F(RightWriter, AddsARightUnderTheKeyItAlreadyHas) {
    for (const RightTableInfo* t : rightTables()) {
        RightRows rows;
        rows.faqUid = kZoning;
        rows.addAs = StoredRight{QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), 7};
        rows.main = set(t->nameField, QStringLiteral("旧项目"));
        rows.mineralRows = std::vector<RowFill>{set(t->mineralField, 32015)};
        const auto stored = writeRight(conn(), *t, rows);
        ASSERT_TRUE(stored) << t->table.toStdString();
        EXPECT_EQ(stored->key, rows.addAs->key);
        EXPECT_EQ(stored->seq, 7);
        EXPECT_EQ(rowsOf(*t, stored->key, t->mineralField),
                  (QStringList{QStringLiteral("1:7:Z:"), QStringLiteral("2:7:Z:32015")}));
    }
}

// A new right of each table: fresh key, the table's next sequence over all
// zonings, main row 1 with its zoning, the box from the boundary in the
// table's layout, and the mineral rows numbered after it.
TEST_F(RightWriter, AddsARightWithoutAnyWindow) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    for (const RightTableInfo* t : rightTables()) {
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO) "
                                      "values ('OLD',?,41,1)")
                           .arg(t->table),
                       {kOther});
        RightRows rows;
        rows.faqUid = kZoning;
        rows.main = set(t->nameField, QStringLiteral("新项目"));
        rows.boundary = t->miningLayout ? kMineRing : kAreaRing;
        rows.mineralRows =
            std::vector<RowFill>{set(t->mineralField, 32015), set(t->mineralField, 32016)};
        const auto stored = writeRight(conn(), *t, rows);
        ASSERT_TRUE(stored) << t->table.toStdString();
        EXPECT_TRUE(hex.match(stored->key).hasMatch()) << stored->key.toStdString();
        EXPECT_EQ(stored->seq, 42);
        EXPECT_EQ(rowsOf(*t, stored->key, t->mineralField),
                  (QStringList{QStringLiteral("1:42:Z:"), QStringLiteral("2:42:Z:32015"),
                               QStringLiteral("3:42:Z:32016")}))
            << t->table.toStdString();
        EXPECT_EQ(rowsOf(*t, stored->key, t->nameField).front(), QStringLiteral("1:42:Z:新项目"));
        EXPECT_EQ(rowsOf(*t, stored->key, QString::fromLatin1(kCoordinateField)).front(),
                  QStringLiteral("1:42:Z:") + *rows.boundary);
        const QStringList box = boxFields();
        const double expected[4] = {116.1, 116.2, 39.0, 39.1};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(
                conn()
                    .scalar(
                        QStringLiteral("select %1 from %2 where ITEM_UID=?").arg(box[i], t->table),
                        {stored->key})
                    .toDouble(),
                expected[i], 1e-9)
                << t->table.toStdString() << " " << box[i].toStdString();
    }
}

// A rewrite keeps key and sequence, touches the boundary only when given and
// the mineral rows only when given; a key of another zoning is no right of
// this one.
TEST_F(RightWriter, RewritesOnlyWhatItIsGiven) {
    const RightTableInfo& t = rightTable(RightKind::SettedExploration);
    RightRows rows;
    rows.faqUid = kZoning;
    rows.main = set(t.nameField, QStringLiteral("甲"));
    rows.boundary = kAreaRing;
    rows.mineralRows = std::vector<RowFill>{set(t.mineralField, 32015)};
    const auto first = writeRight(conn(), t, rows);
    ASSERT_TRUE(first);

    RightRows again;
    again.key = first->key;
    again.faqUid = kZoning;
    again.main = set(t.nameField, QStringLiteral("乙"));
    const auto second = writeRight(conn(), t, again);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key, first->key);
    EXPECT_EQ(second->seq, first->seq);
    EXPECT_EQ(rowsOf(t, first->key, t.nameField).front(), QStringLiteral("1:1:Z:乙"));
    EXPECT_EQ(rowsOf(t, first->key, QString::fromLatin1(kCoordinateField)).front(),
              QStringLiteral("1:1:Z:") + kAreaRing);
    EXPECT_EQ(rowsOf(t, first->key, t.mineralField).size(), 2);

    again.mineralRows = std::vector<RowFill>{};
    ASSERT_TRUE(writeRight(conn(), t, again));
    EXPECT_EQ(rowsOf(t, first->key, t.mineralField).size(), 1);

    again.faqUid = kOther;
    EXPECT_THROW(writeRight(conn(), t, again), DbError);
    EXPECT_EQ(rowsOf(t, first->key, t.nameField).front(), QStringLiteral("1:1:Z:乙"));
}

// A refusal or a failure half-way leaves the file as it was: no main row of a
// new right, no changed main row or lost mineral rows of an existing one.
TEST_F(RightWriter, AFailureHalfWayStoresNothing) {
    const RightTableInfo& t = rightTable(RightKind::PlannedMining);
    RightRows rows;
    rows.faqUid = kZoning;
    rows.main = set(t.nameField, QStringLiteral("甲"));
    rows.mineralRows = std::vector<RowFill>{set(t.mineralField, 32015)};
    const auto stored = writeRight(conn(), t, rows);
    ASSERT_TRUE(stored);
    const QStringList before = rowsOf(t, stored->key, t.mineralField);

    const RowFill refuse = [](Recordset&) { return false; };
    const RowFill fail = [](Recordset& rs) {
        rs.field(QStringLiteral("NO_SUCH_COLUMN")).setValue(1);
        return true;
    };
    struct Case {
        const char* what;
        bool adding;
        bool throws;
        RowFill mineral;
    } cases[] = {{"new right, refused mineral row", true, false, refuse},
                 {"new right, failing mineral row", true, true, fail},
                 {"rewrite, refused mineral row", false, false, refuse},
                 {"rewrite, failing mineral row", false, true, fail}};
    for (const Case& c : cases) {
        RightRows r;
        r.key = c.adding ? QString() : stored->key;
        r.faqUid = kZoning;
        r.main = set(t.nameField, QStringLiteral("改"));
        r.boundary = kMineRing;
        r.mineralRows = std::vector<RowFill>{set(t.mineralField, 32016), c.mineral};
        if (c.throws)
            EXPECT_THROW(writeRight(conn(), t, r), DbError) << c.what;
        else
            EXPECT_FALSE(writeRight(conn(), t, r)) << c.what;
        EXPECT_EQ(rowCount(t), 2) << c.what;
        EXPECT_EQ(rowsOf(t, stored->key, t.mineralField), before) << c.what;
        EXPECT_EQ(rowsOf(t, stored->key, t.nameField).front(), QStringLiteral("1:1:Z:甲"))
            << c.what;
        EXPECT_EQ(rowsOf(t, stored->key, QString::fromLatin1(kCoordinateField)).front(),
                  QStringLiteral("1:1:Z:"))
            << c.what;
    }
    EXPECT_FALSE(conn().inTransaction());
}

// One writer serves a run of rights in the caller's transaction: new rights
// number on from the largest sequence, above one added under its own; a
// right refused or failing half-way takes no number and leaves no row
// behind for the next right to store.
TEST_F(RightWriter, OneWriterServesARunOfRights) {
    const RightTableInfo& t = rightTable(RightKind::SettedMining);
    conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO) "
                                  "values ('OLD',?,4,1)")
                       .arg(t.table),
                   {kOther});
    const RowFill tooLong = [&t](Recordset& rs) {
        rs.field(t.nameField).setValue(QStringLiteral("坏"));
        rs.field(t.nameField).setValue(QString(5000, QLatin1Char('x')));
        return true;
    };
    const RowFill refuse = [](Recordset&) { return false; };
    struct Step {
        const char* what;
        RowFill main;
        RowFill mineral;
        std::optional<StoredRight> addAs;
        int seq; // 0: nothing stored
        bool throws;
    } steps[] = {
        {"new", set(t.nameField, QStringLiteral("甲")), set(t.mineralField, 32015), {}, 5, false},
        {"too long", tooLong, set(t.mineralField, 32015), {}, 0, true},
        {"own number", set(t.nameField, QStringLiteral("乙")), set(t.mineralField, 32016),
         StoredRight{QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), 9}, 9, false},
        {"refused mineral row", set(t.nameField, QStringLiteral("丙")), refuse, {}, 0, false},
        {"new after all",
         set(t.nameField, QStringLiteral("丁")),
         set(t.mineralField, 32017),
         {},
         10,
         false},
    };
    platform::db::Transaction tx(conn());
    RightTableWriter writer(conn(), t);
    QStringList names;
    for (const Step& s : steps) {
        RightRows rows;
        rows.faqUid = kZoning;
        rows.main = s.main;
        rows.addAs = s.addAs;
        rows.mineralRows = std::vector<RowFill>{s.mineral};
        if (s.throws) {
            EXPECT_THROW(writer.write(rows), DbError) << s.what;
            continue;
        }
        const auto stored = writer.write(rows);
        ASSERT_EQ(stored.has_value(), s.seq != 0) << s.what;
        if (!stored)
            continue;
        EXPECT_EQ(stored->seq, s.seq) << s.what;
        EXPECT_EQ(rowsOf(t, stored->key, t.mineralField).size(), 2) << s.what;
        names << rowsOf(t, stored->key, t.nameField).front();
    }
    tx.commit();
    EXPECT_EQ(names, (QStringList{QStringLiteral("1:5:Z:甲"), QStringLiteral("1:9:Z:乙"),
                                  QStringLiteral("1:10:Z:丁")}));
    EXPECT_EQ(rowCount(t), 1 + 3 * 2);
}

// A bulk writer leaving the levels to its own transaction opens none per
// right: a refusal half-way is the caller's to roll back, and its rollback
// takes every right with it.
TEST_F(RightWriter, ABulkCallersTransactionIsTheOnlyLevel) {
    const RightTableInfo& t = rightTable(RightKind::SettedMining);
    const RowFill refuse = [](Recordset&) { return false; };
    {
        platform::db::Transaction tx(conn());
        RightTableWriter writer(conn(), t, RightTableWriter::Levels::CallersOnly);
        RightRows rows;
        rows.faqUid = kZoning;
        rows.main = set(t.nameField, QStringLiteral("甲"));
        rows.mineralRows = std::vector<RowFill>{set(t.mineralField, 32015)};
        ASSERT_TRUE(writer.write(rows));
        rows.main = set(t.nameField, QStringLiteral("乙"));
        rows.mineralRows = std::vector<RowFill>{refuse};
        EXPECT_FALSE(writer.write(rows));
        EXPECT_EQ(rowCount(t), 3); // the refused right's main row stands until the rollback
    }
    EXPECT_EQ(rowCount(t), 0);
}

} // namespace
