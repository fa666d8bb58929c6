/*
 * Registers the start-up layer-table initialiser with the command registry, then installs the map
 * dialog hooks.
 */
#include "map/Register.h"

#include "common/CommandRegistry.h"
#include "map/MapDialogs.h"
#include "map/core/MapLayers.h"

namespace map {

void registerWindows() {
    common::CommandRegistry::instance().setInitMapLayers(
        [] { Init_Map_Layers(Map_Layers(), Map_Ini_Path()); });
    Install_Map_Dialogs();
}

} // namespace map
