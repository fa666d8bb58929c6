// The comparison of two submission databases of the demo zoning: setup,
// choice of the databases, engine, row options, identifiers from the
// layout table.
#include "compare/CompareEngine.h"
#include "compare/CompareSetup.h"
#include "platform/core/Notify.h"
#include "tests/compare/SubmissionFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace compare;
using comparetest::makeSubmission;
using platform::core::MessageScript;

namespace {

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The earlier submission is the demo's zoning as it is; the latest one lost
// a mining right, gained a planned mining right, has a changed holder and
// a moved boundary.
struct Submissions : ::testing::Test {
    QTemporaryDir dir;
    QString earlier, latest, zoning;
    std::unique_ptr<CompareSetup> setup;
    MessageScript script;

    void SetUp() override {
        zoning = comparetest::demoZoning();
        earlier = dir.filePath(QStringLiteral("原始.mdb"));
        latest = dir.filePath(QStringLiteral("最新.mdb"));
        ASSERT_TRUE(makeSubmission(earlier, zoning));
        auto l = makeSubmission(latest, zoning);
        ASSERT_TRUE(l);
        comparetest::changeLatest(*l, zoning);
        l->close();
        setup = std::make_unique<CompareSetup>(testsupport::programDir());
        ASSERT_TRUE(setup->Load_Comp_Para());
    }
    CompareEngine compared(const QString& a, const QString& b) {
        EXPECT_TRUE(setup->Open_Comp_DB(a, b)) << script.lastText().toStdString();
        CompareEngine e(*setup);
        EXPECT_TRUE(e.Init_Unit_Para_Me());
        EXPECT_TRUE(e.Init_Comp_Grid()) << e.lastError.toStdString();
        EXPECT_TRUE(e.Comp_Plan_Data()) << e.lastError.toStdString();
        return e;
    }
};

const CompRow* rowNamed(const CompGrid& g, int column, const QString& text) {
    for (const CompRow& r : g.rows)
        if (r.cells.value(column).contains(text))
            return &r;
    return nullptr;
}

} // namespace

TEST(CompareSetup, LoadsTheSixLayoutRowsAndTheMinerals) {
    CompareSetup setup(testsupport::programDir());
    ASSERT_TRUE(setup.Load_Comp_Para());
    for (int k = 0; k < kCompTables; ++k) {
        EXPECT_EQ(setup.Comp_Para[k].tableName, fixedCompTable(k)) << k;
        EXPECT_TRUE(setup.Comp_Para[k].fieldNames.split(',').value(2) ==
                    QLatin1String("NA_AREA_COORDINATE"));
    }
    // The window takes a row's title from a fixed column of each tab.
    const char* names[kCompTables] = {"NA_AREA_NAME", "NA_ITEM_NAME", "NA_MINE_NAME",
                                      "NA_ITEM_NAME", "NA_MINE_NAME", "NA_ITEM_NAME"};
    const int nameColumns[kCompTables] = {1, 4, 4, 2, 2, 2};
    for (int k = 0; k < kCompTables; ++k)
        EXPECT_EQ(setup.Comp_Para[k].fieldNames.split(',').value(nameColumns[k] - 1),
                  QLatin1String(names[k]))
            << k;
    EXPECT_LE(setup.Mineral_Dict.size(), std::size_t(kMaxMinerals));
    EXPECT_EQ(setup.Get_MineName(QStringLiteral("32014")), s("钨矿"));
    EXPECT_EQ(setup.Get_MineName(QStringLiteral("99999")), s("未知"));
    EXPECT_EQ(setup.Get_MineName(QString()), s("未知"));
}

// Rows 0 and 7 are skipped, a later row with the same number wins; without
// its files the tool does not start.
TEST(CompareSetup, LayoutRowsOutsideOneToSixAndRepeatsAndMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QDir(testsupport::programDir()).filePath(QStringLiteral("dict.sys")),
                            dir.filePath(QStringLiteral("dict.sys"))));
    CompareSetup missing(dir.path());
    EXPECT_FALSE(missing.Load_Comp_Para());

    const QString para = dir.filePath(QStringLiteral("方案对比参数.sys"));
    ASSERT_TRUE(QFile::copy(
        QDir(testsupport::programDir()).filePath(QStringLiteral("方案对比参数.sys")), para));
    QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto c = platform::db::Connection::create();
        c->openFile(para, QString());
        const QString ins =
            QStringLiteral("insert into 对比参数 (序号, 表名称, 表头名称, 字段名称, 表头长度, "
                           "显示位置, 显示列数) values (?, ?, 'a,b,c,', 'X,Y,NA_AREA_COORDINATE', "
                           "'1,1,1,', '1,1,1,', 3)");
        c->execute(ins, {0, QStringLiteral("ZERO")});
        c->execute(ins, {7, QStringLiteral("SEVEN")});
        c->execute(ins, {6, QStringLiteral("LATER")});
    }
    CompareSetup setup(dir.path());
    ASSERT_TRUE(setup.Load_Comp_Para());
    EXPECT_EQ(setup.Comp_Para[5].tableName, QStringLiteral("LATER"));
    for (const auto& p : setup.Comp_Para)
        EXPECT_NE(p.tableName, QStringLiteral("ZERO"));
}

