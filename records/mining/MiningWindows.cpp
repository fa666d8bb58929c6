/*
 * Builds the Qt forms of the existing and planned mining-right windows around their logic objects,
 * which hold all the data. Each window's constructor calls makeFormBoxes, lays out its own grid,
 * calls finishPages, sets the focus order, hooks the dialogs the logic asks for, and only then
 * runs Form_Load and refresh. Boxes write each edit into the right through their store callbacks.
 * refreshFields copies the right back into the widgets, and the logic's onChanged triggers that
 * refresh. The sketch and the coordinate page share the right's coordinates. registerWindows hangs
 * both windows on main-window commands.
 */
#include "records/mining/MiningWindows.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "common/CoordText.h"
#include "common/RecordHelpers.h"
#include "common/ui/Sketch.h"
#include "platform/ui/Help.h"
#include "records/frame/FormGrid.h"
#include "records/frame/FormParts.h"
#include "records/frame/GridSketch.h"
#include "records/frame/OpenOnce.h"
#include "records/minerals/MineralDialog.h"
#include "records/mining/ID_SELECT_CK_SETTED.h"
#include "records/mining/MiningCoordPage.h"
#include "records/rights/AuthorityTreeView.h"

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
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace records::mining {

namespace {

// The help pages of the two windows.
constexpr int kSettedHelpPage = 5311;
constexpr int kPlanHelpPage = 5312;

// Index into the shared common::Form_Open flags: set when a mining window finishes its pages and
// cleared in closed().
constexpr int kFormKind = 5;  // the record windows' Form_Open element

} // namespace

// ---- sketch ----

MineSketch::MineSketch(MiningCoords& coords, QWidget* parent) : QWidget(parent), m_coords(coords) {}

// The gradient is painted first, so the page keeps its background even when there is no outline to
// draw.
void MineSketch::paintEvent(QPaintEvent*) {
    frame::paintPageGradient(this);
    common::SketchArrays points;
    // When the boundary text does not parse into points, the sketch stays an empty gradient.
    if (!common::Get_StrXY(m_coords.text(), points))
        return;
    // The drawing box comes from the widget's current size, so the outline rescales on every
    // resize.
    common::SketchBox box = frame::sketchBoxOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    common::Draw_AreaSketch2(p, points, box, 1);
}

// ---- shared form ----

MiningWindow::MiningWindow(MiningWindowLogic& logic, QWidget* parent)
    : RecordWindow(parent), m_logic(logic) {}

MiningWindow::~MiningWindow() = default;

// Must run before finishPages and before any grid layout, because both place the boxes made here
// by index.
void MiningWindow::makeFormBoxes(QWidget* page) {
    MiningRight& r = m_logic.right();
    // Sized to the right's field count, so box i and field i share the index that the store,
    // limitBoxes and refreshFields use.
    m_p1.resize(static_cast<size_t>(r.p1Count()));
    makeBoxes(page, m_p1, r.fields(),
              {.store = [this](int i, const QString& s) { m_logic.right().setP1DATA(i, s); }});
    // Each box is capped at the length its field allows, looked up by the same index.
    frame::limitBoxes(m_p1, [&r](int i) { return r.maxLength(i); });
    // Three ChTXT boxes exist, but only the first is ever visible. refreshFields still fills as
    // many as the right's chCount.
    for (int i = 0; i < 3; ++i) {
        m_chTxt[static_cast<size_t>(i)] = new QLineEdit(page);
        m_chTxt[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ChTXT_%1").arg(i));
        m_chTxt[static_cast<size_t>(i)]->setReadOnly(true);
        if (i > 0)
            m_chTxt[static_cast<size_t>(i)]->hide();
    }
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral("▼"), page);
        b->setObjectName(QStringLiteral("CommandCL_%1").arg(i));
        b->setFixedWidth(24);
        m_cl[static_cast<size_t>(i)] = b;
    }
    // Only CommandCL_0 is wired here. The planned window wires CommandCL_1 to its control list,
    // and the existing window hides it. The refresh afterwards shows whatever the mineral dialog
    // handed back.
    connect(m_cl[0], &QPushButton::clicked, this, [this]() {
        m_logic.CommandCL_Click(0);
        refresh();
    });
    m_chCbo = new QComboBox(page);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    // QComboBox::activated fires only on a user choice, not on setCurrentIndex in refreshFields,
    // so the refresh here cannot loop back into chooseChCBO.
    connect(m_chCbo, &QComboBox::activated, this, [this](int i) {
        m_logic.right().chooseChCBO(i);
        refresh();
    });
}

