/*
 * Reads the zoning list and the per-zoning right counts from the plan database and holds them as
 * the window's state. Form_Load stores the connection, loads the list and counts the first entry.
 * Combo2_Click counts again for a chosen index. A database error at either step is caught and
 * shown as a critical notice, and it leaves the list or the counts empty.
 */
#include "reports/FrmTotalLogic.h"

#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/SqlDialect.h"
#include "platform/core/Notify.h"

namespace reports {

namespace {

void showDbError(const platform::db::DbError& e) {
    platform::core::notify(e.error().boxText(), platform::core::Icon::Critical,
                           QStringLiteral("Error"));
}

} // namespace

std::vector<ZoningEntry> readZoningList(platform::db::Connection& conn) {
    std::vector<ZoningEntry> list;
    platform::db::Recordset rs;
    // Column 0 holds the name and column 1 the key, and the loop reads them by position in that
    // order.
    rs.open(common::Trans_SQL(QStringLiteral("select NA_AREA_NAME, FAQ_UID from %1 order by %2")
                                  .arg(QLatin1String(common::kZoningTable),
                                       QLatin1String(common::kSequenceField))),
            conn);
    for (; !rs.eof(); rs.moveNext())
        list.push_back({common::Get_FieldStr(rs.field(0)), common::Get_FieldStr(rs.field(1))});
    return list;
}

std::array<int, 4> countRights(platform::db::Connection& conn, const QString& zoningUid) {
    std::array<int, 4> counts{};
    const auto& tables = common::rightTablesByLayer();
    // One count query per table, in the order rightTablesByLayer gives, which is also the order
    // rowCaption labels the rows.
    for (size_t i = 0; i < tables.size(); ++i)
        counts[i] = conn.scalar(common::Trans_SQL(QStringLiteral("select count(*) from %1 where "
                                                                 "%2=? and %3")
                                                      .arg(tables[i]->table,
                                                           QLatin1String(common::kZoningField),
                                                           QLatin1String(
                                                               common::kMainRowCondition))),
                                {zoningUid})
                        .toInt();
    return counts;
}

QString FrmTotalLogic::rowCaption(int i) {
    return common::rightTablesByLayer()[static_cast<size_t>(i)]->caption + QStringLiteral("个数：");
}

void FrmTotalLogic::Form_Load(platform::db::ConnectionPtr conn) {
    m_conn = std::move(conn);
    Load_Zoning_List();
    if (!m_zonings.empty())
        Combo2_Click(0);
}

void FrmTotalLogic::Load_Zoning_List() {
    m_zonings.clear();
    // Reset before the connection check, so a missing connection or a failed read leaves no zoning
    // selected and empty counts.
    m_selected = -1;
    m_counts = {};
    if (!m_conn)
        return;
    try {
        m_zonings = readZoningList(*m_conn);
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    if (!m_zonings.empty())
        m_selected = 0;
}

void FrmTotalLogic::Combo2_Click(int index) {
    // An index outside the list, or no connection, leaves the current selection and counts
    // unchanged.
    if (index < 0 || index >= static_cast<int>(m_zonings.size()) || !m_conn)
        return;
    m_selected = index;
    try {
        const auto counts = countRights(*m_conn, m_zonings[static_cast<size_t>(index)].key);
        for (size_t i = 0; i < counts.size(); ++i)
            m_counts[i] = QString::number(counts[i]);
    } catch (const platform::db::DbError& e) {
        // A failed count empties all four texts instead of mixing old and new values, while
        // m_selected already points at the new index.
        m_counts = {};
        showDbError(e);
    }
}

} // namespace reports
