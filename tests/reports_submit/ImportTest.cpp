// The merge of a submission database: duplicates kept or overwritten row by
// row, the structure check and what it says, and a failed or stopped merge
// leaving the working database as it was.
#include "reports/submit/DbImportLogic.h"
#include "reports/submit/SubmitImportLogic.h"

#include "tests/reports_submit/SubmitSupport.h"
#include "tests/support/BoxScript.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace submittest;
using reports::ImportOutcome;
using reports::SubmitImport;

namespace {

// The one zoning key that SetUp gives both databases, so every merge meets the same zoning on both
// sides and has to keep or overwrite it.
const QString kZone = QStringLiteral("ZONE0000000000000000000000000001");
// The right key carried by every mineral row in these tests; rows of the right are told apart only
// by ID_MINE_NO.
const QString kRight = QStringLiteral("RIGHT000000000000000000000000001");

// Both databases are copies of the same data.sys template, so the structure check passes unless a
// case changes the source.
struct Merge : ::testing::Test {
    // Held by pointer so that each SetUp call can swap in a fresh folder; the old QTemporaryDir is
    // destroyed, and its folder removed, when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> dir;
    QString srcPath, workPath, version;
    platform::db::ConnectionPtr src, work;
    testsupport::BoxScript script;

    // A fresh pair of databases in a fresh folder (each case of a table).
    void SetUp() override {
        // Both connections are dropped before the old folder goes, so its files are no longer open
        // when the folder is deleted.
        src.reset();
        work.reset();
        dir = std::make_unique<QTemporaryDir>();
        srcPath = dir->filePath(QStringLiteral("src.mdb"));
        workPath = dir->filePath(QStringLiteral("work.mdb"));
        ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), srcPath));
        ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), workPath));
        src = openDb(srcPath);
        work = openDb(workPath);
        // The working database's own version is what SubmitImport checks the source against; the
        // version cases below depend on it.
        version = work->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
        // The zoning row goes into both databases under different names, so the name left in the
        // working database shows which side won: 新名 from the source, 旧名 kept.
        for (auto* c : {src.get(), work.get()})
            c->execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, "
                                      "NA_AREA_NAME) values (?, 1, ?)"),
                       {kZone, c == src.get() ? QStringLiteral("新名") : QStringLiteral("旧名")});
    }
    void TearDown() override { script.verify(); }
    // Inserts one row of kRight in kZone at sequence 7. Only row number 1 gets a name; every other
    // number gets a null name, which rights() shows as "2::20".
    static void mineral(platform::db::Connection& c, int no, const QString& name, double reserve) {
        c.execute(QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, "
                                 "ID_MINE_NO, QT_MAIN_MINE, NA_MINE_NAME, NA_RESOURCE_RESERVES1) "
                                 "values (?, ?, 7, ?, 32014, ?, ?)"),
                  {kRight, kZone, no, no == 1 ? QVariant(name) : QVariant(), reserve});
    }
    // Closes the test's connection to the source before the import opens that file by path.
    ImportOutcome merge(bool overwrite) {
        src->close();
        SubmitImport imp(*work, version);
        imp.Overwrite_Same = overwrite;
        return imp.Import_Submit_DB(srcPath);
    }
    // Renders the working DB_SETTED_MINING rows as "number:name:reserve" in row-number order,
    // joined by spaces; an empty table gives an empty string.
    QString rights() {
        QStringList out;
        work->readRows(QStringLiteral("select ID_MINE_NO, NA_MINE_NAME, NA_RESOURCE_RESERVES1 from "
                                      "DB_SETTED_MINING order by ID_MINE_NO"),
                       {}, [&](const QVariant* v, int) {
                           out << QStringLiteral("%1:%2:%3")
                                      .arg(v[0].toString(), v[1].toString(), v[2].toString());
                       });
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

// The source's right has rows 1, 2, 3; the working one rows 1 and 2 with
// other values. Unticked, only row 3 is added; ticked, all three replace
// or join theirs. The counts are the rows written.
TEST_F(Merge, DuplicatesAreKeptOrOverwrittenRowByRow) {
    struct Case {
        bool overwrite;
        const char* rights;
        long long zoningCount, miningCount;
        const char* zoningName;
    } cases[] = {
        {false, "1:旧矿:1 2::2 3::30", 0, 1, "旧名"},
        {true, "1:新矿:10 2::20 3::30", 1, 3, "新名"},
    };
    // The first SetUp call replaces the pair gtest already made; later calls give each case its
    // own untouched databases.
    for (const Case& c : cases) {
        SetUp();
        mineral(*src, 1, QStringLiteral("新矿"), 10);
        mineral(*src, 2, {}, 20);
        mineral(*src, 3, {}, 30);
        // The working side holds rows 1 and 2 with other names and reserves, and has no row 3.
        mineral(*work, 1, QStringLiteral("旧矿"), 1);
        mineral(*work, 2, {}, 2);
        const ImportOutcome out = merge(c.overwrite);
        ASSERT_EQ(out.status, ImportOutcome::Status::Done) << out.message.toStdString();
        EXPECT_EQ(rights(), QString::fromUtf8(c.rights)) << c.overwrite;
        // counts[0] is DB_FORMULA_AREA_MESS and counts[2] is DB_SETTED_MINING. Unticked, the
        // zoning is kept (0) and only row 3 is new (1); ticked, one zoning row and all three
        // mineral rows are written.
        EXPECT_EQ(out.counts[0], c.zoningCount) << c.overwrite;
        EXPECT_EQ(out.counts[2], c.miningCount) << c.overwrite;
        EXPECT_EQ(work->scalar(QStringLiteral("select NA_AREA_NAME from DB_FORMULA_AREA_MESS"))
                      .toString(),
                  QString::fromUtf8(c.zoningName));
        // Every row of the right keeps the key, zoning and sequence.
        EXPECT_EQ(work->scalar(QStringLiteral("select count(*) from DB_SETTED_MINING where "
                                              "ITEM_UID=? and FAQ_UID=? and QT_SEQUENCE=7"),
                               {kRight, kZone})
                      .toInt(),
                  3);
    }
}

// A source that repeats rows of one right: one row per row number comes of
// it, the first where duplicates are kept, the last where they are
// overwritten; the mineral rows take the zoning and sequence of their right.
TEST_F(Merge, RepeatedRowsOfARightGiveOneRowPerNumber) {
    // Rows 2 and 3 carry this zoning and sequence 9, while the right's number 1 rows carry kZone
    // and 7; the final count check shows all three take kZone and 7.
    const QString otherZone = QStringLiteral("ZONE0000000000000000000000000002");
    struct Case {
        bool overwrite, held;
        const char* rights;
        long long miningCount;
    } cases[] = {
        {false, false, "1:甲:10 2::20 3::30", 3},
        {true, false, "1:丙:12 2::21 3::30", 3},
        {false, true, "1:旧矿:1 2::20 3::30", 2},
        {true, true, "1:丙:12 2::21 3::30", 3},
    };
    for (const Case& c : cases) {
        SetUp();
        // Writes straight into the source, an empty name becoming null, so the same number can
        // appear more than once.
        auto row = [&](int no, const QString& name, double reserve, const QString& zone, int seq) {
            src->execute(
                QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID, FAQ_UID, "
                               "QT_SEQUENCE, ID_MINE_NO, NA_MINE_NAME, "
                               "NA_RESOURCE_RESERVES1) values (?, ?, ?, ?, ?, ?)"),
                {kRight, zone, seq, no, name.isEmpty() ? QVariant() : QVariant(name), reserve});
        };
        // Number 1 appears three times (甲 10, 乙 11, 丙 12), number 2 twice (20, 21), and number 3
        // once. First-wins gives 甲/20/30 and last-wins gives 丙/21/30.
        row(1, QStringLiteral("甲"), 10, kZone, 7);
        row(2, {}, 20, otherZone, 9);
        row(1, QStringLiteral("乙"), 11, kZone, 7);
        row(3, {}, 30, otherZone, 9);
        row(2, {}, 21, otherZone, 9);
        row(1, QStringLiteral("丙"), 12, kZone, 7);
        // Where the working side already holds number 1, unticked keeps 旧矿:1 and writes only
        // numbers 2 and 3, so the count is 2; ticked writes all 3.
        if (c.held)
            mineral(*work, 1, QStringLiteral("旧矿"), 1);
        const ImportOutcome out = merge(c.overwrite);
        ASSERT_EQ(out.status, ImportOutcome::Status::Done) << out.message.toStdString();
        // Labels a failing case as "overwrite/held", for example "0/1".
        const std::string which = std::to_string(c.overwrite) + "/" + std::to_string(c.held);
        EXPECT_EQ(rights(), QString::fromUtf8(c.rights)) << which;
        EXPECT_EQ(out.counts[2], c.miningCount) << which;
        EXPECT_EQ(work->scalar(QStringLiteral("select count(*) from DB_SETTED_MINING where "
                                              "ITEM_UID=? and FAQ_UID=? and QT_SEQUENCE=7"),
                               {kRight, kZone})
                      .toInt(),
                  3)
            << which;
    }
}

