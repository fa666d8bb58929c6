/*
 * Builds the zoning-area window from a FORMULA_AreaLogic. It has a basic page with the fields, the
 * sketch, and floating choosers, and a coordinate page with the grid. The logic owns the state: it
 * raises hooks for pop-up changes, the mineral dialog and area picking, and the window answers
 * each by refreshing. refreshFields copies the logic's strings, ticks and list visibility into the
 * widgets. The event filter closes the pop-ups when focus or a click moves away, and forwards
 * double clicks on boxes to the logic. The pop-up list and the trees are children of the basic
 * page but sit outside its layout, so they are placed by hand.
 */
#include "records/areas/FORMULA_Area.h"

#include "common/AppState.h"
#include "gridgraph/AreaFlex.h"
#include "common/ProgramWindows.h"
#include "records/frame/FormGrid.h"
#include "records/frame/FormParts.h"
#include "records/frame/FrmKZ.h"
#include "records/frame/GridSketch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace records::areas {

// The 2 is this window's number in the edit-command registry.
FORMULA_Area::FORMULA_Area(QWidget* parent) : LogicFirst(common::passLogic, 2, parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("FORMULA_Area"));
    setWindowTitle(QStringLiteral("区划区域基本情况"));

    // The title box on the toolbar, right of its buttons.
    auto* table = new QLabel(QStringLiteral("附表1 区划基本情况表"), Tool1());
    table->setObjectName(QStringLiteral("LabelTable"));
    table->setStyleSheet(
        QStringLiteral("QLabel { color: #204080; font-weight: bold; padding-left: 13px; }"));
    // The label goes after the toolbar buttons that already exist.
    Tool1()->addWidget(table);

    m_pages[0] = buildBasicPage();
    m_pages[1] = buildCoordPage();
    addPage(QStringLiteral("基本情况"), QStringLiteral("Area_Range"), m_pages[0]);
    addPage(QStringLiteral("区域坐标"), QStringLiteral("Area_Map"), m_pages[1]);

    // Like onChanged, a pop-up change refreshes only when no refresh is running.
    hook(m_logic.onPopupsChanged, [this]() {
        if (!m_refreshing)
            refresh();
    });
    hook(m_logic.onMineralDialog, [this](const records::frame::MineralInput& in) {
        // The dialog result goes back to the logic, and the window refreshes after the dialog
        // closes.
        auto r = records::frame::FrmKZ::edit(in, this);
        refresh();
        return r;
    });
    hook(m_logic.onPickArea, [this](int kind) {
        // The lists live above the record windows; the program opens them.
        auto* windows = common::programWindows();
        // With no program windows the miss is reported and the window is not refreshed. Otherwise
        // a picked area is loaded into the logic, and the window refreshes whether or not one was
        // picked.
        if (!windows) {
            common::windowMissing(QStringLiteral("选择"));
            return;
        }
        if (const auto a = windows->pickReferenceArea(kind))
            m_logic.loadPickedArea(a->name, a->key, a->area, a->coordText);
        refresh();
    });
    bindArea();
    m_logic.Form_Load();
    // Each box takes no more than its column holds.
    frame::limitBoxes(m_p1, [this](int i) { return m_logic.boxSize(i); });
    selectTab(0);
    refresh();
}

