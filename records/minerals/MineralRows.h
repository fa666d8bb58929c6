// The mineral rows of one right: every row of a right table that carries the
// right's ITEM_UID (and its zoning), numbered by ID_MINE_NO from 1 (the main
// row) to at most 10. Reading and rewriting them is plain database work,
// shared by the four mineral dialogs; the rewrite is all or nothing.
#pragma once

#include "common/RightTables.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace records::minerals {

// Which right table a dialog edits and which mineral columns its rows have.
struct MineralTable {
    QString table;     // DB_SETTED_MINING ...
    QString codeField; // QT_MAIN_MINE or QT_PERAMBULATE_MINE
    bool hasType = true;
    bool hasReserves = true;

    static MineralTable of(common::RightKind kind);
    static MineralTable settedMining();
    static MineralTable planMining();
    static MineralTable settedExploration();
    static MineralTable planExploration();
};

// One mineral as the dialog's boxes hold it (texts as typed).
struct MineralRow {
    QString code;
    QString name;
    QString type;
    QString metal;
    QString metalUnit;
    QString ore;
    QString oreUnit;

    // What the save writes: any of code, quantities or units holds text
    // after trimming (type and name alone do not count).
    bool written() const;
    // What the check calls a used row: any stored box holds any text.
    bool used() const;
};

// The rows of one right of the zoning, in ID_MINE_NO order. Throws DbError
// when they cannot be read: a caller that cannot read them must not write.
std::vector<MineralRow> readMineralRows(platform::db::Connection& conn, const MineralTable& t,
                                        const QString& itemUid, const QString& faqUid);

// Rewrites the right's mineral rows from the written screen rows, closed up
// and numbered 1, 2, ...: rows above 1 are removed, the main row's mineral
// columns are reset and rewritten, further rows are added with the main row's
// QT_SEQUENCE (seq only where the main row has none). Only the
// rows of this right in this zoning are touched. One transaction; throws
// DbError (nothing changed) on failure, including a right without main row.
void writeMineralRows(platform::db::Connection& conn, const MineralTable& t, const QString& itemUid,
                      const QString& faqUid, int seq, const std::vector<MineralRow>& rows);

} // namespace records::minerals