// All rows present and nothing ticked: nothing written, every count 0.
TEST_F(Merge, ARepeatedImportWithoutOverwritingWritesNothing) {
    // Both sides already hold number 1 and the zoning row, so an unticked merge has nothing new to
    // write.
    mineral(*src, 1, QStringLiteral("新矿"), 10);
    mineral(*work, 1, QStringLiteral("旧矿"), 1);
    const ImportOutcome out = merge(false);
    ASSERT_EQ(out.status, ImportOutcome::Status::Done);
    for (long long n : out.counts)
        EXPECT_EQ(n, 0);
    EXPECT_EQ(rights(), QStringLiteral("1:旧矿:1"));
    // The summary is the completion line followed by one line per table in import order, each with
    // its count, separated by CRLF.
    EXPECT_EQ(SubmitImport::summaryText(out.counts),
              QString::fromUtf8(
                  "数据库导入完成！\r\n[DB_FORMULA_AREA_MESS]导入记录：0条\r\n"
                  "[DB_SETTED_PERAMBULATE]导入记录：0条\r\n[DB_SETTED_MINING]导入记录：0条\r\n"
                  "[DB_PLAN_PERAMBULATE]导入记录：0条\r\n[DB_PLAN_MINING]导入记录：0条\r\n"
                  "[DB_MAIN_AREA_MESS]导入记录：0条\r\n"));
}

