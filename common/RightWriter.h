// The one writer of a right: its main row, its mineral rows, a new key and
// sequence number, the box from its boundary, all in one transaction and
// without any window. The right windows, the copy dialogs and the mineral
// dialogs store through it; so do imports and conversions.
#pragma once

#include "common/RightTables.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {

// Writes values into one row; false when a value was refused (after its
// message): then nothing of the right is stored.
using RowFill = std::function<bool(platform::db::Recordset&)>;

// Key and QT_SEQUENCE of the right written.
struct StoredRight {
    QString key;
    int seq = 0;
};

// What to write of one right.
struct RightRows {
    QString key;    // "" for a new right
    QString faqUid; // its zoning: written into new rows, confirms the existing ones
    RowFill main;   // the main row's values (none: the row as it is)
    // A new NA_AREA_COORDINATE, written with the box it gives (a text that
    // gives none leaves the stored box). Unset: the stored boundary stays.
    std::optional<QString> boundary;
    // Rows 2 onward, written anew in place of the stored ones, each with the right's key,
    // zoning, QT_SEQUENCE and number. Unset: the stored rows stay.
    std::optional<std::vector<RowFill>> mineralRows;
    // QT_SEQUENCE the mineral rows take when the stored main row has none.
    int seqIfNone = 0;
    // With an empty key: adds the right under this key and QT_SEQUENCE (a
    // conversion keeping what it copies) instead of new ones.
    std::optional<StoredRight> addAs;
};

// Writes rights of one table, one after another: the recordset the rows
// are added through and the table's largest QT_SEQUENCE are set up once,
// at the first right that needs them, and serve every right after. Lives
// within one transaction of the caller (or for a single right): a sequence
// kept past it could be taken meanwhile by another writer.
class RightTableWriter {
public:
    // How a right is kept whole: by a transaction level of its own around
    // each write, or only by the caller's transaction (for a bulk writer
    // that rolls all of it back on any failure or refusal; a savepoint per
    // right would cost as much as the rows themselves).
    enum class Levels { PerRight, CallersOnly };

    RightTableWriter(platform::db::Connection& conn, const RightTableInfo& table,
                     Levels levels = Levels::PerRight);
    // As writeRight.
    std::optional<StoredRight> write(const RightRows& rows);

private:
    platform::db::Recordset& adder();

    platform::db::Connection& m_conn;
    const RightTableInfo& m_table;
    Levels m_levels;
    platform::db::Recordset m_adder; // on no row of the table: adds rows
    int m_maxSeq = 0;
    bool m_seqKnown = false;
};

// Writes the right in one transaction (a level of the caller's, when it
// runs one): an empty key adds a right with a new
// key (32 upper-case hex digits), QT_SEQUENCE one above the whole table's
// largest and ID_MINE_NO 1; a key rewrites the right's main row. Nothing is
// stored when a fill refuses (result unset) or the database fails (throws
// DbError), nor when the key names no right of the zoning (throws).
std::optional<StoredRight> writeRight(platform::db::Connection& conn, const RightTableInfo& table,
                                      const RightRows& rows);

} // namespace common
