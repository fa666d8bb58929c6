/*
 * Reads the main rows (ID_MINE_NO below 2) of one zoning from each of the four right tables, sorts
 * each table by candidateBefore, makes each row's ring forms once, and packs the stored boxes of
 * all four tables into one R-tree. A query takes the tree's hits, keeps those that pass the same
 * bound test as the database query, sorts them and maps them back to rows, so each table's
 * candidates come out in candidateBefore order. load must run before any query; a table whose read
 * fails keeps no rows, only the error text.
 */
#include "overlap/ZoningIndex.h"

#include "common/RightTables.h"
#include "overlap/Overlap.h"
#include "overlap/OverlapCheck.h"

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <QVariant>

#include <algorithm>
#include <tuple>

namespace overlap {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Entry = std::pair<Box, std::uint32_t>;
using Tree = bgi::rtree<Entry, bgi::rstar<16>>;

// Built on the first call and then shared by every ring read in this file.
const MineRingOptions& mineOptions() {
    static const MineRingOptions options = mainProgramMineOptions();
    return options;
}

} // namespace

std::optional<double> storedNumber(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? std::optional<double>(x) : std::nullopt;
}

// The column order is the one candidateFromRow reads by index: 0 key, 1 name, 2 map number, 3
// licence or type, 4 coordinates, 5 to 8 the box, 9 ID_MINE_NO.
QString candidateColumns(const common::RightTableInfo& t) {
    return QStringLiteral("ITEM_UID, %1, NA_MAP_NO, %2, NA_AREA_COORDINATE, QT_LONGEAST_START, "
                          "QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END, ID_MINE_NO")
        .arg(t.nameField, t.licenceOrType);
}

// `v` must point at ten values in candidateColumns order.
CandidateRow candidateFromRow(const QVariant* v) {
    CandidateRow r;
    r.uid = v[0].toString();
    r.name = v[1].toString();
    r.mapNo = v[2].toString();
    r.attr = v[3].toString();
    r.coord = v[4].toString();
    r.w = storedNumber(v[5]);
    r.e = storedNumber(v[6]);
    r.s = storedNumber(v[7]);
    r.n = storedNumber(v[8]);
    r.mineNo = v[9].toInt();
    return r;
}

// Mining: fewer than one ring drops every text. Plane: an empty text leaves ringCount 0 with no
// texts; a failed conversion gives -1 with no texts.
CandidateRow::Rings readRings(const QString& coord, bool mining, const Engine& engine) {
    CandidateRow::Rings r;
    if (mining) {
        r.ringCount = Mine_To_Area_Rings(coord.toStdString(), r.texts, mineOptions());
        if (r.ringCount < 1)
            r.texts.clear();
    } else if (!coord.isEmpty()) {
        // Plane points are placed in degrees, as the mining texts' are; a
        // plane point in no zone leaves the text unreadable.
        std::string degrees = Plane_Area_To_Degree(coord.toStdString(), mineOptions());
        if (!degrees.empty()) {
            r.ringCount = 1;
            r.texts.push_back(std::move(degrees));
        } else {
            r.ringCount = -1;
        }
    }
    // boxes and parsed stay index-aligned with texts; a ring whose range cannot be read keeps an
    // empty box in its slot.
    r.boxes.reserve(r.texts.size());
    r.parsed.reserve(r.texts.size());
    for (const std::string& t : r.texts) {
        r.parsed.push_back(engine.Read_Area(t));
        common::ZB_Box b{};
        r.boxes.push_back(common::Get_ZB_Range(QString::fromStdString(t), false, b)
                              ? std::optional<common::ZB_Box>(b)
                              : std::nullopt);
    }
    return r;
}

struct CandidateRow::Derived {
    std::optional<Rings> rings;
    std::optional<QString> hitEntry;
};

// Held by shared_ptr, so copies of a row share one cache; mutable, so const rows can fill it.
CandidateRow::Derived& CandidateRow::derived() const {
    if (!m_derived)
        m_derived = std::make_shared<Derived>();
    return *m_derived;
}

// The first call's `mining` and `engine` fix the cached result; later calls with other arguments
// get the same rings.
const CandidateRow::Rings& CandidateRow::rings(bool mining, const Engine& engine) const {
    Derived& d = derived();
    if (!d.rings)
        d.rings = readRings(coord, mining, engine);
    return *d.rings;
}

// Cached like rings(): the first call's `mining` picks the listing for good.
const QString& CandidateRow::hitEntry(bool mining) const {
    Derived& d = derived();
    if (!d.hitEntry)
        d.hitEntry = name + QStringLiteral("\n  区域坐标: \n") +
                     (mining ? Format_Mine_Coord(coord) : Format_Area_Coord(coord));
    return *d.hitEntry;
}

// A missing bound counts as 0 in the key. Ties go to QString::compare of the key, then to mineNo.
// Example: boxes starting (113.1, 113.2, …) sort before (113.1, 113.3, …).
bool candidateBefore(const CandidateRow& a, const CandidateRow& b) {
    const auto key = [](const CandidateRow& r) {
        return std::make_tuple(r.w.value_or(0), r.e.value_or(0), r.s.value_or(0), r.n.value_or(0));
    };
    const auto ka = key(a), kb = key(b);
    if (ka != kb)
        return ka < kb;
    if (const int c = QString::compare(a.uid, b.uid); c != 0)
        return c < 0;
    return a.mineNo < b.mineNo;
}

