/*
 * Builds the point-inquiry sheet of one right layer and fills it from the plan database.
 * Init_Seek_Fields picks the table, the caption/column rows, the extra reserve-unit columns and
 * the boundary layout. Fill_Seek_Values checks every column against the table's fields, reads the
 * key's one main row, and passes each raw value through formatSeekValue by its caption. The value
 * list always has one entry per row, left empty when there is no table or no row.
 */
#include "map/PointInquiryLogic.h"

#include "common/CoordText.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"

namespace map {

namespace {

// Reads this file's UTF-8 literals as QString.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

struct RowDef {
    const char* caption;
    const char* column;
};

std::vector<SeekRow> rowsOf(std::initializer_list<RowDef> defs) {
    std::vector<SeekRow> out;
    for (const RowDef& d : defs)
        out.push_back({s(d.caption), s(d.column)});
    return out;
}

// Appended after the rows of layers 3, 4 and 6 so their reserve rows can take units; layer 5 reads
// none.
const QStringList kUnits{s("NA_RESERVES_UNIT1"), s("NA_RESERVES_UNIT2")};

} // namespace

QStringList SeekSheet::Seek_Fields() const {
    QStringList out;
    for (const SeekRow& r : rows)
        out << r.column;
    // Rows come first, so the first Seek_Count() columns match the rows by index, which
    // Fill_Seek_Values relies on.
    return out + extraColumns;
}

QStringList SeekSheet::Seek_Captions() const {
    QStringList out;
    for (const SeekRow& r : rows)
        out << r.caption;
    return out;
}

SeekSheet Init_Seek_Fields(int layer) {
    SeekSheet sheet;
    // Any other number returns a sheet with no table and no rows.
    if (layer < 3 || layer > 6)
        return sheet;
    // Layer 3 takes entry 0 of the right tables, and so on up to layer 6 at entry 3.
    sheet.table = common::rightTablesByLayer()[size_t(layer - 3)];
    sheet.label = sheet.table->caption;
    sheet.layout = sheet.table->miningLayout ? 1 : 0;
    switch (layer) {
    case 3:
        sheet.rows = rowsOf({{"项目名称", "NA_ITEM_NAME"},
                             {"许可证号", "ID_LICENCEID"},
                             {"申 请 人", "NA_APPLY_PERSON"},
                             {"图 面 号", "NA_MAP_NO"},
                             {"勘查矿种", "QT_PERAMBULATE_MINE"},
                             {"资源储量金属", "NA_RESOURCE_RESERVES1"},
                             {"资源储量矿石", "NA_RESOURCE_RESERVES2"},
                             {"总 面 积", "QT_TOTAL_AREA"},
                             {"勘查阶段", "NA_PERAMBULATE_PHASE"},
                             {"有效期起", "DT_USEFULLIFE_START"},
                             {"有效期止", "DT_USEFULLIFE_END"},
                             {"发证机关", "NA_GOV_NAME"},
                             {"区域坐标", "NA_AREA_COORDINATE"}});
        sheet.extraColumns = kUnits;
        break;
    case 4:
        sheet.rows = rowsOf({{"矿山名称", "NA_MINE_NAME"},
                             {"许可证号", "ID_LICENCEID"},
                             {"申 请 人", "NA_APPLY_PERSON"},
                             {"图 面 号", "NA_MAP_NO"},
                             {"开采矿种", "QT_MAIN_MINE"},
                             {"资源储量金属", "NA_RESOURCE_RESERVES1"},
                             {"资源储量矿石", "NA_RESOURCE_RESERVES2"},
                             {"矿区面积", "QT_DIGINGS_AREA"},
                             {"开采设计规模", "QT_DESIGN_SCOPE"},
                             {"实际产能", "QT_FACT_SCOPE"},
                             {"有效期起", "DT_USEFULLIFE_START"},
                             {"有效期止", "DT_USEFULLIFE_END"},
                             {"发证机关", "NA_GOV_NAME"},
                             {"区域坐标", "NA_AREA_COORDINATE"}});
        sheet.extraColumns = kUnits;
        break;
    case 5:
        sheet.rows = rowsOf({{"区块名称", "NA_ITEM_NAME"},
                             {"勘查矿种", "QT_PERAMBULATE_MINE"},
                             {"图 面 号", "NA_MAP_NO"},
                             {"总 面 积", "QT_TOTAL_AREA"},
                             {"控制矿种", "NA_CONTROL_MINE"},
                             {"勘查程度", "NA_PERAMBULATE_GRADE"},
                             {"风险类别", "NA_HAZARD_TYPE"},
                             {"设置类型", "NA_SETTING_TYPE"},
                             {"勘查阶段", "NA_PERAMBULATE_PHASE"},
                             {"区域坐标", "NA_AREA_COORDINATE"}});
        break;
    case 6:
        sheet.rows = rowsOf({{"矿区名称", "NA_MINE_NAME"},
                             {"开采矿种", "QT_MAIN_MINE"},
                             {"图 面 号", "NA_MAP_NO"},
                             {"资源储量金属", "NA_RESOURCE_RESERVES1"},
                             {"资源储量矿石", "NA_RESOURCE_RESERVES2"},
                             {"矿区面积", "QT_DIGINGS_AREA"},
                             {"控制矿种", "NA_CONTROL_MINE"},
                             {"设置类型", "NA_SETTING_TYPE"},
                             {"区域坐标", "NA_AREA_COORDINATE"}});
        sheet.extraColumns = kUnits;
        break;
    }
    return sheet;
}

QString formatSeekValue(const QString& caption, const QString& value, const QString& unit1,
                        const QString& unit2, int layout) {
    const QString c = caption.trimmed();
    QString v = value;
    QString packed = c;
    // Inner blanks are removed only for the area test, so "总 面 积" counts as "总面积"; for example
    // "12.5" becomes "12.5 平方公里".
    packed.remove(QLatin1Char(' '));
    if (packed.endsWith(s("面积")))
        v += s(" 平方公里");
    // The empty check is needed because every string contains the empty string.
    if (!c.isEmpty() && s("勘查矿种,开采主矿种,开采矿种").contains(c))
        v = common::Find_MineName(v);
    // Units are appended without a blank: value "300" with unit1 "吨" gives "300吨".
    if (c == s("资源储量金属"))
        v += unit1;
    else if (c == s("资源储量矿石"))
        v += unit2;
    if (c == s("区域坐标"))
        v = common::Trans_ZBText(v, layout);
    return v;
}

QStringList Fill_Seek_Values(platform::db::Connection& conn, const SeekSheet& sheet,
                             const QString& itemUid) {
    QStringList values;
    // Filled first so callers always get Seek_Count() entries, even on an early return.
    for (int i = 0; i < sheet.Seek_Count(); ++i)
        values << QString();
    if (!sheet.table)
        return values;
    // Every column name comes from the sheet above and must be one of the
    // table's own; the key reaches the database as a value.
    QStringList columns;
    for (const QString& c : sheet.Seek_Fields()) {
        const common::RightField* f = sheet.table->field(c);
        // Stops before any query when a column is not one of the table's fields; otherwise the
        // table's own spelling of the name goes into the select.
        if (!f)
            throw platform::db::DbError(
                {platform::db::ErrItemNotFound, s("frmPointseek"), s("未知的字段 ") + c});
        columns << f->name;
    }
    platform::db::Recordset rs;
    // The key is bound as a parameter, and a read-only static cursor is used.
    rs.open(s("select ") + columns.join(QLatin1Char(',')) + s(" from ") + sheet.table->table +
                s(" where ") + s(common::kRightKeyField) + s("=? and ") +
                s(common::kMainRowCondition),
            conn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly, {itemUid});
    // When the key has no main row, all values stay empty.
    if (rs.eof())
        return values;
    const int n = sheet.Seek_Count();
    // indexOf gives -1 for layer 5, which has no unit columns, so both units stay empty.
    const int u1 = columns.indexOf(s("NA_RESERVES_UNIT1"));
    const int u2 = columns.indexOf(s("NA_RESERVES_UNIT2"));
    const QString unit1 = u1 >= 0 ? common::Get_FieldStr(rs.field(u1)) : QString();
    const QString unit2 = u2 >= 0 ? common::Get_FieldStr(rs.field(u2)) : QString();
    // rs.field(i) lines up with rows[i] because the rows' columns come first in the select.
    for (int i = 0; i < n; ++i)
        values[i] = formatSeekValue(sheet.rows[size_t(i)].caption,
                                    common::Get_FieldStr(rs.field(i)), unit1, unit2, sheet.layout);
    return values;
}

} // namespace map
