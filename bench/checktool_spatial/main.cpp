// A full spatial check of one zoning: every right of the four right tables
// read from the plan database and checked (box, extent, shape, rings,
// zoning, and the overlap check of every planned right against all four
// layers), at 1,000, 5,000 and 10,000 rights. Prints the time of each run
// and the growth from 1,000 to 10,000 rights (goal: under 15x).
// Then the overlap pass alone (every planned right against the rights of
// the zoning, candidates already read) next to a GEOS pass over the same
// rings in the same run: an STRtree of all rights and a prepared geometry
// per tested right (goal: at most 1x GEOS).
//
//   bench_checktool_spatial [sizes...]
#include "checktool/spatial/MineSplit.h"
#include "checktool/spatial/SpatialCheck.h"
#include "checktool/spatial/geo/CheckCoord.h"

#include <geos_c.h>

#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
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

// A packed degree value (ddd.mmss and fractions of a second) in degrees,
// every digit kept, as the overlap engine reads it.
double packedToDegrees(std::string_view v) {
    const std::size_t dot = v.find('.');
    const std::string whole(v.substr(0, dot));
    std::string frac = dot == std::string_view::npos ? std::string() : std::string(v.substr(dot + 1));
    frac.resize(std::max<std::size_t>(frac.size(), 4), '0');
    const double mm = std::stod(frac.substr(0, 2)), ss = std::stod(frac.substr(2, 2));
    const double f = frac.size() > 4 ? std::stod("0." + frac.substr(4)) : 0.0;
    return std::stod(whole) + mm / 60 + (ss + f) / 3600;
}

// The rings of an area-layout text in degrees (the first ring only: the
// bench's rights have one).
std::vector<std::pair<double, double>> ringOf(const std::string& text) {
    std::vector<std::string> f;
    std::size_t pos = 0;
    for (std::size_t c; (c = text.find(',', pos)) != std::string::npos; pos = c + 1)
        f.push_back(text.substr(pos, c - pos));
    std::vector<std::pair<double, double>> pts;
    if (f.size() < 2)
        return pts;
    const int n = std::atoi(f[1].c_str());
    for (int i = 0; i < n && 3 + 2 * std::size_t(i) < f.size(); ++i)
        pts.emplace_back(packedToDegrees(f[2 + 2 * std::size_t(i)]),
                         packedToDegrees(f[3 + 2 * std::size_t(i)]));
    return pts;
}

struct Right {
    QString uid;
    QString text;
    bool mining = false;
    bool planned = false;
    std::vector<std::pair<double, double>> ring; // degrees, as the engine reads them
};

std::vector<Right> readRights(const QString& path) {
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    std::vector<Right> out;
    for (const Table& t : kTables) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT ITEM_UID, NA_AREA_COORDINATE FROM %1 WHERE FAQ_UID = ?")
                    .arg(QString::fromLatin1(t.name)),
                *conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {kZoning});
        for (; !rs.eof(); rs.moveNext()) {
            Right r;
            r.uid = rs.text(QStringLiteral("ITEM_UID"));
            r.text = rs.text(QStringLiteral("NA_AREA_COORDINATE"));
            r.mining = t.mining;
            r.planned = t.table == CheckTable::PlannedExploration ||
                        t.table == CheckTable::PlannedMining;
            std::string area = r.text.toStdString();
            if (r.mining) {
                std::vector<std::string> pieces;
                if (Split_Mine_Rings(area, pieces, DegreeForm::ThreeDigit) < 1)
                    continue;
                area = pieces.front();
            } else {
                area = Plane_Area_To_Degree(area);
            }
            r.ring = ringOf(area);
            out.push_back(std::move(r));
        }
    }
    return out;
}

struct PassResult {
    double ms = 0;
    long long overlapping = 0; // tested rights with at least one overlap
};

// The check tool's overlap pass: every planned right against all layers.
PassResult toolPass(SpatialChecker& checker, const std::vector<Right>& rights) {
    PassResult r;
    QElapsedTimer timer;
    timer.start();
    for (const Right& x : rights)
        if (x.planned && checker.checkOverlap(x.text, x.mining, x.uid))
            ++r.overlapping;
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    return r;
}

// GEOS over the same rings: polygons and an STRtree of all rights, then per
// tested right a prepared geometry queried against the tree; interiors meet
// when the two intersect and do not merely touch.
PassResult geosPass(GEOSContextHandle_t h, const std::vector<Right>& rights) {
    PassResult r;
    QElapsedTimer timer;
    timer.start();
    std::vector<GEOSGeometry*> geoms(rights.size(), nullptr);
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    for (std::size_t i = 0; i < rights.size(); ++i) {
        const auto& ring = rights[i].ring;
        if (ring.size() < 3)
            continue;
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(ring.size() + 1), 2);
        for (std::size_t k = 0; k <= ring.size(); ++k) {
            const auto& p = ring[k % ring.size()];
            GEOSCoordSeq_setXY_r(h, seq, unsigned(k), p.first, p.second);
        }
        geoms[i] = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        GEOSSTRtree_insert_r(h, tree, geoms[i], reinterpret_cast<void*>(i));
    }
    struct Query {
        GEOSContextHandle_t h;
        const GEOSPreparedGeometry* prep;
        const std::vector<GEOSGeometry*>* geoms;
        std::size_t self;
        bool hit;
    };
    for (std::size_t i = 0; i < rights.size(); ++i) {
        if (!rights[i].planned || !geoms[i])
            continue;
        Query q{h, GEOSPrepare_r(h, geoms[i]), &geoms, i, false};
        GEOSSTRtree_query_r(
            h, tree, geoms[i],
            [](void* item, void* data) {
                auto* q = static_cast<Query*>(data);
                const auto j = reinterpret_cast<std::size_t>(item);
                if (q->hit || j == q->self)
                    return;
                const GEOSGeometry* g = (*q->geoms)[j];
                if (GEOSPreparedIntersects_r(q->h, q->prep, g) == 1 &&
                    GEOSPreparedTouches_r(q->h, q->prep, g) != 1)
                    q->hit = true;
            },
            &q);
        GEOSPreparedGeom_destroy_r(h, q.prep);
        if (q.hit)
            ++r.overlapping;
    }
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : geoms)
        if (g)
            GEOSGeom_destroy_r(h, g);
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

    // The overlap pass against GEOS on the largest plan.
    const int n = sizes.back();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("plan%1.mdb").arg(n));
    const std::vector<Right> rights = readRights(path);
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    SpatialChecker checker(conn, kZoning);
    checker.setOverlapMode(Overlap_Blank_Only);
    toolPass(checker, rights); // reads the candidates once
    GEOSContextHandle_t h = GEOS_init_r();
    const PassResult tool = bench::warmBest([&] { return toolPass(checker, rights); });
    const PassResult geos = bench::warmBest([&] { return geosPass(h, rights); });
    GEOS_finish_r(h);
    std::printf("overlap pass, %d rights: check tool %.1f ms, GEOS STRtree + prepared %.1f ms: "
                "%.2fx GEOS (goal <= 1x); overlapping rights %lld and %lld\n",
                n, tool.ms, geos.ms, tool.ms / geos.ms, tool.overlapping, geos.overlapping);
    return 0;
}