// Expects makeFormBoxes to have run: the area frame takes m_p1[1] to m_p1[5] directly.
void MiningWindow::finishPages(QWidget* basic, QLayout* fields) {
    MiningRight& r = m_logic.right();
    auto* v = new QVBoxLayout(basic);
    v->setContentsMargins(7, 7, 7, 7);
    v->addLayout(fields);

    // The sketch and the coordinate page are built on the same coordinates object, so an edit on
    // the coordinate page shows in the sketch on its next update.
    m_sketch = new MineSketch(r.coords(), basic);
    m_sketch->setMinimumHeight(200);
    m_checkNote = frame::addSketchRows(v, basic, m_sketch);
    // Show_PointNo is program-wide state: refreshFields reads it back, so the check box follows
    // changes made elsewhere.
    connect(m_checkNote, &QCheckBox::clicked, this, [this](bool on) {
        common::App().Show_PointNo = on;
        m_sketch->update();
    });

    m_zframe2 = new QGroupBox(basic);
    m_zframe2->setObjectName(QStringLiteral("ZFRAME2"));
    frame::FormGrid z(m_zframe2);
    z.row("区域面积", {{m_p1[1], 0}, "（平方公里）", frame::FormItem::stretch()});
    z.row("四至坐标：东经", frame::boundsItems(m_p1[2], m_p1[3], m_p1[4], m_p1[5], 0));
    m_zframe2->setLayout(z.layout());
    m_p1[1]->setToolTip(QStringLiteral("矿区面积"));
    const char* tips[] = {"东经起", "东经止", "北纬起", "北纬止"};
    // tips[i - 2] maps field 2 to the first tip, and so on: for example, m_p1[4] gets tips[2].
    for (int i = 2; i <= 5; ++i)
        m_p1[static_cast<size_t>(i)]->setToolTip(QString::fromUtf8(tips[i - 2]));
    v->addWidget(m_zframe2);

    auto* coordPage = new QWidget;
    coordPage->setObjectName(QStringLiteral("Pic2_1"));
    auto* cv = new QVBoxLayout(coordPage);
    cv->setContentsMargins(4, 4, 4, 4);
    m_coordPage = new MiningCoordPage(r.coords(), coordPage);
    cv->addWidget(m_coordPage);
    // A grid edit goes through markEdited, so the record counts as changed the same way a box edit
    // does.
    m_coordPage->onEdited = [this]() {
        m_logic.markEdited();
        refresh();
    };
    // The area frame is hidden while the coordinate page is in its drawing face.
    m_coordPage->onFace = [this](bool drawing) { m_zframe2->setVisible(!drawing); };

    basic->setMinimumSize(567, 640);
    coordPage->setMinimumSize(567, 560);
    addPage(QStringLiteral("基本情况"), QStringLiteral("Area_Range"), basic);
    addPage(QStringLiteral("区域坐标"), QStringLiteral("Area_Map"), coordPage);

    // The title of the attached table on the toolbar.
    auto* table = new QLabel(r.table().title, Tool1());
    table->setObjectName(QStringLiteral("LabelTable"));
    table->setStyleSheet(QStringLiteral(
        "QLabel { color: red; font-weight: bold; font-size: 15px; padding-left: 13px; }"));
    Tool1()->addWidget(table);

    // The m_refreshing check keeps a change raised during a refresh from starting a nested
    // refresh.
    hook(m_logic.onChanged, [this]() {
        if (!m_refreshing)
            refresh();
    });
    // Each window has a help page of its own (F1 and 帮助).
    const int topic = r.table().table == QLatin1String("DB_SETTED_MINING") ? kSettedHelpPage
                                                                             : kPlanHelpPage;
    hook(m_logic.onHelp, [this, topic]() { platform::ui::showHelp(topic, this); });
    setHelpTopic(topic);
    common::Form_Open[kFormKind] = true;
}

