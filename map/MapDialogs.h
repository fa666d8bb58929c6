// The map window's own windows, opened through one object the map window
// owns: the layer style dialog and the attribute query (modal), the layer
// control grid and the point inquiry sheet (modeless, beside the map and
// closed with it). The map window hands over its layer table and how it
// redraws and locates; nothing goes through globals.
#pragma once

#include "map/core/MapLayers.h"
#include "platform/db/Database.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace map {

class FrmMapFSet;
class frmPointseek;

// Lives as a child of the map window and closes the modeless windows when
// the map window closes.
class MapDialogs : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> redraw;                 // Draw_In_Picture(False) and the highlight
        std::function<void(const QString&)> locate;   // zoom onto the right of that key
    };
    MapDialogs(QWidget* mapWindow, Map_Layer_Table& table, Hooks hooks);
    ~MapDialogs() override;

    // LayerSet: the style dialog; true when confirmed (the map window then
    // redraws).
    bool showLayerStyle();
    // LayerCtr and PSet: the layer grid, opened once and brought forward.
    FrmMapFSet* showLayerControl();
    // XSEL: the attribute query of the current zoning (modal).
    void showAttributeQuery(platform::db::Connection& conn, const QString& zoning);
    // A point-inquiry hit on a right layer (1-based number 3 to 6): a new
    // sheet where the last one stood, else beside the map.
    frmPointseek* showPointInquiry(platform::db::Connection& conn, int layer,
                                   const QString& itemUid);
    // The map window closes: its modeless windows go with it.
    void closeAll();

    FrmMapFSet* layerControl() const;
    frmPointseek* pointInquiry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPoint besideMap() const;

    QWidget* m_map;
    Map_Layer_Table& m_table;
    Hooks m_hooks;
    QPointer<FrmMapFSet> m_grid;
    QPointer<frmPointseek> m_point;
};

// Hangs these windows onto the map window's commands (LayerCtr, PSet,
// LayerSet, PSEL hits, XSEL), on the program's plan connection and zoning.
void Install_Map_Dialogs();

} // namespace map
