// 图层控制: the layer control grid beside the map. One row per layer with
// its 可见, 标注 and 筛选 cells; a press on a switch changes the layer at
// once and redraws the map, a double click on 筛选 opens the layer's
// attribute filter. Refilled whenever it becomes active.
#pragma once

#include "map/core/MapLayers.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace map {

class FrmMapFSet : public QDialog {
    Q_OBJECT
public:
    // `redraw` redraws the map after a change.
    FrmMapFSet(Map_Layer_Table& table, std::function<void()> redraw, QWidget* parent = nullptr);

    void Fill_Layer_Grid();
    // The mouse press and the double click on a grid cell.
    void pressCell(int row, int column);
    void doubleClickCell(int row, int column);

    QTableWidget* MEDFLEX;

protected:
    bool event(QEvent* e) override;

private:
    Map_Layer_Table& m_table;
    std::function<void()> m_redraw;
};

} // namespace map
