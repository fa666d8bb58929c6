// The overlap check of the main program on one zoning of 1,000 and of 10,000
// rights (the four right tables, a grid of 3' cells, every seventh planned
// right reaching into its neighbour):
// - one check (candidate query through the box index, raster tests, report)
//   of rights in the middle of the zoning; goal: growth under 2x;
// - every right of the zoning checked with the zoning's rights read once
//   into memory (R-tree of their boxes), next to a GEOS pass over the same
//   rings in the same run (an STRtree of all rights, a prepared geometry per
//   tested right); goal: at most 1x GEOS, growth near-linear. The reading of
//   the zoning is printed apart and with the pass.
//
//   bench_overlap_check [sizes...]
#include "bench/support/BenchSupport.h"
#include "bench/support/GeosPass.h"
#include "common/RightTables.h"
#include "overlap/OverlapCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <vector>

using platform::db::Connection;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");

overlap::Check_Area_Rec tested(const bench::GridRight& r) {
    const common::RightTableInfo& t = *common::rightTablesByLayer()[r.table];
    return {t.layerName, r.text, r.name, r.mapNo, r.uid, QString(), overlap::kTestedColour,
            t.mining()};
}

struct Timed {
    double ms = 0, readMs = 0;
    long long failed = 0, passed = 0;
};

// Rights of the middle row of the zoning, one check each; ms per check.
Timed oneCheck(const QString& path, const std::vector<bench::GridRight>& rights) {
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
        const auto r = check.run(tested(rights[(mid + std::size_t(k)) % rights.size()]));
        (r.verdict == overlap::Verdict::Failed ? t.failed : t.passed) += 1;
    }
    t.ms = double(timer.nsecsElapsed()) / 1e6 / checks;
    return t;
}

// Every right of the zoning checked, its rights read once.
Timed everyRight(const QString& path) {
    auto conn = Connection::create();
    conn->openFile(path, QString(), true);
    Timed t;
    QElapsedTimer timer;
    timer.start();
    overlap::OverlapCheck check(conn, kZoning);
    check.loadZoning();
    t.readMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    check.checkEveryRight([&](const overlap::Check_Area_Rec&, const overlap::OverlapReport& rep) {
        (rep.verdict == overlap::Verdict::Failed ? t.failed : t.passed) += 1;
    });
    t.ms = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {1000, 10000});
    QTemporaryDir dir;
    platform::core::MessageScript quiet;
    std::vector<double> one, all, allRead;
    for (int n : sizes) {
        const QString path = bench::copyPlanDatabase(dir, QStringLiteral("plan%1.mdb").arg(n));
        if (path.isEmpty())
            return 1;
        std::vector<bench::GridRight> rights;
        {
            auto c = Connection::create();
            c->openFile(path, QString());
            rights = bench::fillRightGrid(*c, kZoning, n);
        }
        std::vector<bench::GeosRight> rings;
        for (const bench::GridRight& r : rights) {
            const double w = r.west / 60.0, e = r.east / 60.0, s = r.south / 60.0,
                         no = r.north / 60.0;
            rings.push_back({{{w, s}, {e, s}, {e, no}, {w, no}}, true});
        }
        const Timed o = bench::warmBest([&] { return oneCheck(path, rights); });
        const Timed a = bench::warmBest([&] { return everyRight(path); }, 5);
        const bench::GeosResult g = bench::warmBest([&] { return bench::geosPass(rings, false); }, 5);
        one.push_back(o.ms);
        all.push_back(a.ms);
        allRead.push_back(a.ms + a.readMs);
        std::printf("%6d rights: one check %.3f ms\n", n, o.ms);
        std::printf("        every right: %.1f ms (%lld overlap, %lld pass), GEOS STRtree + "
                    "prepared %.1f ms (%lld overlap): %.2fx GEOS (goal <= 1x)\n",
                    a.ms, a.failed, a.passed, g.ms, g.overlapping, a.ms / g.ms);
        std::printf("        reading the zoning's rights once: %.1f ms; with it %.2fx GEOS\n",
                    a.readMs, (a.ms + a.readMs) / g.ms);
    }
    if (sizes.size() > 1) {
        const double k = double(sizes.back()) / sizes.front();
        std::printf("one check, %d -> %d rights: %.2fx (goal < 2x)\n", sizes.front(),
                    sizes.back(), one.back() / one.front());
        std::printf("every right, %d -> %d rights: %.2fx, with the reading %.2fx (%.1fx the "
                    "rights)\n",
                    sizes.front(), sizes.back(), all.back() / all.front(),
                    allRead.back() / allRead.front(), k);
    }
    return 0;
}
