// Loading the current zoning's features into the six layers, and reading a
// stored coordinate text into closed point rings in 1/100000 degree.
#pragma once

#include "map/core/MapLayers.h"
#include "platform/db/Database.h"

#include <QString>

namespace map {

// Reads the feature's Coord_Text into Points with its bounds and widens
// `extent`. The mining layout has a point number before each point and four
// values at a ring's end instead of three. A text that cannot be read to its
// end leaves the feature without points (bounds -1 in degrees, 0 in units).
void Parse_Feature_Coordinates(Map_Feature_Rec& feature, bool miningLayout, Map_Extent& extent);

struct Map_Load_Source {
    platform::db::ConnectionPtr main; // the plan database
    platform::db::ConnectionPtr dict; // dict.sys (reference areas)
    QString faqUid;                   // the current zoning; empty: nothing
};

// Replaces every layer's features with the zoning's, resets the filters,
// rebuilds the offered filter values and the extent. A query that fails
// leaves its layer empty and the load goes on; the first failure's text is
// returned ("" when all went well).
QString Load_Map_Data(Map_Layer_Table& table, const Map_Load_Source& source);
// The same for the current zoning of the running program.
QString Load_Map_Data(Map_Layer_Table& table);

} // namespace map
