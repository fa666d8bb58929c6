/*
 * Builds the major-area window from a Big_AreaLogic: the fields page with the coordinate grid, and
 * the sketch page. The constructor runs in a fixed order: it sets up the frame, builds the pages,
 * binds the area hooks, loads the logic, limits the boxes, then shows the first tab and refreshes.
 * refreshFields copies the logic's strings, type position, editability and caption into the
 * widgets, then runs the shared area refresh. On close, the logic unloads before the base clears
 * the open slot.
 */
#include "records/areas/Big_Area.h"

#include "gridgraph/AreaFlex.h"
#include "records/areas/FORMULA_AreaLogic.h"
#include "records/frame/FormGrid.h"
#include "records/frame/FormParts.h"
#include "records/frame/GridSketch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace records::areas {

// The 1 is this window's number in the edit-command registry.
Big_Area::Big_Area(QWidget* parent) : LogicFirst(common::passLogic, 1, parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Big_Area"));

    // Page 区域坐标: the fields and the grid.
    auto* page0 = new frame::GradientPage;
    page0->setObjectName(QStringLiteral("Pic2_0"));
    page0->setMinimumSize(550, 600); // 8250 x 9000 twips
    // Each typed text goes to the logic's setP1DATA. With refreshOnType off, typing does not
    // refresh the window.
    makeBoxes(page0, m_p1, Big_AreaLogic::fields(),
              {.store = [this](int i, const QString& s) { m_logic.setP1DATA(i, s); },
               .refreshOnType = false});
    m_chCbo = new QComboBox(page0);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    m_chCbo->addItems(areaTypeEntries());
    // The type box is display only; refreshFields sets its position from the logic.
    m_chCbo->setEnabled(false);

    frame::FormGrid g(page0);
    g.row("区域名称", {m_p1[0]}, 3);
    g.row("区域类别", {m_chCbo}, 3);
    g.row("区域面积", {m_p1[1], "（平方公里）", frame::FormItem::space(20), "设立时间", m_p1[6]}, 3);
    g.row("四至坐标：东经", frame::boundsItems(m_p1[2], m_p1[3], m_p1[4], m_p1[5], 0), 3);
    makeFlex(page0);
    auto* v0 = new QVBoxLayout(page0);
    v0->setContentsMargins(7, 7, 7, 7);
    v0->addLayout(g.layout());
    v0->addWidget(m_flex, 1, Qt::AlignLeft);

    // Page 简图: the sketch.
    auto* page1 = new frame::GradientPage;
    page1->setObjectName(QStringLiteral("Pic2_1"));
    page1->setMinimumSize(550, 600);
    makeSketch(page1);
    auto* v1 = new QVBoxLayout(page1);
    v1->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(7, 4, 7, 0);
    top->addStretch(1);
    top->addWidget(m_checkNote);
    v1->addLayout(top);
    v1->addWidget(m_sketch, 1);

    addPage(QStringLiteral("区域坐标"), QStringLiteral("Area_Range"), page0);
    addPage(QStringLiteral("简图"), QStringLiteral("Area_Map"), page1);

    // The hooks are bound before Form_Load runs, and limitBoxes is called after it.
    bindArea();
    m_logic.Form_Load();
    frame::limitBoxes(m_p1, [this](int i) { return m_logic.boxSize(i); });
    setWindowTitle(m_logic.caption);
    selectTab(0);
    refresh();
}

QLineEdit* Big_Area::p1DATA(int i) const {
    // Returns null when box i is not a line edit; i is not range-checked.
    return qobject_cast<QLineEdit*>(m_p1[static_cast<size_t>(i)]);
}

void Big_Area::closed() {
    // The logic resets DIC_Kind first, then the base clears the Form_Open slot.
    m_logic.Form_Unloaded();
    AreaWindow::closed();
}

void Big_Area::refreshFields() {
    for (int i = 0; i < Big_AreaLogic::kBoxes; ++i)
        frame::setTextOf(m_p1[static_cast<size_t>(i)], m_logic.p1DATA(i));
    // The index is set only when it differs. A logic value of -1 clears the selection.
    if (m_chCbo->currentIndex() != m_logic.ChCBO())
        m_chCbo->setCurrentIndex(m_logic.ChCBO());
    // The name and area boxes stay disabled until ChCBO_Click sets gridEditable.
    m_p1[0]->setEnabled(m_logic.gridEditable);
    m_p1[1]->setEnabled(m_logic.gridEditable);
    setWindowTitle(m_logic.caption);
    refreshArea();
}

} // namespace records::areas
