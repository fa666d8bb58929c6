// The rights of one zoning in the four right tables, read once and indexed by
// their stored boxes (an R-tree per table), so that checking every right of a
// zoning asks the database nothing per right. A box's candidates are exactly
// the rows that the candidate query of a single check reads, in the same
// order; the engine forms of each row are made once and kept.
#pragma once

#include "common/CoordText.h"
#include "common/RightTables.h"
#include "overlap/Engine.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace overlap {

// One main row of a right table as the overlap check reads it.
struct CandidateRow {
    QString uid, name, mapNo, attr, coord;
    int mineNo = 1;
    std::optional<double> w, e, s, n; // stored box, decimal degrees

    bool hasBox() const { return w && e && s && n; }

    // Engine forms, made on first use: one area-layout text per ring (the
    // text itself, plane points in degrees, for an exploration right) with
    // the box of each ring and the ring as the engine reads it. ringCount
    // < 1: the text yields no ring (an unreadable text or a plane point in
    // no zone gives -1).
    struct Rings {
        int ringCount = 0;
        std::vector<std::string> texts;
        std::vector<std::optional<common::ZB_Box>> boxes;
        std::vector<Parsed_Area> parsed;
    };
    const Rings& rings(bool mining, const Engine& engine) const;
    // The entry of the hit list: the name, "  区域坐标: " and the listing.
    const QString& hitEntry(bool mining) const;

private:
    struct Derived;
    Derived& derived() const;
    mutable std::shared_ptr<Derived> m_derived;
};

// The columns both ways of checking select from a right table (placed
// before its FROM), and the row read from them.
QString candidateColumns(const common::RightTableInfo& table);
CandidateRow candidateFromRow(const QVariant* values);
// A stored number; none for Null or a text that is not one.
std::optional<double> storedNumber(const QVariant& value);

// The order in which candidates are tested and hits listed: by the stored
// box (west, east, south, north), then key and row number.
bool candidateBefore(const CandidateRow& a, const CandidateRow& b);

// The ring texts of a stored coordinate text, as both ways of checking read
// them: the mining layout split into one area-layout text per ring, plane
// points of either layout turned into packed degrees.
CandidateRow::Rings readRings(const QString& coord, bool mining, const Engine& engine);

class ZoningIndex {
public:
    ZoningIndex();
    ~ZoningIndex();
    ZoningIndex(ZoningIndex&&) noexcept;
    ZoningIndex& operator=(ZoningIndex&&) noexcept;

    // Reads the main rows of the zoning from each of the four tables (in the
    // order of the overlap layers) with the rings of each. A table that
    // cannot be read keeps the database's text as its error and no rows.
    // `engine` reads the rings (its number hooks).
    void load(platform::db::Connection& conn, const QString& zoningUid, const Engine& engine);

    // Table i in the order of overlapLayers().
    const std::vector<CandidateRow>& rows(std::size_t table) const;
    // Empty when the table was read; the database's text otherwise.
    const QString& error(std::size_t table) const;
    // Rows of table i whose stored box meets west..east x south..north (all
    // four bounds present, closed intervals), in candidateBefore order.
    void query(std::size_t table, double west, double east, double south, double north,
               std::vector<const CandidateRow*>& out) const;
    // The same for the four tables at once.
    void query(double west, double east, double south, double north,
               std::array<std::vector<const CandidateRow*>, 4>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace overlap
