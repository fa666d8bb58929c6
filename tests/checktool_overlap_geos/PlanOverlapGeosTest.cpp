// A generated plan of rights of all four tables, in degree and plane
// coordinates, overlapping, touching and apart: the check tool's overlap
// check reports for every planned right exactly the rights whose interiors
// GEOS finds meeting its own, on the same rings (plane rings as the tool
// turns them into degrees, to the fraction of a second).
#include "checktool/spatial/MineSplit.h"
#include "checktool/spatial/SpatialCheck.h"
#include "checktool/spatial/geo/CheckCoord.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RingTexts.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace checktool::spatial;

namespace {

const QString kZoningUid = QStringLiteral("GEOSZONING0000000000000000000001");

struct Table {
    const char* name;
    const char* nameField;
    const char* extraField;
    bool mining;
    bool planned;
};
const Table kTables[] = {
    {"DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "ID_LICENCEID", false, false},
    {"DB_SETTED_MINING", "NA_MINE_NAME", "ID_LICENCEID", true, false},
    {"DB_PLAN_PERAMBULATE", "NA_ITEM_NAME", "NA_SETTING_TYPE", false, true},
    {"DB_PLAN_MINING", "NA_MINE_NAME", "NA_SETTING_TYPE", true, true},
};

// Degrees as ticks of 1/10000 second, written as a packed degree value.
std::string packed(std::int64_t ticks) {
    const std::int64_t deg = ticks / 36000000, rem = ticks % 36000000;
    const std::int64_t mm = rem / 600000, ss = (rem % 600000) / 10000, frac = rem % 10000;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%" PRId64 ".%02" PRId64 "%02" PRId64 "%04" PRId64, deg, mm, ss,
                  frac);
    return buf;
}

// A packed degree value as the engine reads it, in ticks.
std::int64_t ticksOf(const std::string& v) {
    const std::size_t dot = v.find('.');
    std::string frac = dot == std::string::npos ? std::string() : v.substr(dot + 1);
    frac.resize(8, '0');
    return std::stoll(v.substr(0, dot)) * 36000000 + std::stoll(frac.substr(0, 2)) * 600000 +
           std::stoll(frac.substr(2, 2)) * 10000 + std::stoll(frac.substr(4, 4));
}

using Ring = std::vector<std::pair<double, double>>; // ticks

// The rings of an area-layout text in degrees (one text per ring here).
Ring ringOf(const std::string& text) {
    std::vector<std::string> f;
    std::size_t pos = 0;
    for (std::size_t c; (c = text.find(',', pos)) != std::string::npos; pos = c + 1)
        f.push_back(text.substr(pos, c - pos));
    Ring r;
    const int n = std::stoi(f.at(1));
    for (int i = 0; i < n; ++i)
        r.emplace_back(double(ticksOf(f.at(2 + 2 * std::size_t(i)))),
                       double(ticksOf(f.at(3 + 2 * std::size_t(i)))));
    return r;
}

struct Right {
    int table = 0;
    QString uid;
    QString text;
    bool plane = false;
    std::vector<Ring> rings; // in degrees, as the tool reads them
};

// Rings of a right in degrees: the area text with plane points turned into
// degrees, or the mining text split into its rings, in the three-digit form
// (fractions of a second kept).
std::vector<Ring> ringsOf(const QString& text, bool mining) {
    if (!mining)
        return {ringOf(Plane_Area_To_Degree(text.toStdString()))};
    std::vector<std::string> pieces;
    Split_Mine_Rings(text.toStdString(), pieces, DegreeForm::ThreeDigit);
    std::vector<Ring> rings;
    for (const std::string& p : pieces)
        rings.push_back(ringOf(p));
    return rings;
}

struct Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }
    GEOSGeometry* polygon(const Ring& r) const {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, unsigned(r.size() + 1), 2);
        for (std::size_t i = 0; i <= r.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, unsigned(i), r[i % r.size()].first, r[i % r.size()].second);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, cs), nullptr, 0);
    }
    // Do the interiors of any ring of a and any ring of b meet?
    bool meet(const std::vector<Ring>& a, const std::vector<Ring>& b) const {
        for (const Ring& ra : a)
            for (const Ring& rb : b) {
                GEOSGeometry* ga = polygon(ra);
                GEOSGeometry* gb = polygon(rb);
                const bool r = GEOSRelatePattern_r(h, ga, gb, "T********") == 1;
                GEOSGeom_destroy_r(h, ga);
                GEOSGeom_destroy_r(h, gb);
                if (r)
                    return true;
            }
        return false;
    }
};

