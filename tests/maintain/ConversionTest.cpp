// Conversion of older plan databases: in place with and without a password,
// what is carried and what is reported, and the runs that must leave the
// target as it was.
#include "maintain/Conversion.h"
#include "common/AppState.h"
#include "maintain/MaintenLogic.h"
#include "platform/core/Notify.h"
#include "shell/LogONLogic.h"
#include "tests/maintain/OldPlan.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace maintain;
using platform::core::Answer;
using platform::core::MessageScript;
using platform::db::Connection;

namespace {

// Converts a UTF-8 literal, so the non-ASCII message texts expected here compare equal to the
// QStrings the converter shows.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Hashes the whole file with SHA-256, so a test can show a target is byte for byte as it was
// before a refused run; a file that cannot be opened gives an empty array.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Lists the files in dir whose names start with NRVPELLUND, hidden ones included; a run's work
// files and their journals carry this prefix, as the kill test shows.
QStringList leftovers(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({QStringLiteral("NRVPELLUND*")}, QDir::Files | QDir::Hidden);
}

// Reads the mark NA_DB_Ver from the template data.sys in the program folder, so a converted file
// is compared against the template and not against a fixed value.
QString templateMark() {
    auto t = Connection::create();
    t->openFile(QDir(testsupport::programDir()).filePath(QStringLiteral("data.sys")), QString(),
                true);
    return t->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
}

// The older database with a reserve in old fields and two old dates.
void prepare(const QString& path, const maintaintest::OldOptions& o) {
    // The three updates below touch only the row with the smallest rowid, which is the first
    // record the conversion's date message names.
    maintaintest::makeOldPlan(path, o);
    auto c = Connection::create();
    c->openFile(path, o.password);
    // The start date is the one the conversion is expected to clear and report; the end date, set
    // next, is expected to come through unchanged.
    c->execute(
        QStringLiteral("update DB_SETTED_PERAMBULATE set DT_USEFULLIFE_START = ? where rowid = "
                       "(select min(rowid) from DB_SETTED_PERAMBULATE)"),
        {QDate(195, 3, 1)});
    c->execute(
        QStringLiteral("update DB_SETTED_PERAMBULATE set DT_USEFULLIFE_END = ? where rowid = "
                       "(select min(rowid) from DB_SETTED_PERAMBULATE)"),
        {QDate(1001, 1, 1)});
    // The reserve goes in as text in the old field with its unit, and OLD_REMARK gets a value with
    // no field of the current structure, so the run should carry 12.5 as a number into
    // NA_RESOURCE_RESERVES2 and name OLD_REMARK in its closing notes.
    c->execute(QStringLiteral("update DB_SETTED_MINING set NA_RESOURCE_RESERVES = '12.5', "
                              "NA_RESERVES_UNIT = ?, OLD_REMARK = 'x' where rowid = "
                              "(select min(rowid) from DB_SETTED_MINING)"),
               {s("万吨")});
}

// A source whose count of one table fails.
class FailingCount : public DbRowSource {
public:
    using DbRowSource::DbRowSource;
    // Throws only for DB_PLAN_MINING and counts every other table as the base source does, so the
    // run fails partway through and must still leave the target as it was.
    long long count(const QString& table) override {
        if (table == QLatin1String("DB_PLAN_MINING"))
            throw platform::db::DbError(
                {platform::db::ErrGeneric, QStringLiteral("test"), QStringLiteral("count failed")});
        return DbRowSource::count(table);
    }
};

} // namespace

