/*
 * Lists the current zoning and the main rows of its rights into the five result grids, and builds
 * two statistics tables from them. loadPlanList resets everything, then hands each table that
 * exists to listTable; a database error on one table empties that grid and adds a message, and the
 * remaining tables are still listed. For right tables, listTable adds a count and an area per main
 * mineral to stats[1] when the table is a mining table and to stats[0] otherwise. finishStatistics
 * runs only after all five tables, adding totals, names and formats. Sums are stored as text and
 * parsed again by common::Val on each addition.
 */
#include "checktool/rules/PlanListing.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"

namespace checktool {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

// The zero test also catches -0.0, which would otherwise print with a sign. Fifteen significant
// digits absorb float noise: 0.1 + 0.2 comes out as "0.3".
QString generalNumber(double v) {
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

namespace {

// Statistic cells hold running sums as text, so each addition parses the cell and writes it back.
void addTo(QString& cell, const QString& value) {
    cell = generalNumber(common::Val(cell) + common::Val(value));
}

// Gives the position of a setting type in the table's list. Table 3 sends unknown types to index
// 1, and every other table sends them to index 2.
int settingColumnIndex(int table, const QString& type) {
    if (table == 3) {
        static const QStringList types = {
            QStringLiteral("空白区新设"), QStringLiteral("已设探矿权保留"),
            QStringLiteral("已设探矿权调整"), QStringLiteral("已设探矿权整合")};
        const int k = int(types.indexOf(type));
        return k < 0 ? 1 : k;
    }
    static const QStringList types = {
        QStringLiteral("空白区新设"), QStringLiteral("探矿权转采矿权"),
        QStringLiteral("已设采矿权保留"), QStringLiteral("已设采矿权调整"),
        QStringLiteral("已设采矿权整合")};
    const int k = int(types.indexOf(type));
    return k < 0 ? 2 : k;
}

} // namespace

namespace {
void listTable(const CheckData& data, CheckContext& ctx, PlanLists& lists, int i,
               ProgressSink* progress);
} // namespace

// Stats and problems are cleared before the loop, so a repeated call starts from empty tables.
void loadPlanList(const CheckData& data, CheckContext& ctx, PlanLists& lists,
                  ProgressSink* progress) {
    for (auto& s : lists.stats)
        s.reset();
    lists.problems.clear();
    for (int i = 0; i < kTableCount; ++i) {
        const PlanTableInfo& info = planTable(i);
        ResultTable& grid = lists.results[i];
        grid.reset();
        const QString tableName = info.table;
        if (!data.hasPlanTable(tableName)) {
            lists.problems << CheckData::missingTableMessage(tableName);
            continue;
        }
        try {
            listTable(data, ctx, lists, i, progress);
        } catch (const platform::db::DbError& e) {
            grid.reset();
            lists.problems << QStringLiteral("读取数据表“%1”时出错：%2")
                                  .arg(tableName, e.description());
        }
    }
    // Runs only after every table has added its rows, since finishStatistics appends the total
    // row.
    finishStatistics(data, lists.stats[0], false);
    finishStatistics(data, lists.stats[1], true);
}

namespace {

void listTable(const CheckData& data, CheckContext& ctx, PlanLists& lists, int i,
               ProgressSink* progress) {
    {
        const PlanTableInfo& info = planTable(i);
        ResultTable& grid = lists.results[i];
        Recordset rs;
        // Table 0 reads the zoning's own row. Right tables read only rows with ID_MINE_NO below 2,
        // ordered by map number.
        if (i == 0)
            rs.open(QStringLiteral("select * from DB_FORMULA_AREA_MESS where FAQ_UID = ?"),
                    data.Main_Conn, CursorType::Static, LockType::ReadOnly, {ctx.Cur_FAQ_UID});
        else
            rs.open(QStringLiteral("select * from %1 where FAQ_UID = ? and ID_MINE_NO < 2 "
                                   "order by NA_MAP_NO")
                        .arg(info.table),
                    data.Main_Conn, CursorType::Static, LockType::ReadOnly, {ctx.Cur_FAQ_UID});
        // An empty table returns before the progress sink is started.
        const int count = common::Get_RecCount(rs);
        if (count == 0)
            return;
        const bool showProgress = i > 0 && progress;
        if (showProgress)
            progress->begin(count);
        const int nameField = rs.fieldIndex(info.nameField);
        for (; !rs.eof(); rs.moveNext()) {
            const int r = grid.appendRow();
            auto& c = grid.rows[r].cells;
            // Row 0 is the header, so the appended row's index is already the 1-based sequence
            // number.
            c[ColSeq] = QString::number(r);
            if (i == 0) {
                c[ColKey] = rs.text(QStringLiteral("FAQ_UID"));
                c[ColName] = common::Get_FieldStr(rs.field(nameField));
                // These context fields are overwritten for each zoning row, so the last row read
                // wins.
                ctx.Zoning_Area_Type = rs.text(QStringLiteral("NA_AREA_TYPE"));
                ctx.Zoning_Name = c[ColName];
                ctx.Plan_11001_Flag =
                    ctx.Zoning_Area_Type == QStringLiteral("国家规划矿区") &&
                    rs.text(QStringLiteral("NA_MAIN_MINE")).startsWith(QLatin1String("11001"));
                // Overlap_Mode is only raised to 2 here; without the flag it keeps its earlier
                // value.
                if (ctx.Plan_11001_Flag)
                    ctx.Overlap_Mode = 2;
            } else {
                c[ColKey] = rs.text(QStringLiteral("ITEM_UID"));
                c[ColMapNo] = rs.text(QStringLiteral("NA_MAP_NO"));
                c[ColName] = common::Get_FieldStr(rs.field(nameField));
                StatTable& st = lists.stats[info.mining ? 1 : 0];
                const QString mineral = rs.text(info.mineField);
                int row = -1;
                // Searches from row 1 to skip the header. The first row whose column 1 holds the
                // mineral code is reused; otherwise a new row is appended.
                for (int s = 1; s < st.rowCount(); ++s)
                    if (st.rows[s][1] == mineral) {
                        row = s;
                        break;
                    }
                if (row < 0) {
                    row = st.appendRow();
                    st.rows[row][1] = mineral;
                }
                const QString area = rs.text(info.areaField);
                int col = 2;
                if (i >= 3)
                    col = 2 * settingColumnIndex(i, rs.text(QStringLiteral("NA_SETTING_TYPE"))) + 4;
                // The count column gets 1 per record and the next column gets the record's area.
                addTo(st.rows[row][col], QStringLiteral("1"));
                addTo(st.rows[row][col + 1], area);
            }
            if (showProgress)
                progress->step();
        }
        if (showProgress)
            progress->end();
    }
}

} // namespace

void finishStatistics(const CheckData& data, StatTable& t, bool mining) {
    // A table with only its header row gets no total row.
    if (t.rowCount() < 2)
        return;
    const int cols = t.columns;
    const int total = t.appendRow();
    t.rows[total][1] = QStringLiteral("合 计");
    // Sums every column from 2 to cols-3 over the data rows. The last two columns are filled per
    // row below, so the total row gets them from its own sums.
    for (int c = 2; c <= cols - 3; ++c) {
        double sum = 0;
        for (int r = 1; r < total; ++r)
            sum += common::Val(t.rows[r][c]);
        t.rows[total][c] = generalNumber(sum);
    }
    for (int r = 1; r <= total; ++r) {
        t.rows[r][0] = QString::number(r);
        // The total row's caption goes through the lookup too. Any name equal to the unknown
        // marker leaves the code in place.
        const QString name = data.Get_MineName(t.rows[r][1]);
        if (name != QStringLiteral("未知"))
            t.rows[r][1] = name;
        // Adds the count/area pairs from column 4 up into the last two columns. With 14 columns,
        // pairs (4,5) to (10,11) go into 12 and 13.
        for (int c = 4; c < cols - 2; c += 2) {
            addTo(t.rows[r][cols - 2], t.rows[r][c]);
            addTo(t.rows[r][cols - 1], t.rows[r][c + 1]);
        }
    }
    // From column 4 on, zero cells become blank. Odd columns hold areas and get 2 decimals for
    // exploration or 4 for mining. Even columns (counts) and columns 2 and 3 keep their
    // generalNumber form.
    const QString pattern = mining ? QStringLiteral("0.####") : QStringLiteral("0.##");
    for (int r = 1; r <= total; ++r)
        for (int c = 4; c < cols; ++c) {
            QString& cell = t.rows[r][c];
            const double v = common::Val(cell);
            if (v == 0)
                cell.clear();
            else if (c % 2 == 1)
                cell = common::Trim_Dot(common::Format(v, pattern));
        }
}

} // namespace checktool
