// The row scheme of the four right tables as the right windows use it: one
// right is the rows sharing its ITEM_UID, the main row (ID_MINE_NO 1) holds
// every attribute, rows 2 to 10 one further mineral each. Listing, storing
// (through the one writer) and deleting a right; every write is one
// transaction, and a failed write stores nothing and says so.
#pragma once

#include "common/RightTables.h"
#include "common/RightWriter.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace records::rights {

// A right table as the catalogue describes it (table, status text
// "已设采矿权项目", the attached table's title beside the toolbar, …).
using RightTable = common::RightTableInfo;

struct RightListEntry {
    QString key;
    QString text;
};

// The zoning's rights in display order, each with the text of one column.
// Reads the key and that column only. Throws DbError.
std::vector<RightListEntry> listRights(platform::db::Connection& conn, const RightTable& t,
                                       const QString& faqUid, const QString& column);

// The text of "存记录时出错！存在非法数据。代码: ..." or "错误代码: ..." boxes.
QString dbErrorText(const QString& prefix, const platform::db::DbError& e);
// Shows a refused value of one column and gives false; the caller stores nothing.
bool reportRefusedValue(const platform::db::DbError& e);

// Writes a right through the one writer (common::writeRight); a database
// failure is shown as "错误代码: ..." and stores nothing. The key of a new
// right is written back into key.
std::optional<common::StoredRight> storeRight(platform::db::Connection& conn, const RightTable& t,
                                              QString& key, const common::RightRows& rows);

// Removes every row of the right in its zoning, in one transaction. Throws DbError.
void deleteRight(platform::db::Connection& conn, const RightTable& t, const QString& key,
                 const QString& faqUid);

} // namespace records::rights
