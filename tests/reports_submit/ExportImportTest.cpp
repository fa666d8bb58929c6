// The export of a zoning as a submission database and its import into an
// empty plan database, row by row; what a failed or stopped export and
// import leave behind; keys that SQL text would have broken.
#include "reports/submit/SubmitExportLogic.h"
#include "reports/submit/SubmitImportLogic.h"

#include "compare/CompareEngine.h"
#include "compare/CompareSetup.h"
#include "tests/compare/SubmissionFixture.h"
#include "tests/reports_submit/SubmitSupport.h"
#include "tests/support/BoxScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace submittest;
using platform::db::Connection;
using reports::ExportOutcome;
using reports::ImportOutcome;
using reports::SubmitExport;
using reports::SubmitImport;

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

struct DemoExport : ::testing::Test {
    QTemporaryDir dir;
    QString work, target, zoning, version;
    platform::db::ConnectionPtr conn;
    testsupport::BoxScript script;

    void SetUp() override {
        work = dir.filePath(QStringLiteral("work.mdb"));
        target = dir.filePath(s("上报.mdb"));
        ASSERT_TRUE(copyFile(programFile(QStringLiteral("demo/示范规划.mdb")), work));
        conn = openDb(work, kDemoPassword);
        zoning = comparetest::demoZoning();
        version = conn->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
    }
    void TearDown() override { script.verify(); }
    ExportOutcome exportZoning(const QString& faq, const QString& to) {
        SubmitExport e(*conn, programFile(QStringLiteral("data.sys")));
        return e.exportTo(faq, to);
    }
    // Files in the folder besides the working database.
    QStringList others() const {
        QStringList f = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        f.removeAll(QStringLiteral("work.mdb"));
        return f;
    }
};

const QStringList kRightTables{
    QStringLiteral("DB_SETTED_PERAMBULATE"), QStringLiteral("DB_SETTED_MINING"),
    QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("DB_PLAN_MINING")};

} // namespace

// Export, then import into an empty plan database: every row of the zoning,
// its rights (mineral rows too) and its major area comes back, value for
// value; DB_SYSTEM holds the template's row and the working one's.
TEST_F(DemoExport, RoundTripIntoAnEmptyPlanDatabaseGivesEveryRowBack) {
    // The zoning gets one of the office's own major areas, so table 6 has a row.
    const QString area =
        conn->scalar(QStringLiteral("select DQ_UID from DB_MAIN_AREA_MESS")).toString();
    ASSERT_FALSE(area.isEmpty());
    conn->execute(QStringLiteral("update DB_FORMULA_AREA_MESS set DQ_UID=? where FAQ_UID=?"),
                  {area, zoning});
    ASSERT_GT(conn->scalar(QStringLiteral("select count(*) from DB_SETTED_MINING where FAQ_UID=? "
                                          "and ID_MINE_NO>1"),
                           {zoning})
                  .toInt(),
              0)
        << "the demo zoning should have mineral rows";

    const ExportOutcome out = exportZoning(zoning, target);
    ASSERT_TRUE(out.done) << out.failure.toStdString();
    EXPECT_EQ(others(), QStringList{s("上报.mdb")}); // no work copy, no scratch file left

    auto sub = openDb(target);
    const QString byZoning = QStringLiteral(" where FAQ_UID=?");
    EXPECT_TRUE(
        sameRows(rowsOf(*sub, QStringLiteral("DB_FORMULA_AREA_MESS")),
                 rowsOf(*conn, QStringLiteral("DB_FORMULA_AREA_MESS"), byZoning, {zoning})));
    for (const QString& t : kRightTables)
        EXPECT_TRUE(sameRows(rowsOf(*sub, t), rowsOf(*conn, t, byZoning, {zoning})))
            << t.toStdString();
    EXPECT_TRUE(sameRows(rowsOf(*sub, QStringLiteral("DB_MAIN_AREA_MESS")),
                         rowsOf(*conn, QStringLiteral("DB_MAIN_AREA_MESS"),
                                QStringLiteral(" where DQ_UID=?"), {area})));
    auto tpl = openDb(programFile(QStringLiteral("data.sys")));
    auto system = rowsOf(*tpl, QStringLiteral("DB_SYSTEM"));
    for (auto& r : rowsOf(*conn, QStringLiteral("DB_SYSTEM")))
        system.push_back(r);
    EXPECT_TRUE(sameRows(rowsOf(*sub, QStringLiteral("DB_SYSTEM")), system));
    sub->close();

    // Into an empty plan database made from data.sys.
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), empty));
    auto fresh = openDb(empty);
    SubmitImport imp(*fresh, version);
    const ImportOutcome in = imp.Import_Submit_DB(target);
    ASSERT_EQ(in.status, ImportOutcome::Status::Done) << in.message.toStdString();
    const QStringList& tables = reports::importTables();
    for (int i = 0; i < tables.size(); ++i) {
        const QString where = tables[i] == QLatin1String("DB_MAIN_AREA_MESS")
                                  ? QStringLiteral(" where DQ_UID=?")
                                  : byZoning;
        const QVariant key =
            tables[i] == QLatin1String("DB_MAIN_AREA_MESS") ? QVariant(area) : QVariant(zoning);
        const auto want = rowsOf(*conn, tables[i], where, {key});
        EXPECT_EQ(in.counts[std::size_t(i)], static_cast<long long>(want.size()))
            << tables[i].toStdString();
        EXPECT_TRUE(sameRows(rowsOf(*fresh, tables[i]), want)) << tables[i].toStdString();
    }
}

