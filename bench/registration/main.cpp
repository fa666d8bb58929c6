// The import of registered rights next to raw inserts of the same rows:
// 1,000 mining registrations picked from a registration table of 1,000 and
// of 100,000 rows (an SQLite registration database, so that no server is
// needed, its key indexed as the registration system keeps it) imported
// into a fresh plan database through the import (licence test, one writer,
// one transaction), against a plain read of the same rows and one bound
// INSERT per row in one transaction.
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "pickers/registration/RegisteredImport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace pickers::registration;
using platform::db::Connection;
using platform::db::ConnectionPtr;

namespace {

// The zoning key that both paths write as FAQ_UID, so the import and the raw inserts produce rows
// of one zoning.
const QString kZoning = QStringLiteral("BENCH000000000000000000000000001");

// Keys are K plus i padded to six digits, e.g. i=42 gives K000042. They stay the same width up to
// 999999, and the primary key gives the indexed lookups that the picks use. The file lives in dir,
// so the returned connection is valid only while dir exists.
ConnectionPtr registrationDb(const QTemporaryDir& dir, int n) {
    auto c = Connection::create();
    c->createFile(dir.filePath(QStringLiteral("reg.db")));
    c->execute(QStringLiteral(
        "create table 采矿申请登记 (CK_GUID varchar(38) primary key, 许可证号 varchar(30), "
        "矿山名称 "
        "varchar(120), 申请人 varchar(120), 项目类型 integer, 设计年限 real, 设计规模 real, "
        "规模单位 varchar(20), 有效期起 date, 有效期止 date, 受理日期 date, 矿区面积 real, "
        "开采主矿种 varchar(10), 储量单位 varchar(20), 区域坐标 text, 发证机关编码 varchar(6), "
        "发证机关名称 varchar(60), 东经起 real, 东经止 real, 北纬起 real, 北纬止 real)"));
    // All n inserts share one transaction, committed after the loop.
    platform::db::Transaction tx(*c);
    for (int i = 0; i < n; ++i) {
        // w steps through 40 longitudes 0.02 apart, and s rises one step every 40 rows, wrapping
        // after 400 steps. For example, i=85 gives w=114.10 and s=25.04. Each row's box is 0.01 on
        // a side.
        const double w = 114.0 + (i % 40) * 0.02, s = 25.0 + (i / 40 % 400) * 0.02;
        // The ? marks take, in order: key, licence number, name, applicant, the boundary text (the
        // four corners of the same box, four decimals each) and the four bounds. Every other
        // column holds the same literal in all rows.
        c->execute(QStringLiteral("insert into 采矿申请登记 values "
                                  "(?,?,?,?,1010,15,6,'万吨/年','2020-01-01','2030-01-01',"
                                  "'2019-12-01',1.5,'32014','吨',?,'360700','赣州市国土资源局',"
                                  "?,?,?,?)"),
                   {QStringLiteral("K%1").arg(i, 6, 10, QChar(u'0')),
                    QStringLiteral("C36070020200101%1").arg(i, 8, 10, QChar(u'0')),
                    QStringLiteral("第%1号钨矿").arg(i), QStringLiteral("赣州某矿业有限公司"),
                    QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,650,150,,1,")
                        .arg(w, 0, 'f', 4)
                        .arg(s + 0.01, 0, 'f', 4)
                        .arg(w + 0.01, 0, 'f', 4)
                        .arg(s, 0, 'f', 4),
                    w, w + 0.01, s, s + 0.01});
    }
    tx.commit();
    return c;
}

// The same rows as the import writes them, by plain bound inserts.
void rawInserts(const RegistrationSource& src, Connection& plan, const QStringList& keys) {
    // One transaction for every row, as the import uses, so the comparison times per-row work
    // rather than per-row commits.
    platform::db::Transaction tx(plan);
    // Numbers the rights 1, 2, 3… in the order readKeys delivers them; this is written as
    // QT_SEQUENCE.
    int seq = 0;
    src.readKeys(Source::Registered, keys, [&](const Row& r) {
        // ID_MINE_NO is fixed at 1 and the type is the literal main-mineral text, so each
        // registration becomes a single main row keyed by its registration key.
        plan.execute(
            QStringLiteral(
                "insert into DB_SETTED_MINING "
                "(ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_MAIN_MINE,"
                "NA_MINE_TYPE,NA_MINE_NAME,QT_DIGINGS_AREA,QT_DESIGN_SCOPE,NA_SCOPE_UNIT,"
                "ID_LICENCEID,DT_USEFULLIFE_START,DT_USEFULLIFE_END,NA_APPLY_PERSON,NA_GOV_CODE,"
                "NA_GOV_NAME,QT_SERVICE_YEAR,QT_LONGEAST_START,QT_LONGEAST_END,QT_LATNORTH_START,"
                "QT_LATNORTH_END,NA_AREA_COORDINATE) values "
                "(?,?,?,1,?,'主要矿产',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {r.text(Column::Key),
             kZoning,
             ++seq,
             r.value(Column::Mineral),
             r.text(Column::Name),
             r.value(Column::Area),
             r.value(Column::DesignScale),
             r.text(Column::ScaleUnit),
             r.text(Column::Licence),
             r.value(Column::ValidFrom),
             r.value(Column::ValidTo),
             r.text(Column::Applicant),
             r.text(Column::GovCode),
             r.text(Column::GovName),
             r.value(Column::ServiceYears),
             r.value(Column::West),
             r.value(Column::East),
             r.value(Column::South),
             r.value(Column::North),
             r.text(Column::Coordinates)});
    });
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    common::registerSqlFunctions();
    // Sizes of the registration table; 1,000 rights are picked from each.
    const auto sizes = bench::sizesFromArgs(argc, argv, {1000, 100000});
    // The picked count is capped by the table size further down.
    constexpr int kPicked = 1000;
    std::printf("Import of %d registered mining rights into a fresh plan database, median of 7 "
                "runs (goal: ratio <= 1.5, flat in the table's size)\n",
                kPicked);
    std::printf("%12s %8s %12s %12s %8s\n", "table rows", "rights", "import ms", "raw ms", "ratio");
    for (int rowsInTable : sizes) {
        QTemporaryDir dir;
        const RegistrationSource src(Registration::Mining, registrationDb(dir, rowsInTable));
        // A table smaller than kPicked has every row picked.
        const int n = std::min(kPicked, rowsInTable);
        QList<PickedRow> picked;
        QStringList keys;
        // Spread over the whole table.
        for (int i = 0; i < n; ++i) {
            // The stride spreads picks evenly. 100,000 rows give stride 100 (K000000, K000100 …
            // K099900), and 1,000 rows give stride 1. Every picked key uses the same format as
            // registrationDb, so each one names an existing row.
            keys << QStringLiteral("K%1").arg(i * (rowsInTable / n), 6, 10, QChar(u'0'));
            // keys and picked hold the same keys in the same order: one list for the raw path, one
            // for the import.
            picked << PickedRow{Source::Registered, keys.back()};
        }
        std::unique_ptr<bench::PlanCopy> plan;
        // fresh is handed to medianMs with each timed lambda. Both lambdas dereference plan, so
        // they depend on fresh having created it.
        const auto fresh = [&] { plan = std::make_unique<bench::PlanCopy>(); };
        // Keeps the count from the last import run, checked against n below.
        int stored = 0;
        const double importMs = bench::medianMs(
            [&] { stored = importRights(src, *plan->conn, kZoning, picked).imported(); }, 7, fresh);
        const double rawMs = bench::medianMs([&] { rawInserts(src, *plan->conn, keys); }, 7, fresh);
        // A short count is only reported; the timing row is still printed.
        if (stored != n)
            std::fprintf(stderr, "imported %d of %d rights\n", stored, n);
        // The ratio is import time over raw time. For example, 12.0 ms against 8.0 ms prints 1.50,
        // the limit named in the goal.
        std::printf("%12d %8d %12.1f %12.1f %8.2f\n", rowsInTable, n, importMs, rawMs,
                    importMs / rawMs);
    }
    return 0;
}
