/*
 * Points the map window's hook table at a MapDialogs made on first use for each map window. The
 * point and query hooks do nothing when there is no main connection.
 */
#include "map/MapDialogs.h"

#include "common/AppState.h"
#include "map/FrmMap.h"

namespace map {

namespace {

// The dialogs' owner of a map window, made at its first use.
MapDialogs& dialogsOf(FrmMap& map) {
    if (auto* d = map.findChild<MapDialogs*>(QString(), Qt::FindDirectChildrenOnly))
        return *d;
    FrmMap* m = &map;
    // Parented to the map window, which owns it and whose pointer the two hooks capture.
    return *new MapDialogs(m, m->layers(),
                           {[m]() {
                                m->Draw_In_Picture(false);
                                m->Draw_Selected_Feature();
                            },
                            [m](const QString& key) {
                                // The selection key and flag are set before Zoom_To_Cur_Select_UID
                                // runs.
                                Map_Select().Cur_Select_UID = key;
                                Map_Select().Map_Data_OK = true;
                                m->Zoom_To_Cur_Select_UID();
                            }});
}

} // namespace

void Install_Map_Dialogs() {
    Map_Dialog_Hooks& h = Map_Hooks();
    h.layerControl = [](FrmMap& m) { dialogsOf(m).showLayerControl(); };
    h.layerStyle = [](FrmMap& m) { return dialogsOf(m).showLayerStyle(); };
    h.pointSeek = [](FrmMap& m, int layer, const QString& uid) {
        if (common::App().Main_Conn)
            dialogsOf(m).showPointInquiry(*common::App().Main_Conn, layer + 1, uid);
    };
    h.attributeQuery = [](FrmMap& m) {
        if (common::App().Main_Conn)
            dialogsOf(m).showAttributeQuery(*common::App().Main_Conn, common::App().Cur_FAQ_UID);
    };
}

} // namespace map