// The comparison tool reads an exported file: against a submission of the
// same zoning made row by row it finds the zoning and no difference.
TEST_F(DemoExport, TheComparisonToolReadsTheExportedFile) {
    ASSERT_TRUE(exportZoning(zoning, target).done);
    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    ASSERT_TRUE(comparetest::makeSubmission(other, zoning));
    compare::CompareSetup setup(testsupport::programDir());
    ASSERT_TRUE(setup.Load_Comp_Para());
    ASSERT_TRUE(setup.Open_Comp_DB(target, other)) << script.lastText().toStdString();
    EXPECT_EQ(setup.Comp_FAQ_UID, zoning);
    compare::CompareEngine e(setup);
    ASSERT_TRUE(e.Init_Unit_Para_Me());
    ASSERT_TRUE(e.Init_Comp_Grid());
    ASSERT_TRUE(e.Comp_Plan_Data()) << e.lastError.toStdString();
    for (int k = 0; k < compare::kCompTables; ++k) {
        EXPECT_EQ(e.labels[5 * k], e.labels[5 * k + 1]) << k;
        for (int j = 2; j < 5; ++j)
            EXPECT_EQ(e.labels[5 * k + j], QStringLiteral("-")) << k << j;
    }
}

// A table that fails half-way fails the whole export: the message names it,
// no completion is claimed, and a file already under the chosen name stays
// as it was; no scratch file is left beside it.
TEST_F(DemoExport, ATableErrorFailsTheExportAndLeavesTheTargetAsItWas) {
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier file");
    }
    changeColumn(*conn, QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_AREA_COORDINATE"));
    const ExportOutcome out = exportZoning(zoning, target);
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(out.failure.contains(QStringLiteral("[DB_PLAN_MINING]")))
        << out.failure.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier file"));
    EXPECT_EQ(others(), QStringList{s("上报.mdb")});
}

// Stopped half-way: nothing under the chosen name.
TEST_F(DemoExport, AStoppedExportWritesNothing) {
    SubmitExport e(*conn, programFile(QStringLiteral("data.sys")));
    int calls = 0;
    e.onProgress = [&](long long, long long) { return ++calls < 2; };
    const ExportOutcome out = e.exportTo(zoning, target);
    EXPECT_TRUE(out.stopped);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(others().isEmpty());
}

