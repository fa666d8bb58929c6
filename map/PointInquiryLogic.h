// The attribute sheet of one right hit with the point-inquiry tool: which
// table, captions and columns a layer's sheet shows, and the values read
// fresh from the plan database with area, reserves, mineral and boundary
// turned into readable text. No widgets.
#pragma once

#include "common/RightTables.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace map {

// One sheet row: its caption (inner blanks kept) and the column it shows.
struct SeekRow {
    QString caption;
    QString column;
};

// The sheet of one right layer (numbers 3 to 6 of the map's layers).
struct SeekSheet {
    const common::RightTableInfo* table = nullptr; // null for any other layer
    QString label;                                 // 已设探矿权 …
    std::vector<SeekRow> rows;
    QStringList extraColumns; // read only to complete other rows (reserve units)
    int layout = 0;           // Trans_ZBText layout of the boundary: 1 mining, 0 area

    int Seek_Count() const { return int(rows.size()); }
    // The query's column list: the rows' columns, then the extra ones.
    QStringList Seek_Fields() const;
    QStringList Seek_Captions() const;
};

// The sheet of a 1-based layer number (3 已设探矿权区 … 6 拟设采矿权区); an
// empty sheet for any other number.
SeekSheet Init_Seek_Fields(int layer);

// One row's value as the sheet shows it, by its caption: the area with
// " 平方公里", a mineral code as its name, a reserve with its unit, the
// boundary as point lines. unit1/unit2 are the two reserve units.
QString formatSeekValue(const QString& caption, const QString& value, const QString& unit1,
                        const QString& unit2, int layout);

// The values of the sheet's rows for the right `itemUid` (its main row);
// empty values when the right has no main row. Throws DbError when the
// query fails.
QStringList Fill_Seek_Values(platform::db::Connection& conn, const SeekSheet& sheet,
                             const QString& itemUid);

// The message after a value was copied.
inline constexpr char kCopiedMessage[] = "成功将所选内容复制到剪切板...";

} // namespace map
