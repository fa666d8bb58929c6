// The two side tools on large databases:
// - compare: two submission databases of one zoning with n rights each
//   (spread over the four right tables), the latest differing from the
//   earlier in 1 % of its rights (removed, added, a changed field, a moved
//   boundary); the whole comparison against reading the same rows of both
//   databases as text through the database layer;
// - convert: an older plan database of n rights (reserves under their old
//   names, no release-plan fields) converted into the template's structure,
//   against reading the same rows through the database layer.
//
//   bench_tools [sizes...]     (default 2000 20000)
#include "common/Runtime.h"
#include "compare/CompareEngine.h"
#include "compare/CompareSetup.h"
#include "maintain/Conversion.h"

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using platform::db::Connection;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");
// These are the four right tables, indexed by i % 4 in fill and change. The odd indexes are the
// mining tables, matching mining = i % 2 == 1.
const char* const kTables[4] = {"DB_SETTED_PERAMBULATE", "DB_SETTED_MINING", "DB_PLAN_PERAMBULATE",
                                "DB_PLAN_MINING"};

// Keys are 32 characters: R followed by 31 digits, so i = 7 gives R, thirty zeros and 7.
QString key(int i) {
    return QStringLiteral("R%1").arg(i, 31, 10, QLatin1Char('0'));
}

// Main rows of n rights and the zoning; columns limited to what the table has.
void fill(Connection& c, int n, int first = 0) {
    // Collects each table's column names in upper case, so optional columns are written only where
    // the open database has them. This lets the same fill serve both the template and the older
    // structure built by makeOld.
    QHash<QString, QStringList> have;
    for (const char* t : kTables)
        for (const auto& col : c.columns(QString::fromLatin1(t)))
            have[QString::fromLatin1(t)] << col.name.toUpper();
    platform::db::Transaction tx(c);
    // The zoning row is written only on a first fill. change adds its new rights with first = 10 *
    // n, and that call must not add a second zoning row.
    if (first == 0)
        c.execute(
            QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                           "NA_AREA_COORDINATE) VALUES (?, 1, ?, ?)"),
            {kZoning, QStringLiteral("测试区划"), bench::rectText(100, 100, 9000, 9000, false)});
    for (int i = first; i < first + n; ++i) {
        const QString t = QString::fromLatin1(kTables[i % 4]);
        const bool mining = i % 2 == 1;
        // Rights lie on a grid 200 columns wide, in 3' steps from 116°, 30° in minutes, each one a
        // 2' square. For example, i = 401 goes into DB_SETTED_MINING at x = 6963, y = 1806.
        const int x = 116 * 60 + 3 * (i % 200), y = 30 * 60 + 3 * (i / 200);
        QStringList cols{"ITEM_UID",
                         "FAQ_UID",
                         "QT_SEQUENCE",
                         "ID_MINE_NO",
                         "NA_MAP_NO",
                         mining ? "NA_MINE_NAME" : "NA_ITEM_NAME",
                         mining ? "QT_MAIN_MINE" : "QT_PERAMBULATE_MINE",
                         "NA_AREA_COORDINATE",
                         "NA_APPENDIX"};
        QVariantList v{key(i),
                       kZoning,
                       i + 1,
                       1,
                       QStringLiteral("J50E%1").arg(i, 6, 10, QLatin1Char('0')),
                       QStringLiteral("项目%1").arg(i),
                       32014,
                       bench::rectText(x, y, x + 2, y + 2, mining),
                       QStringLiteral("备注")};
        // Appends a column and its value only when the table has that column, which keeps cols and
        // v the same length for the placeholders.
        auto add = [&](const char* col, const QVariant& value) {
            if (have[t].contains(QString::fromLatin1(col))) {
                cols << QString::fromLatin1(col);
                v << value;
            }
        };
        // Table 2, DB_PLAN_PERAMBULATE, gets a setting type and a year. The other three tables get
        // reserves under both the current and the old column names, and only the names the table
        // has are written. Only the two DB_SETTED tables (i % 4 of 0 or 1) get a start date.
        if (i % 4 == 2) {
            add("NA_SETTING_TYPE", QStringLiteral("空白区新设"));
            add("QT_INPUT_YEAR", 2027);
        }
        if (i % 4 != 2) {
            add("NA_RESOURCE_RESERVES2", 10.5);
            add("NA_RESERVES_UNIT2", QStringLiteral("万吨"));
            add("NA_RESOURCE_RESERVES", QStringLiteral("10.5"));
            add("NA_RESERVES_UNIT", QStringLiteral("万吨"));
        }
        if (i % 4 <= 1)
            add("DT_USEFULLIFE_START", QStringLiteral("2012-01-01"));
        // One ? is added per column, counted after the optional columns were added.
        QStringList marks;
        for (int m = 0; m < cols.size(); ++m)
            marks << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t, cols.join(u','), marks.join(u',')),
                  v);
    }
    tx.commit();
}

