// The submission package on a large zoning:
// - export: the zoning with n rights (a third of them with two further
//   mineral rows) written as a submission database, against the raw copy of
//   the same rows into a template copy through the database layer;
// - import: that submission merged into an empty plan database (rights
//   through the one right writer), against the raw copy of its rows;
// - check: the completeness report on the zoning.
//
//   bench_submit [sizes...]     (default 20000)
#include "common/AppState.h"
#include "reports/submit/SubmitCheckLogic.h"
#include "reports/submit/SubmitExportLogic.h"
#include "reports/submit/SubmitImportLogic.h"

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using platform::db::Connection;
using platform::db::ConnectionPtr;

namespace {

// The benchmarked zoning; kOther's rows sit beside it so the export's zoning filter has rows to
// leave out.
const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");
const QString kOther = QStringLiteral("BENCHZONING000000000000000000002");
// The four right tables, each filled by fill and counted in main.
const char* const kTables[4] = {"DB_SETTED_PERAMBULATE", "DB_SETTED_MINING", "DB_PLAN_PERAMBULATE",
                                "DB_PLAN_MINING"};

// The first four characters of the zoning plus i padded to 28 digits, 32 characters in all. Both
// zonings start with the same four characters, so key(kZoning, i) equals key(kOther, i), and the
// rows are told apart only by FAQ_UID.
QString key(const QString& zoning, int i) {
    return zoning.left(4) + QStringLiteral("%1").arg(i, 28, 10, QLatin1Char('0'));
}

QString templatePath() {
    return QDir(bench::programDir()).filePath(QStringLiteral("data.sys"));
}

// QFile::copy does not overwrite an existing file, so any earlier copy is removed first; each call
// starts from a fresh template copy.
QString copyTemplate(const QTemporaryDir& dir, const QString& name) {
    const QString p = dir.filePath(name);
    QFile::remove(p);
    QFile::copy(templatePath(), p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

// n rights of the zoning, every column of the main row filled the way the
// windows fill it; every third right has mineral rows 2 and 3.
void fill(Connection& c, const QString& zoning, int n) {
    // One zoning row, then every right of all four tables, in a single transaction.
    platform::db::Transaction tx(c);
    c.execute(QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                             "NA_AREA_TYPE, NA_MAIN_MINE, QT_TOTAL_AREA, NA_CP_GOV_CODE, DQ_UID, "
                             "NA_AREA_COORDINATE) VALUES (?, 1, ?, ?, '32014', 900, '360000', '1', ?)"),
              {zoning, QStringLiteral("测试区划"), QStringLiteral("整装勘查区"),
               bench::rectText(100, 100, 9000, 9000, false)});
    // Each table gets n/4 rights, so n across the four. For example, n=20000 gives 5000 per table.
    // Columns are read from the table itself, so the insert covers every column in its stored
    // order.
    for (const char* name : kTables) {
        const QString t = QString::fromLatin1(name);
        QStringList cols;
        for (const auto& col : c.columns(t))
            cols << col.name;
        QStringList marks;
        for (int m = 0; m < cols.size(); ++m)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(t, cols.join(u','), marks.join(u','));
        const bool mining = t.endsWith(QLatin1String("MINING"));
        for (int i = 0; i < n / 4; ++i) {
            // x steps by 3 for 200 rights, then y steps by 3. Each rectangle is 2 by 2, so
            // neighbouring rights do not touch. For example, i=201 gives x=116*60+3 and y=30*60+3.
            const int x = 116 * 60 + 3 * (i % 200), y = 30 * 60 + 3 * (i / 200);
            // Rights with i%3==0 (0, 3, 6…) get mineral rows 2 and 3 as well.
            const int minerals = i % 3 == 0 ? 3 : 1;
            for (int no = 1; no <= minerals; ++no) {
                QVariantList v;
                for (const QString& col : cols) {
                    const QString u = col.toUpper();
                    if (u == QLatin1String("ITEM_UID"))
                        v << key(zoning, i) + QString();
                    else if (u == QLatin1String("FAQ_UID"))
                        v << zoning;
                    else if (u == QLatin1String("QT_SEQUENCE"))
                        v << i + 1;
                    else if (u == QLatin1String("ID_MINE_NO"))
                        v << no;
                    else if (u == QLatin1String("QT_MAIN_MINE") ||
                             u == QLatin1String("QT_PERAMBULATE_MINE"))
                        v << (no == 1 ? 32014 : 32015);
                    else if (u.startsWith(QLatin1String("NA_RESOURCE_RESERVES")))
                        v << 10.5 * no;
                    else if (u.startsWith(QLatin1String("NA_RESERVES_UNIT")))
                        v << QStringLiteral("万吨");
                    else if (u == QLatin1String("NA_MINE_TYPE"))
                        v << (no == 1 ? QStringLiteral("主要矿产") : QStringLiteral("共生矿产"));
                    else if (no > 1)
                        v << QVariant();
                    else if (u == QLatin1String("NA_AREA_COORDINATE"))
                        v << bench::rectText(x, y, x + 2, y + 2, mining);
                    else if (u.startsWith(QLatin1String("DT_")))
                        v << (u.endsWith(QLatin1String("END")) ? QDate(2030, 1, 1) : QDate(2012, 1, 1));
                    else if (u.startsWith(QLatin1String("QT_")))
                        v << 12.25;
                    else if (u == QLatin1String("NA_GOV_CODE"))
                        v << QStringLiteral("360700");
                    else if (u == QLatin1String("ID_LICENCEID"))
                        v << QStringLiteral("C3600002010011120%1").arg(i, 6, 10, QLatin1Char('0'));
                    else if (u == QLatin1String("NA_MAP_NO"))
                        v << QStringLiteral("J50E%1").arg(i, 6, 10, QLatin1Char('0'));
                    else
                        v << QStringLiteral("项目%1").arg(i);
                }
                // One bound insert per row; for n=20000 that is 8334 rows per table.
                c.execute(insert, v);
            }
        }
    }
    tx.commit();
}

// The rows of `tables` copied by position from one database into another
// in one transaction: what any copy through the layer costs.
void rawCopy(Connection& from, Connection& to, const QStringList& tables, bool byZoning) {
    // One transaction on the target for all tables. Rows are copied by position with the target's
    // column count, so source and target tables must list the same columns in the same order, as
    // two copies of one template do.
    platform::db::Transaction tx(to);
    for (const QString& t : tables) {
        const int n = int(to.columns(t).size());
        QStringList marks;
        for (int m = 0; m < n; ++m)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("insert into %1 values (%2)").arg(t, marks.join(u','));
        QString where;
        QVariantList p;
        // The filter always uses kZoning. DB_SYSTEM and DB_MAIN_AREA_MESS are copied whole.
        if (byZoning && t != QLatin1String("DB_SYSTEM") && t != QLatin1String("DB_MAIN_AREA_MESS")) {
            where = QStringLiteral(" where FAQ_UID=?");
            p << kZoning;
        }
        // The callback receives each row's values; the first n become one insert.
        from.readRows(QStringLiteral("select * from %1%2").arg(t, where), p,
                      [&](const QVariant* v, int) { to.execute(insert, QVariantList(v, v + n)); });
    }
    tx.commit();
}

// A single timing in milliseconds; main keeps the best of three.
double ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::core::MessageScript quiet;
    common::App().Program_Dir = bench::programDir();
    // Each size gets its own temporary directory, work database and timings.
    for (int n : bench::sizesFromArgs(argc, argv, {20000})) {
        QTemporaryDir dir;
        const QString workPath = copyTemplate(dir, QStringLiteral("work.mdb"));
        auto work = Connection::create();
        work->openFile(workPath, QString());
        fill(*work, kZoning, n);
        // kOther gets n/10 rights, with keys equal to kZoning's first n/10.
        fill(*work, kOther, n / 10); // another zoning, which the export leaves out
        // Counts only kZoning's rows. For example, n=20000 gives 5000 rights per table, 1667 of
        // them with three rows, so 8334 per table and 33336 in all.
        const long long rows =
            work->scalar(QStringLiteral("select (select count(*) from DB_SETTED_MINING where FAQ_UID=?)"
                                        "+(select count(*) from DB_SETTED_PERAMBULATE where FAQ_UID=?)"
                                        "+(select count(*) from DB_PLAN_MINING where FAQ_UID=?)"
                                        "+(select count(*) from DB_PLAN_PERAMBULATE where FAQ_UID=?)"),
                         {kZoning, kZoning, kZoning, kZoning})
                .toLongLong();
        // The work database's version is handed to the import.
        const QString version =
            work->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
        const QString sub = dir.filePath(QStringLiteral("submit.mdb"));

        // Starts at 1e18 so the first take always wins; after that it keeps the smallest time.
        struct Best {
            double ms = 1e18;
            void take(double v) { ms = std::min(ms, v); }
        } exportMs, exportRaw, importMs, importRaw, checkMs;
        // Three rounds. Each round's export writes sub, which that same round's import reads.
        for (int run = 0; run < 3; ++run) {
            exportMs.take(ms([&] {
                reports::SubmitExport e(*work, templatePath());
                if (!e.exportTo(kZoning, sub).done)
                    std::fprintf(stderr, "export failed\n");
            }));
            // The raw target is copied before timing, so only opening it and copying the rows are
            // counted.
            const QString raw = copyTemplate(dir, QStringLiteral("raw.mdb"));
            exportRaw.take(ms([&] {
                auto to = Connection::create();
                to->openFile(raw, QString());
                rawCopy(*work, *to, reports::submitTables(), true);
            }));

            // The import target is copied and opened outside the timed lambda and closed after it;
            // only the merge is timed.
            const QString target = copyTemplate(dir, QStringLiteral("target.mdb"));
            auto into = Connection::create();
            into->openFile(target, QString());
            importMs.take(ms([&] {
                reports::SubmitImport imp(*into, version);
                const auto out = imp.Import_Submit_DB(sub);
                if (out.status != reports::ImportOutcome::Status::Done)
                    std::fprintf(stderr, "import failed: %s\n", qPrintable(out.message));
            }));
            into->close();
            const QString rawTarget = copyTemplate(dir, QStringLiteral("rawtarget.mdb"));
            importRaw.take(ms([&] {
                auto from = Connection::create();
                from->openFile(sub, QString(), true);
                auto to = Connection::create();
                to->openFile(rawTarget, QString());
                rawCopy(*from, *to, reports::importTables(), false);
            }));
            // Opening dict.sys is inside the timing, so the check's time includes it.
            checkMs.take(ms([&] {
                auto dict = Connection::create();
                dict->openFile(QDir(bench::programDir()).filePath(QStringLiteral("dict.sys")), QString(), true);
                reports::SubmitCheck check(*work, dict.get(), kZoning, QStringLiteral("整装勘查区"),
                                           QString::fromLatin1(common::kControlMineCodes));
                check.run();
            }));
        }
        std::printf("zoning of %d rights (%lld right rows), best of 3:\n", n, rows);
        std::printf("%-10s %10s %10s %8s\n", "step", "ms", "raw ms", "ratio");
        std::printf("%-10s %10.1f %10.1f %8.2f\n", "export", exportMs.ms, exportRaw.ms,
                    exportMs.ms / exportRaw.ms);
        std::printf("%-10s %10.1f %10.1f %8.2f\n", "import", importMs.ms, importRaw.ms,
                    importMs.ms / importRaw.ms);
        std::printf("%-10s %10.1f\n", "check", checkMs.ms);
    }
    return 0;
}
