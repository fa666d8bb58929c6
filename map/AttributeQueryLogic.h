// The attribute query of the map without widgets: the four table options,
// the layer filter turned into a condition with bound values, the query of
// the current zoning's rights, and the keyword search (text and pinyin
// initials) over the rows held in memory, as the model the result grid shows.
#pragma once

#include "common/RightTables.h"
#include "map/core/MapLayers.h"
#include "common/PickList.h"
#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace map {

using common::Pick_Row_Rec;

// One table option of the dialog (0 已设探矿权 … 3 拟设采矿权).
struct QueryOption {
    const common::RightTableInfo* table; // its right table
    int layerIndex;                      // index into the map's layers (2 to 5)
    bool planned;                        // 2 and 3: area and setting type instead of licence and applicant
    QString mineralCaption;              // 勘查矿种 or 开采主矿种, for the mineral's name
};

inline constexpr int kQueryOptionCount = 4;
const QueryOption& queryOption(int option);
// The option's caption, as its button shows it.
QString optionCaption(int option);
// The query's columns: name, …, ITEM_UID.
QStringList queryColumns(int option);
// The grid's columns for the option: running number, name, …, hidden UID.
std::vector<common::PickColumn> resultColumns(int option);

// One filter field of a layer as the attribute filter stores it.
struct FilterField {
    QString caption;  // Filter_Field
    bool active = false;
    QString allowed; // accepted values joined with "、"
};

// The filter fields of a layer of the table.
std::vector<FilterField> queryFilterOf(const Map_Layer_Rec& layer);

// A piece of a where clause and the values its "?" stand for, in order.
struct SqlCondition {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// column = value for one value, (column = v1 or column = v2 …) for values
// joined with "、". numeric binds each value as a number where it reads as
// one (mineral codes); every value is bound, never written into the text.
SqlCondition Make_Value_Condition(const QString& column, const QString& values, bool numeric);

// The conditions of the active fields whose captions the query knows
// (勘查矿种, 开采主矿种, 勘查阶段, 设置类型, 勘查程度, 风险类别), joined with
// " and " in field order; fields whose column the table lacks add nothing.
SqlCondition Get_Filter_Condition(const common::RightTableInfo& table,
                                  const std::vector<FilterField>& fields);

// The main rows of the zoning's rights of the option's table under the
// condition, in the database's order; rows without a key are left out.
// Throws DbError when the query fails.
std::vector<common::Pick_Row_Rec> Query_Rights(platform::db::Connection& conn, int option,
                                       const QString& zoning, const SqlCondition& filter);

// The search texts of a row: plain and initials (fields joined without
// separators; the area of the planned rights takes no part).
QString searchText(const common::Pick_Row_Rec& row, bool planned);
QString initialsText(const common::Pick_Row_Rec& row, bool planned);

// The message when the selection is not one row.
inline constexpr char kSelectOneMessage[] = "请选择一个查询项目...";
// Whether a selection (first and last row and column) may be located: one
// row, more than one column.
bool selectionLocates(int row1, int row2, int col1, int col2);

// The rows of the last query and those the keywords let through, numbered
// from 1 in the running-number column. The search texts are upper-cased
// once per query, so a keystroke only scans prepared strings.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QObject* parent = nullptr);

    // New rows of an option (the grid's columns change with it).
    void setRows(int option, std::vector<common::Pick_Row_Rec> rows);
    // Re-lists the rows for the keyword box's text.
    void setKeywords(const QString& boxText);

    int option() const { return m_option; }
    const std::vector<common::Pick_Row_Rec>& rows() const { return m_rows; }
    int shownCount() const { return int(m_shown.size()); }
    const common::Pick_Row_Rec& shownRecord(int shownRow) const { return m_rows[m_shown[size_t(shownRow)]]; }
    const std::vector<common::PickColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    int m_option = -1;
    std::vector<common::PickColumn> m_columns;
    std::vector<common::Pick_Row_Rec> m_rows;
    std::vector<QString> m_text, m_initials;
    std::vector<size_t> m_shown;
};

} // namespace map
