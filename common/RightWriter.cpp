/*
 * Stores one right at a time into a right table. write either adds a main row through a lazily
 * opened, empty keyset recordset, or reopens the existing main row by key and zoning. It then
 * optionally rewrites the boundary and box, applies the caller's fill, and replaces the mineral
 * rows, numbering them from 2. A transaction is opened per right only in PerRight mode, and it is
 * committed only after every row is stored, so any refusal returns before the commit. The writer
 * caches the table's largest QT_SEQUENCE across writes and raises it after each added right;
 * writeRight wraps a single use.
 */
#include "common/RightWriter.h"

#include "common/CoordText.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"

#include <algorithm>

namespace common {

using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

namespace {

// Fills and stores one row; a refused value leaves it unstored.
bool put(Recordset& rs, const RowFill& fill) {
    // A refusing fill may leave an addNew or edit open. Cancelling it keeps the shared adder
    // recordset usable for the next right. When there is no fill, the row is stored as it stands.
    if (fill && !fill(rs)) {
        if (rs.editPending())
            rs.cancelUpdate();
        return false;
    }
    rs.update();
    return true;
}

void putBoundary(Recordset& rs, const RightTableInfo& t, const QString& text) {
    ZB_Box box{};
    // When the text yields no box, the stored box columns stay untouched, but the coordinate text
    // is still written.
    if (Get_ZB_Range(text, t.miningLayout, box)) {
        const QStringList fields = boxFields();
        for (int i = 0; i < 4; ++i)
            rs.field(fields[i]).setValue(box[static_cast<size_t>(i)]);
    }
    rs.field(QString::fromLatin1(kCoordinateField)).setValue(text);
}

} // namespace

RightTableWriter::RightTableWriter(platform::db::Connection& conn, const RightTableInfo& table,
                                   Levels levels)
    : m_conn(conn), m_table(table), m_levels(levels) {}

Recordset& RightTableWriter::adder() {
    // The where clause is never true, so the query fetches no rows; the recordset only adds them.
    // It is opened on first use and reused by every later write.
    if (!m_adder.isOpen())
        m_adder.open(QStringLiteral("select * from %1 where 1=0").arg(m_table.table), m_conn,
                     CursorType::Keyset, LockType::Optimistic);
    else if (m_adder.editPending())
        m_adder.cancelUpdate(); // a row left by a write that failed half-way
    return m_adder;
}

std::optional<StoredRight> RightTableWriter::write(const RightRows& rows) {
    const RightTableInfo& t = m_table;
    // An empty key means a new right; addAs has an effect only on this path.
    const bool adding = rows.key.isEmpty();
    std::optional<platform::db::Transaction> tx;
    if (m_levels == Levels::PerRight)
        tx.emplace(m_conn);
    StoredRight out;
    Recordset found;
    Recordset* rs = &found;
    if (adding) {
        rs = &adder();
        rs->addNew();
        if (rows.addAs) {
            out = *rows.addAs;
        } else {
            // The table maximum is read once per writer. If the table holds 41, the first new
            // right gets 42, and the update after the commit raises the cache so the next new
            // right gets 43.
            if (!m_seqKnown) {
                m_maxSeq = Get_MaxSeq(m_conn, t.table);
                m_seqKnown = true;
            }
            out.key = Get_GUID();
            out.seq = m_maxSeq + 1;
        }
        rs->field(QStringLiteral("ITEM_UID")).setValue(out.key);
        rs->field(QStringLiteral("FAQ_UID")).setValue(rows.faqUid);
        rs->field(QStringLiteral("QT_SEQUENCE")).setValue(out.seq);
        rs->field(QStringLiteral("ID_MINE_NO")).setValue(1);
    } else {
        // The key's index finds the row; the zoning only confirms it.
        found.open(QStringLiteral("select * from %1 where ITEM_UID=? and +FAQ_UID=? and %2")
                       .arg(t.table, QLatin1String(kMainRowCondition)),
                   m_conn, CursorType::Keyset, LockType::Optimistic, {rows.key, rows.faqUid});
        // A key with no main row in that zoning throws a DbError instead of returning unset.
        if (found.eof())
            throw DbError({platform::db::ErrNoCurrentRow, QStringLiteral("Zenvora"),
                           QStringLiteral("该项目已不存在。")});
        out.key = rows.key;
        const QVariant seq = found.value(QStringLiteral("QT_SEQUENCE"));
        // When the stored QT_SEQUENCE is Null, seqIfNone is used instead, and the mineral rows
        // then take that value.
        out.seq = seq.isNull() ? rows.seqIfNone : CInt(ToNumber(seq).value_or(0));
    }
    if (rows.boundary)
        putBoundary(*rs, t, *rows.boundary);
    if (!put(*rs, rows.main))
        return std::nullopt;
    // Releases the existing main row before the mineral rows are rewritten; on the add path, found
    // was never opened.
    found.close();

    if (rows.mineralRows) {
        // All stored mineral rows of the right are deleted first, so the new list replaces them
        // entirely. An empty list leaves only the main row.
        m_conn.execute(
            QStringLiteral("delete from %1 where ITEM_UID=? and +FAQ_UID=? and ID_MINE_NO>1")
                .arg(t.table),
            {out.key, rows.faqUid});
        // Numbers follow the list order: three fills give ID_MINE_NO 2, 3 and 4.
        int no = 2;
        for (const RowFill& fill : *rows.mineralRows) {
            Recordset& mr = adder();
            mr.addNew();
            mr.field(QStringLiteral("ITEM_UID")).setValue(out.key);
            mr.field(QStringLiteral("FAQ_UID")).setValue(rows.faqUid);
            mr.field(QStringLiteral("QT_SEQUENCE")).setValue(out.seq);
            mr.field(QStringLiteral("ID_MINE_NO")).setValue(no++);
            if (!put(mr, fill))
                return std::nullopt;
        }
    }
    // Reached only when every fill accepted; an early return leaves the transaction uncommitted.
    if (tx)
        tx->commit();
    // The cache moves only after a complete write and only if it was loaded, which also covers an
    // addAs sequence above the cached maximum.
    if (adding && m_seqKnown)
        m_maxSeq = std::max(m_maxSeq, out.seq);
    return out;
}

std::optional<StoredRight> writeRight(platform::db::Connection& conn, const RightTableInfo& t,
                                      const RightRows& rows) {
    return RightTableWriter(conn, t).write(rows);
}

} // namespace common
