// Start-up state of the comparison tool: the layout table of the six compared
// tables, the mineral dictionary, and the two submission databases chosen by
// the user with the zoning they hold. No widgets: messages go through
// platform/core/Notify.h.
#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace compare {

// One row of 对比参数: how one table is read, compared and laid out.
struct Comp_Para_Rec {
    QString tableName;             // 表名称
    QString headerNames;           // 表头名称, each item followed by ","
    QString fieldNames;            // 字段名称, names separated by ","
    QString headerWidths;          // 表头长度 in millimetres, each item followed by ","
    std::int16_t shownColumns = 0; // 显示列数
    QString alignments;            // 显示位置, each item followed by ","
    bool loaded = false;           // a row with this 序号 was read
};

struct MineralEntry {
    std::int32_t kind = 0;
    std::int32_t code = 0;
    QString name;
};

inline constexpr int kCompTables = 6;
inline constexpr int kMaxCompFields = 16;
inline constexpr int kMaxMinerals = 500;

// The fixed tables behind the six rows, in their order.
QString fixedCompTable(int k);
// Summary row names and tab captions of the six rows.
QString summaryRowName(int k);
QString tabCaption(int k);

class CompareSetup {
public:
    explicit CompareSetup(QString programDir);
    ~CompareSetup();

    QString programDir() const { return m_programDir; }

    // Reads the mineral dictionary (at most 500 rows) from dict.sys and the
    // layout table from 方案对比参数.sys; false on any failure.
    bool Load_Comp_Para();

    // Checks the two chosen files (latest first) and opens them; false, with
    // the message shown, when they do not pass.
    bool Open_Comp_DB(const QString& latestPath, const QString& earlierPath);
    void closeDatabases();

    // Name of a mineral code: the first dictionary entry with that code, "未知" when none.
    QString Get_MineName(const QString& code) const;

    std::array<Comp_Para_Rec, kCompTables> Comp_Para;
    std::vector<MineralEntry> Mineral_Dict;
    std::array<platform::db::ConnectionPtr, 2> Comp_Conn; // 0 latest, 1 earlier
    QString Comp_FAQ_UID;
    std::array<bool, 2> Has_Input_Year{false, false};
    platform::db::ConnectionPtr Dict_Conn;

private:
    // A view under the name of a table the comparison reads.
    bool holdsViewInPlace(platform::db::Connection& c) const;
    QString m_programDir;
    QHash<std::int32_t, QString> m_mineralByCode;
};

} // namespace compare