// 1 % of the rights differ: a third removed, a third with a changed map
// number, a third with a moved boundary, and as many new ones added.
void change(Connection& c, int n) {
    platform::db::Transaction tx(c);
    int removed = 0;
    // Every hundredth right changes, chosen by (i / 100) % 3. So i = 0 is removed, 100 gets map
    // number 'CHANGED', 200 gets a new boundary, 300 is removed, and so on. With n = 2000 that is
    // 20 rights, 7 of them removed.
    for (int i = 0; i < n; i += 100) {
        const QString t = QString::fromLatin1(kTables[i % 4]);
        switch ((i / 100) % 3) {
        case 0:
            c.execute(QStringLiteral("DELETE FROM %1 WHERE ITEM_UID = ?").arg(t), {key(i)});
            ++removed;
            break;
        case 1:
            c.execute(
                QStringLiteral("UPDATE %1 SET NA_MAP_NO = 'CHANGED' WHERE ITEM_UID = ?").arg(t),
                {key(i)});
            break;
        default:
            c.execute(
                QStringLiteral("UPDATE %1 SET NA_AREA_COORDINATE = ? WHERE ITEM_UID = ?").arg(t),
                {bench::rectText(100, 100, 104, 104, i % 2 == 1), key(i)});
        }
    }
    tx.commit();
    // Adds as many new rights as were removed, numbered from 10 * n so their keys cannot clash
    // with the existing 0 to n - 1. This runs after the commit because fill opens its own
    // transaction.
    fill(c, removed, 10 * n);
}

