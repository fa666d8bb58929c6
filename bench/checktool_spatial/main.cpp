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

#include "bench/support/BenchSupport.h"
#include "bench/support/GeosPass.h"
#include "common/RightTables.h"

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

// The check tool's table of each right table (in the order of the layers).
CheckTable checkTable(std::size_t layer) {
    return CheckTable(int(layer) + int(CheckTable::SettedExploration));
}

// The rights of bench::fillRightGrid and the zoning's boundary around them,
// with a point every minute, as digitised ones are.
void fill(Connection& c, int rights, QString& zoningText) {
    bench::fillRightGrid(c, kZoning, rights);
    const int w = int(std::ceil(std::sqrt(double(rights))));
    const int x0 = 116 * 60, y0 = 36 * 60;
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
    const auto& tables = common::rightTablesByLayer();
    for (std::size_t ti = 0; ti < tables.size(); ++ti) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE FAQ_UID = ? ORDER BY QT_SEQUENCE")
                    .arg(tables[ti]->table),
                *conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {kZoning});
        std::vector<int> codes;
        while (!rs.eof()) {
            codes.clear();
            checker.check(SpatialRecord::fromRecordset(rs), checkTable(ti), codes);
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
    for (const common::RightTableInfo* t : common::rightTablesByLayer()) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT ITEM_UID, NA_AREA_COORDINATE FROM %1 WHERE FAQ_UID = ?")
                    .arg(t->table),
                *conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {kZoning});
        for (; !rs.eof(); rs.moveNext()) {
            Right r;
            r.uid = rs.text(QStringLiteral("ITEM_UID"));
            r.text = rs.text(QStringLiteral("NA_AREA_COORDINATE"));
            r.mining = t->mining();
            r.planned = !t->setted();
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
    std::vector<bench::GeosRight> rings;
    for (const Right& r : rights)
        rings.push_back({r.ring, r.planned});
    const PassResult tool = bench::warmBest([&] { return toolPass(checker, rights); });
    const bench::GeosResult geos =
        bench::warmBest([&] { return bench::geosPass(rings, true); });
    std::printf("overlap pass, %d rights: check tool %.1f ms, GEOS STRtree + prepared %.1f ms: "
                "%.2fx GEOS (goal <= 1x); overlapping rights %lld and %lld\n",
                n, tool.ms, geos.ms, tool.ms / geos.ms, tool.overlapping, geos.overlapping);
    return 0;
}
