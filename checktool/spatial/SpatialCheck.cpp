#include "checktool/spatial/SpatialCheck.h"

#include "checktool/spatial/CandidateIndex.h"
#include "checktool/spatial/MineSplit.h"
#include "checktool/spatial/SpatialRules.h"
#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/spatial/geo/Geometry.h"
#include "checktool/spatial/geo/RingText.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "overlap/engine/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace checktool::spatial {

bool isMiningTable(CheckTable table) {
    return table == CheckTable::SettedMining || table == CheckTable::PlannedMining;
}

SpatialRecord SpatialRecord::fromRecordset(platform::db::Recordset& rs) {
    auto field = [&rs](const char* name) {
        const QString n = QString::fromLatin1(name);
        return rs.fieldIndex(n) >= 0 ? rs.text(n) : QString();
    };
    SpatialRecord r;
    r.coordinate = field("NA_AREA_COORDINATE");
    r.longEastStart = field("QT_LONGEAST_START");
    r.longEastEnd = field("QT_LONGEAST_END");
    r.latNorthStart = field("QT_LATNORTH_START");
    r.latNorthEnd = field("QT_LATNORTH_END");
    r.settingType = field("NA_SETTING_TYPE");
    r.itemUid = field("ITEM_UID");
    return r;
}

namespace {

// Right layers in the order they are tested: the layer order.
const std::array<const common::RightTableInfo*, 4>& kLayers = common::rightTablesByLayer();

// Code bases per table: A for the stored box fields, B for the others.
constexpr std::array<int, 5> kBaseA{1009, 2022, 3026, 4015, 5015};
constexpr std::array<int, 5> kBaseB{1021, 2026, 3030, 4019, 5019};
// Offsets from B of the two value-check codes (0: no value checks).
constexpr std::array<int, 5> kValueOffset{5, 6, 0, 7, 0};
// First code of the reasons why a planned right's overlap went untested.
constexpr int kUntestedExploration = 4034;
constexpr int kUntestedMining = 5028;

Untested refusalReason(overlap::GridRefusal r) {
    switch (r) {
    case overlap::GridRefusal::NoArea:
        return Untested::NoArea;
    case overlap::GridRefusal::Unreasonable:
        return Untested::Unreasonable;
    case overlap::GridRefusal::TooLarge:
        return Untested::TooLarge;
    default:
        return Untested::Unreadable;
    }
}

bool inCountry(const Coord_Box& b) {
    auto lon = [](double v) { return v >= 73 && v <= 136; };
    auto lat = [](double v) { return v > 3 && v <= 54; };
    return lon(b[0]) && lon(b[1]) && lat(b[2]) && lat(b[3]);
}

} // namespace

int untestedCode(CheckTable table, Untested why) {
    const int i = int(why);
    if (i < 0 || i >= Untested_Count)
        return 0;
    if (table == CheckTable::PlannedExploration)
        return kUntestedExploration + i;
    if (table == CheckTable::PlannedMining)
        return kUntestedMining + i;
    return 0;
}

bool Box_Value_Differs(double a, double b) {
    return std::fabs(a - b) > 0.01;
}

bool Check_Box_Shape(const Coord_Box& box, bool mining) {
    const double w = std::fabs(box[1] - box[0]);
    const double h = std::fabs(box[3] - box[2]);
    if (mining)
        return w <= 0.8 && h <= 0.5;
    if (w == 0 || h == 0)
        return false;
    return std::max(w, h) / std::min(w, h) <= 50;
}

bool Check_Ring_Cross(const QString& text, bool mining, Work_Stop* stop) {
    const QString area = mining ? Mine_To_Area_Coord(text) : text;
    if (area.isEmpty())
        return false;
    return ringsCross(readRings(area), mining, stop);
}

struct SpatialChecker::Impl {
    platform::db::ConnectionPtr conn;
    QString zoningUid;
    QString zoningText;
    PreparedZoning zoning;
    bool zoningReady = false;
    int mode = Overlap_Blank_Only;
    SpatialReporter* reporter = nullptr;
    overlap::Engine engine;
    std::array<CandidateIndex, 4> layers;
    std::vector<std::int32_t> hits;
    UntestedSet* untested = nullptr; // of the current checkOverlap, may be null

    void mark(Untested why) {
        if (untested)
            (*untested)[std::size_t(why)] = true;
    }

    CandidateIndex& layer(std::size_t i) {
        CandidateIndex& idx = layers[i];
        if (!idx.loaded() && conn)
            idx.load(*conn, kLayers[i]->table, kLayers[i]->nameField, kLayers[i]->licenceOrType,
                     zoningUid);
        return idx;
    }

