/*
 * Describes the reference-area picker for each area type. Types 1 and 3 read fixed tables of the
 * dictionary connection, and types 2, 4 and 5 read DB_MAIN_AREA_MESS of the planning connection
 * filtered by the type's kind text. Columns, chooser entries and search table are built per type
 * and kept in step, so a chooser position searches what its caption names. Loaded rows place the
 * name, coordinates and date at the same slots for both sources, so referenceArea can read them
 * back alike.
 */
#include "pickers/ReferencePickerLogic.h"

#include "common/RecordHelpers.h"
#include "records/areas/Big_AreaLogic.h"

namespace pickers {

bool isDictionaryArea(int areaType) {
    return areaType == 1 || areaType == 3;
}

// Any type outside 1 to 5 gets the generic 大区选择 caption.
QString referenceCaption(int areaType, bool browse) {
    switch (areaType) {
    case 1:
        return browse ? QStringLiteral("国家规划区域") : QStringLiteral("国家规划区域选择");
    case 3:
        return browse ? QStringLiteral("整装勘查区") : QStringLiteral("整装勘查区选择");
    case 2:
    case 4:
    case 5:
        return records::areas::Big_AreaLogic::kindText(areaType) + QStringLiteral("选择");
    default:
        return QStringLiteral("大区选择");
    }
}

std::vector<common::PickColumn> referenceColumns(int areaType) {
    // The coordinate and key columns have width 0, so the picker hides them but keeps them in each
    // row.
    if (isDictionaryArea(areaType))
        return {{"序号", 600, common::CellAlign::Centre, -1},
                {"区域名称", 6000, common::CellAlign::Left, 3},
                {"区域面积", 1000, common::CellAlign::CentreTop, 2},
                {"设立时间", 2000, common::CellAlign::CentreTop, 12},
                {"NA_AREA_COORDINATE", 0, common::CellAlign::Left, 8},
                {"DQ_UID", 0, common::CellAlign::Left, 0}};
    return {{"序号", 600, common::CellAlign::Centre, -1},
            {"区域名称", 4000, common::CellAlign::Left, 3},
            {"区域类别", 3500, common::CellAlign::Left, 2},
            {"设立时间", 2000, common::CellAlign::Left, 12},
            {"NA_AREA_COORDINATE", 0, common::CellAlign::Left, 8},
            {"DQ_UID", 0, common::CellAlign::Left, 0},
            {"面积", 1000, common::CellAlign::Left, 15}};
}

QStringList referenceChooser(int areaType) {
    // "区域类别" searches the type (position 2): what its caption promises.
    if (isDictionaryArea(areaType))
        return {QStringLiteral("区域名称")};
    return {QStringLiteral("区域名称"), QStringLiteral("区域类别")};
}

// The result matches referenceChooser position by position. Dictionary types get one entry; the
// others get the standard entry at index 2 as their second position, which the chooser comment
// ties to the type.
common::SearchTable referenceSearch(int areaType) {
    const common::SearchTable& standard = common::standardSearch();
    if (isDictionaryArea(areaType))
        return {standard[0]};
    return {standard[0], standard[2]};
}

std::vector<common::Pick_Row_Rec> loadReferenceRows(int areaType, platform::db::Connection* plan,
                                                    platform::db::Connection* dict) {
    std::vector<common::Pick_Row_Rec> rows;
    platform::db::Recordset rs;
    auto f = [&rs](const QString& name) { return common::Get_FieldStr(rs.field(name)); };
    // A missing connection yields an empty list rather than an error, and the picker then shows 0
    // rows.
    if (isDictionaryArea(areaType)) {
        if (!dict)
            return rows;
        // The table names are fixed texts, never values.
        rs.open(areaType == 1 ? QStringLiteral("select * from 国家规划区域  order by 序号 ;")
                              : QStringLiteral("select * from 整装勘查区  order by 序号 ;"),
                *dict);
        for (; !rs.eof(); rs.moveNext()) {
            common::Pick_Row_Rec r;
            r[0] = f(QStringLiteral("序号"));
            r[2] = f(QStringLiteral("区域面积"));
            common::setPickName(r, f(QStringLiteral("区域名称")));
            // The dictionary's 区域坐标 goes to slot 8, the slot planning rows fill from
            // NA_AREA_COORDINATE.
            r[8] = f(QStringLiteral("区域坐标"));
            r[12] = f(QStringLiteral("设立时间"));
            rows.push_back(std::move(r));
        }
        return rows;
    }
    const QString type = records::areas::Big_AreaLogic::kindText(areaType);
    // No planning connection, or an empty kind text, gives no rows instead of a query.
    if (!plan || type.isEmpty())
        return rows;
    rs.open(
        QStringLiteral("select * from DB_MAIN_AREA_MESS where NA_AREA_TYPE=? order by QT_SEQUENCE"),
        *plan, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly, {type});
    for (; !rs.eof(); rs.moveNext()) {
        common::Pick_Row_Rec r;
        // Planning rows keep DQ_UID in slot 0 where dictionary rows keep 序号, and referenceArea
        // returns slot 0 for both.
        r[0] = f(QStringLiteral("DQ_UID"));
        r[2] = f(QStringLiteral("NA_AREA_TYPE"));
        common::setPickName(r, f(QStringLiteral("NA_AREA_NAME")));
        r[8] = f(QStringLiteral("NA_AREA_COORDINATE"));
        r[12] = f(QStringLiteral("DT_SETTED_DATE"));
        r[15] = f(QStringLiteral("QT_TOTAL_AREA"));
        rows.push_back(std::move(r));
    }
    return rows;
}

common::ReferenceArea referenceArea(int areaType, const common::Pick_Row_Rec& row) {
    // The area comes from slot 2 for dictionary rows and from slot 15 otherwise, because slot 2
    // holds the type there; for example, type 4 reads QT_TOTAL_AREA.
    return {row[common::kNameIndex], row[0], isDictionaryArea(areaType) ? row[2] : row[15], row[8]};
}

} // namespace pickers
