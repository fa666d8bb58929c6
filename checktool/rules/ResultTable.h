// The check tool's lists as plain tables: five result tables (one per plan
// table) and two statistics tables. Row 0 is the header row, as the reports
// and the summary count rows; a row with height 0 is hidden by the view.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace checktool {

enum ResultColumn {
    ColSeq = 0,
    ColErrors = 1,
    ColWarnings = 2,
    ColMapNo = 3,
    ColName = 4,
    ColFieldShown = 5,
    ColSpatialShown = 6,
    ColFieldCodes = 7,
    ColSpatialCodes = 8,
    ColFieldDescs = 9,
    ColSpatialDescs = 10,
    ColKey = 11,
    ResultColumnCount = 12
};

inline constexpr int kRowHeight = 440; // twips
inline constexpr int kTableCount = 5;

// Table of a result list, its caption in the status bar and its layer name:
// the zoning table first, then the right tables in their layer order.
struct PlanTableInfo {
    QString table;
    QString caption;
    QString layer;
    QString nameField;
    QString mineField;
    QString areaField;
    bool mining = false;
};
const PlanTableInfo& planTable(int index);

struct ResultRow {
    std::array<QString, ResultColumnCount> cells;
    int height = kRowHeight;
    bool shown() const { return height != 0; }
};

class ResultTable {
public:
    ResultTable();
    // Header only.
    void reset();
    int rowCount() const { return int(rows.size()); }
    int dataRowCount() const { return rowCount() - 1; }
    QString& cell(int row, int col) { return rows[row].cells[col]; }
    const QString& cell(int row, int col) const { return rows[row].cells[col]; }
    int appendRow();

    std::vector<ResultRow> rows;
};

QStringList resultHeaders();
// Column widths in twips (hidden columns 0).
int resultColumnWidth(int col);

// A statistics table: row 0 is a header without captions.
class StatTable {
public:
    explicit StatTable(int columns = 14) : columns(columns) { reset(); }
    void reset() { rows.assign(1, QStringList(QList<QString>(columns))); }
    int rowCount() const { return int(rows.size()); }
    int appendRow() {
        rows.push_back(QStringList(QList<QString>(columns)));
        return rowCount() - 1;
    }
    int columns;
    std::vector<QStringList> rows;
};

} // namespace checktool