// Shared part of the redraw. The derived windows call it first, then refresh their own controls.
void MiningWindow::refreshFields() {
    MiningRight& r = m_logic.right();
    for (int i = 0; i < r.p1Count(); ++i)
        frame::setTextOf(m_p1[static_cast<size_t>(i)], r.p1DATA(i));
    for (int i = 0; i < r.chCount(); ++i)
        m_chTxt[static_cast<size_t>(i)]->setText(r.ChTXT(i));
    QStringList items;
    for (int i = 0; i < m_chCbo->count(); ++i)
        items << m_chCbo->itemText(i);
    // Items are rebuilt only when the right's list differs, so an ordinary refresh does not clear
    // and refill the combo box.
    if (items != r.ChCBOItems()) {
        m_chCbo->clear();
        m_chCbo->addItems(r.ChCBOItems());
    }
    // The index is reapplied on every refresh, so the combo box always shows the right's current
    // choice.
    m_chCbo->setCurrentIndex(r.ChCBOIndex());
    m_checkNote->setChecked(common::App().Show_PointNo);
    m_sketch->update();
}

void MiningWindow::closed() {
    common::Form_Open[kFormKind] = false;
}

// ---- existing mining rights ----

Frm_SETTED_MINING::Frm_SETTED_MINING(QWidget* parent)
    : LogicFirst(common::passLogic, parent) {
    // The frame is bound to the logic before any widget is made.
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Frm_SETTED_MINING"));
    setWindowTitle(m_logic.rightTable().kindText);
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    makeFormBoxes(page);
    auto* cmd3 = new QPushButton(QStringLiteral("调采矿权库"), page);
    cmd3->setObjectName(QStringLiteral("Command3"));
    connect(cmd3, &QPushButton::clicked, this, [this]() { m_logic.Command3_Click(); });
    auto* xzq = new QPushButton(QStringLiteral(">>"), page);
    xzq->setObjectName(QStringLiteral("CommandXZQ_0"));
    xzq->setFixedWidth(28);
    // CommandXZQ_Click prepares the chooser's node list, which is then mirrored into the control.
    // refresh places and shows it, and the focus goes to it so that leaving it closes the chooser
    // (eventFilter).
    connect(xzq, &QPushButton::clicked, this, [this]() {
        m_logic.CommandXZQ_Click();
        frame::mirrorTree(m_tree, m_logic.tree);
        refresh();
        m_tree->setFocus();
    });
    m_unitCaption = new QLabel(page);
    m_unitCaption->setObjectName(QStringLiteral("Label1_12"));
    // The existing window has no control list, so the second drop button stays hidden.
    m_cl[1]->hide();
    // The authority code's double click takes the code from the licence.
    m_p1[SettedMiningRight::GovCode]->installEventFilter(this);

    using B = SettedMiningRight;
    frame::FormGrid g(page);
    g.spacing(4);
    g.row("矿山名称", {m_p1[B::MineName], cmd3});
    g.row("申 请 人", {m_p1[B::Holder]}).beside("许可证号", {m_p1[B::Licence]});
    g.row("区划名称", {m_p1[B::ZoningName]}).beside("图面号", {m_p1[B::MapNo]});
    g.row("开采主矿种", {m_chTxt[0], m_cl[0]})
        .beside("开采设计规模", {m_p1[B::DesignScope], m_chCbo});
    g.row("有效期起", {m_p1[B::ValidFrom], "有效期止", m_p1[B::ValidTo]})
        .beside("实际产能", {m_p1[B::FactScope], m_unitCaption});
    g.row("登记发证机关", {m_p1[B::GovCode], m_p1[B::GovName], xzq})
        .beside("服务年限", {m_p1[B::ServiceYear], "年"});
    g.row("备注", {m_p1[B::Remarks]});
    m_p1[B::GovCode]->setMaximumWidth(70);
    g.columnStretch(1, 3).columnStretch(3, 2);

    // Made after the authority code box exists, since that box receives the focus when a double
    // click closes the chooser.
    m_tree = rights::makeAuthorityTree(
        page, this, m_logic, [this]() { refresh(); }, m_p1[SettedMiningRight::GovCode]);

    finishPages(page, g.layout());
    // The order the fields are gone through with Tab and Enter.
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };
    // The numbers are field indices into m_p1, in the order given here, not their numeric order.
    setFocusOrder({p1(0), p1(6), p1(7), p1(9), p1(8), p1(11), p1(12), m_chTxt[0], m_cl[0], xzq,
                   cmd3, p1(1), p1(2), p1(3), p1(4), p1(5), p1(10), p1(13), p1(15), m_chCbo,
                   p1(16), p1(17), p1(14)});
    // Opens FrmKszlCK1 on the main connection. When the request asks for it, the first row is
    // prefilled with code, name, type and metal unit. What runModal hands back goes to the logic.
    hook(m_logic.onMineralDialog, [this](const MineralRequest& r) {
        minerals::FrmKszlCK1 dlg(*common::App().Main_Conn, r.input, this);
        if (r.prefill)
            dlg.logic().prefillFirstRow(r.code, r.name, r.type, r.metalUnit);
        return dlg.runModal();
    });
    // Form_Load runs after every hook is set, so anything it triggers can already reach the
    // dialogs.
    m_logic.Form_Load();
    selectTab(0);
    refresh();
}