// A source of another structure is refused with what is wrong, and the
// working database is not touched.
TEST_F(Merge, AnotherStructureIsRefusedSayingWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(platform::db::Connection&)> change;
        const char* says;
    } cases[] = {
        {"version differs in letter case",
         [](platform::db::Connection& c) {
             // Lower-casing alone must fail, so the version is compared with letter case; the
             // message quotes the source's lowered version.
             c.execute(QStringLiteral("update DB_SYSTEM set NA_DB_Ver=lower(NA_DB_Ver)"));
         },
         "结构版本是“nrvset"},
        {"no DB_SYSTEM",
         [](platform::db::Connection& c) { c.execute(QStringLiteral("drop table DB_SYSTEM")); },
         "没有DB_SYSTEM表"},
        {"empty DB_SYSTEM",
         [](platform::db::Connection& c) { c.execute(QStringLiteral("delete from DB_SYSTEM")); },
         "没有记录"},
        {"a column renamed",
         [](platform::db::Connection& c) {
             // The message is expected to give the table, the column position (15) and the name
             // found there.
             changeColumn(c, QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MAP_NO"),
                          QStringLiteral("MAP_NO"));
         },
         "DB_PLAN_MINING表第15列是MAP_NO"},
        {"a table missing",
         [](platform::db::Connection& c) {
             c.execute(QStringLiteral("drop table DB_MAIN_AREA_MESS"));
         },
         "没有DB_MAIN_AREA_MESS表"},
    };
    for (const Case& c : cases) {
        SetUp();
        // The source gets a row before it is changed, so a refused import does have something it
        // could have written; the empty rights() below shows none of it arrived.
        mineral(*src, 1, QStringLiteral("新矿"), 10);
        c.change(*src);
        // Overwriting is ticked, the setting under which a merge writes the most.
        const ImportOutcome out = merge(true);
        EXPECT_EQ(out.status, ImportOutcome::Status::Structure) << c.what;
        // The message starts with the source's file name, not its full path.
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("src.mdb数据库结构不正确！"))) << c.what;
        EXPECT_TRUE(out.message.contains(QString::fromUtf8(c.says)))
            << c.what << " " << out.message.toStdString();
        EXPECT_EQ(rights(), QString()) << c.what;
    }
}