QWidget* FORMULA_Area::buildBasicPage() {
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    page->setMinimumWidth(567); // 8500 twips; the height follows the fields
    page->setAutoFillBackground(false);
    // The page is filtered so that a click on its background closes the pop-up list.
    page->installEventFilter(this);

    makeBoxes(page, m_p1, FORMULA_AreaLogic::fields(),
              {.store = [this](int i, const QString& s) { m_logic.setP1DATA(i, s); },
               .refreshOnType = false,
               .linesHeight = 48});
    // Each box is filtered: focus into a box closes the list, and a double click goes to
    // p1DATA_DblClick.
    for (QWidget* w : m_p1)
        w->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        m_chTxt[static_cast<size_t>(i)] = new QLineEdit(page);
        m_chTxt[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ChTXT_%1").arg(i));
        // textEdited fires only on user input, not on setText, so refreshFields writing the box
        // back does not mark the record edited.
        connect(m_chTxt[static_cast<size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& s) {
                    m_logic.setChTXT(i, s);
                    m_logic.markEdited();
                });
    }
    for (int i = 0; i < 3; ++i) {
        m_cl[static_cast<size_t>(i)] = new QPushButton(QStringLiteral("▼"), page);
        m_cl[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CommandCL_%1").arg(i));
        m_cl[static_cast<size_t>(i)]->setFixedWidth(24);
        connect(m_cl[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i]() { m_logic.CommandCL_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        m_xzq[static_cast<size_t>(i)] = new QPushButton(QStringLiteral(">>"), page);
        m_xzq[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CommandXZQ_%1").arg(i));
        m_xzq[static_cast<size_t>(i)]->setFixedWidth(28);
        connect(m_xzq[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i]() {
            m_logic.CommandXZQ_Click(i);
            // After the logic handles the click, the tree for the same index opens under its code
            // box.
            showTree(i);
        });
    }
    m_chCbo = new QComboBox(page);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    m_chCbo->addItems(areaTypeEntries());
    // The type box starts with nothing selected.
    m_chCbo->setCurrentIndex(-1);
    // activated fires only on a user choice, not when refreshFields sets the index.
    connect(m_chCbo, &QComboBox::activated, this, [this](int i) { m_logic.ChCBO_Click(i); });
    m_cmd3 = new QPushButton(QStringLiteral("选择"), page);
    m_cmd3->setObjectName(QStringLiteral("Command3"));
    connect(m_cmd3, &QPushButton::clicked, this, [this]() { m_logic.Command3_Click(); });

    frame::FormGrid g(page);
    g.spacing(4, 4).lineSpacing(3);
    g.row("区域名称（编制单元）", {m_p1[0]});
    g.row("区域类别", {m_chCbo});
    g.row("区域名称", {"国家规划矿区、整装勘查区等", m_p1[7], m_cmd3});
    g.row("区域面积", {m_p1[1], "（平方公里）"});
    g.row("四至坐标：东经", frame::boundsItems(m_p1[2], m_p1[3], m_p1[4], m_p1[5]));
    g.row("主要矿种", {m_chTxt[0], m_cl[0]});
    g.row("共伴生矿种", {m_chTxt[1], m_cl[1]});
    g.row("涉及开采总量控制矿种", {m_p1[10], m_cl[2]});
    g.row("编制机关", {m_p1[11], m_p1[12], m_xzq[0]});
    g.row("批准机关", {m_p1[13], m_p1[14], m_xzq[1]});
    g.row("批准时间", {m_p1[6], "批准文号", m_p1[17]});
    g.row("备注", {m_p1[15]});
    for (int i : {11, 13})
        m_p1[static_cast<size_t>(i)]->setMaximumWidth(70);

    makeSketch(page);
    m_sketch->setObjectName(QStringLiteral("AreaSketch"));
    m_sketch->setMinimumHeight(230);

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(7, 7, 7, 7);
    v->addLayout(g.layout());
    auto* sk = new QHBoxLayout;
    sk->addWidget(g.label("区域简图"));
    sk->addStretch(1);
    sk->addWidget(m_checkNote);
    v->addLayout(sk);
    v->addWidget(m_sketch, 1);

    // Pop-up choosers beside their fields.
    m_list1 = new QListWidget(page);
    m_list1->setObjectName(QStringLiteral("List1"));
    for (const auto& t : controlMineEntries()) {
        // A click anywhere on the item ticks it, not only on its small box.
        auto* it = new QListWidgetItem(t, m_list1);
        // With the item's own check box disabled, itemClicked does the toggling, so each click
        // toggles the state exactly once.
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_list1->setFixedSize(152, 70);
    m_list1->hide();
    // Reads the first three items, so controlMineEntries must give at least three.
    auto ticks = [this]() {
        std::array<bool, 3> t{};
        for (int i = 0; i < 3; ++i)
            t[static_cast<size_t>(i)] = m_list1->item(i)->checkState() == Qt::Checked;
        return t;
    };
    connect(m_list1, &QListWidget::itemChanged, this, [this, ticks](QListWidgetItem*) {
        // Skipped while m_refreshing is set, as when refreshFields writes the ticks, so the
        // logic's own values are not sent back to it.
        if (!m_refreshing)
            m_logic.List1_Click(ticks());
    });
    connect(m_list1, &QListWidget::itemClicked, this, [](QListWidgetItem* it) {
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this,
            [this, ticks](QListWidgetItem*) { m_logic.List1_DblClick(ticks()); });

    for (int i = 0; i < 2; ++i) {
        auto* t = new QTreeWidget(page);
        t->setObjectName(i == 0 ? QStringLiteral("TreeView1") : QStringLiteral("TreeView3"));
        t->setHeaderHidden(true);
        t->hide();
        // Focus leaving a tree hides it; see eventFilter.
        t->installEventFilter(this);
        connect(t, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* it) {
            // Each node's key is kept in Qt::UserRole.
            const QString key = it->data(0, Qt::UserRole).toString();
            if (i == 0)
                m_logic.TreeView1_NodeClick(key);
            else
                m_logic.TreeView3_NodeClick(key);
        });
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, i, t](QTreeWidgetItem*) {
            m_logic.TreeView_DblClick();
            t->hide();
            // Focus goes to box 13 for the second tree, or for the first tree when XZQ_Index is
            // non-zero; otherwise it goes to box 11.
            m_p1[static_cast<size_t>(i == 1 || m_logic.XZQ_Index != 0 ? 13 : 11)]->setFocus();
        });
        if (i == 0) {
            connect(t, &QTreeWidget::itemExpanded, this, [this, t](QTreeWidgetItem* it) {
                auto& app = common::App();
                const QString key = it->data(0, Qt::UserRole).toString();
                // Children load on expansion. Without a dictionary connection, or when expand
                // returns false, the existing children stay. Otherwise they are replaced with the
                // logic's children for that key.
                if (!app.Dict_Conn || !m_logic.TreeView1.expand(*app.Dict_Conn, key))
                    return;
                qDeleteAll(it->takeChildren());
                for (const auto& n : m_logic.TreeView1.children(key)) {
                    auto* c = new QTreeWidgetItem(it, {n.text});
                    c->setData(0, Qt::UserRole, n.key);
                }
                Q_UNUSED(t);
            });
        }
        (i == 0 ? m_tree1 : m_tree3) = t;
    }
    return page;
}

QWidget* FORMULA_Area::buildCoordPage() {
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_1"));
    page->setMinimumSize(567, 600);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(7, 7, 7, 7);
    v->addWidget(makeFlex(page), 1, Qt::AlignLeft);
    return page;
}

void FORMULA_Area::fillTree(QTreeWidget* w, const XzqTree& t) {
    // Fills a tree only once. A node whose parent has not appeared earlier in the list is skipped,
    // along with everything under it, so parents must come before their children.
    if (w->topLevelItemCount() > 0)
        return;
    std::map<QString, QTreeWidgetItem*> items;
    for (const auto& n : t.nodes()) {
        QTreeWidgetItem* it = nullptr;
        if (n.parent.isEmpty()) {
            it = new QTreeWidgetItem(w, {n.text});
        } else {
            auto p = items.find(n.parent);
            if (p == items.end())
                continue;
            it = new QTreeWidgetItem(p->second, {n.text});
        }
        it->setData(0, Qt::UserRole, n.key);
        items[n.key] = it;
    }
    if (w->topLevelItemCount() > 0)
        w->topLevelItem(0)->setExpanded(true);
}

void FORMULA_Area::showTree(int index) {
    QTreeWidget* t = index == 0 ? m_tree1 : m_tree3;
    QWidget* code = m_p1[static_cast<size_t>(index == 0 ? 11 : 13)];
    QWidget* name = m_p1[static_cast<size_t>(index == 0 ? 12 : 14)];
    fillTree(t, index == 0 ? m_logic.TreeView1 : m_logic.TreeView3);
    // The tree opens 2 px below the code box and reaches 17 px past the name box's right edge,
    // with a height of 200. For a code box at x = 100 and a name box ending at x = 400, the width
    // is 317.
    const QPoint topLeft = code->mapTo(m_pages[0], QPoint(0, code->height() + 2));
    t->setGeometry(topLeft.x(), topLeft.y(),
                   name->mapTo(m_pages[0], QPoint(name->width(), 0)).x() - topLeft.x() + 17, 200);
    t->show();
    t->raise();
    t->setFocus();
}

// Boxes that are neither line edits nor plain-text edits give empty text.
QString FORMULA_Area::boxText(int i) const {
    QWidget* w = m_p1[static_cast<size_t>(i)];
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return {};
}

void FORMULA_Area::refreshFields() {
    for (int i = 0; i < FORMULA_AreaLogic::kBoxes; ++i) {
        const QString& v = m_logic.p1DATA(i);
        QWidget* w = m_p1[static_cast<size_t>(i)];
        // Text is set only when it differs, so the widget keeps its cursor and emits no needless
        // change.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->text() != v)
                e->setText(v);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            if (t->toPlainText() != v)
                t->setPlainText(v);
        }
    }
    for (int i = 0; i < 2; ++i)
        if (m_chTxt[static_cast<size_t>(i)]->text() != m_logic.ChTXT(i))
            m_chTxt[static_cast<size_t>(i)]->setText(m_logic.ChTXT(i));
    if (m_chCbo->currentIndex() != m_logic.ChCBO())
        m_chCbo->setCurrentIndex(m_logic.ChCBO());
    for (int i = 0; i < 3; ++i)
        m_list1->item(i)->setCheckState(m_logic.List1Ticks[static_cast<size_t>(i)] ? Qt::Checked
                                                                                   : Qt::Unchecked);
    // The list is shown and moved under box 10 only when it turns visible, and hidden only when it
    // turns invisible.
    if (m_logic.List1Visible && !m_list1->isVisible()) {
        QWidget* f = m_p1[10];
        m_list1->move(f->mapTo(m_pages[0], QPoint(0, f->height())));
        m_list1->show();
        m_list1->raise();
        m_list1->setFocus();
    } else if (!m_logic.List1Visible && m_list1->isVisible()) {
        m_list1->hide();
    }
    refreshArea();
}

bool FORMULA_Area::eventFilter(QObject* o, QEvent* e) {
    if ((o == m_tree1 || o == m_tree3) && e->type() == QEvent::FocusOut) {
        static_cast<QWidget*>(o)->hide();
        // Returning false lets the focus-out still reach the tree.
        return false;
    }
    const auto it = std::find(m_p1.begin(), m_p1.end(), o);
    if (it != m_p1.end()) {
        const int i = static_cast<int>(it - m_p1.begin());
        // Focus into any box closes the list.
        if (e->type() == QEvent::FocusIn && m_logic.List1Visible) {
            m_logic.List1Visible = false;
            refresh();
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            m_logic.p1DATA_DblClick(i);
        }
        return false;
    }
    if (o == m_pages[0] && e->type() == QEvent::MouseButtonPress && m_logic.List1Visible) {
        m_logic.List1Visible = false;
        refresh();
    }
    return AreaWindow::eventFilter(o, e);
}

} // namespace records::areas
