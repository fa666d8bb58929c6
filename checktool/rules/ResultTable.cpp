#include "checktool/rules/ResultTable.h"

#include <cmath>

namespace checktool {

const PlanTableInfo& planTable(int index) {
    static const PlanTableInfo tables[kTableCount] = {
        {"DB_FORMULA_AREA_MESS", "设置区划", "", "NA_AREA_NAME", "NA_MAIN_MINE", "QT_TOTAL_AREA",
         false},
        {"DB_SETTED_PERAMBULATE", "已设探矿权", "已设探矿权区", "NA_ITEM_NAME",
         "QT_PERAMBULATE_MINE", "QT_TOTAL_AREA", false},
        {"DB_SETTED_MINING", "已设采矿权", "已设采矿权区", "NA_MINE_NAME", "QT_MAIN_MINE",
         "QT_DIGINGS_AREA", true},
        {"DB_PLAN_PERAMBULATE", "拟设探矿权", "拟设探矿权区", "NA_ITEM_NAME", "QT_PERAMBULATE_MINE",
         "QT_TOTAL_AREA", false},
        {"DB_PLAN_MINING", "拟设采矿权", "拟设采矿权区", "NA_MINE_NAME", "QT_MAIN_MINE",
         "QT_DIGINGS_AREA", true},
    };
    return tables[index];
}

ResultTable::ResultTable() {
    reset();
}

void ResultTable::reset() {
    rows.assign(1, ResultRow{});
    const QStringList h = resultHeaders();
    for (int c = 0; c < ResultColumnCount; ++c)
        rows[0].cells[c] = h[c];
    rows[0].height = 420;
}

int ResultTable::appendRow() {
    rows.push_back(ResultRow{});
    return rowCount() - 1;
}

QStringList resultHeaders() {
    return {QStringLiteral("序号"),
            QStringLiteral("错误"),
            QStringLiteral("警告"),
            QStringLiteral("图面号"),
            QStringLiteral("项目名称"),
            QStringLiteral("数据项检查"),
            QStringLiteral("空间数据检查"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString()};
}

int resultColumnWidth(int col) {
    static const int mm[ResultColumnCount] = {10, 12, 12, 18, 70, 70, 70, 0, 0, 0, 0, 0};
    return int(std::lround(mm[col] * 1440.0 / 25.4));
}

} // namespace checktool
