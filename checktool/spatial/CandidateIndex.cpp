/*
 * Holds candidate rights of one zoning with their coordinate bounds, and finds those whose bounds
 * meet a given box. load reads the rows and builds a uniform grid of cells over the boxes. A row
 * is filed in every cell its box covers, unless the box is non-finite or spans too many cells;
 * then it goes to a list tested on every query. add marks the grid stale, and query rebuilds it
 * first. Per-row stamps keep a row from being tested twice in one query.
 */
#include "checktool/spatial/CandidateIndex.h"

#include "common/Runtime.h"

#include <algorithm>
#include <cmath>

namespace checktool::spatial {

namespace {

// A box spanning more cells than this goes to the list tested every time.
constexpr std::int64_t kMaxCellsPerBox = 64;

} // namespace

void CandidateIndex::clear() {
    m_rows.clear();
    m_cells.clear();
    m_large.clear();
    m_stamp.clear();
    m_loaded = false;
    m_built = false;
}

void CandidateIndex::load(platform::db::Connection& conn, const QString& table,
                          const QString& nameField, const QString& extraField,
                          const QString& zoningUid) {
    // Clearing first means a failed load leaves an empty index with m_loaded false.
    clear();
    // A view named like the table may never end: only a real table is read.
    if (!conn.tableNames().contains(table, Qt::CaseInsensitive))
        throw platform::db::DbError(
            {platform::db::ErrFileNotFound, QStringLiteral("Tralvik"),
             QStringLiteral("规划数据库中没有数据表“%1”(或同名的不是数据表)，无法检查与它的重叠。")
                 .arg(table)});
    // Table and field names are spliced into the text, while the zoning uid is bound as a
    // parameter.
    const QString sql =
        QStringLiteral("SELECT ITEM_UID, %2, NA_AREA_COORDINATE, NA_MAP_NO, %3, "
                       "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END "
                       "FROM %1 WHERE FAQ_UID = ? AND ID_MINE_NO < 2")
            .arg(table, nameField, extraField);
    platform::db::Recordset rs;
    rs.open(sql, conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
            {zoningUid});
    while (!rs.eof()) {
        Candidate c;
        c.itemUid = rs.text(QStringLiteral("ITEM_UID"));
        c.name = rs.text(nameField);
        c.coordinate = rs.text(QStringLiteral("NA_AREA_COORDINATE"));
        c.mapNo = rs.text(QStringLiteral("NA_MAP_NO"));
        // The extra field's value is stored in licenceOrType.
        c.licenceOrType = rs.text(extraField);
        c.lonStart = common::Val(rs.text(QStringLiteral("QT_LONGEAST_START")));
        c.lonEnd = common::Val(rs.text(QStringLiteral("QT_LONGEAST_END")));
        c.latStart = common::Val(rs.text(QStringLiteral("QT_LATNORTH_START")));
        c.latEnd = common::Val(rs.text(QStringLiteral("QT_LATNORTH_END")));
        add(std::move(c));
        rs.moveNext();
    }
    rs.close();
    build();
    // Set only after the read and the build have both finished.
    m_loaded = true;
}

void CandidateIndex::add(Candidate c) {
    // Keeps a std::string copy of the coordinate text next to the QString.
    c.text = c.coordinate.toStdString();
    m_rows.push_back(std::move(c));
    m_built = false;
}

std::int64_t CandidateIndex::cellX(double x) const {
    // floor, not truncation, so a coordinate just left of the origin falls in cell -1 instead of
    // sharing cell 0.
    return std::int64_t(std::floor((x - m_x0) / m_cell));
}
std::int64_t CandidateIndex::cellY(double y) const {
    return std::int64_t(std::floor((y - m_y0) / m_cell));
}

void CandidateIndex::build() {
    m_cells.clear();
    m_large.clear();
    // Stamps start at 0 and the counter at 0, so the first query (counter 1) sees every row as
    // untested.
    m_stamp.assign(m_rows.size(), 0);
    m_query = 0;
    m_built = true;
    if (m_rows.empty())
        return;
    // Cell size: twice the median box side, so that a typical box meets a
    // few cells and a cell holds a few boxes.
    std::vector<double> sides;
    sides.reserve(m_rows.size());
    double x0 = INFINITY, y0 = INFINITY;
    for (const Candidate& c : m_rows) {
        sides.push_back(
            std::max(std::fabs(c.lonEnd - c.lonStart), std::fabs(c.latEnd - c.latStart)));
        x0 = std::min({x0, c.lonStart, c.lonEnd});
        y0 = std::min({y0, c.latStart, c.latEnd});
    }
    // Median box side: with sides 0.01, 0.02 and 0.5 the median is 0.02, giving cells of 0.04. A
    // non-finite or near-zero median falls back to 0.01.
    std::nth_element(sides.begin(), sides.begin() + std::ptrdiff_t(sides.size() / 2), sides.end());
    const double median = sides[sides.size() / 2];
    m_cell = std::isfinite(median) && median > 1e-6 ? 2 * median : 0.01;
    m_x0 = std::isfinite(x0) ? x0 : 0;
    m_y0 = std::isfinite(y0) ? y0 : 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Candidate& c = m_rows[i];
        const double lo = std::min(c.lonStart, c.lonEnd), hi = std::max(c.lonStart, c.lonEnd);
        const double so = std::min(c.latStart, c.latEnd), no = std::max(c.latStart, c.latEnd);
        // A box with a non-finite bound cannot be placed in cells and is tested on every query
        // instead.
        if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(so) || !std::isfinite(no)) {
            m_large.push_back(std::int32_t(i));
            continue;
        }
        const std::int64_t cx0 = cellX(lo), cx1 = cellX(hi), cy0 = cellY(so), cy1 = cellY(no);
        // A box 9 cells wide and 8 high covers 72 cells, which is over 64, so it goes to the large
        // list.
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCellsPerBox) {
            m_large.push_back(std::int32_t(i));
            continue;
        }
        for (std::int64_t cx = cx0; cx <= cx1; ++cx)
            for (std::int64_t cy = cy0; cy <= cy1; ++cy)
                m_cells[key(cx, cy)].push_back(std::int32_t(i));
    }
}