TEST(PlanOverlapGeos, EveryPlannedRightReportsExactlyTheRightsGeosFinds) {
    Ellipsoid_Flag = true;
    testsupport::PlanFixture plan;
    ASSERT_TRUE(plan.ok());
    std::mt19937 rng(20261217);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // Degree rights on a lattice of 30 seconds (so that many share edges or
    // corners exactly), some moved by a fraction of a second; plane rights in
    // zone 39 of 3 degrees over the same ground, sides on a lattice of 250 m
    // (many shared edges), half of them moved by a few metres, so that some
    // overlap by less than a second.
    const std::int64_t unit = 30 * 10000, west0 = std::int64_t(116.33 * 36000000),
                       south0 = std::int64_t(36.10 * 36000000);
    std::vector<Right> rights;
    platform::db::Transaction tx(*plan.conn());
    for (int i = 0; i < 400; ++i) {
        const int t = i % 4;
        const bool mining = kTables[t].mining;
        const bool plane = i % 5 == 0 || (mining && i % 3 == 0);
        std::vector<std::vector<std::pair<std::string, std::string>>> rings;
        const int ringCount = mining && i % 7 == 3 ? 2 : 1;
        for (int k = 0; k < ringCount; ++k) {
            std::vector<std::pair<std::string, std::string>> pts;
            if (plane) {
                const long jitter = i % 2 == 0 ? 1 : 0;
                const long x =
                    4000000 + pick(0, 55) * 1000 + pick(0, 1) * 250 + jitter * pick(0, 30);
                const long y = 39440000 + pick(0, 60) * 1000 + jitter * pick(0, 30);
                const long h = pick(1, 6) * 500, w = pick(1, 6) * 500;
                for (auto [px, py] : {std::pair{x, y}, {x, y + w}, {x + h, y + w}, {x + h, y}})
                    pts.emplace_back(std::to_string(px), std::to_string(py));
            } else {
                const std::int64_t shift = i % 11 == 0 ? pick(1, 9999) : 0;
                const std::int64_t w = west0 + pick(0, 80) * unit + shift,
                                   s = south0 + pick(0, 60) * unit;
                const std::int64_t e = w + pick(1, 4) * unit, n = s + pick(1, 4) * unit;
                if (i % 9 == 4) { // a triangle
                    pts = {{packed(w), packed(s)}, {packed(e), packed(s)}, {packed(w), packed(n)}};
                } else {
                    pts = {{packed(w), packed(s)},
                           {packed(e), packed(s)},
                           {packed(e), packed(n)},
                           {packed(w), packed(n)}};
                }
            }
            rings.push_back(pts);
        }
        Right r;
        r.table = t;
        r.uid = QStringLiteral("R%1").arg(i, 31 - 1, 10, QLatin1Char('0'));
        r.text = testsupport::storedRingText(rings, mining);
        r.plane = plane;
        r.rings = ringsOf(r.text, mining);
        Coord_Box b{};
        ASSERT_EQ(Get_Coord_Box(r.text, mining, b), 1) << r.text.toStdString();
        plan.conn()->execute(
            QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                           "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                           "QT_LATNORTH_END, NA_AREA_COORDINATE) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(kTables[t].name),
                     QString::fromLatin1(kTables[t].nameField),
                     QString::fromLatin1(kTables[t].extraField)),
            {r.uid, kZoningUid, QStringLiteral("矿%1").arg(i), QStringLiteral("J50E%1").arg(i),
             kTables[t].planned ? QStringLiteral("空白区新设") : QStringLiteral("C%1").arg(i), b[0],
             b[1], b[2], b[3], r.text});
        rights.push_back(std::move(r));
    }
    tx.commit();

    Geos geos;
    SpatialChecker checker(plan.conn(), kZoningUid);
    checker.setZoningCoordText(
        QStringLiteral("1,4,116.1000,36.0000,117.1000,36.0000,117.1000,37.0000,116.1000,37.0000,"
                       "0,0,0,"));
    checker.setOverlapMode(Overlap_Blank_Only);
    int tested = 0, reported = 0, touching = 0, planeMiningPairs = 0;
    for (const Right& r : rights) {
        if (!kTables[r.table].planned)
            continue;
        ++tested;
        const bool mining = kTables[r.table].mining;
        // Every candidate whose area meets the checked right's area.
        const std::vector<Ring>& mine = r.rings;
        std::set<QString> expected;
        for (const Right& c : rights) {
            if (c.uid == r.uid)
                continue;
            if (geos.meet(mine, c.rings)) {
                expected.insert(c.uid);
                planeMiningPairs += kTables[c.table].mining && c.plane;
            } else {
                // Count pairs that touch without overlapping, to see the
                // plan holds them.
                GEOSGeometry* a = geos.polygon(mine.front());
                GEOSGeometry* b = geos.polygon(c.rings.front());
                touching += GEOSTouches_r(geos.h, a, b) == 1;
                GEOSGeom_destroy_r(geos.h, a);
                GEOSGeom_destroy_r(geos.h, b);
            }
        }
        std::vector<overlap::Check_Area_Rec> list;
        const bool hit = checker.checkOverlap(r.text, mining, r.uid, &list);
        std::set<QString> found;
        for (const auto& a : list)
            found.insert(a.Item_UID);
        EXPECT_EQ(found, expected) << r.text.toStdString();
        EXPECT_EQ(hit, !expected.empty()) << r.text.toStdString();
        // The record's own check reports the overlap code exactly then.
        std::vector<int> codes;
        SpatialRecord rec;
        rec.coordinate = r.text;
        rec.settingType = QStringLiteral("空白区新设");
        rec.itemUid = r.uid;
        checker.check(rec, mining ? CheckTable::PlannedMining : CheckTable::PlannedExploration,
                      codes);
        const int code = mining ? 5025 : 4025;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), expected.empty() ? 0 : 1)
            << r.text.toStdString();
        reported += !expected.empty();
    }
    // The plan holds all three kinds of neighbours.
    EXPECT_EQ(tested, 200);
    EXPECT_GT(reported, 40);
    EXPECT_LT(reported, tested - 20);
    EXPECT_GT(touching, 20);
    EXPECT_GT(planeMiningPairs, 10);
}

} // namespace
