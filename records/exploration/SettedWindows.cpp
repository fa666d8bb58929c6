/*
 * Builds the Qt window for the existing exploration-right record: a basic page with the boxes,
 * phase combo, mineral and registration buttons, point sketch and authority tree, and a coordinate
 * page holding the area grid. The constructor wires the logic's hooks (change, sketch, help,
 * mineral dialog) to widget actions, makes the grid the edit target of its form kind, marks the
 * window's Form_Open slot and runs Form_Load before the first refresh. Widgets pass typed changes
 * into the logic, and refreshFields copies the logic's state back into the widgets. m_refreshing
 * keeps that copy from being taken as new edits. Closing clears the slot, and destruction drops
 * the edit target.
 */
#include "records/exploration/SettedWindows.h"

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
#include "records/rights/AuthorityTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace records::exploration {

namespace {

constexpr int kHelpTopic = 5313; // the window's own help page
constexpr int kFormOpen = 5;  // the record windows' Form_Open element

using L = Frm_SETTED_PERAMBULATELogic;

// Runs the mineral dialog modally on the main connection with the request's input. When the
// request asks for a prefill, the first row gets the code and name before the dialog opens. The
// dialog's hand-back is returned as the hook's result.
minerals::MineralHandBack mineralDialog(const SettedMineralRequest& r, QWidget* parent) {
    minerals::FrmKszl dlg(*common::App().Main_Conn, r.input, parent);
    if (r.prefill)
        dlg.logic().prefillFirstRow(r.code, r.name);
    return dlg.runModal();
}

} // namespace

// ---- window ----

Frm_SETTED_PERAMBULATE::Frm_SETTED_PERAMBULATE(QWidget* parent) : LogicFirst(parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Frm_SETTED_PERAMBULATE"));
    setWindowTitle(m_logic.rightTable().kindText);

    auto* table = new QLabel(m_logic.rightTable().title, Tool1());
    table->setObjectName(QStringLiteral("LabelTable"));
    table->setStyleSheet(QStringLiteral(
        "QLabel { color: red; font-weight: bold; font-size: 15px; padding-left: 13px; }"));
    Tool1()->addWidget(table);

    addPage(QStringLiteral("基本情况"), QStringLiteral("Area_Range"), buildBasicPage());
    addPage(QStringLiteral("区域坐标"), QStringLiteral("Area_Map"), buildCoordPage());

    // Changes raised while the widgets are being filled do not start a second, nested refresh.
    hook(m_logic.onChanged, [this]() {
        if (!m_refreshing)
            refresh();
    });
    hook(m_logic.onSketch, [this]() { m_sketch->update(); });
    hook(m_logic.onHelp, [this]() { platform::ui::showHelp(kHelpTopic, this); });
    setHelpTopic(kHelpTopic);
    hook(m_logic.onMineralDialog,
         [this](const SettedMineralRequest& r) { return mineralDialog(r, this); });
    // Edit commands of form kind 3 reach this window's grid. Focus moves to the tab widget first,
    // then the AreaFlex runs the command.
    common::CommandRegistry::instance().registerEditTarget(L::kFormKind, [this](int cmd) {
        Tab1()->setFocus();
        m_flex->runEditCommand(cmd);
    });
    // The slot is cleared again in closed().
    common::Form_Open[kFormOpen] = true;
    const int n = common::Get_OpenFormNum();
    // Windows cascade by the number already open: with 2 open, the window moves to (60, 34).
    move(30 * n, 17 * n); // 450 x n, 250 x n twips

    // Form_Load comes after every hook is set, so any hook it fires already reaches the widgets.
    m_logic.Form_Load();
    selectTab(0);
    refresh();
}

Frm_SETTED_PERAMBULATE::~Frm_SETTED_PERAMBULATE() {
    // Drops the target registered in the constructor, so later edit commands no longer reach this
    // window's grid.
    common::CommandRegistry::instance().unregisterEditTarget(L::kFormKind);
}

