// The overlap check of the main program on one zoning of 1,000 and of 10,000
// rights (the four right tables, a grid of 3' cells, every seventh planned
// right reaching into its neighbour):
// - one check (candidate query through the box index, raster tests, report)
//   of rights in the middle of the zoning; goal: growth under 2x;
// - every right of the zoning checked, next to a GEOS pass over the same
//   rings in the same run (an STRtree of all rights, a prepared geometry per
//   tested right); goal: at most 1x GEOS, growth near-linear.
//
//   bench_overlap_check [sizes...]
#include "bench/support/BenchSupport.h"
#include "common/CoordText.h"
#include "overlap/OverlapCheck.h"

#include <geos_c.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

using platform::db::Connection;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");

struct Table {
    const char* name;
    const char* nameField;
    const char* extraField;
    const char* layer;
    bool mining;
};
const Table kTables[] = {
    {"DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "ID_LICENCEID", "已设探矿权区", false},
    {"DB_SETTED_MINING", "NA_MINE_NAME", "ID_LICENCEID", "已设采矿权区", true},
    {"DB_PLAN_PERAMBULATE", "NA_ITEM_NAME", "NA_SETTING_TYPE", "拟设探矿权区", false},
    {"DB_PLAN_MINING", "NA_MINE_NAME", "NA_SETTING_TYPE", "拟设采矿权区", true},
};

struct Right {
    overlap::Check_Area_Rec rec;
    double w, s, e, n; // degrees
};

std::vector<Right> fill(Connection& c, int rights) {
    const int side = int(std::ceil(std::sqrt(double(rights))));
    const int x0 = 116 * 60, y0 = 36 * 60;
    std::vector<Right> out;
    platform::db::Transaction tx(c);
    for (int i = 0; i < rights; ++i) {
        const Table& t = kTables[i % 4];
        const int col = i % side, row = i / side;
        const int west = x0 + 3 * col, south = y0 + 3 * row;
        const bool wide = (i % 4 >= 2) && (i % 7 == 0);
        const int east = west + (wide ? 4 : 2), north = south + 2;
        const QString text = bench::rectText(west, south, east, north, t.mining);
        common::ZB_Box b{};
        common::Get_ZB_Range(text, t.mining, b);
        const QString uid = QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("矿%1").arg(i);
        c.execute(
            QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                           "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                           "QT_LATNORTH_END, NA_AREA_COORDINATE) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(t.name), QString::fromLatin1(t.nameField),
                     QString::fromLatin1(t.extraField)),
            {uid, kZoning, name, QStringLiteral("J50E%1").arg(i % 1000), QStringLiteral("X"),
             b[0], b[1], b[2], b[3], text});
        out.push_back({{QString::fromUtf8(t.layer), text, name, QString(), uid, QString(),
                        overlap::kTestedColour, t.mining},
                       west / 60.0, south / 60.0, east / 60.0, north / 60.0});
    }
    tx.commit();
    return out;
}

struct Timed {
    double ms = 0;
    long long failed = 0, passed = 0;
};

// Rights of the middle row of the zoning, one check each; ms per check.
Timed oneCheck(const QString& path, const std::vector<Right>& rights) {
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    const int side = int(std::ceil(std::sqrt(double(rights.size()))));
    const std::size_t mid = std::size_t(side) * std::size_t(side / 2) + std::size_t(side / 2);
    Timed t;
    QElapsedTimer timer;
    timer.start();
    const int checks = 40;
    for (int k = 0; k < checks; ++k) {
        overlap::OverlapCheck check(conn, kZoning);
        const auto r = check.run(rights[(mid + std::size_t(k)) % rights.size()].rec);
        (r.verdict == overlap::Verdict::Failed ? t.failed : t.passed) += 1;
    }
    t.ms = double(timer.nsecsElapsed()) / 1e6 / checks;
    return t;
}

// Every right of the zoning checked, one check window's work each.
Timed everyRight(const QString& path, const std::vector<Right>& rights) {
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    Timed t;
    QElapsedTimer timer;
    timer.start();
    overlap::OverlapCheck check(conn, kZoning);
    for (const Right& r : rights) {
        const auto rep = check.run(r.rec);
        (rep.verdict == overlap::Verdict::Failed ? t.failed : t.passed) += 1;
    }
    t.ms = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

// GEOS over the same rings: an STRtree of all rights, then per right a
// prepared geometry queried against the tree; interiors meet when the two
// intersect and do not merely touch.
Timed geosPass(GEOSContextHandle_t h, const std::vector<Right>& rights) {
    Timed r;
    QElapsedTimer timer;
    timer.start();
    std::vector<GEOSGeometry*> geoms(rights.size(), nullptr);
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    for (std::size_t i = 0; i < rights.size(); ++i) {
        const Right& x = rights[i];
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 5, 2);
        const double pts[5][2] = {{x.w, x.s}, {x.e, x.s}, {x.e, x.n}, {x.w, x.n}, {x.w, x.s}};
        for (unsigned k = 0; k < 5; ++k)
            GEOSCoordSeq_setXY_r(h, seq, k, pts[k][0], pts[k][1]);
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
        Query q{h, GEOSPrepare_r(h, geoms[i]), &geoms, i, false};
        GEOSSTRtree_query_r(
            h, tree, geoms[i],
            [](void* item, void* data) {
                auto* q = static_cast<Query*>(data);
                const auto j = reinterpret_cast<std::size_t>(item);
                if (j == q->self)
                    return;
                const GEOSGeometry* g = (*q->geoms)[j];
                if (GEOSPreparedIntersects_r(q->h, q->prep, g) == 1 &&
                    GEOSPreparedTouches_r(q->h, q->prep, g) != 1)
                    q->hit = true;
            },
            &q);
        GEOSPreparedGeom_destroy_r(h, q.prep);
        (q.hit ? r.failed : r.passed) += 1;
    }
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(h, g);
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {1000, 10000});
    QTemporaryDir dir;
    platform::core::MessageScript quiet;
    std::vector<double> one, all;
    GEOSContextHandle_t h = GEOS_init_r();
    for (int n : sizes) {
        const QString path = bench::copyPlanDatabase(dir, QStringLiteral("plan%1.mdb").arg(n));
        if (path.isEmpty())
            return 1;
        std::vector<Right> rights;
        {
            auto c = Connection::create();
            c->openFile(path, QString());
            rights = fill(*c, n);
        }
        const Timed o = bench::warmBest([&] { return oneCheck(path, rights); });
        const Timed a = bench::warmBest([&] { return everyRight(path, rights); });
        const Timed g = bench::warmBest([&] { return geosPass(h, rights); });
        one.push_back(o.ms);
        all.push_back(a.ms);
        std::printf("%6d rights: one check %.3f ms; every right %.1f ms (%lld overlap, %lld "
                    "pass), GEOS STRtree + prepared %.1f ms (%lld overlap): %.2fx GEOS "
                    "(goal <= 1x)\n",
                    n, o.ms, a.ms, a.failed, a.passed, g.ms, g.failed, a.ms / g.ms);
    }
    GEOS_finish_r(h);
    if (sizes.size() > 1) {
        std::printf("one check, %d -> %d rights: %.2fx (goal < 2x)\n", sizes.front(),
                    sizes.back(), one.back() / one.front());
        std::printf("every right, %d -> %d rights: %.2fx (%.1fx the rights)\n", sizes.front(),
                    sizes.back(), all.back() / all.front(),
                    double(sizes.back()) / sizes.front());
    }
    return 0;
}