// Copies the template into `dir` as `name`, readable and writable by its owner.
QString copyTemplate(const QTemporaryDir& dir, const QString& name) {
    const QString p = dir.filePath(name);
    QFile::copy(QDir(bench::programDir()).filePath(QStringLiteral("data.sys")), p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

// The older structure: the template's tables without the current reserve
// and release-plan fields, the reserves under their old names.
QString makeOld(const QTemporaryDir& dir, int n) {
    // Builds a database of the older structure from the template's tables. It keeps every column
    // except those in `dropped`, maps the template's types to SQL types, and then fills the result
    // with n rights.
    const QString p = dir.filePath(QStringLiteral("old.mdb"));
    auto tmpl = Connection::create();
    tmpl->openFile(QDir(bench::programDir()).filePath(QStringLiteral("data.sys")), QString(), true);
    auto c = Connection::create();
    c->createFile(p);
    const QStringList dropped{"NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
                              "NA_RESERVES_UNIT2",     "QT_INPUT_YEAR",     "NA_SELL_TREAMENT",
                              "IN_CONTRIBUTION_KIND"};
    for (const QString& t : tmpl->tableNames()) {
        QStringList defs;
        bool reserves = false;
        for (const auto& col : tmpl->columns(t)) {
            // A table that had any dropped column is marked as one that holds reserves.
            if (dropped.contains(col.name)) {
                reserves = true;
                continue;
            }
            // Types are mapped from the layer's DataType; for example, a VarWChar of size 50
            // becomes VARCHAR(50). Any type not listed becomes TEXT.
            const QString type =
                col.type == platform::db::DataType::VarWChar
                    ? QStringLiteral("VARCHAR(%1)").arg(col.definedSize)
                : col.type == platform::db::DataType::Double   ? QStringLiteral("DOUBLE")
                : col.type == platform::db::DataType::Integer  ? QStringLiteral("INTEGER")
                : col.type == platform::db::DataType::SmallInt ? QStringLiteral("SMALLINT")
                : col.type == platform::db::DataType::Date     ? QStringLiteral("DATETIME")
                                                               : QStringLiteral("TEXT");
            defs << col.name + u' ' + type;
        }
        // In each marked table except DB_PLAN_PERAMBULATE, the old reserve names replace the
        // dropped columns. fill gives DB_PLAN_PERAMBULATE no reserves.
        if (reserves && t != QLatin1String("DB_PLAN_PERAMBULATE"))
            defs << QStringLiteral("NA_RESOURCE_RESERVES VARCHAR(50)")
                 << QStringLiteral("NA_RESERVES_UNIT VARCHAR(20)");
        c->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(t, defs.join(QStringLiteral(", "))));
    }
    c->execute(
        QStringLiteral("INSERT INTO DB_SYSTEM (NA_GOV_CODE, NA_GOV_NAME, NA_DB_Ver, NA_APP_Ver) "
                       "VALUES ('360700', ?, 'NRVSET1', '1.0.0')"),
        {QStringLiteral("江西省赣州市")});
    // fill runs after the tables exist, so its column check finds the old reserve names here.
    fill(*c, n);
    return p;
}

// ms is the tool's time, raw is the plain read, and copy is convertRun's plain read-and-write.
// compareRun leaves copy at 0.
struct Timing {
    double ms = 0, raw = 0, copy = 0;
};

Timing compareRun(int n) {
    QTemporaryDir dir;
    const QString earlier = copyTemplate(dir, QStringLiteral("earlier.mdb"));
    const QString latest = copyTemplate(dir, QStringLiteral("latest.mdb"));
    {
        auto c = Connection::create();
        c->openFile(earlier, QString());
        fill(*c, n);
    }
    // QFile::copy does not overwrite, so the template copy made for latest is removed first.
    // latest then starts as a copy of earlier, and change makes it differ.
    QFile::remove(latest);
    QFile::copy(earlier, latest);
    {
        auto c = Connection::create();
        c->openFile(latest, QString());
        change(*c, n);
    }
    // The parameters load and both databases open once, outside the timing. Each timed run builds
    // a fresh engine over the same setup.
    compare::CompareSetup setup(bench::programDir());
    setup.Load_Comp_Para();
    setup.Open_Comp_DB(latest, earlier);
    Timing t;
    t.ms = bench::medianMs(
        [&]() {
            compare::CompareEngine e(setup);
            e.Init_Unit_Para_Me();
            e.Init_Comp_Grid();
            if (!e.Comp_Plan_Data())
                std::fprintf(stderr, "comparison failed: %s\n", qPrintable(e.lastError));
        },
        5);
    // The same rows of both databases read as text through the database layer.
    t.raw = bench::medianMs(
        [&]() {
            long long cells = 0;
            // Covers both sides and each compared table. Table 0 is the zoning table, keyed on
            // FAQ_UID. The other tables are right tables, keyed on ITEM_UID, limited to main rows
            // and read in sequence order; table 5 is also limited to the fixed setting type.
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < compare::kCompTables; ++k) {
                    const auto& p = setup.Comp_Para[std::size_t(k)];
                    QString sql =
                        QStringLiteral("select %1,%2 from %3 where FAQ_UID = ?")
                            .arg(k == 0 ? QStringLiteral("FAQ_UID") : QStringLiteral("ITEM_UID"),
                                 p.fieldNames, p.tableName);
                    QVariantList params{setup.Comp_FAQ_UID};
                    if (k > 0)
                        sql += QStringLiteral(" and ID_MINE_NO < 2");
                    if (k == 5) {
                        sql += QStringLiteral(" and NA_SETTING_TYPE = ?");
                        params << QStringLiteral("空白区新设");
                    }
                    if (k > 0)
                        sql += QStringLiteral(" order by QT_SEQUENCE");
                    setup.Comp_Conn[std::size_t(side)]->readRows(
                        sql, params, [&](const QVariant* v, int c) {
                            // Each cell is turned into text through CStr, and its length is added
                            // to the total.
                            for (int i = 0; i < c; ++i)
                                cells += common::CStr(v[i]).size();
                        });
                }
            // This test never holds; it only gives the total a use after the reads.
            if (cells < 0)
                std::puts("");
        },
        5);
    return t;
}

