// The area sketch of a record window's page, drawn from a longitude/latitude
// grid over the pages' gradient, with or without vertex numbers.
#pragma once

#include "common/CoordText.h"
#include "gridgraph/CellTable.h"

#include <QWidget>

namespace records::frame {

class GridSketch : public QWidget {
    Q_OBJECT
public:
    // grid: the cells to draw. The drawing box follows the view's size.
    explicit GridSketch(const gridgraph::CellTable& grid, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const gridgraph::CellTable& m_grid;
};

// The sketch's drawing box from the view's size (fixed margins).
common::SketchBox sketchBoxOf(const QWidget* view);

} // namespace records::frame
