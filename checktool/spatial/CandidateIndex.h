// Candidate rights of one layer of the current zoning, read once from the
// plan database and indexed by their stored boxes, so that the overlap check
// of each right looks only at the rights whose boxes meet its own.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace checktool::spatial {

struct Candidate {
    QString itemUid;
    QString name;
    QString coordinate;
    QString mapNo;
    QString licenceOrType;
    // Stored box as read (an empty field reads as 0): lon start/end, lat start/end.
    double lonStart = 0, lonEnd = 0, latStart = 0, latEnd = 0;
    std::string text; // coordinate as the engine reads it
    // Ring pieces of a mining text (three-digit degree form), split on first use.
    bool split = false;
    std::vector<std::string> pieces;
};

class CandidateIndex {
public:
    // Rows of table (main rows of the zoning only); nameField and extraField
    // are column names of that table, never user input.
    void load(platform::db::Connection& conn, const QString& table, const QString& nameField,
              const QString& extraField, const QString& zoningUid);
    void clear();
    bool loaded() const { return m_loaded; }
    std::size_t size() const { return m_rows.size(); }

    // Rows whose stored box meets box (west, east, south, north) by the
    // check tool's rule (either end inside, or both beyond), in load order.
    void query(const std::array<double, 4>& box, std::vector<std::int32_t>& out);
    Candidate& at(std::int32_t i) { return m_rows[std::size_t(i)]; }

    // Add rows directly (tests and benchmarks build an index without a database).
    void add(Candidate c);
    void build();

private:
    static std::int64_t key(std::int64_t cx, std::int64_t cy) {
        return (cx << 32) ^ (cy & 0xffffffff);
    }
    std::int64_t cellX(double x) const;
    std::int64_t cellY(double y) const;

    std::vector<Candidate> m_rows;
    bool m_loaded = false;
    bool m_built = false;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    std::unordered_map<std::int64_t, std::vector<std::int32_t>> m_cells;
    std::vector<std::int32_t> m_large; // boxes spanning too many cells
    std::vector<std::uint32_t> m_stamp;
    std::uint32_t m_query = 0;
};

// The check tool's box rule on one axis: [lo, hi] of the tested piece
// against a stored start and end.
inline bool boxAxisMeets(double start, double end, double lo, double hi) {
    return (start < lo && end > hi) || (lo <= start && start <= hi) || (lo <= end && end <= hi);
}

} // namespace checktool::spatial