TEST_F(Submissions, ChoiceRefusesMissingForeignAndOtherZoningFiles) {
    const QString other = dir.filePath(QStringLiteral("其他.mdb"));
    auto o = makeSubmission(other, zoning);
    o->execute(QStringLiteral("update DB_FORMULA_AREA_MESS set FAQ_UID = 'X'"));
    o->close();
    const QString foreign = dir.filePath(QStringLiteral("foreign.mdb"));
    {
        auto f = platform::db::Connection::create();
        f->createFile(foreign);
        f->execute(QStringLiteral("create table DB_PLAN_MINING (a int)"));
    }
    const QString text = dir.filePath(QStringLiteral("text.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some words");
    }
    struct Case {
        QString a, b, message;
    } cases[] = {
        {latest, dir.filePath(QStringLiteral("gone.mdb")), s("所选数据库不存在，请重新选择...")},
        {foreign, earlier, s("指定文件") + foreign + s("非Zenvora文件...")},
        {latest, text, s("指定文件") + text + s("非Zenvora文件...")},
        {latest, other, s("所选Zenvora文件非同一Zenvora文件,无需比对...")},
    };
    for (const Case& c : cases) {
        script.clear();
        EXPECT_FALSE(setup->Open_Comp_DB(c.a, c.b));
        EXPECT_EQ(script.lastText(), c.message);
        EXPECT_FALSE(setup->Comp_Conn[0]);
        EXPECT_FALSE(setup->Comp_Conn[1]);
    }
    EXPECT_TRUE(setup->Open_Comp_DB(latest, latest));
    EXPECT_EQ(setup->Comp_FAQ_UID, zoning);
    EXPECT_TRUE(setup->Has_Input_Year[0]);
}

// Files a user may pick by mistake are refused and said for what they are;
// a view standing in a plan table's place is never read.
TEST_F(Submissions, ChoiceRefusesViewsHotJournalsAndPlanDatabases) {
    auto withView = [&](const char* name, const QString& table) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        auto c = makeSubmission(path, zoning);
        c->execute(QStringLiteral("drop table ") + table);
        // Without end: reading it would never finish.
        c->execute(QStringLiteral("create view ") + table +
                   QStringLiteral(" as with recursive r(n) as (select 1 union all select n + 1 "
                                  "from r) select n as ITEM_UID, n as FAQ_UID from r"));
        c->close();
        return path;
    };
    const QString viewPlan = withView("视图1.mdb", QStringLiteral("DB_PLAN_MINING"));
    const QString viewSet = withView("视图2.mdb", QStringLiteral("DB_SETTED_MINING"));

    // A copy taken in the middle of a write: the file and its hot journal.
    const QString hot = dir.filePath(QStringLiteral("hot.mdb"));
    {
        const QString live = dir.filePath(QStringLiteral("live.mdb"));
        auto c = makeSubmission(live, zoning);
        c->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c->execute(QStringLiteral("PRAGMA cache_size=1"));
        c->beginTrans();
        c->execute(QStringLiteral("update DB_SETTED_PERAMBULATE set NA_APPLY_PERSON = 'x'"));
        c->execute(QStringLiteral("delete from DB_PLAN_PERAMBULATE"));
        ASSERT_TRUE(QFile::copy(live, hot));
        ASSERT_TRUE(
            QFile::copy(live + QStringLiteral("-journal"), hot + QStringLiteral("-journal")));
        c->rollbackTrans();
    }
    // The working plan database, keyed with the login password.
    const QString plan = dir.filePath(QStringLiteral("规划.mdb"));
    ASSERT_TRUE(QFile::copy(comparetest::demoPath(), plan));

    struct Case {
        const char* what;
        QString a, b;
        QString says;
    } cases[] = {
        {"view for a required table", viewPlan, earlier,
         s("指定文件") + viewPlan + s("非Zenvora文件...")},
        {"view for another compared table", latest, viewSet,
         s("指定文件") + viewSet + s("非Zenvora文件...")},
        {"hot journal", hot, earlier, QStringLiteral("hot.mdb-journal")},
        {"plan database", latest, plan, s("设有密码")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        EXPECT_FALSE(setup->Open_Comp_DB(c.a, c.b));
        ASSERT_EQ(script.shown().size(), std::size_t(1));
        EXPECT_TRUE(script.lastText().contains(c.says)) << script.lastText().toStdString();
        EXPECT_FALSE(script.lastText().contains(s("数据库是只读的")));
        EXPECT_FALSE(setup->Comp_Conn[0]);
        EXPECT_FALSE(setup->Comp_Conn[1]);
    }
    // The journal is left for the program that wrote it.
    EXPECT_TRUE(QFile::exists(hot + QStringLiteral("-journal")));
}

