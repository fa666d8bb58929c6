/*
 * Builds the widgets of the planned exploration-right window around Frm_PLAN_PERAMBULATELogic,
 * which holds every value. Widgets hand typed text, choices, ticks and button presses to the logic
 * (setP1DATA, ChCBO_Click, List1_Click, CommandCL_Click), and the logic's onChanged hook triggers
 * refresh, where refreshFields copies the logic's state back into the widgets. Both pages and all
 * hooks exist before Form_Load, so the first record shown already finds its widgets. Form_Open[5]
 * is set on opening and cleared in closed. The coordinate page registers the grid as the Edit menu
 * target for form kind 5, and the destructor removes it.
 */
#include "records/exploration/PlanWindows.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "common/CoordText.h"
#include "common/Host.h"
#include "common/RecordHelpers.h"
#include "gridgraph/AreaFlex.h"
#include "platform/ui/Help.h"
#include "records/frame/FormGrid.h"
#include "records/frame/FormParts.h"
#include "records/frame/GridSketch.h"
#include "records/frame/OpenOnce.h"
#include "records/minerals/MineralDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace records::exploration {

namespace {

using L = Frm_PLAN_PERAMBULATELogic;

constexpr int kHelpTopic = 5314; // the window's own help page
constexpr int kFormOpen = 5;  // the record windows' Form_Open element

// The planned exploration right's mineral dialog.
minerals::MineralHandBack runMineralDialog(const PlanMineralRequest& r, QWidget* parent) {
    // The dialog works on the main connection with the request's input. When the request asks for
    // a prefill, the first row gets the given code and name. The caller receives the hand-back
    // that runModal returns.
    minerals::FrmKszl2 dlg(*common::App().Main_Conn, r.input, parent);
    if (r.prefill)
        dlg.logic().prefillFirstRow(r.code, r.name);
    return dlg.runModal();
}

} // namespace

// ---- the window ----

Frm_PLAN_PERAMBULATE::Frm_PLAN_PERAMBULATE(QWidget* parent) : LogicFirst(parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Frm_PLAN_PERAMBULATE"));
    setWindowTitle(m_logic.rightTable().kindText);

    addPage(QStringLiteral("基本情况"), QStringLiteral("Area_Range"), buildBasicPage());
    addPage(QStringLiteral("区域坐标"), QStringLiteral("Area_Map"), buildCoordPage());

    auto* title = new QLabel(m_logic.rightTable().title, Tool1());
    title->setObjectName(QStringLiteral("LabelTable"));
    title->setStyleSheet(QStringLiteral(
        "QLabel { color: red; font-weight: bold; font-size: 15px; padding-left: 13px; }"));
    Tool1()->addWidget(title);

    // While m_refreshing is set, a change the logic reports is not refreshed again, so a refresh
    // never re-enters itself.
    hook(m_logic.onChanged, [this]() {
        if (!m_refreshing)
            refresh();
    });
    hook(m_logic.onSketch, [this]() { m_sketch->update(); });
    hook(m_logic.onHelp, [this]() { platform::ui::showHelp(kHelpTopic, this); });
    hook(m_logic.onMineralDialog,
         [this](const PlanMineralRequest& r) { return runMineralDialog(r, this); });
    // The dialog uses the main connection and the current Cur_FAQ_UID; only an accepted dialog
    // counts as a copy.
    hook(m_logic.onCopyDialog, [this]() {
        ID_SELECT_TK_SETTED dlg(*common::App().Main_Conn, common::App().Cur_FAQ_UID, this);
        return dlg.exec() == QDialog::Accepted;
    });
    setHelpTopic(kHelpTopic);
    common::Form_Open[kFormOpen] = true;
    // Each open record window shifts this one further, so windows cascade: with n = 2 the window
    // goes to (60, 34).
    const int n = common::Get_OpenFormNum();
    move(30 * n, 17 * n); // 450 x n, 250 x n twips

    // Form_Load comes after the pages and hooks so the record it shows can reach the widgets; the
    // first tab and a refresh then draw it.
    m_logic.Form_Load();
    selectTab(0);
    refresh();
}

