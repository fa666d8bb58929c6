#include "records/areas/Big_Area.h"

#include "gridgraph/AreaFlex.h"
#include "records/areas/FORMULA_AreaLogic.h"
#include "records/frame/FormParts.h"
#include "records/frame/GridSketch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace records::areas {

namespace {} // namespace

Big_Area::Big_Area(QWidget* parent) : AreaWindow(m_logic, 1, parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Big_Area"));

    // Page 区域坐标: the fields and the grid.
    auto* page0 = new frame::GradientPage;
    page0->setObjectName(QStringLiteral("Pic2_0"));
    page0->setMinimumSize(550, 600); // 8250 x 9000 twips
    for (int i = 0; i < Big_AreaLogic::kBoxes; ++i) {
        auto* e = new QLineEdit(page0);
        e->setObjectName(QStringLiteral("p1DATA_%1").arg(i));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this,
                [this, i](const QString& s) { m_logic.setP1DATA(i, s); });
        m_p1[static_cast<size_t>(i)] = e;
    }
    for (int i = 2; i <= 5; ++i)
        m_p1[static_cast<size_t>(i)]->setEnabled(false);
    m_chCbo = new QComboBox(page0);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    m_chCbo->addItems(areaTypeEntries());
    m_chCbo->setEnabled(false);

    auto* g = new QGridLayout;
    auto label = [page0](const QString& t) { return new QLabel(t, page0); };
    g->addWidget(label(QStringLiteral("区域名称")), 0, 0);
    g->addWidget(m_p1[0], 0, 1, 1, 3);
    g->addWidget(label(QStringLiteral("区域类别")), 1, 0);
    g->addWidget(m_chCbo, 1, 1, 1, 3);
    g->addWidget(label(QStringLiteral("区域面积")), 2, 0);
    auto* areaLine = new QHBoxLayout;
    areaLine->addWidget(m_p1[1], 1);
    areaLine->addWidget(label(QStringLiteral("（平方公里）")));
    areaLine->addSpacing(20);
    areaLine->addWidget(label(QStringLiteral("设立时间")));
    areaLine->addWidget(m_p1[6], 1);
    g->addLayout(areaLine, 2, 1, 1, 3);
    g->addWidget(label(QStringLiteral("四至坐标：东经")), 3, 0);
    auto* box = new QHBoxLayout;
    box->addWidget(m_p1[2]);
    box->addWidget(label(QStringLiteral("至")));
    box->addWidget(m_p1[3]);
    box->addWidget(label(QStringLiteral("，北纬")));
    box->addWidget(m_p1[4]);
    box->addWidget(label(QStringLiteral("至")));
    box->addWidget(m_p1[5]);
    g->addLayout(box, 3, 1, 1, 3);
    makeFlex(page0);
    auto* v0 = new QVBoxLayout(page0);
    v0->setContentsMargins(7, 7, 7, 7);
    v0->addLayout(g);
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

    bindArea();
    m_logic.Form_Load();
    if (const int n = m_logic.boxSize(0); n > 0)
        m_p1[0]->setMaxLength(n);
    setWindowTitle(m_logic.caption);
    selectTab(0);
    refresh();
}

Big_Area::~Big_Area() {
    unbindArea();
}

void Big_Area::closed() {
    m_logic.Form_Unloaded();
    AreaWindow::closed();
}

void Big_Area::refreshFields() {
    for (int i = 0; i < Big_AreaLogic::kBoxes; ++i)
        if (m_p1[static_cast<size_t>(i)]->text() != m_logic.p1DATA(i))
            m_p1[static_cast<size_t>(i)]->setText(m_logic.p1DATA(i));
    if (m_chCbo->currentIndex() != m_logic.ChCBO())
        m_chCbo->setCurrentIndex(m_logic.ChCBO());
    m_p1[0]->setEnabled(m_logic.gridEditable);
    m_p1[1]->setEnabled(m_logic.gridEditable);
    setWindowTitle(m_logic.caption);
    refreshArea();
}

bool Big_Area::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && std::find(m_p1.begin(), m_p1.end(), o) != m_p1.end()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return AreaWindow::eventFilter(o, e);
}

} // namespace records::areas
