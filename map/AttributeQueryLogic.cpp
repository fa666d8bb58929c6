/*
 * Builds the four query options once from the right-table descriptions, turns a layer's attribute
 * filter into a where clause with bound values, runs the query for one zoning and fills pick rows
 * from its columns by position. The usual path is queryFilterOf, then Get_Filter_Condition, then
 * Query_Rights, whose rows go to ResultModel::setRows. The model upper-cases each row's search and
 * initials texts once, and every setKeywords call only rebuilds m_shown, the list of indices into
 * the stored rows that the grid shows.
 */
#include "map/AttributeQueryLogic.h"

#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "common/TextUtil.h"

#include <array>

namespace map {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Splits the accepted values of one filter field, as FilterField::allowed stores them.
const QString kSeparator = s("、");

// The value as the column compares it: a number where it reads as one.
QVariant boundValue(const QString& value, bool numeric) {
    if (!numeric)
        return value;
    bool ok = false;
    const qlonglong n = value.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const double d = value.trimmed().toDouble(&ok);
    if (ok)
        return d;
    return value;
}

// The filter captions the query knows: column and whether it holds numbers.
struct FilterColumn {
    const char* caption;
    const char* column;
    bool numeric;
};
// Get_Filter_Condition compares each active field's caption with these captions. Only columns the
// table's own description also has are used.
constexpr std::array<FilterColumn, 6> kFilterColumns{{
    {"勘查矿种", "QT_PERAMBULATE_MINE", true},
    {"开采主矿种", "QT_MAIN_MINE", true},
    {"勘查阶段", "NA_PERAMBULATE_PHASE", false},
    {"设置类型", "NA_SETTING_TYPE", false},
    {"勘查程度", "NA_PERAMBULATE_GRADE", false},
    {"风险类别", "NA_HAZARD_TYPE", false},
}};

} // namespace

const QueryOption& queryOption(int option) {
    // Built on the first call and kept for the program's life. Entry i takes the i-th table of
    // rightTablesByLayer; planned is true for tables not yet set, and the mineral caption follows
    // mining().
    static const std::array<QueryOption, kQueryOptionCount> options = [] {
        std::array<QueryOption, kQueryOptionCount> o{};
        const auto& byLayer = common::rightTablesByLayer();
        for (int i = 0; i < kQueryOptionCount; ++i) {
            const common::RightTableInfo* t = byLayer[size_t(i)];
            o[size_t(i)] = {t, t->layerIndex, !t->setted(),
                            t->mining() ? s("开采主矿种") : s("勘查矿种")};
        }
        return o;
    }();
    // Out-of-range options are clamped rather than rejected: -1 gives option 0 and 7 gives option
    // 3.
    return options[size_t(qBound(0, option, kQueryOptionCount - 1))];
}

QString optionCaption(int option) {
    return queryOption(option).table->caption;
}

// Query_Rights reads these columns by position. In both shapes the map number is column 4 and the
// key is column 5; only columns 1 to 3 differ.
QStringList queryColumns(int option) {
    const QueryOption& o = queryOption(option);
    const common::RightTableInfo& t = *o.table;
    if (o.planned)
        return {t.nameField,       t.mineralField,      t.areaField,
                t.licenceOrType,   s("NA_MAP_NO"),      s(common::kRightKeyField)};
    return {t.nameField,    t.licenceOrType, s("NA_APPLY_PERSON"),
            t.mineralField, s("NA_MAP_NO"),  s(common::kRightKeyField)};
}

std::vector<common::PickColumn> resultColumns(int option) {
    using common::CellAlign;
    const bool mining = queryOption(option).table->mining();
    // Options 0 and 1 take the licence-and-applicant layout, every other option the planned
    // layout. The last number of each column names the Pick_Row_Rec slot that Query_Rights fills,
    // for example 1 for the map number and 0 for the key, whose zero width keeps it out of sight.
    switch (option) {
    case 0:
    case 1:
        return {{"序号", 600, common::CellAlign::Centre, -1},
                {mining ? "矿山名称" : "项目名称", 3000, common::CellAlign::Left, 3},
                {"许可证号", mining ? 2200 : 1800, common::CellAlign::Centre, 2},
                {"申请人", 3000, common::CellAlign::Left, 8},
                {mining ? "开采矿种" : "勘查矿种", 1200, common::CellAlign::Centre, 16},
                {"图面号", 1000, common::CellAlign::Centre, 1},
                {"UID", 0, common::CellAlign::Centre, 0}};
    default:
        return {{"序号", 600, common::CellAlign::Centre, -1},
                {mining ? "矿区名称" : "区块名称", 3500, common::CellAlign::Left, 3},
                {mining ? "开采矿种" : "勘查矿种", 1200, common::CellAlign::Centre, 16},
                {mining ? "矿区面积" : "总面积", 1000, common::CellAlign::Centre, 2},
                {"设置类型", 1500, common::CellAlign::Left, 8},
                {"图面号", 1200, common::CellAlign::Centre, 1},
                {"UID", 0, common::CellAlign::Centre, 0}};
    }
}

std::vector<FilterField> queryFilterOf(const Map_Layer_Rec& layer) {
    std::vector<FilterField> out;
    // A field past the end of Filter_Active counts as inactive.
    for (int j = 0; j < layer.Filter_Count(); ++j)
        out.push_back({layer.Filter_Field[j],
                       j < int(layer.Filter_Active.size()) && layer.Filter_Active[size_t(j)],
                       layer.Filter_Allowed.value(j)});
    return out;
}

