#include "checktool/spatial/SpatialCheck.h"

namespace checktool::spatial {

bool isMiningTable(CheckTable table) {
    return table == CheckTable::SettedMining || table == CheckTable::PlannedMining;
}

} // namespace checktool::spatial