void CandidateIndex::query(const std::array<double, 4>& box, std::vector<std::int32_t>& out) {
    out.clear();
    if (!m_built)
        build();
    if (m_rows.empty())
        return;
    auto consider = [&](std::int32_t i) {
        // A row filed in several cells is tested once per query, because its stamp matches the
        // current counter.
        if (m_stamp[std::size_t(i)] == m_query)
            return;
        m_stamp[std::size_t(i)] = m_query;
        const Candidate& c = m_rows[std::size_t(i)];
        if (boxAxisMeets(c.lonStart, c.lonEnd, box[0], box[1]) &&
            boxAxisMeets(c.latStart, c.latEnd, box[2], box[3]))
            out.push_back(i);
    };
    // When the counter wraps to 0, all stamps are cleared and counting restarts at 1; otherwise
    // rows still stamped 0 would be skipped.
    if (++m_query == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_query = 1;
    }
    // A stored box that meets the piece's box by the rule above also meets
    // it as an interval, so the cells the piece's box covers hold it.
    const double lo = std::min(box[0], box[1]), hi = std::max(box[0], box[1]);
    const double so = std::min(box[2], box[3]), no = std::max(box[2], box[3]);
    const std::int64_t cx0 = cellX(lo), cx1 = cellX(hi), cy0 = cellY(so), cy1 = cellY(no);
    const double cells = double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1);
    // When the box covers more cells than there are rows, or its bounds are not finite, scanning
    // every row costs less. The large list is included in that scan.
    if (!std::isfinite(cells) || cells > double(m_rows.size())) {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            consider(std::int32_t(i));
    } else {
        for (std::int64_t cx = cx0; cx <= cx1; ++cx)
            for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
                const auto it = m_cells.find(key(cx, cy));
                if (it != m_cells.end())
                    for (std::int32_t i : it->second)
                        consider(i);
            }
        for (std::int32_t i : m_large)
            consider(i);
    }
    // Sorting gives row order whatever order the cells were visited in.
    std::sort(out.begin(), out.end());
}

} // namespace checktool::spatial
