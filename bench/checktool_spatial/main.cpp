// A full spatial check of one zoning: every right of the four right tables
// read from the plan database and checked (box, extent, shape, rings,
// zoning, and the overlap check of every planned right against all four
// layers), at 1,000, 5,000 and 10,000 rights. Prints the time of each run
// and the growth from 1,000 to 10,000 rights (goal: under 15x).
//
//   bench_checktool_spatial [sizes...]
#include "checktool/spatial/SpatialCheck.h"
#include "checktool/spatial/geo/CheckCoord.h"

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace checktool::spatial;
using platform::db::Connection;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");

struct Table {
    const char* name;
    const char* nameField;
    const char* extraField;
    bool mining;
    CheckTable table;
};
const Table kTables[] = {
    {"DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "ID_LICENCEID", false, CheckTable::SettedExploration},
    {"DB_SETTED_MINING", "NA_MINE_NAME", "ID_LICENCEID", true, CheckTable::SettedMining},
    {"DB_PLAN_PERAMBULATE", "NA_ITEM_NAME", "NA_SETTING_TYPE", false,
     CheckTable::PlannedExploration},
    {"DB_PLAN_MINING", "NA_MINE_NAME", "NA_SETTING_TYPE", true, CheckTable::PlannedMining},
};

// Rights on a grid of 3' cells, 2' wide with 1' gaps; every seventh
// planned right reaches into its neighbour.
void fill(Connection& c, int rights, QString& zoningText) {
    const int w = int(std::ceil(std::sqrt(double(rights))));
    const int x0 = 116 * 60, y0 = 36 * 60;
    platform::db::Transaction tx(c);
    for (int i = 0; i < rights; ++i) {
        const Table& t = kTables[i % 4];
        const int col = i % w, row = i / w;
        const int west = x0 + 3 * col, south = y0 + 3 * row;
        const bool wide = (i % 4 >= 2) && (i % 7 == 0);
        const int east = west + (wide ? 4 : 2), north = south + 2;
        const QString text = bench::rectText(west, south, east, north, t.mining);
        Coord_Box b{};
        Get_Coord_Box(text, t.mining, b);
        const bool planned = i % 4 >= 2;
        c.execute(
            QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                           "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                           "QT_LATNORTH_END, NA_AREA_COORDINATE) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(t.name), QString::fromLatin1(t.nameField),
                     QString::fromLatin1(t.extraField)),
            {QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')), kZoning,
             QStringLiteral("矿%1").arg(i), QStringLiteral("J50E%1").arg(i % 1000),
             planned ? QStringLiteral("空白区新设") : QStringLiteral("C%1").arg(i), b[0], b[1],
             b[2], b[3], text});
    }
    tx.commit();
    // The zoning's boundary with a point every minute, as digitised ones are.
    const int zw = x0 - 1, ze = x0 + 3 * w + 1, zs = y0 - 1, zn = y0 + 3 * w + 1;
    QStringList pts;
    for (int x = zw; x < ze; ++x)
        pts << bench::packedMinutes(x) + u',' + bench::packedMinutes(zs);
    for (int y = zs; y < zn; ++y)
        pts << bench::packedMinutes(ze) + u',' + bench::packedMinutes(y);
    for (int x = ze; x > zw; --x)
        pts << bench::packedMinutes(x) + u',' + bench::packedMinutes(zn);
    for (int y = zn; y > zs; --y)
        pts << bench::packedMinutes(zw) + u',' + bench::packedMinutes(y);
    zoningText =
        QStringLiteral("1,%1,").arg(pts.size()) + pts.join(u',') + QStringLiteral(",0,0,0,");
}

struct Result {
    double ms = 0;
    long long records = 0, codes = 0, overlaps = 0;
};

Result run(const QString& path, const QString& zoningText) {
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    Result r;
    QElapsedTimer timer;
    timer.start();
    SpatialChecker checker(conn, kZoning);
    checker.setZoningCoordText(zoningText);
    checker.setOverlapMode(Overlap_All_Planned);
    for (const Table& t : kTables) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE FAQ_UID = ? ORDER BY QT_SEQUENCE")
                    .arg(QString::fromLatin1(t.name)),
                *conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {kZoning});
        std::vector<int> codes;
        while (!rs.eof()) {
            codes.clear();
            checker.check(SpatialRecord::fromRecordset(rs), t.table, codes);
            ++r.records;
            r.codes += static_cast<long long>(codes.size());
            for (int code : codes)
                if (code % 1000 == 25)
                    ++r.overlaps;
            rs.moveNext();
        }
    }
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Ellipsoid_Flag = true;
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {1000, 5000, 10000});
    QTemporaryDir dir;
    std::vector<Result> results;
    for (int n : sizes) {
        const QString path = bench::copyPlanDatabase(dir, QStringLiteral("plan%1.mdb").arg(n));
        if (path.isEmpty())
            return 1;
        QString zoningText;
        {
            auto c = Connection::create();
            c->openFile(path, QString());
            fill(*c, n, zoningText);
        }
        const Result best = bench::warmBest([&]() { return run(path, zoningText); });
        results.push_back(best);
        std::printf("%6d rights: %9.1f ms  (%.3f ms per right, %lld codes, %lld overlaps; "
                    "zoning of %d points)\n",
                    n, best.ms, best.ms / double(best.records), best.codes, best.overlaps,
                    int(zoningText.count(u',') / 2 - 2));
    }
    if (!results.empty())
        bench::printGrowth(sizes, results.front().ms, results.back().ms);
    return 0;
}