Timing convertRun(int n) {
    QTemporaryDir dir;
    const QString old = makeOld(dir, n);
    Timing t;
    platform::core::MessageScript quiet;
    t.ms = bench::medianMs(
        [&]() {
            // Each run opens the older database anew and converts it into new.mdb in the same
            // folder.
            auto conn = Connection::create();
            conn->openFile(old, QString(), true);
            maintain::DbRowSource src(conn);
            maintain::CKModule run(bench::programDir());
            const auto rep = run.convert(src, dir.filePath(QStringLiteral("new.mdb")), QString());
            if (!rep.converted)
                std::fprintf(stderr, "conversion failed: %s\n", qPrintable(rep.failure));
        },
        5);
    // The same rows read and written into a template copy by the columns
    // both have, through the database layer in one transaction: what any
    // conversion must do at the least.
    const QString copyPath = dir.filePath(QStringLiteral("copy.mdb"));
    // Copies the rows table by table into a fresh template copy, in one transaction on the target.
    // Tables from Init_Table_List that are missing from the old database are skipped.
    t.copy = bench::medianMs(
        [&]() {
            auto from = Connection::create();
            from->openFile(old, QString(), true);
            auto to = Connection::create();
            to->openFile(copyPath, QString());
            platform::db::Transaction tx(*to);
            for (const QString& table : maintain::Init_Table_List()) {
                if (!from->tableNames().contains(table))
                    continue;
                QStringList target, cols, marks;
                for (const auto& c : to->columns(table))
                    target << c.name;
                // Only source columns that the target table also has are read and written.
                for (const auto& c : from->columns(table))
                    if (target.contains(c.name)) {
                        cols << c.name;
                        marks << QStringLiteral("?");
                    }
                const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(table, cols.join(u','), marks.join(u','));
                from->readRows(
                    QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), table), {},
                    [&](const QVariant* v, int c) { to->execute(insert, QVariantList(v, v + c)); });
            }
            tx.commit();
        },
        5,
        [&]() {
            // Runs untimed before each copy. QFile::copy does not overwrite, so the previous run's
            // file is removed first.
            QFile::remove(copyPath);
            QFile::copy(QDir(bench::programDir()).filePath(QStringLiteral("data.sys")), copyPath);
            QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
        });
    t.raw = bench::medianMs(
        [&]() {
            auto conn = Connection::create();
            conn->openFile(old, QString(), true);
            // Reads every column of each listed table and counts the values; the test after the
            // loop only gives the count a use.
            long long values = 0;
            for (const QString& table : maintain::Init_Table_List())
                conn->readRows(QStringLiteral("select * from ") + table, {},
                               [&](const QVariant*, int c) { values += c; });
            if (values < 0)
                std::puts("");
        },
        5);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Sizes come from the arguments, or default to 2000 and 20000.
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {2000, 20000});
    std::printf("%-10s %10s %12s %12s %8s %12s %8s\n", "step", "rights", "tool ms", "read ms",
                "ratio", "copy ms", "ratio");
    std::vector<Timing> cmp, conv;
    // For each size, the comparison runs and then the conversion. Each result is printed and
    // flushed as soon as it ends, so smaller sizes show while larger ones are still running.
    for (int n : sizes) {
        cmp.push_back(compareRun(n));
        std::printf("%-10s %10d %12.1f %12.1f %8.2f\n", "compare", n, cmp.back().ms, cmp.back().raw,
                    cmp.back().ms / cmp.back().raw);
        std::fflush(stdout);
        conv.push_back(convertRun(n));
        // The convert row carries two ratios: one to the plain read and one to the plain copy.
        std::printf("%-10s %10d %12.1f %12.1f %8.2f %12.1f %8.2f\n", "convert", n, conv.back().ms,
                    conv.back().raw, conv.back().ms / conv.back().raw, conv.back().copy,
                    conv.back().ms / conv.back().copy);
        std::fflush(stdout);
    }
    std::printf("(goal: ratio to the plain read <= 3; copy: the same rows read and written by the\n"
                " database layer alone, the least a conversion writes)\n");
    // Growth compares the first size with the last, so it needs at least two sizes.
    if (sizes.size() >= 2) {
        std::printf("compare: ");
        bench::printGrowth(sizes, cmp.front().ms, cmp.back().ms);
        std::printf("convert: ");
        bench::printGrowth(sizes, conv.front().ms, conv.back().ms);
    }
    return 0;
}
