#include "pickers/ZoningPickerLogic.h"

#include "common/Dict.h"
#include "common/Host.h"
#include "common/RecordHelpers.h"

namespace pickers {

std::vector<common::PickColumn> zoningColumns() {
    return {{"序号", 600, common::CellAlign::Centre, -1},      {"区域名称", 3500, common::CellAlign::Left, 3},
            {"区域类别", 2000, common::CellAlign::Centre, 2},  {"主要矿种", 1800, common::CellAlign::Left, 16},
            {"共伴生矿种", 1800, common::CellAlign::Left, 17}, {"控制矿种", 1800, common::CellAlign::Left, 8},
            {"区域面积", 1000, common::CellAlign::Centre, 15}, {"批准时间", 1000, common::CellAlign::Left, 13},
            {"UID", 0, common::CellAlign::Left, 0}};
}

std::vector<common::Pick_Row_Rec> loadZoningRows(platform::db::Connection& conn) {
    std::vector<common::Pick_Row_Rec> rows;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("select * from DB_FORMULA_AREA_MESS  order by QT_SEQUENCE ;"), conn);
    auto f = [&rs](const char* name) {
        return common::Get_FieldStr(rs.field(QString::fromLatin1(name)));
    };
    for (; !rs.eof(); rs.moveNext()) {
        common::Pick_Row_Rec r;
        r[0] = f("FAQ_UID");
        r[2] = f("NA_AREA_TYPE");
        common::setPickName(r, f("NA_AREA_NAME"));
        r[8] = f("NA_CONTROL_MINE");
        r[13] = f("DT_APPROVE_DATE");
        r[15] = f("QT_TOTAL_AREA");
        r[16] = common::Codes_To_Names(f("NA_MAIN_MINE"));
        r[17] = common::Codes_To_Names(f("NA_OTHER_MINE"));
        rows.push_back(std::move(r));
    }
    return rows;
}

ZoningChoice zoningChoice(const common::Pick_Row_Rec& row) {
    return {row[0], row[common::kNameIndex], row[2]};
}

void makeCurrent(const ZoningChoice& choice) {
    common::Host::instance().setCurrentZoning(choice.key, choice.name, choice.type);
}

} // namespace pickers
