// A full check of one zoning as the TEST command runs it: the listing of
// the zoning and its rights, then the field checks, the spatial check and
// (planned rights) the overlap check of every record with its result texts.
// Rights of all four tables on a grid of 3' cells, with some deliberate
// field faults and every seventh planned right reaching into its neighbour.
//
//   bench_checktool [sizes...]     (default 1000 5000 10000)
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/SpatialAdapter.h"
#include "common/CoordText.h"

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace checktool;
using platform::db::Connection;

namespace {

// Every inserted row and the check itself use this zoning.
const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");

// Lays the rights on a square grid w = ceil(√rights) wide, with a pitch of 3 minutes from 116° and
// 36°: 1000 rights give w = 32. The zoning rectangle reaches one minute past the grid on every
// side. All inserts go in one transaction.
void fill(Connection& c, int rights) {
    const int w = int(std::ceil(std::sqrt(double(rights))));
    const int x0 = 116 * 60, y0 = 36 * 60;
    platform::db::Transaction tx(c);
    c.execute(QStringLiteral(
                  "INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                  "QT_TOTAL_AREA, NA_AREA_TYPE, DT_APPROVE_DATE, NA_APPROVE_NUMBER, NA_MAIN_MINE, "
                  "NA_CP_GOV_CODE, NA_CP_GOV_NAME, NA_AP_GOV_CODE, NA_AP_GOV_NAME, "
                  "NA_AREA_COORDINATE) VALUES (?, 1, ?, 100, ?, '2013-09-10', ?, '32014', "
                  "'360700', ?, '360000', ?, ?)"),
              {kZoning, QStringLiteral("测试区划"), QStringLiteral("省级重点矿区（勘查区）"),
               QStringLiteral("文号"), QStringLiteral("江西省赣州市"), QStringLiteral("江西省"),
               bench::rectText(x0 - 1, y0 - 1, x0 + 3 * w + 1, y0 + 3 * w + 1, false)});
    // Right i goes into table i % 4, so the four tables get nearly equal shares.
    const char* tables[4] = {"DB_SETTED_PERAMBULATE", "DB_SETTED_MINING", "DB_PLAN_PERAMBULATE",
                             "DB_PLAN_MINING"};
    for (int i = 0; i < rights; ++i) {
        const int k = i % 4;
        // The setted and planned mining tables sit at odd k and take the mining form of the
        // coordinate text.
        const bool mining = k % 2 == 1;
        const bool exploration = !mining;
        const int col = i % w, row = i / w;
        const int west = x0 + 3 * col, south = y0 + 3 * row;
        // In the planned tables every seventh right is 4 wide instead of 2, so it reaches past the
        // next grid cell's west edge. For example, i = 14 with w = 32 spans 7002–7006, while i =
        // 15 starts at 7005.
        const bool wide = k >= 2 && i % 7 == 0;
        const QString text = bench::rectText(west, south, west + (wide ? 4 : 2), south + 2, mining);
        // The extent columns get the box that Get_ZB_Range computes from the same text, in the
        // order b[0] to b[3].
        common::ZB_Box b{};
        common::Get_ZB_Range(text, mining, b);
        QStringList cols{"ITEM_UID",
                         "FAQ_UID",
                         "QT_SEQUENCE",
                         "ID_MINE_NO",
                         "NA_MAP_NO",
                         exploration ? "NA_ITEM_NAME" : "NA_MINE_NAME",
                         exploration ? "QT_PERAMBULATE_MINE" : "QT_MAIN_MINE",
                         exploration ? "QT_TOTAL_AREA" : "QT_DIGINGS_AREA",
                         "QT_LONGEAST_START",
                         "QT_LONGEAST_END",
                         "QT_LATNORTH_START",
                         "QT_LATNORTH_END",
                         "NA_AREA_COORDINATE"};
        // Every eleventh right, starting with right 0, has an empty name, one of the field faults.
        QVariantList v{QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')),
                       kZoning,
                       i + 1,
                       1,
                       QStringLiteral("J50E%1").arg(i, 6, 10, QLatin1Char('0')),
                       i % 11 == 0 ? QString() : QStringLiteral("项目%1").arg(i),
                       QStringLiteral("32014"),
                       1.5,
                       b[0],
                       b[1],
                       b[2],
                       b[3],
                       text};
        // The column and its value are appended together, so the names and the values stay in step
        // for the insert.
        auto add = [&](const char* col, const QVariant& value) {
            cols << QString::fromLatin1(col);
            v << value;
        };
        // All tables except planned exploration (k == 2) get two reserves with units.
        if (k != 2) {
            add("NA_RESOURCE_RESERVES1", 100);
            add("NA_RESERVES_UNIT1", QStringLiteral("吨"));
            add("NA_RESOURCE_RESERVES2", 10);
            add("NA_RESERVES_UNIT2", QStringLiteral("万吨"));
        }
        // Only the setted tables get a licence. Every thirteenth of them gets the government code
        // 999999 as a fault.
        if (k <= 1) {
            add("ID_LICENCEID", QStringLiteral("C%1").arg(i, 12, 10, QLatin1Char('0')));
            add("NA_APPLY_PERSON", QStringLiteral("某公司"));
            add("DT_USEFULLIFE_START", QStringLiteral("2012-01-01"));
            add("DT_USEFULLIFE_END", QStringLiteral("2030-01-01"));
            add("NA_GOV_CODE", i % 13 == 0 ? QStringLiteral("999999") : QStringLiteral("360000"));
            add("NA_GOV_NAME", QStringLiteral("江西省"));
        }
        if (k == 0)
            add("NA_PERAMBULATE_PHASE", QStringLiteral("普查"));
        if (k == 1) {
            add("NA_MINE_TYPE", QStringLiteral("主要矿产"));
            add("QT_SERVICE_YEAR", 10);
            add("QT_DESIGN_SCOPE", 5);
            add("NA_SCOPE_UNIT", QStringLiteral("万吨/年"));
            add("QT_FACT_SCOPE", 4);
        }
        if (k == 2) {
            add("NA_PERAMBULATE_GRADE", QStringLiteral("普查"));
            add("NA_HAZARD_TYPE", QStringLiteral("低风险"));
            add("NA_SETTING_TYPE", QStringLiteral("空白区新设"));
            add("NA_PERAMBULATE_PHASE", QStringLiteral("普查"));
        }
        if (k == 3) {
            add("NA_MINE_TYPE", QStringLiteral("主要矿产"));
            add("NA_SETTING_TYPE", QStringLiteral("空白区新设"));
        }
        // One placeholder per column, however many columns `add` appended.
        QStringList marks;
        for (int m = 0; m < cols.size(); ++m)
            marks << QStringLiteral("?");
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QString::fromLatin1(tables[k]), cols.join(u','), marks.join(u',')),
                  v);
    }
    tx.commit();
}

