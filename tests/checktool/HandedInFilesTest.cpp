// Plan files handed in by others: the tool only reads them, says what is
// wrong with a file it cannot read, and lists what it can.
#include "CheckFixture.h"

#include "checktool/rules/FieldChecks.h"
#include "checktool/rules/PlanListing.h"
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/spatial/SpatialCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace checktool;
using namespace checktest;

QByteArray sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A copy of the fixture's file taken in the middle of a write: the database
// file and the rollback journal beside it, which makes the journal hot.
QString copyWithHotJournal(CheckFixture& fx, QTemporaryDir& into) {
    auto& c = *fx.conn();
    c.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    c.execute(QStringLiteral("PRAGMA cache_size=1"));
    c.beginTrans();
    for (int i = 0; i < 200; ++i)
        fx.insertRight(1, cleanRight(1, QStringLiteral("HOT%1").arg(i, 29, 10, QLatin1Char('0'))));
    const QString path = into.filePath(QStringLiteral("plan.mdb"));
    QFile::copy(fx.path(), path);
    QFile::copy(fx.path() + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    c.rollbackTrans();
    return path;
}

TEST(HandedInFiles, PlanDatabaseIsOpenedReadOnly) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    const QByteArray before = sha256(fx.path());
    CheckData data(fx.data().programDir());
    data.DB_Path = fx.path();
    ASSERT_TRUE(data.Connect_Plan_DB(QString(), {}));
    EXPECT_TRUE(data.Main_Conn->isReadOnly());
    EXPECT_THROW(data.Main_Conn->execute(QStringLiteral("DELETE FROM DB_SYSTEM")),
                 platform::db::DbError);
    data.Main_Conn->close();
    EXPECT_EQ(sha256(fx.path()), before);
}

TEST(HandedInFiles, HotJournalIsNotRolledBackAndIsNamed) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    QTemporaryDir dir;
    const QString path = copyWithHotJournal(fx, dir);
    const QString journal = path + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(journal));
    const QByteArray fileBefore = sha256(path);
    const QByteArray journalBefore = sha256(journal);

    CheckData data(fx.data().programDir());
    data.DB_Path = path;
    std::vector<platform::db::Error> shown;
    EXPECT_FALSE(data.Connect_Plan_DB(QString(), [&](const platform::db::Error& e) {
        shown.push_back(e);
    }));
    // One message, naming the journal; the file and its journal as they came.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].description.contains(QStringLiteral("plan.mdb-journal")))
        << shown[0].description.toStdString();
    EXPECT_EQ(sha256(path), fileBefore);
    EXPECT_EQ(sha256(journal), journalBefore);
}

TEST(HandedInFiles, FailedOpenIsReportedOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a-plan.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    CheckData data(dir.path());
    data.DB_Path = path;
    std::vector<platform::db::Error> shown;
    EXPECT_FALSE(data.Connect_Plan_DB(QStringLiteral("secret"), [&](const platform::db::Error& e) {
        shown.push_back(e);
    }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].description.contains(QStringLiteral("对象关闭时")));
}

// A right table replaced by a view that never ends, and a missing table:
// the other tables are listed, each problem is said in Chinese, and the
// overlap check refuses the view instead of reading it without end.
TEST(HandedInFiles, OnlyRealTablesAreReadAndTheOthersListed) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), cleanZoning());
    fx.insertRight(1, cleanRight(1, QStringLiteral("E1")));
    fx.insertRight(4, cleanRight(4, QStringLiteral("P4")));
    auto& c = *fx.conn();
    c.execute(QStringLiteral("DROP TABLE DB_SETTED_MINING"));
    c.execute(QStringLiteral(
        "CREATE VIEW DB_SETTED_MINING AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
        "FROM r) SELECT n AS ID_MINE_NO, '0123456789ABCDEF0123456789ABCDEF' AS FAQ_UID, "
        "'x' AS ITEM_UID, 'x' AS NA_MINE_NAME, 'x' AS NA_MAP_NO, 'x' AS ID_LICENCEID, "
        "'x' AS NA_AREA_COORDINATE, 0 AS QT_LONGEAST_START, 200 AS QT_LONGEAST_END, "
        "0 AS QT_LATNORTH_START, 90 AS QT_LATNORTH_END FROM r"));
    c.execute(QStringLiteral("DROP TABLE DB_PLAN_PERAMBULATE"));

    PlanLists lists;
    loadPlanList(fx.data(), fx.ctx(), lists);
    EXPECT_EQ(lists.results[0].dataRowCount(), 1);
    EXPECT_EQ(lists.results[1].dataRowCount(), 1);
    EXPECT_EQ(lists.results[2].dataRowCount(), 0);
    EXPECT_EQ(lists.results[3].dataRowCount(), 0);
    EXPECT_EQ(lists.results[4].dataRowCount(), 1);
    ASSERT_EQ(lists.problems.size(), 2);
    EXPECT_TRUE(lists.problems[0].contains(QStringLiteral("DB_SETTED_MINING")));
    EXPECT_TRUE(lists.problems[1].contains(QStringLiteral("DB_PLAN_PERAMBULATE")));
    for (const QString& p : lists.problems)
        EXPECT_TRUE(p.contains(QStringLiteral("数据表"))) << p.toStdString();

    spatial::SpatialChecker checker(fx.conn(), kZoning);
    try {
        checker.checkOverlap(QStringLiteral("1,4,115.0400,25.5900,115.0500,25.5900,115.0500,"
                                            "25.5800,115.0400,25.5800,0,0,0,"),
                             false, QStringLiteral("SELF"));
        ADD_FAILURE() << "the view was read";
    } catch (const platform::db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("DB_SETTED_MINING")));
    }
}

// Whatever a record's check throws ends the run with a message naming the
// record, never the program.
TEST(HandedInFiles, AFailingRecordIsNamed) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), cleanZoning());
    Row r = cleanRight(3, QStringLiteral("P1"));
    r["NA_MAP_NO"] = QStringLiteral("G50E009005");
    fx.insertRight(3, r);
    struct Throwing : checktool::SpatialChecker {
        int what = 0;
        void checkRecord(platform::db::Recordset&, int table, CheckContext&, ErrList&) override {
            if (table != 3)
                return;
            if (what == 0)
                throw std::bad_alloc();
            throw platform::db::DbError({1, QStringLiteral("x"), QStringLiteral("磁盘读取失败")});
        }
    } spatial;
    for (int what : {0, 1}) {
        spatial.what = what;
        CheckWindowLogic logic(fx.data(), fx.ctx(), &spatial);
        logic.load();
        try {
            logic.runAllChecks();
            ADD_FAILURE() << "the run ended normally";
        } catch (const RecordCheckError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("拟设探矿权 G50E009005")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(what == 0 ? QStringLiteral("内存不足")
                                                       : QStringLiteral("磁盘读取失败")));
        }
    }
}

// Codes read from the file go through whole-number checks before any
// conversion: far out of range they are simply not found.
TEST(HandedInFiles, CodesOutOfRangeAreNotFound) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    for (const char* code : {"1e999x", "-1e999", "3e9", "nan", "1e18"}) {
        const QString c = QString::fromLatin1(code);
        EXPECT_FALSE(fx.data().Check_Code_Valid(2, 0, c)) << code;
        EXPECT_EQ(fx.data().Check_Dict_Code(c), 0) << code;
        EXPECT_EQ(fx.data().Get_MineName(c), QStringLiteral("未知")) << code;
    }
    EXPECT_TRUE(fx.data().Check_Code_Valid(2, 0, QStringLiteral("32014")));
}

} // namespace