// A temporary folder of the test's own for the export's scratch folder.
struct ScopedTmpDir {
    QTemporaryDir dir;
    QByteArray old = qgetenv("TMPDIR");
    ScopedTmpDir() { qputenv("TMPDIR", QFile::encodeName(dir.path())); }
    ~ScopedTmpDir() {
        if (old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", old);
    }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Writes as on a disk with only `bytes` left: every write past them fails
// with the system's reason, which the messages must pass on.
struct ScopedFileLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit ScopedFileLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~ScopedFileLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

// A file that cannot be written out whole, in the temporary folder or under
// the chosen name, is failed for the system's reason, which names neither
// the template nor a cancel; nothing is left behind.
TEST_F(DemoExport, AFullDiskIsReportedForItsOwnReason) {
    const QString tooLarge = qt_error_string(EFBIG);
    ScopedTmpDir tmp;
    {
        ExportOutcome out;
        {
            ScopedFileLimit limit(4096);
            out = exportZoning(zoning, target);
        }
        EXPECT_FALSE(out.done);
        EXPECT_TRUE(out.failure.startsWith(s("不能在临时文件夹"))) << out.failure.toStdString();
        EXPECT_TRUE(out.failure.endsWith(tooLarge)) << out.failure.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    {
        const QString big = tmp.dir.filePath(s("big.mdb"));
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 << 20, 'x'));
        f.close();
        QString why;
        {
            ScopedFileLimit limit(1 << 20);
            why = reports::publishFile(big, target);
        }
        EXPECT_EQ(why, tooLarge);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(others().isEmpty()) << others().join(u' ').toStdString();
    }
}

// A kill cannot be caught: an export killed half-way leaves its scratch
// folder with a plain copy of the zoning's rows. The next export removes it.
TEST_F(DemoExport, TheNextExportRemovesWhatAKilledOneLeft) {
    ScopedTmpDir tmp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        try {
            auto own = openDb(work, kDemoPassword);
            SubmitExport e(*own, programFile(QStringLiteral("data.sys")));
            e.onProgress = [&](long long done, long long) {
                if (done > 0) {
                    (void)!::write(ready[1], "x", 1);
                    for (;;)
                        ::pause();
                }
                return true;
            };
            e.exportTo(zoning, dir.filePath(s("另一个.mdb")));
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char b = 0;
    const bool halfWay = ::read(ready[0], &b, 1) == 1;
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    ASSERT_TRUE(halfWay);
    const QStringList left = tmp.entries();
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(tmp.dir.filePath(left[0] + s("/Export.mdb"))));

    const ExportOutcome out = exportZoning(zoning, target);
    ASSERT_TRUE(out.done) << out.failure.toStdString();
    EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(u' ').toStdString();
}

// Keys are bound, never pasted into the statements: a quote in a key
// selects its own rows and nothing else, on export and on import.
TEST_F(DemoExport, KeysWithQuotesSelectTheirOwnRows) {
    const QString odd = QStringLiteral("Q'UOTE' OR '1'='1");
    conn->execute(QStringLiteral("update DB_FORMULA_AREA_MESS set FAQ_UID=? where FAQ_UID=?"),
                  {odd, zoning});
    for (const QString& t : kRightTables)
        conn->execute(QStringLiteral("update %1 set FAQ_UID=? where FAQ_UID=?").arg(t),
                      {odd, zoning});
    conn->execute(
        QStringLiteral(
            "update DB_SETTED_MINING set ITEM_UID=substr(ITEM_UID,1,30)||'''x' where FAQ_UID=?"),
        {odd});
    const ExportOutcome out = exportZoning(odd, target);
    ASSERT_TRUE(out.done) << out.failure.toStdString();
    auto sub = openDb(target);
    EXPECT_EQ(sub->scalar(QStringLiteral("select count(*) from DB_FORMULA_AREA_MESS")).toInt(), 1);
    const int mining =
        conn->scalar(QStringLiteral("select count(*) from DB_SETTED_MINING where FAQ_UID=?"), {odd})
            .toInt();
    EXPECT_EQ(sub->scalar(QStringLiteral("select count(*) from DB_SETTED_MINING")).toInt(), mining);
    sub->close();
    // Imported back over the working database with overwriting: the same rows.
    const auto before = rowsOf(*conn, QStringLiteral("DB_SETTED_MINING"));
    SubmitImport imp(*conn, version);
    imp.Overwrite_Same = true;
    const ImportOutcome in = imp.Import_Submit_DB(target);
    ASSERT_EQ(in.status, ImportOutcome::Status::Done) << in.message.toStdString();
    EXPECT_EQ(in.counts[2], mining);
    EXPECT_TRUE(sameRows(rowsOf(*conn, QStringLiteral("DB_SETTED_MINING")), before));
}