// A copy taken in the middle of a write is not a structure fault: the
// journal beside it is named, and both files stay as they came.
TEST_F(Merge, AHotJournalBesideTheSourceIsNamed) {
    mineral(*src, 1, QStringLiteral("新矿"), 10);
    const QString live = dir->filePath(QStringLiteral("live.mdb"));
    src->close();
    ASSERT_TRUE(copyFile(srcPath, live));
    {
        auto c = openDb(live);
        // With journal_mode=DELETE the rollback journal is a separate "-journal" file, and a
        // one-page cache pushes changed pages into the database file before commit. A copy taken
        // mid-transaction is therefore a half-written file plus a hot journal.
        c->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c->execute(QStringLiteral("PRAGMA cache_size=1"));
        c->beginTrans();
        c->execute(QStringLiteral("delete from DB_SETTED_MINING"));
        // Two hundred rows with 40-character names are enough to overflow the one-page cache; the
        // keys are "HOT" plus 29 zero-padded digits, and the sequences start at 2, above kZone's
        // 1.
        for (int i = 0; i < 200; ++i)
            c->execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, "
                                      "NA_AREA_NAME) values (?, ?, ?)"),
                       {QStringLiteral("HOT%1").arg(i, 29, 10, QLatin1Char('0')), i + 2,
                        QString(40, QLatin1Char('x'))});
        // The source is swapped for the mid-write copy and its journal while the transaction is
        // still open.
        QFile::remove(srcPath);
        ASSERT_TRUE(copyFile(live, srcPath));
        ASSERT_TRUE(
            copyFile(live + QStringLiteral("-journal"), srcPath + QStringLiteral("-journal")));
        // Only live.mdb is rolled back; srcPath keeps the half-written state.
        c->rollbackTrans();
    }
    SubmitImport imp(*work, version);
    const ImportOutcome out = imp.Import_Submit_DB(srcPath);
    EXPECT_EQ(out.status, ImportOutcome::Status::Structure);
    EXPECT_TRUE(out.message.contains(QStringLiteral("src.mdb-journal")))
        << out.message.toStdString();
    EXPECT_FALSE(out.message.contains(QStringLiteral("数据库是只读的")));
    EXPECT_FALSE(out.message.contains(QStringLiteral("结构不正确")));
    // The journal must still be there afterwards, so the import did not roll it back or delete it.
    EXPECT_TRUE(QFile::exists(srcPath + QStringLiteral("-journal")));
    EXPECT_EQ(rights(), QString());
}

// The dialog's logic shows the structure message alone, no summary of
// zero rows.
TEST_F(Merge, TheDialogSaysWhatIsWrongInsteadOfASummary) {
    // A version that differs from the template's, quoted back in the expected box text.
    src->execute(QStringLiteral("update DB_SYSTEM set NA_DB_Ver='NRVSET1'"));
    src->close();
    reports::DbImportLogic logic(*work, version, testsupport::programDir(), workPath);
    // load must return 1 before runImport is reached.
    ASSERT_EQ(logic.load(srcPath), 1);
    // This is the only box scripted; the test relies on no summary box of zero rows coming after
    // it.
    script.expect(QStringLiteral("src.mdb数据库结构不正确！\r\n它的结构版本是“NRVSET1”"));
    logic.runImport(false);
}

// A failure in the fifth table, or a stop, leaves every table as it was:
// the rows of the tables merged before are gone again.
TEST_F(Merge, AFailureOrAStopHalfWayLeavesTheWorkingDatabaseAsItWas) {
    // Run 0 fails on a trigger in the fifth table; run 1 drops the trigger and stops at that table
    // through onProgress.
    for (int run = 0; run < 2; ++run) {
        SetUp();
        mineral(*src, 1, QStringLiteral("新矿"), 10);
        // Gives DB_PLAN_MINING, the fifth table, a row to write, so the import reaches it after
        // the earlier tables have been merged.
        src->execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, "
                                    "ID_MINE_NO, NA_MINE_NAME) values ('P1', ?, 1, 1, 'x')"),
                     {kZone});
        src->close();
        // raise(abort) makes every insert into the working DB_PLAN_MINING fail.
        work->execute(QStringLiteral("create trigger refuse before insert on DB_PLAN_MINING "
                                     "begin select raise(abort, '拒绝写入'); end"));
        SubmitImport imp(*work, version);
        imp.Overwrite_Same = true;
        if (run == 1) {
            work->execute(QStringLiteral("drop trigger refuse"));
            // Returning false once the table index reaches 4 stops the import at the fifth table,
            // after indices 0 to 3 have run.
            imp.onProgress = [](int table, long long, long long) { return table < 4; };
        }
        const ImportOutcome out = imp.Import_Submit_DB(srcPath);
        EXPECT_EQ(out.status,
                  run == 0 ? ImportOutcome::Status::Failed : ImportOutcome::Status::Stopped);
        EXPECT_TRUE(out.message.contains(QStringLiteral("工作数据库保持原样")))
            << out.message.toStdString();
        // With overwriting ticked, the mineral row and the name 新名 would have been written; their
        // absence shows the earlier tables were undone.
        EXPECT_EQ(rights(), QString()) << run;
        EXPECT_EQ(work->scalar(QStringLiteral("select NA_AREA_NAME from DB_FORMULA_AREA_MESS"))
                      .toString(),
                  QStringLiteral("旧名"));
        // Neither the failure nor the stop may leave a transaction open on the working connection.
        EXPECT_FALSE(work->inTransaction());
    }
}
