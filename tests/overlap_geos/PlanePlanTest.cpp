// The main program's overlap check on a generated plan whose rights of all
// four tables are stored in plane and in degree coordinates, overlapping,
// touching and apart: one right at a time (candidate queries) and the whole
// zoning at once (rights read once) report for every right exactly the
// rights whose interiors GEOS finds meeting its own, on the rings in degrees
// as the shared conversion writes them, and never leave a right untested.
#include "Shapes.h"

#include "common/CoordText.h"
#include "common/RightTables.h"
#include "overlap/Overlap.h"
#include "overlap/OverlapCheck.h"
#include "platform/core/Notify.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RingTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

using shapes::Area;
using shapes::Tick;

const QString kZone = QStringLiteral("PLANEZONING00000000000000000001");

// A packed degree value as the engine reads it (ddd.mmssffff), in ticks.
Tick ticksOf(const std::string& v) {
    const std::size_t dot = v.find('.');
    std::string frac = dot == std::string::npos ? std::string() : v.substr(dot + 1);
    frac.resize(8, '0');
    return std::stoll(v.substr(0, dot)) * shapes::kDeg + std::stoll(frac.substr(0, 2)) * 600000 +
           std::stoll(frac.substr(2, 2)) * shapes::kSec + std::stoll(frac.substr(4, 4));
}

// The first ring of an area-layout text in degrees.
Area areaOf(const std::string& text) {
    std::vector<std::string> f;
    std::size_t pos = 0;
    for (std::size_t c; (c = text.find(',', pos)) != std::string::npos; pos = c + 1)
        f.push_back(text.substr(pos, c - pos));
    shapes::Ring r;
    const int n = std::stoi(f.at(1));
    for (int i = 0; i < n; ++i)
        r.push_back({ticksOf(f.at(2 + 2 * std::size_t(i))), ticksOf(f.at(3 + 2 * std::size_t(i)))});
    if (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y)
        r.pop_back();
    return Area{{r}};
}

struct Right {
    std::size_t layer = 0;
    QString uid;
    QString text;
    bool plane = false;
    std::vector<Area> rings; // in degrees, one area per ring
};

// The rings of a stored text in degrees, through the shared conversions
// (plane points of either layout to packed degrees).
std::vector<Area> ringsOf(const QString& text, bool mining) {
    const overlap::MineRingOptions options = overlap::mainProgramMineOptions();
    std::vector<std::string> texts;
    if (mining)
        overlap::Mine_To_Area_Rings(text.toStdString(), texts, options);
    else
        texts.push_back(overlap::Plane_Area_To_Degree(text.toStdString(), options));
    std::vector<Area> out;
    for (const std::string& t : texts)
        out.push_back(areaOf(t));
    return out;
}

class PlanePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        std::mt19937 rng(20261217);
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        const auto& tables = common::rightTablesByLayer();
        // Plane rights in zone 39 of 3 degrees on a lattice of 1 km (some
        // moved by 250 m), sides of 0.7 to 2.8 km, so that many share edges
        // or corners; degree rights on a lattice of 30 seconds over the same
        // ground. Most exploration rights are plane ones.
        const Tick unit = 30 * shapes::kSec, west0 = Tick(116.33 * shapes::kDeg),
                   south0 = Tick(36.10 * shapes::kDeg);
        platform::db::Transaction tx(*plan.conn());
        for (int i = 0; i < 320; ++i) {
            Right r;
            r.layer = std::size_t(i % 4);
            const bool mining = tables[r.layer]->mining();
            r.plane = mining ? i % 3 == 1 : i % 5 != 0;
            std::vector<std::vector<std::pair<std::string, std::string>>> rings;
            const int ringCount = mining && i % 7 == 3 ? 2 : 1;
            for (int k = 0; k < ringCount; ++k) {
                std::vector<std::pair<std::string, std::string>> pts;
                if (r.plane) {
                    const long x = 4000000 + pick(0, 55) * 1000 + pick(0, 1) * 250;
                    const long y = 39440000 + pick(0, 60) * 1000;
                    const long h = pick(1, 4) * 700, w = pick(1, 4) * 700;
                    for (auto [px, py] : {std::pair{x, y}, {x, y + w}, {x + h, y + w}, {x + h, y}})
                        pts.emplace_back(std::to_string(px), std::to_string(py));
                } else {
                    const Tick w = west0 + pick(0, 80) * unit, s = south0 + pick(0, 60) * unit;
                    const Tick e = w + pick(1, 4) * unit, n = s + pick(1, 4) * unit;
                    pts = {{shapes::packed(w), shapes::packed(s)},
                           {shapes::packed(e), shapes::packed(s)},
                           {shapes::packed(e), shapes::packed(n)},
                           {shapes::packed(w), shapes::packed(n)}};
                }
                rings.push_back(pts);
            }
            r.uid = QStringLiteral("P%1").arg(i, 30, 10, QLatin1Char('0'));
            r.text = testsupport::storedRingText(rings, mining);
            r.rings = ringsOf(r.text, mining);
            ASSERT_EQ(r.rings.size(), std::size_t(ringCount)) << r.text.toStdString();
            common::ZB_Box b{};
            ASSERT_TRUE(common::Get_ZB_Range(r.text, mining, b)) << r.text.toStdString();
            const common::RightTableInfo& t = *tables[r.layer];
            plan.conn()->execute(
                QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                               "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                               "QT_LATNORTH_END, NA_AREA_COORDINATE) "
                               "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(t.table, t.nameField, t.licenceOrType),
                {r.uid, kZone, QStringLiteral("区%1").arg(i), QStringLiteral("J50E%1").arg(i),
                 QStringLiteral("C%1").arg(i), b[0], b[1], b[2], b[3], r.text});
            rights.push_back(std::move(r));
        }
        tx.commit();
        // What GEOS finds for each right, and what the plan holds.
        for (const Right& r : rights) {
            std::set<QString>& e = expected[r.uid];
            for (const Right& c : rights) {
                if (c.uid == r.uid)
                    continue;
                bool meet = false;
                for (const Area& a : r.rings)
                    for (const Area& b : c.rings)
                        meet = meet || geos.interiorsIntersect(a, b);
                if (meet) {
                    e.insert(c.uid);
                    planeExplorationPairs += !tables[r.layer]->mining() && r.plane;
                } else if (touches(r, c)) {
                    ++touchingPairs;
                }
            }
        }
    }

    bool touches(const Right& r, const Right& c) const {
        for (const Area& a : r.rings)
            for (const Area& b : c.rings) {
                GEOSGeometry* ga = geos.polygon(a);
                GEOSGeometry* gb = geos.polygon(b);
                const bool t = GEOSTouches_r(geos.h, ga, gb) == 1;
                geos.destroy(ga);
                geos.destroy(gb);
                if (t)
                    return true;
            }
        return false;
    }

    // The report of one right against what GEOS finds.
    void compare(const overlap::Check_Area_Rec& tested, const overlap::OverlapReport& rep) {
        std::set<QString> found;
        for (std::size_t k = 1; k < rep.areas.size(); ++k)
            found.insert(rep.areas[k].Item_UID);
        const std::set<QString>& want = expected[tested.Item_UID];
        EXPECT_EQ(found, want) << tested.Coord_Text.toStdString();
        EXPECT_TRUE(rep.untested.isEmpty()) << tested.Coord_Text.toStdString() << "\n"
                                            << rep.text.toStdString();
        EXPECT_EQ(rep.verdict, want.empty() ? overlap::Verdict::Passed : overlap::Verdict::Failed)
            << rep.text.toStdString();
        ++checked;
    }

    testsupport::PlanFixture plan;
    shapes::Geos geos;
    platform::core::MessageScript quiet;
    std::vector<Right> rights;
    std::map<QString, std::set<QString>> expected;
    int planeExplorationPairs = 0, touchingPairs = 0, checked = 0;
};

TEST_F(PlanePlanTest, OneRightAtATimeReportsWhatGeosFinds) {
    const auto& layers = overlap::overlapLayers();
    const auto& tables = common::rightTablesByLayer();
    for (const Right& r : rights) {
        overlap::CandidateRow row;
        row.uid = r.uid;
        row.coord = r.text;
        row.name = QStringLiteral("区");
        const overlap::Check_Area_Rec tested =
            overlap::testedRight(row, layers[r.layer].layerName, tables[r.layer]->mining());
        overlap::OverlapCheck check(plan.conn(), kZone);
        compare(tested, check.run(tested));
    }
    EXPECT_EQ(checked, int(rights.size()));
    // The plan holds overlaps of plane exploration rights, and neighbours
    // that only touch.
    EXPECT_GT(planeExplorationPairs, 40);
    EXPECT_GT(touchingPairs, 20);
    EXPECT_TRUE(quiet.shown().empty());
}

TEST_F(PlanePlanTest, WholeZoningReportsWhatGeosFinds) {
    overlap::OverlapCheck check(plan.conn(), kZone);
    check.checkEveryRight([&](const overlap::Check_Area_Rec& tested,
                              const overlap::OverlapReport& rep) { compare(tested, rep); });
    EXPECT_EQ(checked, int(rights.size()));
    EXPECT_TRUE(quiet.shown().empty());
}

} // namespace
