// The listing of the current zoning and the main rows of its rights into the
// five result tables, and the statistics of exploration and mining rights by
// main mineral and setting type.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/CheckContext.h"
#include "checktool/rules/ResultTable.h"

#include <array>

namespace checktool {

struct PlanLists {
    std::array<ResultTable, kTableCount> results;
    std::array<StatTable, 2> stats{StatTable(14), StatTable(16)};
    // Tables that could not be listed, one message each (the others are).
    QStringList problems;
};

// Fills the lists from the plan database; sets the zoning's type, name, the
// flag of national planning areas of mineral 11001 and, with that flag, the
// overlap mode 2. A table that is missing, is no real table or cannot be
// read leaves its list empty and adds a message to lists.problems; the
// other tables are listed all the same.
void loadPlanList(const CheckData& data, CheckContext& ctx, PlanLists& lists,
                  ProgressSink* progress = nullptr);

// The statistics' closing work: total row, mineral names, planned totals and
// number formats.
void finishStatistics(const CheckData& data, StatTable& table, bool mining);

// A number as the listing writes sums: no separators, no trailing zeros.
QString generalNumber(double v);

} // namespace checktool