struct Result {
    double ms = 0;
    long long rows = 0, errors = 0;
};

// The timing covers everything from building CheckData on, so loading the parameters and the
// dictionary counts too.
Result run(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    CheckData data(bench::programDir());
    data.DB_Path = path;
    data.Main_Conn = Connection::create();
    data.Main_Conn->openFile(path, QString(), true);
    data.Load_Check_Para();
    data.Load_Check_Dict();
    CheckContext ctx;
    ctx.Cur_FAQ_UID = kZoning;
    SpatialAdapter spatial(data.Main_Conn, kZoning);
    CheckWindowLogic logic(data, ctx, &spatial);
    logic.load();
    logic.runAllChecks();
    Result r;
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    // Records come from dataRowCount. The error sum reads ColErrors from row 1 onward and leaves
    // row 0 out.
    for (int k = 0; k < kTableCount; ++k) {
        const ResultTable& t = logic.table(k);
        r.rows += t.dataRowCount();
        for (int i = 1; i < t.rowCount(); ++i)
            r.errors += t.cell(i, ColErrors).toLongLong();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {1000, 5000, 10000});
    QTemporaryDir dir;
    std::vector<Result> results;
    for (int n : sizes) {
        // A fresh plan database per size. If it cannot be copied, the bench stops with 1.
        const QString path = bench::copyPlanDatabase(dir, QStringLiteral("plan%1.mdb").arg(n));
        if (path.isEmpty())
            return 1;
        {
            auto c = Connection::create();
            c->openFile(path, QString());
            fill(*c, n);
        }
        // bench::warmBest decides which of the runs is reported.
        const Result best = bench::warmBest([&]() { return run(path); });
        results.push_back(best);
        std::printf("%6d rights: %9.1f ms  (%.3f ms per record, %lld records, %lld errors)\n", n,
                    best.ms, best.ms / double(best.rows), best.rows, best.errors);
    }
    // Growth from the first size's time to the last size's time.
    if (!results.empty())
        bench::printGrowth(sizes, results.front().ms, results.back().ms);
    return 0;
}
