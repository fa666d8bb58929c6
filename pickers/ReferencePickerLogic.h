// The reference areas a zoning can belong to: major areas of one type kept in
// the plan database (types 2, 4, 5), and the integrated exploration areas (3)
// and national planning areas (1) of the dictionary.
#pragma once

#include "common/PickList.h"
#include "common/ProgramWindows.h"

#include "platform/db/Database.h"

#include <optional>

namespace pickers {

// True for the dictionary lists (types 1 and 3).
bool isDictionaryArea(int areaType);
// The list's caption; `browse` for the main menu's browse-only lists.
QString referenceCaption(int areaType, bool browse);
std::vector<common::PickColumn> referenceColumns(int areaType);
// The chooser entries.
QStringList referenceChooser(int areaType);
// What each chooser entry searches: "区域类别" the area type.
common::SearchTable referenceSearch(int areaType);
// The rows of a type: major areas from `plan`, dictionary areas from `dict`.
// A type without a list (not 1 to 5) gives none.
std::vector<common::Pick_Row_Rec> loadReferenceRows(int areaType, platform::db::Connection* plan,
                                                    platform::db::Connection* dict);
// What a picked row hands to the zoning window.
common::ReferenceArea referenceArea(int areaType, const common::Pick_Row_Rec& row);

} // namespace pickers