// Entries carry the table in their top bits and the row below them (a
// table of a zoning holds far fewer than 2^29 rights).
constexpr int kTableShift = 29;

struct ZoningIndex::Impl {
    struct Table {
        std::vector<CandidateRow> rows; // in candidateBefore order
        QString error;
    };
    std::array<Table, 4> tables;
    Tree tree; // the boxes of all four tables
    // Rows found by a query, as entries.
    mutable std::vector<std::uint32_t> found;

    // Example id 2<<29 | 5 is row 5 of table 2. The four bounds are read without checks; only rows
    // with hasBox enter the tree. The stored, unnormalised bounds are tested, so a row stored east
    // to west passes only where the database's rule passes.
    bool meets(std::uint32_t id, double west, double east, double south, double north) const {
        const CandidateRow& r = tables[id >> kTableShift].rows[id & ((1u << kTableShift) - 1)];
        // The query's own rule: start not east of the box, end not west of
        // it, in both directions.
        return *r.w <= east && *r.e >= west && *r.s <= north && *r.n >= south;
    }
    // Entries whose boxes meet the box, sorted (by table, then row).
    void search(double west, double east, double south, double north) const {
        found.clear();
        // An inverted box, or one with a NaN bound, fails these comparisons and yields no
        // candidates.
        if (!(west <= east) || !(south <= north))
            return;
        const Box box(Point(west, south), Point(east, north));
        tree.query(bgi::intersects(box), boost::make_function_output_iterator([&](const Entry& e) {
                       if (meets(e.second, west, east, south, north))
                           found.push_back(e.second);
                   }));
        // Ids order by table, then by row position, and rows are stored in candidateBefore order,
        // so this order is the query's order.
        std::sort(found.begin(), found.end());
    }
};

ZoningIndex::ZoningIndex() : d(std::make_unique<Impl>()) {}
ZoningIndex::~ZoningIndex() = default;
ZoningIndex::ZoningIndex(ZoningIndex&&) noexcept = default;
ZoningIndex& ZoningIndex::operator=(ZoningIndex&&) noexcept = default;

void ZoningIndex::load(platform::db::Connection& conn, const QString& zoningUid,
                       const Engine& engine) {
    const auto& layers = overlapLayers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Impl::Table& t = d->tables[i];
        t.rows.clear();
        t.error.clear();
        // When several tables carry the layer's name, the last one wins.
        const common::RightTableInfo* info = nullptr;
        for (const common::RightTableInfo* r : common::rightTablesByLayer())
            if (r->layerName == layers[i].layerName)
                info = r;
        try {
            conn.readRows(QStringLiteral("SELECT %1 FROM %2 WHERE FAQ_UID = ? AND ID_MINE_NO < 2")
                              .arg(candidateColumns(*info), info->table),
                          {zoningUid},
                          [&](const QVariant* v, int) { t.rows.push_back(candidateFromRow(v)); });
        } catch (const platform::db::DbError& e) {
            // Rows delivered before the failure are dropped; the table stays empty and keeps the
            // database's text.
            t.rows.clear();
            t.error = e.description();
            continue;
        }
        // Stable, so fully equal rows keep the database's order.
        std::stable_sort(t.rows.begin(), t.rows.end(), candidateBefore);
        const bool mining = info->mining();
        // Every row's rings are made here with this engine, so later calls only read the cache.
        for (const CandidateRow& r : t.rows)
            r.rings(mining, engine); // read once, for testing the row and testing against it
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < d->tables.size(); ++i) {
        const auto& rows = d->tables[i].rows;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const CandidateRow& r = rows[k];
            if (!r.hasBox())
                continue;
            // A box stored east to west still meets a box by the query's
            // rule only where its normalised form does.
            const Point lo(std::min(*r.w, *r.e), std::min(*r.s, *r.n));
            const Point hi(std::max(*r.w, *r.e), std::max(*r.s, *r.n));
            // The id packs table i in the top bits and row k below them.
            entries.emplace_back(Box(lo, hi), std::uint32_t(i << kTableShift | k));
        }
    }
    // The range constructor bulk-loads the tree and replaces any tree from an earlier load.
    d->tree = Tree(entries.begin(), entries.end()); // packed in one go
}

const std::vector<CandidateRow>& ZoningIndex::rows(std::size_t table) const {
    return d->tables[table].rows;
}

const QString& ZoningIndex::error(std::size_t table) const {
    return d->tables[table].error;
}

// One search over all four tables, then only ids of `table` are kept; `out` is cleared first.
void ZoningIndex::query(std::size_t table, double west, double east, double south, double north,
                        std::vector<const CandidateRow*>& out) const {
    out.clear();
    d->search(west, east, south, north);
    for (std::uint32_t id : d->found)
        if ((id >> kTableShift) == table)
            out.push_back(&d->tables[table].rows[id & ((1u << kTableShift) - 1)]);
}

// Each id's top bits pick both the output vector and the table it points into.
void ZoningIndex::query(double west, double east, double south, double north,
                        std::array<std::vector<const CandidateRow*>, 4>& out) const {
    for (auto& v : out)
        v.clear();
    d->search(west, east, south, north);
    for (std::uint32_t id : d->found)
        out[id >> kTableShift].push_back(
            &d->tables[id >> kTableShift].rows[id & ((1u << kTableShift) - 1)]);
}

} // namespace overlap
