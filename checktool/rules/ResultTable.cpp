/*
 * planTable maps a list index to its plan table: the zoning first, then the right tables in layer
 * order. ResultTable keeps header row 0 through every reset, and the column widths convert
 * millimetres to twips.
 */
#include "checktool/rules/ResultTable.h"

#include "common/RightTables.h"

#include <cmath>

namespace checktool {

const PlanTableInfo& planTable(int index) {
    // The array is built on the first call and shared afterwards. index must lie in 0 to
    // kTableCount-1.
    static const std::array<PlanTableInfo, kTableCount> tables = [] {
        std::array<PlanTableInfo, kTableCount> t;
        t[0] = {QString::fromLatin1(common::kZoningTable),
                QStringLiteral("设置区划"),
                QString(),
                QStringLiteral("NA_AREA_NAME"),
                QStringLiteral("NA_MAIN_MINE"),
                QStringLiteral("QT_TOTAL_AREA"),
                false};
        int i = 1;
        // i starts at 1 because slot 0 holds the zoning table.
        for (const common::RightTableInfo* r : common::rightTablesByLayer())
            t[i++] = {r->table,        r->caption,   r->layerName, r->nameField,
                      r->mineralField, r->areaField, r->mining()};
        return t;
    }();
    return tables[index];
}

ResultTable::ResultTable() {
    reset();
}

void ResultTable::reset() {
    // The header row gets height 420, while appended rows keep the default kRowHeight.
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
    // 1440 twips per inch over 25.4 mm: 10 mm gives 566.9, rounded to 567. The zero widths hide
    // columns 7 to 11.
    return int(std::lround(mm[col] * 1440.0 / 25.4));
}

} // namespace checktool