QWidget* Frm_PLAN_PERAMBULATE::buildBasicPage() {
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    // Every typed change goes straight to setP1DATA, and each box is limited to the logic's
    // maxLength (0 leaves it unlimited).
    makeBoxes(page, m_p1, L::fields(),
              {.store = [this](int i, const QString& s) { m_logic.setP1DATA(i, s); }});
    frame::limitBoxes(m_p1, [this](int i) { return m_logic.maxLength(i); });
    // Two read-only text boxes, each with its own ▼ button; only ChTXT(0) is laid out, and
    // ChTXT(1) stays hidden.
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit(page);
        t->setObjectName(QStringLiteral("ChTXT_%1").arg(i));
        t->setReadOnly(true);
        m_chTxt[static_cast<size_t>(i)] = t;
        auto* b = new QPushButton(QStringLiteral("▼"), page);
        b->setObjectName(QStringLiteral("CommandCL_%1").arg(i));
        b->setFixedWidth(24);
        m_cl[static_cast<size_t>(i)] = b;
    }
    m_chTxt[1]->hide();
    // A pending grid cell edit is committed first; if the grid refuses it, the mineral dialog does
    // not open.
    connect(m_cl[0], &QPushButton::clicked, this, [this]() {
        if (!commitPendingEdits())
            return;
        m_logic.CommandCL_Click(0);
        refresh();
    });
    // The check list takes the focus so that losing it later closes the list through eventFilter.
    connect(m_cl[1], &QPushButton::clicked, this, [this]() {
        m_logic.CommandCL_Click(1);
        m_list1->setFocus();
    });
    for (int l = 0; l < L::kLists; ++l) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("ChCBO_%1").arg(l));
        c->addItems(L::choiceItems(l));
        // No entry is chosen until refreshFields sets the logic's index. activated fires only for
        // a user's choice, not for setCurrentIndex, so refreshing never feeds back into
        // ChCBO_Click.
        c->setCurrentIndex(-1);
        connect(c, &QComboBox::activated, this, [this, l](int i) {
            m_logic.ChCBO_Click(l, i);
            refresh();
        });
        m_cbo[static_cast<size_t>(l)] = c;
    }

    frame::FormGrid g(page);
    g.spacing(4);
    // Every label is named Label1_<index> so that Label1(i) can find it by object name.
    auto label = [&g](const char* t, int index) {
        return g.label(t, QStringLiteral("Label1_%1").arg(index));
    };
    // The release plan (year, way of granting, kind of funding) shows for some setting types.
    m_releaseLabels = {label("计划投放年度", 3), label("拟出让方式", 10), label("出资性质", 11)};
    m_remarksLabel = label("备注", 7);
    g.row(label("区块名称", 32), {m_p1[L::ItemName]}, 3);
    g.row(label("区划名称", 5), {m_p1[L::ZoningName]})
        .beside(label("图面号", 8), {m_p1[L::MapNo]});
    g.row(label("勘查主矿种", 1), {m_chTxt[0], m_cl[0]})
        .beside(label("涉及开采总量控制矿种", 6), {m_p1[L::ControlMine], m_cl[1]});
    g.row(label("勘查程度", 4), {m_cbo[L::Grade]}).beside(label("勘查阶段", 2), {m_cbo[L::Phase]});
    g.row(label("风险类别", 0), {m_cbo[L::Hazard]})
        .beside(label("设置类型", 9), {m_cbo[L::Setting]});
    g.line({m_releaseLabels[0], {m_p1[L::InputYear], 1}, m_releaseLabels[1],
            {m_cbo[L::SellWay], 2}, m_releaseLabels[2], {m_cbo[L::Funding], 2}},
           4);
    g.row(m_remarksLabel, {m_p1[L::Remarks]}, 3);
    g.columnStretch(1, 1).columnStretch(3, 1);

    m_list1 = new QListWidget(page);
    m_list1->setObjectName(QStringLiteral("List1"));
    // The items follow controlledMinerals in order; refreshFields sets their ticks from
    // controlTicks by row.
    for (const QString& m : L::controlledMinerals()) {
        auto* it = new QListWidgetItem(m, m_list1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_list1->hide();
    m_list1->installEventFilter(this);
    // A click on the page or the sketch closes the check list.
    page->installEventFilter(this);
    // setCheckState during a refresh also emits itemChanged; the m_refreshing guard keeps those
    // from being taken as user ticks.
    connect(m_list1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_refreshing)
            return;
        m_logic.List1_Click(m_list1->row(it), it->checkState() == Qt::Checked);
        refresh();
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { m_logic.List1_DblClick(); });

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(7, 7, 7, 7);
    v->addLayout(g.layout());
    // The sketch draws the logic's own grid, so it only needs an update after a change.
    m_sketch = new frame::GridSketch(m_logic.grid().grid(), page);
    m_sketch->setMinimumHeight(200);
    m_sketch->installEventFilter(this);
    m_checkNote = frame::addSketchRows(v, page, m_sketch);
    // Show_PointNo lives in the application state; refreshFields reads it back into the box on
    // every refresh.
    connect(m_checkNote, &QCheckBox::clicked, this, [this](bool on) {
        common::App().Show_PointNo = on;
        m_sketch->update();
    });

    m_zframe2 = new QGroupBox(page);
    m_zframe2->setObjectName(QStringLiteral("ZFRAME2"));
    frame::FormGrid z(m_zframe2);
    z.row("四至坐标：东经", frame::boundsItems(m_p1[L::EastFrom], m_p1[L::EastTo],
                                             m_p1[L::NorthFrom], m_p1[L::NorthTo], 0));
    z.row("区域面积", {{m_p1[L::Area], 0}, "（平方公里）", frame::FormItem::stretch()});
    m_zframe2->setLayout(z.layout());
    // tips is indexed from EastFrom: box 2 gets "东经起" and box 5 (NorthTo) gets "北纬止".
    const char* tips[] = {"东经起", "东经止", "北纬起", "北纬止"};
    for (int i = L::EastFrom; i <= L::NorthTo; ++i)
        m_p1[static_cast<size_t>(i)]->setToolTip(QString::fromUtf8(tips[i - L::EastFrom]));
    m_p1[L::Area]->setToolTip(QStringLiteral("矿区面积"));
    v->addWidget(m_zframe2);
    // Tab and Enter go through the fields as they stand on the page, the
    // choice lists included.
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };
    setFocusOrder({p1(L::ItemName), p1(L::ZoningName), p1(L::MapNo), m_chTxt[0], m_cl[0],
                   p1(L::ControlMine), m_cl[1], m_cbo[L::Grade], m_cbo[L::Phase],
                   m_cbo[L::Hazard], m_cbo[L::Setting], p1(L::InputYear), m_cbo[L::SellWay],
                   m_cbo[L::Funding], p1(L::Remarks), p1(L::EastFrom), p1(L::EastTo),
                   p1(L::NorthFrom), p1(L::NorthTo), p1(L::Area)});
    page->setMinimumSize(567, 640);
    return page;
}