TEST_F(Submissions, AddedRemovedChangedAndMovedRowsWithTheirMarksAndCounts) {
    CompareEngine e = compared(latest, earlier);
    EXPECT_FALSE(e.Comp_Area_Name.isEmpty());

    // Existing mining rights: one removed, listed among the earlier rows.
    const CompGrid& sm = e.grids[2];
    const CompRow* gone = rowNamed(sm, 4, s("大余县岭背钨矿"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->kind, RowKind::Removed);
    EXPECT_TRUE(gone->cells[0].endsWith(QStringLiteral(" -")));
    EXPECT_EQ(gone->cells[3], QStringLiteral("-"));
    EXPECT_TRUE(gone->cells[sm.coordColumn()].startsWith(QStringLiteral("1,4,1,")));
    EXPECT_EQ(e.labels[5 * 2 + 0], QStringLiteral("2"));
    EXPECT_EQ(e.labels[5 * 2 + 1], QStringLiteral("3"));
    EXPECT_EQ(e.labels[5 * 2 + 3], QStringLiteral("1"));
    EXPECT_EQ(e.labels[5 * 2 + 2], QStringLiteral("-"));

    // Existing exploration rights: a changed holder in the latest database.
    const CompRow* changed = rowNamed(e.grids[1], 4, s("左拔锡矿"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->kind, RowKind::Changed);
    EXPECT_TRUE(changed->cells[0].endsWith(QStringLiteral(" *")));
    EXPECT_TRUE(changed->cells[5].startsWith(s("[现]赣州新探矿业有限公司\r[原]")));
    EXPECT_TRUE(changed->changed[5]);
    EXPECT_FALSE(changed->changed[4]);
    // Mineral codes are shown as names.
    EXPECT_EQ(changed->cells[6], s("锡矿"));
    EXPECT_EQ(e.labels[5 * 1 + 4], QStringLiteral("1"));

    // Planned exploration rights: a moved boundary, both texts in the hidden column.
    const CompGrid& pp = e.grids[3];
    const CompRow* moved = rowNamed(pp, 2, s("石门坑"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->cells[3], s("变化"));
    EXPECT_TRUE(moved->changed[3]);
    const QStringList both = moved->cells[pp.coordColumn()].split(QStringLiteral("!!!!!"));
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].startsWith(QStringLiteral("1,4,114.2310")));
    EXPECT_TRUE(both[1].startsWith(QStringLiteral("1,4,114.2300")));
    // The release plan holds the same block, also moved.
    EXPECT_EQ(e.labels[5 * 5 + 4], QStringLiteral("1"));

    // Planned mining rights: one added, after every earlier row.
    const CompGrid& pm = e.grids[4];
    ASSERT_FALSE(pm.rows.empty());
    const CompRow& added = pm.rows.back();
    EXPECT_EQ(added.kind, RowKind::Added);
    EXPECT_EQ(added.cells[0], QStringLiteral("%1 +").arg(pm.rows.size()));
    EXPECT_EQ(added.cells[2], s("崇义县新增锡矿区")); // planned rights: name in column 2
    EXPECT_EQ(e.labels[5 * 4 + 2], QStringLiteral("1"));

    // The zoning itself did not change.
    EXPECT_EQ(e.labels[0], QStringLiteral("1"));
    EXPECT_EQ(e.labels[4], QStringLiteral("-"));

    // Row options: only the added and removed rows, then only the changed ones.
    e.Show_Comp_Rows(true, false);
    int shown = 0;
    for (const auto& g : e.grids)
        for (const auto& r : g.rows)
            shown += r.shown;
    EXPECT_EQ(shown, 2);
    e.Show_Comp_Rows(false, true);
    EXPECT_TRUE(moved->shown);
    EXPECT_TRUE(changed->shown);
    EXPECT_FALSE(gone->shown);
    e.Show_Comp_Rows(false, false);
    EXPECT_TRUE(gone->shown);
}

TEST_F(Submissions, TheSameDatabaseTwiceHasNoDifferences) {
    CompareEngine e = compared(earlier, earlier);
    for (int k = 0; k < kCompTables; ++k) {
        EXPECT_EQ(e.labels[5 * k], e.labels[5 * k + 1]) << k;
        for (int j = 2; j < 5; ++j)
            EXPECT_EQ(e.labels[5 * k + j], QStringLiteral("-")) << k << j;
    }
}

// A database without QT_INPUT_YEAR is compared without its release plan:
// every row of the other side is added or removed there.
TEST_F(Submissions, AnOlderDatabaseWithoutTheReleaseYear) {
    const QString old = dir.filePath(QStringLiteral("old.mdb"));
    auto o = makeSubmission(old, zoning);
    // The table rebuilt without the release year, as an older structure had it.
    QStringList keep;
    for (const auto& c : o->columns(QStringLiteral("DB_PLAN_PERAMBULATE")))
        if (c.name != QLatin1String("QT_INPUT_YEAR"))
            keep << c.name;
    o->execute(QStringLiteral("create table PP_OLD as select %1 from DB_PLAN_PERAMBULATE")
                   .arg(keep.join(',')));
    o->execute(QStringLiteral("drop table DB_PLAN_PERAMBULATE"));
    o->execute(QStringLiteral("alter table PP_OLD rename to DB_PLAN_PERAMBULATE"));
    o->close();
    CompareEngine e = compared(latest, old);
    EXPECT_FALSE(setup->Has_Input_Year[1]);
    EXPECT_EQ(e.labels[5 * 5 + 1], QStringLiteral("-"));
    EXPECT_EQ(e.labels[5 * 5 + 0], QStringLiteral("2"));
    EXPECT_EQ(e.labels[5 * 5 + 2], QStringLiteral("2"));
    for (const auto& r : e.grids[5].rows)
        EXPECT_EQ(r.kind, RowKind::Added);
}

// Field names come from the layout file: a name the table does not have,
// or one written to smuggle SQL in, fails the comparison; nothing runs.
TEST_F(Submissions, LayoutNamesAreCheckedAgainstTheSchema) {
    const QString bad[] = {
        QStringLiteral("NA_MAP_NO,NO_SUCH_FIELD,NA_AREA_COORDINATE"),
        QStringLiteral("NA_MAP_NO,NA_MINE_NAME from DB_SYSTEM;--,NA_AREA_COORDINATE")};
    for (const QString& fields : bad) {
        ASSERT_TRUE(setup->Open_Comp_DB(latest, earlier));
        setup->Comp_Para[2].fieldNames = fields;
        setup->Comp_Para[2].shownColumns = 3;
        CompareEngine e(*setup);
        ASSERT_TRUE(e.Init_Comp_Grid());
        EXPECT_FALSE(e.Comp_Plan_Data());
        EXPECT_FALSE(e.lastError.isEmpty());
        ASSERT_TRUE(setup->Load_Comp_Para());
    }
    ASSERT_TRUE(setup->Open_Comp_DB(latest, earlier));
    setup->Comp_Para[4].tableName = QStringLiteral("DB_PLAN_MINING; drop table DB_SYSTEM");
    CompareEngine e(*setup);
    ASSERT_TRUE(e.Init_Comp_Grid());
    EXPECT_FALSE(e.Comp_Plan_Data());
    // A layout row the tool cannot lay out is refused before anything is read.
    setup->Comp_Para[1].fieldNames = QStringLiteral("NA_MAP_NO,NA_ITEM_NAME,NA_APPENDIX");
    EXPECT_FALSE(e.Init_Comp_Grid());
}

TEST_F(Submissions, MineralListsBecomeNamesPieceByPiece) {
    const QString field = QStringLiteral("NA_MAIN_MINE");
    struct Case {
        QString value, field, shown;
    } cases[] = {
        {QStringLiteral("32014、32015"), field, s("钨矿、锡矿")},
        {QStringLiteral("32014、99999"), field, s("钨矿、未知")},
        {QStringLiteral("32014"), QStringLiteral("QT_MAIN_MINE"), s("钨矿")},
        {QStringLiteral("32014"), QStringLiteral("na_main_mine"), QStringLiteral("32014")},
        {QString(), field, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mine_Field_Text(c.value, c.field, *setup), c.shown) << c.value.toStdString();
}

TEST(CompareEngine, LayoutOfTheGridsFromTheLayoutTable) {
    CompareSetup setup(testsupport::programDir());
    ASSERT_TRUE(setup.Load_Comp_Para());
    CompareEngine e(setup);
    ASSERT_TRUE(e.Init_Comp_Grid());
    const CompGrid& g = e.grids[0];
    EXPECT_EQ(g.columnCount(), setup.Comp_Para[0].shownColumns + 2);
    EXPECT_EQ(g.headers.first(), s("序号"));
    EXPECT_EQ(g.headers.last(), s("坐标"));
    EXPECT_EQ(g.headers[3], s("区域坐标"));
    EXPECT_EQ(g.widths.front(), 800);
    EXPECT_EQ(g.widths.back(), 0);
    EXPECT_EQ(g.widths[1], qRound(45 * 1440 / 25.4));
    EXPECT_EQ(g.aligns[7], 7);
}
