// The four right tables described once: table, key, shown columns, fields
// with captions and kinds, box and coordinate columns, the mineral rows, the
// map layer and the attached table of each. Widget-free, so that both
// programs and the tools read the same facts.
#pragma once

#include "common/RightKind.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace common {

// What a column holds (schema kinds; the windows and the checks decide by it).
enum class FieldKind { Key, Text, LongText, Number, Date };

struct RightField {
    QString name;    // column, e.g. NA_MINE_NAME
    QString caption; // as the windows and attached tables call it, e.g. 矿山名称
    FieldKind kind = FieldKind::Text;
    bool mineralRow = false; // carried by the mineral rows 2–10 as well
};

struct RightTableInfo {
    RightKind kind;
    QString table;                  // DB_SETTED_MINING
    QString caption;                // 已设采矿权
    QString kindText;               // 已设采矿权项目 (window title, status panel)
    QString layerName;              // 已设采矿权区 (map layer, overlap check)
    int layerIndex;                 // index of that layer among the map's six (2 to 5)
    int attachedTable;              // number of its attached table (附表2 to 附表5)
    QString title;                  // 附表3 已设采矿权基本情况表
    QString nameField;              // the shown name column: NA_MINE_NAME or NA_ITEM_NAME
    QString nameCaption;            // 矿山名称, 矿区名称, 项目名称, 区块名称
    QString licenceOrType;          // ID_LICENCEID (existing) or NA_SETTING_TYPE (planned)
    QString areaField;              // QT_DIGINGS_AREA or QT_TOTAL_AREA
    QString mineralField;           // mineral code of a row: QT_MAIN_MINE or QT_PERAMBULATE_MINE
    bool miningLayout;              // NA_AREA_COORDINATE in the mining layout
    bool mineralType;               // rows carry NA_MINE_TYPE
    bool mineralReserves;           // rows carry the four reserve columns
    std::vector<RightField> fields; // every column, in the table's column order

    bool mining() const { return miningLayout; }
    bool setted() const { return isSetted(kind); }
    // The field of that name (case-insensitive), or null.
    const RightField* field(QStringView name) const;
    // The columns a mineral row carries besides the four keys: the code, the
    // type where the table has it, the four reserve columns where it has them.
    QStringList mineralColumns() const;
};

// Column names shared by the four tables.
inline constexpr char kRightKeyField[] = "ITEM_UID";
inline constexpr char kZoningField[] = "FAQ_UID";
inline constexpr char kSequenceField[] = "QT_SEQUENCE";
inline constexpr char kMineNoField[] = "ID_MINE_NO";
inline constexpr char kCoordinateField[] = "NA_AREA_COORDINATE";
// The main rows of rights (the mineral rows are numbered 2 to 10).
inline constexpr char kMainRowCondition[] = "ID_MINE_NO<2";
// West, east, south, north bound of the box, decimal degrees.
QStringList boxFields();

const RightTableInfo& rightTable(RightKind kind);
// The four in the kind order (existing mining, existing exploration, planned
// mining, planned exploration).
const std::array<const RightTableInfo*, 4>& rightTables();
// The four in the order of the map layers and attached tables: existing
// exploration, existing mining, planned exploration, planned mining.
const std::array<const RightTableInfo*, 4>& rightTablesByLayer();
// The kind of a table name (exact, as table names are compared), if any.
std::optional<RightKind> rightKindOfTable(QStringView table);

// The zoning table, whose deletion removes the rights of the zoning with it.
inline constexpr char kZoningTable[] = "DB_FORMULA_AREA_MESS";

} // namespace common