QWidget* Frm_PLAN_PERAMBULATE::buildCoordPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Pic2_1"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    // The flex edits the logic's grid in place; the logic's grid hooks report the changes.
    m_flex = new gridgraph::area::AreaFlex(m_logic.grid(), page);
    m_flex->setObjectName(QStringLiteral("Area_Flex"));
    v->addWidget(m_flex);
    connect(m_flex, &gridgraph::area::AreaFlex::rightClicked, this,
            [](const QPoint& pos) { common::Host::instance().requestEditMenu(pos); });
    // The Edit menu's command reaches the grid through the tab strip.
    common::CommandRegistry::instance().registerEditTarget(L::kFormKind, [this](int cmd) {
        Tab1()->setFocus();
        m_flex->runEditCommand(cmd);
    });
    page->setMinimumSize(567, 560);
    return page;
}

Frm_PLAN_PERAMBULATE::~Frm_PLAN_PERAMBULATE() {
    common::CommandRegistry::instance().unregisterEditTarget(L::kFormKind);
}

// Returns nullptr when no label carries that index.
QLabel* Frm_PLAN_PERAMBULATE::Label1(int i) const {
    return findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i));
}

void Frm_PLAN_PERAMBULATE::refreshFields() {
    for (int i = 0; i < L::kBoxes; ++i)
        frame::setTextOf(m_p1[static_cast<size_t>(i)], m_logic.p1DATA(i));
    for (int i = 0; i < 2; ++i)
        m_chTxt[static_cast<size_t>(i)]->setText(m_logic.ChTXT(i));
    for (int l = 0; l < L::kLists; ++l)
        m_cbo[static_cast<size_t>(l)]->setCurrentIndex(m_logic.ChCBOIndex(l));
    // The year box, the two release choice lists and their three labels show or hide together,
    // following the logic's layout flag.
    const bool release = m_logic.releaseFieldsShown();
    for (auto* l : m_releaseLabels)
        l->setVisible(release);
    m_p1[L::InputYear]->setVisible(release);
    m_cbo[L::SellWay]->setVisible(release);
    m_cbo[L::Funding]->setVisible(release);
    // The remarks box takes the room the hidden release plan leaves.
    m_p1[L::Remarks]->setFixedHeight(release ? 65 : 89);

    const auto ticks = m_logic.controlTicks();
    for (int i = 0; i < m_list1->count(); ++i)
        m_list1->item(i)->setCheckState(ticks[static_cast<size_t>(i)] ? Qt::Checked
                                                                      : Qt::Unchecked);
    // The list opens just under the ControlMine box; the box's bottom-left corner is mapped into
    // the list's parent, and the list is raised above the other fields.
    if (m_logic.listShown) {
        QWidget* box = m_p1[L::ControlMine];
        const QPoint at = box->mapTo(m_list1->parentWidget(), QPoint(0, box->height()));
        m_list1->setGeometry(at.x(), at.y(), 152, 102);
        m_list1->show();
        m_list1->raise();
    } else {
        m_list1->hide();
    }
    m_checkNote->setChecked(common::App().Show_PointNo);
    m_flex->refresh();
    m_sketch->update();
    // The box a failed check names gets the focus.
    if (m_logic.focusBox == L::kGridBox) {
        selectTab(1);
        m_flex->setFocus();
    } else if (m_logic.focusBox >= 0 && m_logic.focusBox < L::kBoxes) {
        selectTab(0);
        m_p1[static_cast<size_t>(m_logic.focusBox)]->setFocus();
    }
    m_logic.focusBox = -1;
}