QWidget* Frm_SETTED_PERAMBULATE::buildBasicPage() {
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    page->setMinimumWidth(567); // 8500 twips; the height follows the fields

    // Boxes come from fields(). Each typed text goes to setP1DATA, which marks the right edited.
    makeBoxes(page, m_p1, L::fields(),
              {.store = [this](int i, const QString& s) { m_logic.setP1DATA(i, s); },
               .linesHeight = 60});
    frame::limitBoxes(m_p1, &L::maxLength);
    // The authority code's double click takes the code from the licence.
    m_p1[L::GovCode]->installEventFilter(this);
    m_p1[L::GovCode]->setMaximumWidth(70);

    for (int i = 0; i < 2; ++i) {
        m_chTxt[static_cast<size_t>(i)] = new QLineEdit(page);
        m_chTxt[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ChTXT_%1").arg(i));
        m_chTxt[static_cast<size_t>(i)]->setReadOnly(true);
    }
    // The second text box stays hidden. refreshFields still fills it from ChTXT(1).
    m_chTxt[1]->hide();
    m_cl = new QPushButton(QStringLiteral("▼"), page);
    m_cl->setObjectName(QStringLiteral("CommandCL_0"));
    m_cl->setFixedWidth(24);
    connect(m_cl, &QPushButton::clicked, this, [this]() {
        // A grid cell edit that the grid refuses stops the click, so the mineral dialog never
        // opens over an unsaved cell.
        if (!commitPendingEdits())
            return;
        m_logic.CommandCL_Click(0);
        refresh();
    });

    m_chCbo = new QComboBox(page);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    m_chCbo->setEditable(true);
    // A typed phase is the right's text, not a new entry of the list.
    m_chCbo->setInsertPolicy(QComboBox::NoInsert);
    m_chCbo->addItems(L::phases());
    // No entry is chosen at first, so the box stays empty until a record's phase is shown.
    m_chCbo->setCurrentIndex(-1);
    connect(m_chCbo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Without this check, refreshFields setting the combo would reach setChCBOText and count
        // as a phase edit.
        if (!m_refreshing)
            m_logic.setChCBOText(t);
    });

    m_cmd3 = new QPushButton(QStringLiteral("调探矿权库"), page);
    m_cmd3->setObjectName(QStringLiteral("Command3"));
    connect(m_cmd3, &QPushButton::clicked, this, [this]() {
        m_logic.Command3_Click();
        refresh();
    });
    m_xzq = new QPushButton(QStringLiteral(">>"), page);
    m_xzq->setObjectName(QStringLiteral("CommandXZQ_0"));
    m_xzq->setFixedWidth(28);
    connect(m_xzq, &QPushButton::clicked, this, [this]() {
        // Focus goes to the code box, the logic builds its tree, mirrorTree copies it into the
        // widget, and refresh places it. Focus then moves into the tree, so a later FocusOut
        // reaches TreeView1_LostFocus through eventFilter.
        m_p1[L::GovCode]->setFocus();
        m_logic.CommandXZQ_Click();
        frame::mirrorTree(m_tree, m_logic.tree);
        refresh();
        m_tree->setFocus();
    });

    frame::FormGrid g(page);
    g.spacing(4, 5).lineSpacing(3);
    g.row("项目名称", {m_p1[L::ItemName], m_cmd3}, 3);
    g.row("许可证号", {m_p1[L::Licence]}).beside("图面号", {m_p1[L::MapNo]});
    g.row("区划名称", {m_p1[L::ZoningName]}).beside("勘查阶段", {m_chCbo});
    g.row("勘查主矿种", {m_chTxt[0], m_cl}, 3);
    g.row("有效期起", {m_p1[L::ValidFrom]}).beside("有效期止", {m_p1[L::ValidTo]});
    g.row("申 请 人", {m_p1[L::Applicant]}, 3);
    g.row("登记发证机关", {m_p1[L::GovCode], m_p1[L::GovName], m_xzq}, 3);
    g.row("区域面积", {m_p1[L::Area], "（平方公里）"}, 3);
    g.row("四至坐标：东经",
          frame::boundsItems(m_p1[L::EastFrom], m_p1[L::EastTo], m_p1[L::NorthFrom],
                             m_p1[L::NorthTo]),
          3);
    g.row("备注", {m_p1[L::Remarks]}, 3);
    g.columnStretch(1, 1).columnStretch(3, 1);
    const char* tips[] = {"东经起", "东经止", "北纬起", "北纬止"};
    // The index i - EastFrom maps boxes 2 to 5 onto the four tips in order.
    for (int i = L::EastFrom; i <= L::NorthTo; ++i)
        m_p1[static_cast<size_t>(i)]->setToolTip(QString::fromUtf8(tips[i - L::EastFrom]));

    // The sketch paints the grid editor's own grid, so onSketch only needs update().
    m_sketch = new frame::GridSketch(m_logic.grid().grid(), page);
    m_sketch->setMinimumHeight(230);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(7, 7, 7, 7);
    v->addLayout(g.layout());
    // The returned box toggles point numbers through CheckNote_Click. refreshFields sets it back
    // from Show_PointNo.
    m_checkNote = frame::addSketchRows(v, page, m_sketch);
    connect(m_checkNote, &QCheckBox::clicked, this,
            [this](bool on) { m_logic.CheckNote_Click(on); });

    m_tree = rights::makeAuthorityTree(
        page, this, m_logic, [this]() { refresh(); }, m_p1[L::GovCode]);
    // Tab and Enter go through the fields as they stand on the page.
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };
    setFocusOrder({p1(L::ItemName), m_cmd3, p1(L::Licence), p1(L::MapNo), p1(L::ZoningName),
                   m_chCbo, m_chTxt[0], m_cl, p1(L::ValidFrom), p1(L::ValidTo),
                   p1(L::Applicant), p1(L::GovCode), p1(L::GovName), m_xzq, p1(L::Area),
                   p1(L::EastFrom), p1(L::EastTo), p1(L::NorthFrom), p1(L::NorthTo),
                   p1(L::Remarks)});
    page->setMinimumHeight(640);
    return page;
}