// In place, as Zenvora starts the tool: the structure becomes the
// template's, the authority and the password stay, old fields are carried
// to their new names, impossible dates are cleared with a message, and the
// file logs in with Zenvora under the same password.
TEST(Conversion, InPlaceWithAndWithoutPassword) {
    // The same checks run with an empty and with a set password; the result must be plain SQLite
    // in the first case and not plain in the second.
    for (const QString& password : {QString(), QStringLiteral("old-key")}) {
        SCOPED_TRACE(password.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.mdb"));
        // DB_SYSTEM and the table of major areas are both written, so nothing the conversion looks
        // for is missing from this source.
        prepare(path, {password, true, true});
        QList<int> before;
        QStringList rightsBefore;
        {
            auto c = Connection::create();
            c->openFile(path, password, true);
            before = maintaintest::rowCounts(*c);
            rightsBefore = maintaintest::rightRows(*c);
        }
        testsupport::ScopedAppState state;
        common::App().Program_Dir = testsupport::programDir();
        common::App().DB_Path = path;
        {
            // Zenvora refuses the older file and offers the tool (answered No here).
            MessageScript script([](const platform::core::Message&) { return Answer::No; });
            // Every message is answered No, so the login fails and its last message is the offer
            // whose opening text is checked.
            shell::LogONLogic logic;
            EXPECT_FALSE(logic.Open_WorkDB(password));
            EXPECT_TRUE(script.lastText().startsWith(s("当前操作数据库对象为老版本")));
        }

        // A fresh script records only the converter's messages; source and target are the same
        // path, so the file is converted in place.
        MessageScript script;
        CKModule run(testsupport::programDir());
        run.Src_Pwd = password;
        const ConversionReport rep = run.run(path, path);
        ASSERT_TRUE(rep.converted) << rep.failure.toStdString();
        // Src_Kind is 1 for a source with DB_SYSTEM, 0 for one with DB_SETTED_MINING but no
        // DB_SYSTEM, and -1 for one with neither, as SourcesByKindAndPassword checks.
        EXPECT_EQ(run.Src_Kind, 1);
        // At least three messages: the date report first, the end message second to last, and the
        // notes on what was not carried last.
        ASSERT_GE(script.shown().size(), std::size_t(3));
        EXPECT_TRUE(script.shown()[0].text.startsWith(
            s("[DB_SETTED_PERAMBULATE]表第1条记录字段[DT_USEFULLIFE_START]日期型数据:")))
            << script.shown()[0].text.toStdString();
        EXPECT_TRUE(script.shown()[0].text.endsWith(s("错误...")));
        // Only the cleared start date is reported; the end date raises no message.
        int dateMessages = 0;
        for (const auto& m : script.shown())
            dateMessages += m.text.contains(s("日期型数据:"));
        EXPECT_EQ(dateMessages, 1);
        EXPECT_EQ(script.shown()[script.shown().size() - 2].text, s("转换结束！"));
        const QString notes = script.lastText();
        EXPECT_TRUE(notes.contains(s("[DB_SETTED_MINING]表字段[OLD_REMARK]")))
            << notes.toStdString();
        EXPECT_TRUE(leftovers(dir).isEmpty());

        // Without a password the file must come out plain SQLite, with one it must not.
        EXPECT_EQ(platform::db::isPlainSqliteFile(path), password.isEmpty());
        auto c = Connection::create();
        c->openFile(path, password, true);
        EXPECT_EQ(maintaintest::rowCounts(*c), before);
        // Every right keeps its key, zoning and sequence, every mineral row its number.
        EXPECT_EQ(maintaintest::rightRows(*c), rightsBefore);
        EXPECT_EQ(c->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString(),
                  templateMark());
        // The authority code written by makeOldPlan is kept, and DB_SYSTEM still holds exactly one
        // row.
        EXPECT_EQ(c->scalar(QStringLiteral("select NA_GOV_CODE from DB_SYSTEM")).toString(),
                  QStringLiteral("360700"));
        EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from DB_SYSTEM")).toInt(), 1);
        // Picks the row with the smallest rowid, the row prepare changed; %1 takes the table name.
        const QString first = QStringLiteral(" where rowid = (select min(rowid) from %1)");
        // The text '12.5' of the old field now reads as the number 12.5 in a field the older
        // structure lacked.
        EXPECT_DOUBLE_EQ(
            c->scalar(QStringLiteral("select NA_RESOURCE_RESERVES2 from DB_SETTED_MINING") +
                      first.arg(QStringLiteral("DB_SETTED_MINING")))
                .toDouble(),
            12.5);
        EXPECT_EQ(c->scalar(QStringLiteral("select NA_RESERVES_UNIT2 from DB_SETTED_MINING") +
                            first.arg(QStringLiteral("DB_SETTED_MINING")))
                      .toString(),
                  s("万吨"));
        const QString sp = first.arg(QStringLiteral("DB_SETTED_PERAMBULATE"));
        EXPECT_TRUE(
            c->scalar(QStringLiteral("select DT_USEFULLIFE_START from DB_SETTED_PERAMBULATE") + sp)
                .isNull());
        EXPECT_EQ(
            c->scalar(QStringLiteral("select DT_USEFULLIFE_END from DB_SETTED_PERAMBULATE") + sp)
                .toDate(),
            QDate(1001, 1, 1));
        // The test's connection is closed before the login opens the same file.
        c->close();

        // Zenvora logs in with the same password and keeps the authority.
        script.clear();
        shell::LogONLogic logic;
        // With the current structure the login succeeds under the same password and fills Gov_Code
        // from DB_SYSTEM.
        EXPECT_TRUE(logic.Open_WorkDB(password)) << script.lastText().toStdString();
        EXPECT_EQ(common::App().Gov_Code, QStringLiteral("360700"));
        if (common::App().Main_Conn)
            common::App().Main_Conn->close();
    }
}

// Every run that cannot carry everything leaves the target as it was and
// says why; no work file stays behind.
TEST(Conversion, TargetUntouchedWhenATableCannotBeConverted) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb"));
    maintaintest::makeOldPlan(source, {QString(), true, true});
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(QFile::copy(source, target));
    // Every case below must leave this hash unchanged.
    const QByteArray original = digest(target);

    // A template without the table of major areas, in a program folder of its own.
    QTemporaryDir prog;
    const QString lacking = prog.filePath(QStringLiteral("data.sys"));
    ASSERT_TRUE(
        QFile::copy(QDir(testsupport::programDir()).filePath(QStringLiteral("data.sys")), lacking));
    // Made writable for the owner so the drop below can change the copy.
    QFile::setPermissions(lacking, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto c = Connection::create();
        c->openFile(lacking, QString());
        // The source has major areas, so a template without this table is the second case's
        // failure.
        c->execute(QStringLiteral("drop table DB_MAIN_AREA_MESS"));
    }

    // Each case picks the program folder and so the template, whether the count fails and whether
    // progress asks to stop, with the text the failure must start with.
    struct Case {
        const char* what;
        QString programDir;
        bool failingCount;
        bool stop;
        QString failure;
    } cases[] = {
        {"count fails", testsupport::programDir(), true, false,
         s("[DB_PLAN_MINING]表记录数读取失败")},
        {"table missing from the template", prog.path(), false, false,
         s("模板数据库没有数据表[DB_MAIN_AREA_MESS]")},
        {"stopped by the user", testsupport::programDir(), false, true, s("转换已停止")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageScript script;
        auto conn = Connection::create();
        conn->openFile(source, QString(), true);
        // convert takes a row source rather than a path, which lets FailingCount stand in for the
        // real one.
        std::unique_ptr<DbRowSource> src = c.failingCount ? std::make_unique<FailingCount>(conn)
                                                          : std::make_unique<DbRowSource>(conn);
        CKModule run(c.programDir);
        if (c.stop)
            run.onProgress = [](long long, long long) { return false; };
        const ConversionReport rep = run.convert(*src, target, QString());
        EXPECT_FALSE(rep.converted);
        EXPECT_TRUE(rep.failure.startsWith(c.failure)) << rep.failure.toStdString();
        // Whatever the cause, the target hash is unchanged and no prefixed work file remains.
        EXPECT_EQ(digest(target), original);
        EXPECT_TRUE(leftovers(dir).isEmpty());
    }
}

TEST(Conversion, SourcesByKindAndPassword) {
    QTemporaryDir dir;
    // No DB_SYSTEM but DB_SETTED_MINING: converted; the authority is set at the first login.
    const QString noSystem = dir.filePath(QStringLiteral("nosys.mdb"));
    // No password, and neither DB_SYSTEM nor DB_MAIN_AREA_MESS is written.
    maintaintest::makeOldPlan(noSystem, {QString(), false, false});
    {
        MessageScript script;
        CKModule run(testsupport::programDir());
        const QString target = dir.filePath(QStringLiteral("nosys_new.mdb"));
        const ConversionReport rep = run.run(noSystem, target);
        EXPECT_TRUE(rep.converted) << rep.failure.toStdString();
        EXPECT_EQ(run.Src_Kind, 0);
        EXPECT_TRUE(script.lastText().contains(s("管理机关")));
        // The missing table of major areas is listed among what was not carried.
        EXPECT_TRUE(rep.notCarried.contains(s("源数据库没有数据表[DB_MAIN_AREA_MESS]。")));
    }
    // Neither table: refused, the target stays as it was.
    const QString foreign = dir.filePath(QStringLiteral("foreign.mdb"));
    {
        auto c = Connection::create();
        // A file with one unrelated table, so neither plan table can be found.
        c->createFile(foreign);
        c->execute(QStringLiteral("create table OTHER (a int)"));
    }
    const QString target = dir.filePath(QStringLiteral("kept.mdb"));
    ASSERT_TRUE(QFile::copy(noSystem, target));
    const QByteArray original = digest(target);
    {
        MessageScript script;
        CKModule run(testsupport::programDir());
        EXPECT_FALSE(run.run(foreign, target).converted);
        // Kind -1 is the refusal, and its text is the last message.
        EXPECT_EQ(run.Src_Kind, -1);
        EXPECT_EQ(script.lastText(), s("源数据库非Sorvane数据库，请重新选择..."));
    }
    // A protected source with the wrong password: the error, nothing written.
    const QString locked = dir.filePath(QStringLiteral("locked.mdb"));
    // Protected with one password while the run below supplies another.
    maintaintest::makeOldPlan(locked, {QStringLiteral("right")});
    {
        MessageScript script;
        CKModule run(testsupport::programDir());
        run.Src_Pwd = QStringLiteral("wrong");
        EXPECT_FALSE(run.run(locked, target).converted);
        // Exactly one message, with its title checked and a colon in its text.
        ASSERT_EQ(script.shown().size(), std::size_t(1));
        EXPECT_EQ(script.shown()[0].title, s("提示"));
        EXPECT_TRUE(script.lastText().contains(QLatin1Char(':')));
    }
    // Checked once after both refused runs, which named the same target.
    EXPECT_EQ(digest(target), original);
    EXPECT_TRUE(leftovers(dir).isEmpty());
}

TEST(MaintenInput, NamesAreCheckedAndCompleted) {
    QTemporaryDir dir;
    // One existing file with an upper-case extension and one with a lower-case one, so completion
    // of bare names can be seen to find either.
    const QString existing = dir.filePath(QStringLiteral("plan.MDB"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString lower = dir.filePath(QStringLiteral("low.mdb"));
    QFile g(lower);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // Worked cases: a blank source is refused; plan becomes plan.MDB and new becomes new.mdb; low
    // becomes low.mdb while target plan resolves to plan.MDB; a full name stays; a source that
    // does not exist is refused.
    struct Case {
        QString source, target;
        bool ok;
        QString message, source2, target2;
    } cases[] = {
        {QStringLiteral("  "), existing, false, s("请先输入源、目标数据库名称..."), {}, {}},
        {dir.filePath(QStringLiteral("plan")),
         dir.filePath(QStringLiteral("new")),
         true,
         {},
         existing,
         dir.filePath(QStringLiteral("new.mdb"))},
        {dir.filePath(QStringLiteral("low")),
         dir.filePath(QStringLiteral("plan")),
         true,
         {},
         lower,
         existing},
        {existing,
         dir.filePath(QStringLiteral("x.mdb")),
         true,
         {},
         existing,
         dir.filePath(QStringLiteral("x.mdb"))},
        {dir.filePath(QStringLiteral("gone.mdb")),
         existing,
         false,
         s("源数据库名称不存在..."),
         {},
         {}},
    };
    for (const Case& c : cases) {
        MessageScript script;
        QString a = c.source, b = c.target;
        // Check_Input rewrites both names in place, so copies are passed and compared afterwards.
        EXPECT_EQ(Check_Input(a, b), c.ok) << c.source.toStdString();
        EXPECT_EQ(script.lastText(), c.message);
        if (c.ok) {
            EXPECT_EQ(a, c.source2);
            EXPECT_EQ(b, c.target2);
        }
    }
    // commandLinePath keeps a space inside a path and trims the spaces around it.
    EXPECT_EQ(commandLinePath({QStringLiteral("/tmp/a b.mdb")}), QStringLiteral("/tmp/a b.mdb"));
    EXPECT_EQ(commandLinePath({QStringLiteral(" x.mdb ")}), QStringLiteral("x.mdb"));
}

// A legacy Access file goes to the MDBTools driver; a damaged one is
// reported and nothing is written.
TEST(Conversion, DamagedAccessFileIsReportedAndNothingWritten) {
    QTemporaryDir dir;
    const QString jet = dir.filePath(QStringLiteral("old.mdb"));
    {
        QFile f(jet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A 4096-byte file of zeros with a Jet header at its start, enough for isJetFile to accept
        // it though nothing behind the header is a database.
        QByteArray head(4096, '\0');
        head.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20).left(19));
        f.write(head);
    }
    ASSERT_TRUE(platform::db::isJetFile(jet));
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    // A real older plan as target, hashed to show the failed run leaves it alone.
    maintaintest::makeOldPlan(target);
    const QByteArray original = digest(target);
    MessageScript script;
    CKModule run(testsupport::programDir());
    EXPECT_FALSE(run.run(jet, target).converted);
    ASSERT_EQ(script.shown().size(), std::size_t(1));
    // The driver either refuses the file or finds no plan tables in it.
    EXPECT_TRUE(script.lastText().contains(QLatin1Char(':')) ||
                script.lastText() == s("源数据库非Sorvane数据库，请重新选择..."))
        << script.lastText().toStdString();
    EXPECT_EQ(digest(target), original);
    EXPECT_TRUE(leftovers(dir).isEmpty());
}

// A source that cannot be opened is said for what it is: a password that is
// needed, a journal of an unfinished write beside it.
TEST(Conversion, UnopenedSourcesNameTheirCause) {
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.mdb"));
    maintaintest::makeOldPlan(locked, {QStringLiteral("right")});
    // A copy taken mid-transaction together with its journal gives a source with a hot journal.
    const QString hot = dir.filePath(QStringLiteral("hot.mdb"));
    {
        const QString live = dir.filePath(QStringLiteral("live.mdb"));
        maintaintest::makeOldPlan(live);
        auto c = Connection::create();
        c->openFile(live, QString());
        // DELETE mode keeps the rollback journal in a separate -journal file, and a one-page cache
        // makes SQLite spill changed pages into the database file before commit, so the copy holds
        // pages only the journal can undo.
        c->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c->execute(QStringLiteral("PRAGMA cache_size=1"));
        c->beginTrans();
        c->execute(QStringLiteral("update DB_SETTED_PERAMBULATE set NA_APPLY_PERSON = 'x'"));
        c->execute(QStringLiteral("delete from DB_SETTED_MINING"));
        ASSERT_TRUE(QFile::copy(live, hot));
        ASSERT_TRUE(
            QFile::copy(live + QStringLiteral("-journal"), hot + QStringLiteral("-journal")));
        // Rolling back restores live.mdb; the hot copy keeps its journal.
        c->rollbackTrans();
    }
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    maintaintest::makeOldPlan(target);
    const QByteArray original = digest(target);
    struct Case {
        const char* what;
        QString source;
        QString says;
    } cases[] = {
        {"no password for a protected source", locked, s("密码")},
        {"hot journal", hot, QStringLiteral("hot.mdb-journal")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageScript script;
        CKModule run(testsupport::programDir());
        EXPECT_FALSE(run.run(c.source, target).converted);
        ASSERT_EQ(script.shown().size(), std::size_t(1));
        EXPECT_TRUE(script.lastText().contains(c.says)) << script.lastText().toStdString();
        // Neither cause may be reported as a read-only database or as a wrong format.
        EXPECT_FALSE(script.lastText().contains(s("数据库是只读的")));
        EXPECT_FALSE(script.lastText().contains(s("格式")));
    }
    EXPECT_EQ(digest(target), original);
    // The run leaves the source's journal in place.
    EXPECT_TRUE(QFile::exists(hot + QStringLiteral("-journal")));
}

// The work file is the owner's alone from its start, and nothing of it stays:
// not after this run, not what a killed run left beside the target.
TEST(Conversion, WorkFilesAreTheOwnersAndDoNotStay) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb"));
    maintaintest::makeOldPlan(source, {QStringLiteral("key")});
    const QString target = dir.filePath(QStringLiteral("new.mdb"));
    // What a run ended by a kill leaves behind.
    const QString killed = dir.filePath(QStringLiteral("NRVPELLUND.a1B2c3.MDB"));
    for (const QString& p : {killed, killed + QStringLiteral("-journal")}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'k'));
    }
    ASSERT_EQ(leftovers(dir).size(), 2);

    // One run finishes and one stops at its first progress report; both must clean up.
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "converted");
        MessageScript script;
        CKModule run(testsupport::programDir());
        run.Src_Pwd = QStringLiteral("key");
        QStringList seen;
        QList<unsigned> modes;
        // At the first report that finds prefixed files, records their names and permission bits;
        // every report then only answers whether to go on.
        run.onProgress = [&](long long, long long) {
            if (seen.isEmpty())
                for (const QString& name : leftovers(dir)) {
                    // Masking st_mode with 07777 keeps the permission, setuid, setgid and sticky
                    // bits, so a work file must show exactly 0600.
                    struct stat st {};
                    if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0) {
                        seen << name;
                        modes << unsigned(st.st_mode & 07777);
                    }
                }
            return !stop;
        };
        EXPECT_EQ(run.run(source, target).converted, !stop);
        ASSERT_FALSE(seen.isEmpty());
        for (int i = 0; i < seen.size(); ++i) {
            // By the first report the killed run's files are gone, and every file seen is readable
            // and writable by its owner alone.
            EXPECT_NE(seen[i], QFileInfo(killed).fileName());
            EXPECT_EQ(modes[i], 0600u) << seen[i].toStdString();
        }
        EXPECT_TRUE(leftovers(dir).isEmpty()) << leftovers(dir).join(' ').toStdString();
    }
}
