// The coordinate page of the mining-right windows: the coordinate grid
// control Grid_Graph1, the coordinate-type chooser AREACOM and the draw
// button GRPHCOM, bound to a right's boundary (MiningCoords). The page
// tells the window when the grid was edited and when the drawing face
// comes or goes (the window hides its area frame meanwhile).
#pragma once

#include "records/mining/MiningCoords.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace gridgraph {
class Grid_Graph;
}

namespace records::mining {

class MiningCoordPage : public QWidget {
    Q_OBJECT
public:
    MiningCoordPage(MiningCoords& coords, QWidget* parent = nullptr);

    gridgraph::Grid_Graph* Grid_Graph1() const { return m_grid; }
    QComboBox* AREACOM() const { return m_type; }
    QPushButton* GRPHCOM() const { return m_draw; }

    // Grid_Graph1_EnableStatus: type chooser open (false) or locked (true).
    void Grid_Graph1_EnableStatus(bool enable);

    std::function<void()> onEdited;
    // True while the drawing face is up (ZFRAME2 hidden).
    std::function<void(bool drawing)> onFace;

private:
    void AREACOM_Click();

    MiningCoords& m_coords;
    gridgraph::Grid_Graph* m_grid = nullptr;
    QComboBox* m_type = nullptr;
    QPushButton* m_draw = nullptr;
};

} // namespace records::mining