// Beyond the shared fields, this sets the unit caption and places the authority tree.
void Frm_SETTED_MINING::refreshFields() {
    MiningWindow::refreshFields();
    m_unitCaption->setText(m_logic.setted().unitCaption());
    if (m_logic.treeShown) {
        QWidget* code = m_p1[SettedMiningRight::GovCode];
        // The tree's position is mapped into its parent's coordinates, 2 px under the code box, so
        // it drops below the box wherever the layout put it.
        const QPoint at = code->mapTo(m_tree->parentWidget(), QPoint(0, code->height() + 2));
        m_tree->setGeometry(at.x(), at.y(), 300, 200);
        m_tree->show();
        m_tree->raise();
    } else {
        m_tree->hide();
    }
}

// The double click on the code box is consumed (returns true), so the line edit does not also
// handle it. The tree's FocusOut is only observed and passed on.
bool Frm_SETTED_MINING::eventFilter(QObject* o, QEvent* e) {
    if (o == m_p1[SettedMiningRight::GovCode] && e->type() == QEvent::MouseButtonDblClick) {
        m_logic.setted().p1DATA_DblClick(SettedMiningRight::GovCode);
        refresh();
        return true;
    }
    if (o == m_tree && e->type() == QEvent::FocusOut) {
        m_logic.TreeView1_LostFocus();
        refresh();
    }
    return MiningWindow::eventFilter(o, e);
}

// ---- planned mining rights ----

