// A page area that shows the area sketch drawn from a longitude/latitude
// grid over the pages' gradient, with or without vertex numbers.
#pragma once

#include "gridgraph/CellTable.h"

#include <QWidget>

namespace records::areas {

class SketchView : public QWidget {
    Q_OBJECT
public:
    // grid: the cells to draw. The drawing box follows the view's size.
    explicit SketchView(const gridgraph::CellTable& grid, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const gridgraph::CellTable& m_grid;
};

// A record window's page, painted with the pages' gradient.
class GradientPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Paints the pages' gradient (white at the top to light green at the bottom).
void paintPageGradient(QWidget* page);

} // namespace records::areas
