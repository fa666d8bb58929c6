// The rights statistics window's logic: the zoning areas of the plan
// database and, for the one chosen, how many rights each of the four right
// tables holds for it (main rows only: a right with several minerals counts
// once). Only reads.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <array>
#include <vector>

namespace reports {

struct ZoningEntry {
    QString name; // NA_AREA_NAME
    QString key;  // FAQ_UID
};

// Every zoning area in QT_SEQUENCE order. Throws platform::db::DbError.
std::vector<ZoningEntry> readZoningList(platform::db::Connection& conn);

// The rights of the zoning per table in the order of the attached tables:
// existing exploration, existing mining, planned exploration, planned
// mining. Throws platform::db::DbError.
std::array<int, 4> countRights(platform::db::Connection& conn, const QString& zoningUid);

class FrmTotalLogic {
public:
    static constexpr int kRows = 4;

    // The caption of count row i, e.g. "已设探矿权个数：".
    static QString rowCaption(int i);

    // Fills the list from conn and shows the first zoning's counts.
    void Form_Load(platform::db::ConnectionPtr conn);
    // Reads the list afresh; the first entry selected when there is one.
    void Load_Zoning_List();
    // Shows the counts of list entry `index` (its key taken by position).
    void Combo2_Click(int index);

    const std::vector<ZoningEntry>& zonings() const { return m_zonings; }
    int selected() const { return m_selected; } // -1: none
    // The four boxes' texts; empty while no zoning is shown.
    const std::array<QString, kRows>& counts() const { return m_counts; }

private:
    platform::db::ConnectionPtr m_conn;
    std::vector<ZoningEntry> m_zonings;
    int m_selected = -1;
    std::array<QString, kRows> m_counts{};
};

} // namespace reports
