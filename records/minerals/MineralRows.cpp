/*
 * Reads and rewrites the mineral rows of one right in one of the four right tables.
 * MineralTable::of takes the table name, code column and the presence of type and reserve columns
 * from the shared right-table description. readMineralRows turns each stored row into box texts.
 * writeMineralRows keeps the rows that hold written content, puts the first into the main row and
 * each later one into a further row, and hands both to writeRight as one job.
 */
#include "records/minerals/MineralRows.h"

#include "common/RecordHelpers.h"
#include "common/RightWriter.h"
#include "common/Runtime.h"

namespace records::minerals {

using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

MineralTable MineralTable::of(common::RightKind kind) {
    const common::RightTableInfo& t = common::rightTable(kind);
    // Braced in MineralTable's member order: table, code column, then the type and reserve flags.
    return {t.table, t.mineralField, t.mineralType, t.mineralReserves};
}
MineralTable MineralTable::settedMining() {
    return of(common::RightKind::SettedMining);
}
MineralTable MineralTable::planMining() {
    return of(common::RightKind::PlannedMining);
}
MineralTable MineralTable::settedExploration() {
    return of(common::RightKind::SettedExploration);
}
MineralTable MineralTable::planExploration() {
    return of(common::RightKind::PlannedExploration);
}

bool MineralRow::written() const {
    for (const QString* s : {&code, &metal, &metalUnit, &ore, &oreUnit})
        if (!common::Trim(*s).isEmpty())
            return true;
    return false;
}

// Unlike written(), nothing is trimmed and the type counts, so a row holding only spaces or only a
// type is used but not written.
bool MineralRow::used() const {
    for (const QString* s : {&code, &type, &metal, &metalUnit, &ore, &oreUnit})
        if (!s->isEmpty())
            return true;
    return false;
}

namespace {

// A stored quantity as its box shows it: two decimals, empty for 0.
QString quantityText(const QVariant& v) {
    const auto n = common::ToNumber(v);
    // A missing or non-numeric value and a stored 0 both give an empty box.
    if (!n || *n == 0)
        return {};
    return common::Format(*n, QStringLiteral("0.00"));
}

} // namespace

std::vector<MineralRow> readMineralRows(platform::db::Connection& conn, const MineralTable& t,
                                        const QString& itemUid, const QString& faqUid) {
    std::vector<MineralRow> rows;
    Recordset rs;
    // The key's index finds the rows; the zoning ("+": no index of its
    // own) only confirms them.
    rs.open(QStringLiteral("select * from %1 where ITEM_UID=? and +FAQ_UID=? order by ID_MINE_NO")
                .arg(t.table),
            conn, CursorType::ForwardOnly, LockType::ReadOnly, {itemUid, faqUid});
    for (; !rs.eof(); rs.moveNext()) {
        MineralRow r;
        r.code = rs.text(t.codeField);
        // The writer resets the main row's code to 0, so a right without minerals reads back with
        // an empty code box instead of "0".
        if (r.code == QLatin1String("0"))
            r.code.clear();
        // Columns the table lacks are never asked for; their texts stay empty.
        if (t.hasType)
            r.type = rs.text(QStringLiteral("NA_MINE_TYPE"));
        if (t.hasReserves) {
            r.metal = quantityText(rs.value(QStringLiteral("NA_RESOURCE_RESERVES1")));
            r.metalUnit = rs.text(QStringLiteral("NA_RESERVES_UNIT1"));
            r.ore = quantityText(rs.value(QStringLiteral("NA_RESOURCE_RESERVES2")));
            r.oreUnit = rs.text(QStringLiteral("NA_RESERVES_UNIT2"));
        }
        rows.push_back(r);
    }
    return rows;
}

namespace {

void writeMinerals(Recordset& rs, const MineralTable& t, const MineralRow& r) {
    // The code column is numeric: the box text goes through Val and is stored as a 64-bit integer.
    rs.field(t.codeField).setValue(static_cast<qint64>(common::Val(r.code)));
    if (t.hasReserves) {
        rs.field(QStringLiteral("NA_RESOURCE_RESERVES1")).setValue(common::Val(r.metal));
        rs.field(QStringLiteral("NA_RESERVES_UNIT1")).setValue(r.metalUnit);
        rs.field(QStringLiteral("NA_RESOURCE_RESERVES2")).setValue(common::Val(r.ore));
        rs.field(QStringLiteral("NA_RESERVES_UNIT2")).setValue(r.oreUnit);
    }
    if (t.hasType)
        rs.field(QStringLiteral("NA_MINE_TYPE")).setValue(r.type);
}

} // namespace

void writeMineralRows(platform::db::Connection& conn, const MineralTable& t, const QString& itemUid,
                      const QString& faqUid, int seq, const std::vector<MineralRow>& rows) {
    const auto kind = common::rightKindOfTable(t.table);
    // A table that is none of the right tables is refused before anything is written.
    if (!kind)
        throw DbError({platform::db::ErrFileNotFound, QStringLiteral("Zenvora"), t.table});
    // Empty screen rows are closed up: with rows 1 and 3 written and row 2 empty, rows 1 and 3
    // become the first and second stored rows.
    std::vector<const MineralRow*> written;
    for (const MineralRow& r : rows)
        if (r.written())
            written.push_back(&r);
    common::RightRows right;
    right.key = itemUid;
    right.faqUid = faqUid;
    // Every row of a right shares its main row's position in the list,
    // whatever position the opening window last held.
    right.seqIfNone = seq;
    // Captures t and written by reference; both live until writeRight returns within this call.
    right.main = [&t, &written](Recordset& main) {
        // The main row's mineral columns start from their reset values.
        main.field(t.codeField).setValue(0);
        if (t.hasReserves) {
            main.field(QStringLiteral("NA_RESOURCE_RESERVES1")).setValue(0.0);
            main.field(QStringLiteral("NA_RESERVES_UNIT1")).setValue(QVariant());
            main.field(QStringLiteral("NA_RESOURCE_RESERVES2")).setValue(0.0);
            main.field(QStringLiteral("NA_RESERVES_UNIT2")).setValue(QVariant());
        }
        if (t.hasType)
            main.field(QStringLiteral("NA_MINE_TYPE")).setValue(QVariant());
        // Only the first written row lands in the main row; the others follow as further rows.
        if (!written.empty())
            writeMinerals(main, t, *written.front());
        return true;
    };
    // Engaged before the loop, so the list is present even when only the main row is written.
    right.mineralRows.emplace();
    for (size_t i = 1; i < written.size(); ++i)
        right.mineralRows->push_back([&t, r = written[i]](Recordset& rs) {
            writeMinerals(rs, t, *r);
            return true;
        });
    common::writeRight(conn, common::rightTable(*kind), right);
}

} // namespace records::minerals
