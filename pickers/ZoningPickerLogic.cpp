/*
 * Reads the zonings of the plan database into picker records and makes a picked one the current
 * zoning. loadZoningRows fills each record from one DB_FORMULA_AREA_MESS row, turning mineral code
 * lists into names. zoningChoice reads back the key cell 0, the name cell and the type cell 2 of
 * such a record, and makeCurrent hands them to Host.
 */
#include "pickers/ZoningPickerLogic.h"

#include "common/Dict.h"
#include "common/Host.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"

#include <QHash>

#include <algorithm>

namespace pickers {

std::vector<common::PickColumn> zoningColumns() {
    // Each column's last value is the record cell loadZoningRows fills: 2 type, 16 and 17 main and
    // other minerals, 8 control mineral, 15 area, 13 approval date, 0 the UID, shown at width 0.
    return {{"序号", 600, common::CellAlign::Centre, -1},
            {"区域名称", 3500, common::CellAlign::Left, 3},
            {"区域类别", 2000, common::CellAlign::Centre, 2},
            {"主要矿种", 1800, common::CellAlign::Left, 16},
            {"共伴生矿种", 1800, common::CellAlign::Left, 17},
            {"控制矿种", 1800, common::CellAlign::Left, 8},
            {"区域面积", 1000, common::CellAlign::Centre, 15},
            {"批准时间", 1000, common::CellAlign::Left, 13},
            {"UID", 0, common::CellAlign::Left, 0}};
}

std::vector<common::Pick_Row_Rec> loadZoningRows(platform::db::Connection& conn) {
    std::vector<common::Pick_Row_Rec> rows;
    // The count only sizes the reservation; a negative or unreadable result gives 0.
    rows.reserve(size_t(std::max(
        0LL,
        conn.scalar(QStringLiteral("select count(*) from DB_FORMULA_AREA_MESS")).toLongLong())));
    // Many zonings name the same minerals: each code list is looked up once.
    QHash<QString, QString> mineralNames;
    const auto names = [&mineralNames](const QString& codes) {
        // An empty code list gives an empty name without a lookup.
        if (codes.isEmpty())
            return QString();
        auto it = mineralNames.constFind(codes);
        // On a miss Codes_To_Names runs once per distinct list, so fifty zonings naming the same
        // list cost a single conversion.
        if (it == mineralNames.cend())
            it = mineralNames.insert(codes, common::Codes_To_Names(codes));
        return *it;
    };
    conn.readRows(QStringLiteral("select FAQ_UID,NA_AREA_TYPE,NA_AREA_NAME,NA_CONTROL_MINE,"
                                 "DT_APPROVE_DATE,QT_TOTAL_AREA,NA_MAIN_MINE,NA_OTHER_MINE from "
                                 "DB_FORMULA_AREA_MESS  order by QT_SEQUENCE"),
                  {}, [&](const QVariant* v, int) {
                      // Get_FieldStr: a Null field gives an empty text.
                      const auto f = [v](int i) {
                          return v[i].isNull() ? QString() : common::CStr(v[i]);
                      };
                      common::Pick_Row_Rec& r = rows.emplace_back();
                      r[0] = f(0);
                      r[2] = f(1);
                      common::setPickName(r, f(2));
                      r[8] = f(3);
                      r[13] = f(4);
                      r[15] = f(5);
                      // Cells 16 and 17 hold mineral names rather than the stored codes, while
                      // cell 8 keeps the control mineral as read.
                      r[16] = names(f(6));
                      r[17] = names(f(7));
                  });
    return rows;
}

ZoningChoice zoningChoice(const common::Pick_Row_Rec& row) {
    return {row[0], row[common::kNameIndex], row[2]};
}

void makeCurrent(const ZoningChoice& choice) {
    common::Host::instance().setCurrentZoning(choice.key, choice.name, choice.type);
}

} // namespace pickers