SqlCondition Make_Value_Condition(const QString& column, const QString& values, bool numeric) {
    SqlCondition c;
    // For "1、2" with numeric set this gives "(col=? or col=?)" with params [1, 2]; "5" alone gives
    // "col=?" without brackets. The brackets keep the "or" from mixing with the " and " that joins
    // the conditions.
    const QStringList parts = values.split(kSeparator);
    QStringList terms;
    for (const QString& v : parts) {
        terms << column + s("=?");
        c.params << boundValue(v, numeric);
    }
    c.sql = terms.size() == 1 ? terms.first() : s("(") + terms.join(s(" or ")) + s(")");
    return c;
}

SqlCondition Get_Filter_Condition(const common::RightTableInfo& table,
                                  const std::vector<FilterField>& fields) {
    SqlCondition out;
    QStringList parts;
    for (const FilterField& f : fields) {
        // A field that is inactive or accepts no values adds nothing. With no conditions at all,
        // sql stays empty and Query_Rights adds no filter.
        if (!f.active || f.allowed.isEmpty())
            continue;
        for (const FilterColumn& fc : kFilterColumns) {
            if (f.caption != s(fc.caption))
                continue;
            // The column name is taken from the table's own description.
            const common::RightField* field = table.field(QString::fromLatin1(fc.column));
            if (!field)
                break;
            // The params are appended in the same order as the conditions, so each "?" keeps its
            // value after the join.
            const SqlCondition c = Make_Value_Condition(field->name, f.allowed, fc.numeric);
            parts << c.sql;
            out.params += c.params;
            break;
        }
    }
    out.sql = parts.join(s(" and "));
    return out;
}

std::vector<common::Pick_Row_Rec> Query_Rights(platform::db::Connection& conn, int option,
                                       const QString& zoning, const SqlCondition& filter) {
    const QueryOption& o = queryOption(option);
    QString sql = s("select ") + queryColumns(option).join(QLatin1Char(',')) + s(" from ") +
                  o.table->table + s(" where ") + s(common::kMainRowCondition) + s(" and ") +
                  s(common::kZoningField) + s("=?");
    // The zoning's value comes first because its "?" comes before those of the filter.
    QVariantList params{zoning};
    if (!filter.isEmpty()) {
        sql += s(" and ") + filter.sql;
        params += filter.params;
    }
    std::vector<common::Pick_Row_Rec> rows;
    platform::db::Recordset rs;
    rs.open(sql, conn, platform::db::CursorType::Static, platform::db::LockType::ReadOnly, params);
    for (; !rs.eof(); rs.moveNext()) {
        auto f = [&rs](int i) { return common::Get_FieldStr(rs.field(i)); };
        common::Pick_Row_Rec r;
        r[0] = f(5);
        // Rows with an empty key are dropped before any other cell is read.
        if (r[0].isEmpty())
            continue;
        r[1] = f(4);
        common::setPickName(r, f(0));
        // The column positions follow queryColumns: in the planned shape column 1 is the mineral
        // and column 3 the setting type, while otherwise column 1 is the licence and column 3 the
        // mineral.
        if (o.planned) {
            r[2] = f(2);
            r[8] = common::Clean_CellText(f(3));
            r[16] = common::Trans_FieldText(o.mineralCaption, f(1));
        } else {
            r[2] = f(1);
            r[8] = common::Clean_CellText(f(2));
            r[16] = common::Trans_FieldText(o.mineralCaption, f(3));
        }
        // Slots 9 and 17 hold the pinyin codes of slots 8 and 16; initialsText searches these.
        r[9] = common::Get_PYCode(r[8]);
        r[17] = common::Get_PYCode(r[16]);
        rows.push_back(std::move(r));
    }
    return rows;
}

QString searchText(const common::Pick_Row_Rec& r, bool planned) {
    // Both texts join their slots in the same order, with 9 and 17 taking the place of 8 and 16,
    // so one word list is checked against both.
    return planned ? r[3] + r[16] + r[8] + r[1] : r[3] + r[2] + r[8] + r[16] + r[1];
}

QString initialsText(const common::Pick_Row_Rec& r, bool planned) {
    return planned ? r[4] + r[17] + r[9] + r[1] : r[4] + r[2] + r[9] + r[17] + r[1];
}

bool selectionLocates(int row1, int row2, int col1, int col2) {
    // Rows 4 to 4 over columns 0 to 6 locate. Rows 2 to 3 do not, and neither does a single cell,
    // where col1 equals col2.
    return row1 == row2 && col1 != col2;
}

ResultModel::ResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultModel::setRows(int option, std::vector<common::Pick_Row_Rec> rows) {
    // A model reset, rather than row inserts, because the column set can change with the option.
    beginResetModel();
    m_option = option;
    m_columns = resultColumns(option);
    m_rows = std::move(rows);
    const bool planned = queryOption(option).planned;
    m_text.assign(m_rows.size(), {});
    m_initials.assign(m_rows.size(), {});
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_text[i] = common::upperLatin(searchText(m_rows[i], planned));
        m_initials[i] = common::upperLatin(initialsText(m_rows[i], planned));
        // After new rows arrive, all of them are shown until setKeywords filters them.
        m_shown.push_back(i);
    }
    endResetModel();
}

void ResultModel::setKeywords(const QString& boxText) {
    beginResetModel();
    m_shown.clear();
    const QStringList words = common::filterWords(boxText);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (boxText.isEmpty() || common::wordsMatch(words, m_text[i], m_initials[i]))
            m_shown.push_back(i);
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    // A flat table: children of any valid index have no rows or columns.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    // The running number is the shown row plus 1, so numbers run again after filtering: the third
    // row shown is 3 even when it is m_rows[10].
    return common::pickCell(m_columns[size_t(index.column())], shownRecord(index.row()),
                            index.row() + 1, role);
}

QVariant ResultModel::headerData(int section, Qt::Orientation o, int role) const {
    return common::pickHeader(m_columns, section, o, role);
}

} // namespace map