// Only an open cell editor is committed; without one the result is true.
bool Frm_PLAN_PERAMBULATE::commitPendingEdits() {
    bool ok = true;
    if (m_logic.grid().editorVisible())
        m_flex->guarded([&]() { ok = m_logic.grid().EDIT_FLEX_GRID(); });
    return ok;
}

bool Frm_PLAN_PERAMBULATE::eventFilter(QObject* o, QEvent* e) {
    // The page is found as the parent of the ItemName box. A press on the page or the sketch, or
    // the list losing focus, closes an open check list, and every event still goes on to the base
    // filter.
    const bool outside = (o == m_sketch || o == m_p1[L::ItemName]->parentWidget()) &&
                         e->type() == QEvent::MouseButtonPress;
    if (m_logic.listShown && ((o == m_list1 && e->type() == QEvent::FocusOut) || outside))
        m_logic.List1_LostFocus();
    return RecordWindow::eventFilter(o, e);
}

void Frm_PLAN_PERAMBULATE::closed() {
    common::Form_Open[kFormOpen] = false;
}

// ---- the copy dialog ----

namespace {

rights::CopySettedLook copyLook() {
    rights::CopySettedLook l;
    l.objectName = QStringLiteral("ID_SELECT_TK_SETTED");
    l.caption = QStringLiteral("已设探矿权项目选择");
    l.okCaption = QStringLiteral("确 认");
    l.note = QStringLiteral("说明：1、对于已设探矿权保留、调整、整合，可以读取已设探矿权项目\n"
                            "          信息进行编辑。\n"
                            "       2、点击\"选择\"列，以选择导入对象。可选择多个项目。");
    // Twelve column widths; columns 5 and 8 are aligned left.
    l.widths = {600, 600, 800, 1000, 2200, 2500, 1200, 1000, 2500, 1300, 1300, 1300};
    l.leftAlign = {5, 8};
    return l;
}

} // namespace

// The base dialog owns the copy logic it receives through the unique_ptr.
ID_SELECT_TK_SETTED::ID_SELECT_TK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                                         QWidget* parent)
    : CopySettedDialog(std::make_unique<ID_SELECT_TK_SETTEDLogic>(conn, faqUid), copyLook(),
                       parent) {}

// ---- commands ----

void registerPlanWindows() {
    // The NewTItem command opens the window through frame::openOnce.
    common::CommandRegistry::instance().registerWindow(QStringLiteral("NewTItem"),
                                                       &frame::openOnce<Frm_PLAN_PERAMBULATE>);
}

} // namespace records::exploration
