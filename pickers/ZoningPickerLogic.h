// The zoning picker's rows and what picking one means: the zoning becomes
// the application's current zoning at once.
#pragma once

#include "common/PickList.h"

#include "platform/db/Database.h"

namespace pickers {

// The list columns of ID_SELECT_FA.
std::vector<common::PickColumn> zoningColumns();
// Every zoning of the plan database in QT_SEQUENCE order.
std::vector<common::Pick_Row_Rec> loadZoningRows(platform::db::Connection& conn);

// The zoning a picked row names.
struct ZoningChoice {
    QString key, name, type;
};
ZoningChoice zoningChoice(const common::Pick_Row_Rec& row);
// Makes the choice the current zoning (the main window shows it).
void makeCurrent(const ZoningChoice& choice);

} // namespace pickers
