/*
 * Puts a Grid_Graph under a bar that holds a coordinate-type box and a draw button, and plugs the
 * grid into the MiningCoords hooks. Through these hooks the record window loads, reads and checks
 * the coordinate string. The draw button hides the bar and calls onFace(true); the grid's FrameZB
 * signal shows the bar again with onFace(false). Grid edits mark the coords as edited and then
 * call onEdited.
 */
#include "records/mining/MiningCoordPage.h"

#include "gridgraph/Grid_Graph.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace records::mining {

MiningCoordPage::MiningCoordPage(MiningCoords& coords, QWidget* parent)
    : QWidget(parent), m_coords(coords) {
    m_grid = new gridgraph::Grid_Graph(this);
    m_grid->setObjectName(QStringLiteral("Grid_Graph1"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("AREACOM"));
    m_type->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
    m_draw = new QPushButton(QStringLiteral("图 形"), this);
    m_draw->setObjectName(QStringLiteral("GRPHCOM"));
    // Stays disabled until the grid reports EnableStatus(true).
    m_draw->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_type);
    bar->addStretch(1);
    bar->addWidget(m_draw);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(m_grid, 1);
    // Type 0 matches the box's first item, 直角坐标.
    m_grid->setZB_Type(0);

    m_coords.load = [this](const QString& text) {
        m_grid->setZB_String(text);
        m_grid->init_grid_graph();
        // An empty coordinate text disables drawing and frees the type box.
        if (text.isEmpty())
            Grid_Graph1_EnableStatus(false);
    };
    m_coords.read = [this]() { return m_grid->ZB_String(); };
    m_coords.check = [this]() { return m_grid->model().checkForSave(); };

    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int) { AREACOM_Click(); });
    connect(m_draw, &QPushButton::clicked, this, [this]() {
        m_type->hide();
        m_draw->hide();
        if (onFace)
            onFace(true);
        int mode = 1;
        m_grid->Graph_Draw(mode);
    });
    connect(m_grid, &gridgraph::Grid_Graph::ZBChanged, this, [this]() {
        m_coords.markEdited();
        if (onEdited)
            onEdited();
    });
    connect(m_grid, &gridgraph::Grid_Graph::EnableStatus, this,
            [this](bool& enable) { Grid_Graph1_EnableStatus(enable); });
    connect(m_grid, &gridgraph::Grid_Graph::SetZBType, this, [this](int& type) {
        // An out-of-range type leaves the box as it is, but the box's current type is still
        // applied to the grid.
        if (type >= 0 && type < m_type->count())
            m_type->setCurrentIndex(type);
        AREACOM_Click();
    });
    connect(m_grid, &gridgraph::Grid_Graph::FrameZB, this, [this]() {
        m_type->show();
        m_draw->show();
        if (onFace)
            onFace(false);
    });
}

void MiningCoordPage::Grid_Graph1_EnableStatus(bool enable) {
    // The type box and the draw button are always enabled oppositely: the type may change only
    // while drawing is off.
    m_type->setEnabled(!enable);
    m_draw->setEnabled(enable);
}

void MiningCoordPage::AREACOM_Click() {
    // The box's index is the grid's type: 0 for 直角坐标, 1 for 经纬坐标.
    m_grid->setZB_Type(m_type->currentIndex());
    m_grid->Coor_Select();
}

} // namespace records::mining
