/*
 * Keeps the map window's four dialogs. The style and attribute-query dialogs are built on the
 * stack and run modally on each call. The layer grid and point sheet stay modeless and are tracked
 * by QPointer, so a deleted window reads as null. An event filter on the map window closes both
 * modeless windows when the map window closes, and the destructor does the same.
 */
#include "map/MapDialogs.h"

#include "map/FrmMapFSet.h"
#include "map/FrmMapProSELECT.h"
#include "map/FrmMapSet.h"
#include "map/frmPointseek.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QWidget>

namespace map {

using platform::ui::px;

MapDialogs::MapDialogs(QWidget* mapWindow, Map_Layer_Table& table, Hooks hooks)
    : QObject(mapWindow), m_map(mapWindow), m_table(table), m_hooks(std::move(hooks)) {
    if (m_map)
        m_map->installEventFilter(this);
}

bool MapDialogs::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_map && e->type() == QEvent::Close)
        closeAll();
    return QObject::eventFilter(watched, e);
}

MapDialogs::~MapDialogs() {
    closeAll();
}

FrmMapFSet* MapDialogs::layerControl() const {
    return m_grid;
}

frmPointseek* MapDialogs::pointInquiry() const {
    return m_point;
}

QPoint MapDialogs::besideMap() const {
    const QPoint origin = m_map ? m_map->geometry().topLeft() : QPoint();
    // Offset px(60) right and px(1200) down from the map's top-left corner, or from (0,0) when
    // there is no map window.
    return origin + QPoint(px(60), px(1200));
}

bool MapDialogs::showLayerStyle() {
    FrmMapSet dlg(m_table, m_map);
    return dlg.exec() == QDialog::Accepted;
}

FrmMapFSet* MapDialogs::showLayerControl() {
    if (!m_grid) {
        m_grid = new FrmMapFSet(m_table, m_hooks.redraw, m_map);
        // Closing deletes the grid and nulls m_grid, so the next call builds a fresh one and
        // places it beside the map again.
        m_grid->setAttribute(Qt::WA_DeleteOnClose);
        m_grid->move(besideMap());
    }
    m_grid->show();
    m_grid->raise();
    m_grid->activateWindow();
    return m_grid;
}

void MapDialogs::showAttributeQuery(platform::db::Connection& conn, const QString& zoning) {
    FrmMapProSELECT dlg(conn, m_table, zoning, m_hooks.locate, m_map);
    dlg.exec();
}

frmPointseek* MapDialogs::showPointInquiry(platform::db::Connection& conn, int layer,
                                           const QString& itemUid) {
    // Taken before close(), because the old sheet is no longer visible once it is closed.
    const QPoint at = m_point && m_point->isVisible() ? m_point->pos() : besideMap();
    if (m_point)
        m_point->close();
    m_point = new frmPointseek(conn, layer, itemUid, m_map);
    m_point->move(at);
    m_point->show();
    return m_point;
}

void MapDialogs::closeAll() {
    if (m_grid)
        m_grid->close();
    if (m_point)
        m_point->close();
    // A window that close() already deleted leaves a null pointer here, and deleting null does
    // nothing.
    delete m_grid.data();
    delete m_point.data();
}

} // namespace map
