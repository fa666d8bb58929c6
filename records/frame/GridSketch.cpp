/*
 * Paints the area sketch of a grid. On each paint it copies the cell texts, the current cell and
 * the selection corner of the referenced CellTable into a CoordGridTexts view. Get_GridXY turns
 * that view into point arrays, which are drawn over the page gradient in a box inset from the
 * widget's edges.
 */
#include "records/frame/GridSketch.h"

#include "common/CoordText.h"
#include "common/ui/Sketch.h"
#include "records/frame/FormParts.h"

#include <QPainter>

#include <algorithm>

namespace records::frame {

common::SketchBox sketchBoxOf(const QWidget* view) {
    // The tag's margins, in pixels.
    const int margin = 20;
    // The far edges stay at least margin + 1, so a view only 30 pixels wide gets 21 rather than
    // 10, and the box never turns inside out.
    return {margin, margin, std::max(view->width() - margin, margin + 1),
            std::max(view->height() - margin, margin + 1)};
}

GridSketch::GridSketch(const gridgraph::CellTable& grid, QWidget* parent)
    : QWidget(parent), m_grid(grid) {}

void GridSketch::paintEvent(QPaintEvent*) {
    paintPageGradient(this);
    common::CoordGridTexts view;
    for (int r = 0; r < m_grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid.cols(); ++c)
            row << m_grid.text(r, c);
        view.cells.push_back(row);
    }
    view.activeRow = m_grid.row();
    view.activeCol = m_grid.col();
    view.selRow = m_grid.rowSel();
    view.selCol = m_grid.colSel();
    common::SketchArrays points;
    // When the grid yields no points, only the gradient is painted.
    if (!common::Get_GridXY(view, points))
        return;
    common::SketchBox box = sketchBoxOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 160));
    common::Draw_AreaSketch(p, points, box, 1);
}

} // namespace records::frame