QWidget* Frm_SETTED_PERAMBULATE::buildCoordPage() {
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_1"));
    page->setMinimumSize(567, 560);
    // The AreaFlex edits the logic's grid editor in place.
    m_flex = new gridgraph::area::AreaFlex(m_logic.grid(), page);
    m_flex->setObjectName(QStringLiteral("Area_Flex"));
    m_flex->setColumnWidth(0, 53);  // 800 twips
    m_flex->setColumnWidth(1, 140); // 2100 twips
    m_flex->setColumnWidth(2, 140);
    connect(m_flex, &gridgraph::area::AreaFlex::rightClicked, this,
            [](const QPoint& pos) { common::Host::instance().requestEditMenu(pos); });
    // The grid keeps the width of its three columns, as on paper.
    m_flex->setMaximumWidth(m_flex->minimumWidth());
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(7, 7, 7, 7);
    v->addWidget(m_flex, 1, Qt::AlignLeft);
    return page;
}

void Frm_SETTED_PERAMBULATE::refreshFields() {
    // Copies the logic's state into every widget. refresh() is expected to guard this with
    // m_refreshing.
    for (int i = 0; i < L::kBoxes; ++i)
        frame::setTextOf(m_p1[static_cast<size_t>(i)], m_logic.p1DATA(i));
    for (int i = 0; i < 2; ++i)
        m_chTxt[static_cast<size_t>(i)]->setText(m_logic.ChTXT(i));
    // The combo is touched only when its text differs. A list entry such as "2、普查" gives index 1.
    // A typed text not in the list gives -1, which clears the choice, and the text is then written
    // back as edit text.
    if (m_chCbo->currentText() != m_logic.ChCBOText()) {
        const int idx = m_logic.ChCBOIndex();
        m_chCbo->setCurrentIndex(idx);
        if (idx < 0)
            m_chCbo->setEditText(m_logic.ChCBOText());
    }
    m_checkNote->setChecked(common::App().Show_PointNo);
    m_flex->refresh();
    m_sketch->update();
    if (m_logic.treeShown) {
        // Under the button, over the authority boxes.
        QWidget* code = m_p1[L::GovCode];
        // The tree sits below the code box, lowered by the button height plus 2. Its width spans
        // from the code box to the button's right edge, at least 200 and at most the room left
        // minus 8. A span of 150 gives 200. A span of 400 with 300 of room gives 300.
        const QPoint at = code->mapTo(m_tree->parentWidget(), QPoint(0, m_xzq->height() + 2));
        const QPoint end = m_xzq->mapTo(m_tree->parentWidget(), QPoint(m_xzq->width(), 0));
        const int room = m_tree->parentWidget()->width() - at.x() - 8;
        m_tree->setGeometry(at.x(), at.y(), std::clamp(end.x() - at.x(), 200, std::max(room, 200)),
                            200);
        m_tree->show();
        m_tree->raise();
    } else {
        m_tree->hide();
    }
    // focusBox -1 means no box failed a check.
    if (m_logic.focusBox != -1)
        focusFailedBox();
}

// Commits an open grid cell through EDIT_FLEX_GRID. It returns false only when the grid refuses
// the cell, and true when no editor is open.
bool Frm_SETTED_PERAMBULATE::commitPendingEdits() {
    bool ok = true;
    if (m_logic.grid().editorVisible())
        m_flex->guarded([&]() { ok = m_logic.grid().EDIT_FLEX_GRID(); });
    return ok;
}

void Frm_SETTED_PERAMBULATE::focusFailedBox() {
    const int box = m_logic.focusBox;
    // focusBox -2 stands for the coordinate grid, and 0 to 14 for a box. Any other value only
    // resets it. The reset to -1 makes the focus move once per failure.
    if (box == -2) {
        selectTab(1);
        m_flex->setFocus();
    } else if (box >= 0 && box < L::kBoxes) {
        selectTab(0);
        m_p1[static_cast<size_t>(box)]->setFocus();
    }
    m_logic.focusBox = -1;
}

bool Frm_SETTED_PERAMBULATE::eventFilter(QObject* o, QEvent* e) {
    if (o == m_p1[L::GovCode] && e->type() == QEvent::MouseButtonDblClick) {
        m_logic.p1DATA_DblClick(L::GovCode);
        refresh();
        // The double click is consumed, so the box does not handle it further.
        return true;
    }
    // FocusOut is not consumed and still reaches the base filter.
    if (o == m_tree && e->type() == QEvent::FocusOut) {
        m_logic.TreeView1_LostFocus();
        refresh();
    }
    return RecordWindow::eventFilter(o, e);
}

void Frm_SETTED_PERAMBULATE::closed() {
    common::Form_Open[kFormOpen] = false;
}

void registerSettedWindows() {
    // The "TKItem" command opens the window through openOnce.
    common::CommandRegistry::instance().registerWindow(QStringLiteral("TKItem"),
                                                       &frame::openOnce<Frm_SETTED_PERAMBULATE>);
}

} // namespace records::exploration