    // 1 a piece overlaps, 0 none does, -1 undecided: no piece, or a piece
    // the engine could not read and none that overlaps.
    int anyPieceOverlaps(const std::vector<std::string>& pieces) {
        int result = pieces.empty() ? -1 : 0;
        for (const std::string& p : pieces) {
            const int r = engine.Grid_Overlap_Test(p);
            if (r == 1)
                return 1;
            if (r < 0)
                result = -1;
        }
        return result;
    }

    // West, east, south, north in degrees of the checked side's points.
    Coord_Box pieceBox() const {
        const overlap::Overlap_Grid_Rec& a = engine.Overlap_Grid_A;
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        auto take = [&](const std::vector<overlap::Overlap_Point_Rec>& pts) {
            for (const auto& p : pts) {
                const double x = p.X + p.X_Frac * 1e-4, y = p.Y + p.Y_Frac * 1e-4;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        };
        take(a.Points);
        for (const auto& r : a.Rings)
            take(r.Points);
        return {(engine.Grid_Min_X + x0) / 3600, (engine.Grid_Min_X + x1) / 3600,
                (engine.Grid_Min_Y + y0) / 3600, (engine.Grid_Min_Y + y1) / 3600};
    }

    bool layerOverlap(std::size_t li, const Coord_Box& box, const Coord_Box& near,
                      const QString& sel, std::vector<overlap::Check_Area_Rec>* list) {
        CandidateIndex& idx = layer(li);
        idx.query(near, hits);
        if (hits.empty())
            return false;
        engine.Scan_Directions = 2;
        engine.Scan_Density = 2;
        const common::RightTableInfo& L = *kLayers[li];
        bool result = false;
        for (std::int32_t i : hits) {
            Candidate& c = idx.at(i);
            if (c.name.isEmpty() || c.coordinate.isEmpty() || c.itemUid == sel)
                continue;
            bool overlaps;
            if (L.mining()) {
                if (!c.split) {
                    if (Split_Mine_Rings(c.text, c.pieces, DegreeForm::ThreeDigit) < 0)
                        c.pieces.clear();
                    c.split = true;
                }
                // The three-digit form keeps the converted points to the
                // fraction of a second: the area as stored. The two-digit
                // form rounds to whole seconds and would move real overlaps
                // out of reach.
                const int r = anyPieceOverlaps(c.pieces);
                overlaps = r == 1;
                if (r < 0)
                    mark(Untested::CandidateUnreadable);
            } else {
                if (!c.split) {
                    // Plane rights are placed in degrees like every other.
                    c.text = Plane_Area_To_Degree(c.text);
                    c.split = true;
                }
                if (c.text.empty()) {
                    mark(Untested::CandidateUnreadable);
                    continue;
                }
                const overlap::Degree_Box cand{c.lonStart, c.lonEnd, c.latStart, c.latEnd};
                int r = engine.Overlap_Pre_Check(box, cand, c.text);
                if (r != 1)
                    r = engine.Grid_Overlap_Test(c.text);
                if (r < 0)
                    mark(Untested::CandidateUnreadable);
                overlaps = r == 1;
            }
            if (!overlaps)
                continue;
            result = true;
            if (list)
                list->push_back({L.layerName, c.coordinate, c.name, c.mapNo, c.itemUid,
                                 c.licenceOrType, overlap::kCandidateColour, L.mining()});
        }
        return result;
    }
};

SpatialChecker::SpatialChecker(platform::db::ConnectionPtr plan, QString zoningUid)
    : d(std::make_unique<Impl>()) {
    d->conn = std::move(plan);
    d->zoningUid = std::move(zoningUid);
    // The engine reads values with the shared runtime's rules.
    overlap::NumberHooks hooks;
    hooks.val = [](std::string_view v) {
        return common::Val(QString::fromUtf8(v.data(), qsizetype(v.size())));
    };
    hooks.fixed8 = [](double x) {
        return common::Format(x, QStringLiteral("0.00000000")).toStdString();
    };
    d->engine.setNumberHooks(std::move(hooks));
    d->engine.setUnreasonableAreaHandler([this] {
        if (d->reporter)
            d->reporter->unreasonableArea();
    });
}

SpatialChecker::~SpatialChecker() = default;

void SpatialChecker::setZoningCoordText(const QString& text) {
    // Callers set it per record: read the zoning's ring only when it changes.
    if (d->zoningReady && text == d->zoningText)
        return;
    d->zoningText = text;
    d->zoning = prepareZoning(text);
    d->zoningReady = true;
}
const QString& SpatialChecker::zoningCoordText() const {
    return d->zoningText;
}
void SpatialChecker::setOverlapMode(int mode) {
    d->mode = mode;
}
int SpatialChecker::overlapMode() const {
    return d->mode;
}
void SpatialChecker::setReporter(SpatialReporter* reporter) {
    d->reporter = reporter;
}

void SpatialChecker::reloadCandidates() {
    for (CandidateIndex& idx : d->layers)
        idx.clear();
}

bool SpatialChecker::checkOverlap(const QString& text, bool mining, const QString& sel,
                                  std::vector<overlap::Check_Area_Rec>* list,
                                  UntestedSet* untested) {
    d->untested = untested;
    struct Reset {
        Impl* d;
        ~Reset() { d->untested = nullptr; }
    } reset{d.get()};
    std::vector<std::string> pieces;
    if (mining) {
        if (Split_Mine_Rings(text.toStdString(), pieces, DegreeForm::ThreeDigit) < 0)
            pieces.clear();
    } else {
        std::string degrees = Plane_Area_To_Degree(text.toStdString());
        if (!degrees.empty())
            pieces.push_back(std::move(degrees));
    }
    // A text the engine gets no piece from has been tested against nothing.
    if (pieces.empty())
        d->mark(Untested::Unreadable);
    std::array<bool, 4> hit{};
    for (const std::string& piece : pieces) {
        if (!d->engine.Area_To_Grid(piece, true)) {
            d->mark(refusalReason(d->engine.gridARefusal()));
            continue;
        }
        // The piece's box from the points the engine has just read, to the
        // ten-thousandth of a second; stored boxes are rounded to whole
        // seconds, so candidates are looked for a second farther out.
        const Coord_Box box = d->pieceBox();
        const Coord_Box near{box[0] - 1.0 / 3600, box[1] + 1.0 / 3600, box[2] - 1.0 / 3600,
                             box[3] + 1.0 / 3600};
        // Mode 1 tests new rights in blank ground against every right; mode
        // 2 tests every planned right against the planned layers only, so
        // that a right kept from an existing one is not reported against it.
        const std::size_t first = d->mode == Overlap_Blank_Only ? 0 : 2;
        for (std::size_t li = first; li < kLayers.size(); ++li)
            if (d->layerOverlap(li, box, near, sel, list))
                hit[li] = true;
    }
    return hit[0] || hit[1] || hit[2] || hit[3];
}

void SpatialChecker::check(const SpatialRecord& rec, CheckTable table, std::vector<int>& codes) {
    check(rec, table, [&codes](int code) { codes.push_back(code); });
}

void SpatialChecker::check(const SpatialRecord& rec, CheckTable table, const CodeSink& add,
                           Work_Stop* stop) {
    const int t = int(table) - 1;
    if (t < 0 || t > 4)
        return;
    const int A = kBaseA[std::size_t(t)];
    const int B = kBaseB[std::size_t(t)];
    const bool mining = isMiningTable(table);
    const QString& text = rec.coordinate;

    if (text.isEmpty()) {
        add(B + 0);
        return;
    }
    Coord_Box box;
    if (Get_Coord_Box(text, mining, box) != 1 || box[0] == -1) {
        add(B + 2);
        return;
    }
    const std::array<const QString*, 4> stored{&rec.longEastStart, &rec.longEastEnd,
                                               &rec.latNorthStart, &rec.latNorthEnd};
    for (int i = 0; i < 4; ++i)
        if (Box_Value_Differs(common::Val(*stored[std::size_t(i)]), box[std::size_t(i)]))
            add(A + i);

    // An area text's rings are read once for both ring tests.
    std::optional<ReadRings> areaRings;
    auto rings = [&]() -> const ReadRings& {
        if (!areaRings)
            areaRings = readRings(text);
        return *areaRings;
    };
    if (!inCountry(box))
        add(B + 1);
    else if (!Check_Box_Shape(box, mining))
        add(B + 3);
    else if (mining ? Check_Ring_Cross(text, mining, stop) : ringsCross(rings(), false, stop))
        add(B + 4);

    if (table != CheckTable::Zoning &&
        !(mining ? Coord_Overlaps_Zoning(text, mining, d->zoning, stop)
                 : ringsOverlapZoning(rings(), d->zoning, stop)))
        add(B + 5);

    if (table == CheckTable::PlannedExploration || table == CheckTable::PlannedMining) {
        if (d->mode != Overlap_Blank_Only || rec.settingType == QStringLiteral("空白区新设")) {
            UntestedSet untested{};
            if (checkOverlap(text, table == CheckTable::PlannedMining, rec.itemUid, nullptr,
                             &untested))
                add(B + 6);
            // Refused pieces and unread candidates are no pass: say so.
            for (int i = 0; i < Untested_Count; ++i)
                if (untested[std::size_t(i)])
                    add(untestedCode(table, Untested(i)));
        }
    }

    const int v = kValueOffset[std::size_t(t)];
    if (v != 0) {
        if (!Check_Coord_DMS(text))
            add(B + v);
        if (!Check_Coord_Plane(text))
            add(B + v + 1);
    }
}

} // namespace checktool::spatial