Frm_PLAN_MINING::Frm_PLAN_MINING(QWidget* parent) : LogicFirst(common::passLogic, parent) {
    setupFrame(m_logic);
    setObjectName(QStringLiteral("Frm_PLAN_MINING"));
    setWindowTitle(m_logic.rightTable().kindText);
    auto* page = new frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    makeFormBoxes(page);

    using B = PlanMiningRight;
    frame::FormGrid g(page);
    g.spacing(4);
    g.row("矿区名称", {m_p1[B::MineName]}, 3);
    g.row("区划名称", {m_p1[B::ZoningName]}).beside("图面号", {m_p1[B::MapNo]});
    g.row("开采主矿种", {m_chTxt[0], m_cl[0]})
        .beside("涉及开采总量控制矿种", {m_p1[B::ControlMine], m_cl[1]});
    g.row("设置类型", {m_chCbo});
    g.row("备注", {m_p1[B::Remarks]}, 3);
    g.columnStretch(1, 1).columnStretch(3, 1);

    // Rows follow controlledMinerals in order. The row number is the index given to tickControl
    // and used into controlTicks in refreshFields, so the two lists must stay the same length.
    m_list1 = new QListWidget(page);
    m_list1->setObjectName(QStringLiteral("List1"));
    for (const QString& m : PlanMiningRight::controlledMinerals()) {
        auto* it = new QListWidgetItem(m, m_list1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    m_list1->hide();
    m_list1->installEventFilter(this);
    // The list gets the focus so that losing it (eventFilter) closes the list again.
    connect(m_cl[1], &QPushButton::clicked, this, [this]() {
        m_logic.listShown = true;
        refresh();
        m_list1->setFocus();
    });
    // Changes arriving while m_refreshing is set are ignored, so the check states that
    // refreshFields writes back are not taken as new ticks.
    connect(m_list1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_refreshing)
            return;
        m_logic.plan().tickControl(m_list1->row(it), it->checkState() == Qt::Checked);
        refresh();
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        m_logic.listShown = false;
        refresh();
    });

    finishPages(page, g.layout());
    // Tab and Enter go through the fields as they stand on the page.
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };
    setFocusOrder({p1(0), p1(7), p1(8), m_chTxt[0], m_cl[0], p1(6), m_cl[1], m_chCbo, p1(1),
                   p1(2), p1(3), p1(4), p1(5), p1(9)});
    // Opens FrmKszlCK2, which also gets the current setting type text. A prefill fills only code
    // and name.
    hook(m_logic.onMineralDialog, [this](const MineralRequest& r) {
        minerals::FrmKszlCK2 dlg(*common::App().Main_Conn, r.input, m_logic.plan().ChCBOText(),
                                 this);
        if (r.prefill)
            dlg.logic().prefillFirstRow(r.code, r.name);
        return dlg.runModal();
    });
    // The copy dialog works on the current scheme (Cur_FAQ_UID). The hook reports true only when
    // the dialog was accepted.
    hook(m_logic.onCopyDialog, [this]() {
        ID_SELECT_CK_SETTED dlg(*common::App().Main_Conn, common::App().Cur_FAQ_UID, this);
        return dlg.exec() == QDialog::Accepted;
    });
    m_logic.Form_Load();
    selectTab(0);
    refresh();
}

void Frm_PLAN_MINING::refreshFields() {
    MiningWindow::refreshFields();
    // ticks is read by row index for every list row.
    const auto ticks = m_logic.plan().controlTicks();
    for (int i = 0; i < m_list1->count(); ++i)
        m_list1->item(i)->setCheckState(ticks[static_cast<size_t>(i)] ? Qt::Checked
                                                                      : Qt::Unchecked);
    if (m_logic.listShown) {
        QWidget* box = m_p1[PlanMiningRight::ControlMine];
        // The list is placed directly under the control mineral box, at a fixed 152 by 102 size.
        const QPoint at = box->mapTo(m_list1->parentWidget(), QPoint(0, box->height()));
        m_list1->setGeometry(at.x(), at.y(), 152, 102);
        m_list1->show();
        m_list1->raise();
    } else {
        m_list1->hide();
    }
}

bool Frm_PLAN_MINING::eventFilter(QObject* o, QEvent* e) {
    // Losing the focus closes the list. The event is not consumed.
    if (o == m_list1 && e->type() == QEvent::FocusOut) {
        m_logic.listShown = false;
        refresh();
    }
    return MiningWindow::eventFilter(o, e);
}

// ---- commands ----

void registerWindows() {
    // Each command opens its window through frame::openOnce.
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("CKItem"), &frame::openOnce<Frm_SETTED_MINING>);
    reg.registerWindow(QStringLiteral("NewCItem"), &frame::openOnce<Frm_PLAN_MINING>);
}

} // namespace records::mining
