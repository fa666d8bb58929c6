/*
 * Builds the zoning basic-information view on XM_InfoLogic. A tab strip switches a stacked widget
 * between a page of read-only fields with a boundary sketch and a page holding the coordinate
 * grid. Two buttons open the map and export the attached tables. The constructor builds both
 * pages, sets the tab order, then loads the logic and copies its values into the widgets with
 * showFields. The sketch and the grid model both read the logic's grid, so both are refreshed
 * after each load, and openBasicInfo allows only one open view.
 */
#include "reports/XM_Info.h"

#include "common/AppState.h"
#include "common/AreaTypes.h"
#include "common/ProgramWindows.h"
#include "common/ui/ExcelHelp.h"
#include "gridgraph/CellTableModel.h"
#include "platform/ui/Help.h"
#include "platform/ui/Windows.h"
#include "records/frame/FormGrid.h"
#include "records/frame/FormParts.h"
#include "records/frame/GridSketch.h"
#include "reports/core/AttachedTableWriters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Twips of the old layout to pixels.
int px(int twips) {
    // Integer division drops any fraction. Example: 1215 twips give 81 pixels, and 1005 give 67.
    return twips / 15;
}

} // namespace

XM_Info::XM_Info(platform::db::ConnectionPtr conn, const QString& zoningUid, QWidget* parent)
    : LogicFirst(parent) {
    setObjectName(QStringLiteral("XM_Info"));
    setWindowTitle(QStringLiteral("Zenvora基本信息"));

    // Along the top: the tab strip, the table title and the two commands.
    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("Tab1"));
    m_tab->addTab(QStringLiteral("基本情况"));
    m_tab->addTab(QStringLiteral("区域坐标"));
    m_tab->setTabData(0, QStringLiteral("Area_Range"));
    m_tab->setTabData(1, QStringLiteral("Area_Map"));
    auto* title = new QLabel(QStringLiteral("附表1 区划基本情况表"), this);
    title->setObjectName(QStringLiteral("LabelTable"));
    QFont titleFont(QStringLiteral("楷体_GB2312"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(
        QStringLiteral("QLabel { color: red; background: white; padding: 2px 8px; }"));
    // The buttons are made in this order, so m_cmd[0] is the map button and m_cmd[1] the export
    // button, which the connects below rely on.
    const char* commands[] = {"图形浏览", "输出Excel..."};
    for (size_t i = 0; i < m_cmd.size(); ++i) {
        m_cmd[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
        m_cmd[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        m_cmd[i]->setMinimumWidth(px(1215));
    }
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    top->addWidget(m_tab);
    top->addWidget(title, 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(m_cmd[0]);
    top->addWidget(m_cmd[1]);

    m_picBack = new QStackedWidget(this);
    m_picBack->setObjectName(QStringLiteral("PicBack"));
    m_picBack->setFrameShape(QFrame::StyledPanel);
    // Pages go into the stack in tab order, so tab i and page i share an index in Tab1_Click.
    m_pages[0] = buildBasicPage();
    m_pages[1] = buildCoordPage();
    for (QWidget* p : m_pages)
        m_picBack->addWidget(p);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    v->addLayout(top);
    v->addWidget(m_picBack, 1);

    connect(m_tab, &QTabBar::currentChanged, this, &XM_Info::Tab1_Click);
    connect(m_cmd[0], &QPushButton::clicked, this, [this]() { m_logic.Command2_Click_Map(); });
    connect(m_cmd[1], &QPushButton::clicked, this, &XM_Info::exportTables);
    platform::ui::installHelpKey(this, kBasicInfoHelpTopic);
    platform::ui::useWindowKeys(this);
    // The tab order is set after both pages exist because it links widgets from both.
    orderTabs();

    // Loading comes after every widget exists because showFields writes into all of them.
    // Tab1_Click(0) then brings up the first page in both the bar and the stack.
    m_logic.Form_Load(std::move(conn), zoningUid);
    showFields();
    Tab1_Click(0);
    resize(px(8910), px(10245));
}

QWidget* XM_Info::buildBasicPage() {
    auto* page = new records::frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_0"));
    page->setMinimumWidth(px(8500));

    // Each field's look picks its widget. Multi-line fields get a fixed-height read-only text area
    // and Hidden fields are built but hidden. Every widget is stored in m_p1 at the slot its box
    // number names, which is how p1(), showFields and boxText find it.
    for (const auto& f : XM_InfoLogic::fields()) {
        QWidget* box = nullptr;
        if (f.look & records::frame::Lines) {
            auto* e = new QPlainTextEdit(page);
            e->setReadOnly(true);
            e->setFixedHeight(px(1005));
            box = e;
        } else {
            auto* e = new QLineEdit(page);
            e->setReadOnly(true);
            box = e;
        }
        box->setObjectName(QStringLiteral("p1DATA_%1").arg(f.box));
        if (f.look & records::frame::Hidden)
            box->hide();
        m_p1[static_cast<size_t>(f.box)] = box;
    }
    for (size_t i = 0; i < m_chTxt.size(); ++i) {
        m_chTxt[i] = new QLineEdit(page);
        m_chTxt[i]->setObjectName(QStringLiteral("ChTXT_%1").arg(i));
        m_chTxt[i]->setReadOnly(true);
    }
    m_chCbo = new QComboBox(page);
    m_chCbo->setObjectName(QStringLiteral("ChCBO_0"));
    m_chCbo->addItems(common::areaTypeEntries());
    // With index -1 no area type is shown until showFields sets the logic's choice.
    m_chCbo->setCurrentIndex(-1);
    // The view only shows: a choice in the list goes straight back.
    connect(m_chCbo, &QComboBox::activated, this,
            [this]() { m_chCbo->setCurrentIndex(m_logic.ChCBO()); });
    for (int i : {XM_InfoLogic::CpCode, XM_InfoLogic::ApCode})
        m_p1[static_cast<size_t>(i)]->setMaximumWidth(60);
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };

    using L = XM_InfoLogic;
    records::frame::FormGrid g(page);
    g.spacing(4, 5).lineSpacing(3);
    g.row("区域名称（编制单元）", {p1(L::Name)}, 3);
    g.row("区域类别", {m_chCbo}, 3);
    g.row("区域名称", {"国家规划矿区、整装勘查区等", p1(L::ReferenceName)}, 3);
    g.row("主要矿种", {m_chTxt[0]}).beside("共伴生矿种", {m_chTxt[1]});
    g.row("涉及开采总量控制矿种", {p1(L::ControlMine)}, 3);
    g.row("编制机关", {{p1(L::CpCode), 0}, p1(L::CpName)})
        .beside("批准机关", {{p1(L::ApCode), 0}, p1(L::ApName)});
    g.row("批准时间", {p1(L::ApproveDate)}).beside("批准文号", {p1(L::ApproveNumber)});
    g.row("备注", {p1(L::Remarks)}, 3);
    g.columnStretch(1, 1).columnStretch(3, 1);

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(g.layout());
    auto* rule = new QFrame(page);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    v->addWidget(rule);

    // The sketch draws from the logic's grid, the same grid the coordinate page's model shows.
    m_sketch = new records::frame::GridSketch(m_logic.grid(), page);
    m_sketch->setMinimumHeight(px(4400));
    // addSketchRows places the sketch and gives back the note check box. Toggling the box passes
    // the state to the logic and then repaints the sketch.
    m_checkNote = records::frame::addSketchRows(v, page, m_sketch);
    connect(m_checkNote, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.CheckNote_Click(on);
        m_sketch->update();
    });

    // Bounds and area at the foot.
    auto* frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("ZFRAME2"));
    records::frame::FormGrid f(frame);
    f.spacing(4, 5).lineSpacing(3);
    f.row("四至坐标：东经", records::frame::boundsItems(p1(L::EastFrom), p1(L::EastTo),
                                                        p1(L::NorthFrom), p1(L::NorthTo)));
    f.row("区域面积", {{p1(L::Area), 0}, "（平方公里）", records::frame::FormItem::stretch()});
    f.columnStretch(1, 1);
    frame->setLayout(f.layout());
    v->addWidget(frame);
    return page;
}

QWidget* XM_Info::buildCoordPage() {
    auto* page = new records::frame::GradientPage;
    page->setObjectName(QStringLiteral("Pic2_1"));
    m_flex = new QTableView(page);
    m_flex->setObjectName(QStringLiteral("Area_Flex"));
    // This model also wraps the logic's grid, so the coordinate table and the sketch show the same
    // points.
    auto* model = new gridgraph::CellTableModel(m_logic.grid(), 0, m_flex);
    // Number centred, coordinates to the right.
    model->alignment = [](int column) {
        return column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    m_flex->setModel(model);
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex->setTabKeyNavigation(false); // Tab leaves the grid; the arrows go through it
    m_flex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_flex->verticalHeader()->hide();
    m_flex->verticalHeader()->setDefaultSectionSize(px(300));
    m_flex->horizontalHeader()->setFixedHeight(px(340));
    m_flex->setFixedWidth(px(6405));
    auto* v = new QVBoxLayout(page);
    // The left margin of 1080 twips comes to 72 pixels.
    v->setContentsMargins(px(1080), px(360), 8, 8);
    v->addWidget(m_flex, 1, Qt::AlignLeft);
    return page;
}

void XM_Info::orderTabs() {
    // As the page reads: the strip and its commands, then the fields from
    // the top down, the sketch's switch and the bounds at the foot; the
    // grid of the other page last.
    using L = XM_InfoLogic;
    auto p1 = [this](int i) { return m_p1[static_cast<size_t>(i)]; };
    QWidget* const order[] = {m_tab,
                              m_cmd[0],
                              m_cmd[1],
                              p1(L::Name),
                              m_chCbo,
                              p1(L::ReferenceName),
                              m_chTxt[0],
                              m_chTxt[1],
                              p1(L::ControlMine),
                              p1(L::CpCode),
                              p1(L::CpName),
                              p1(L::ApCode),
                              p1(L::ApName),
                              p1(L::ApproveDate),
                              p1(L::ApproveNumber),
                              p1(L::Remarks),
                              m_checkNote,
                              p1(L::EastFrom),
                              p1(L::EastTo),
                              p1(L::NorthFrom),
                              p1(L::NorthTo),
                              p1(L::Area),
                              m_flex};
    // Links each widget to the next one. The i + 1 bound stops before the last widget, so the 23
    // widgets give 22 links.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void XM_Info::showFields() {
    // setTextOf is called on whichever widget type buildBasicPage chose for each box number.
    for (const auto& f : XM_InfoLogic::fields())
        records::frame::setTextOf(m_p1[static_cast<size_t>(f.box)], m_logic.p1DATA(f.box));
    for (size_t i = 0; i < m_chTxt.size(); ++i)
        m_chTxt[i]->setText(m_logic.ChTXT(static_cast<int>(i)));
    m_chCbo->setCurrentIndex(m_logic.ChCBO());
    {
        // The blocker stops the toggled signal while the box is set from the logic, so
        // CheckNote_Click is not called back with the value the logic already holds.
        const QSignalBlocker block(m_checkNote);
        m_checkNote->setChecked(m_logic.CheckNote);
    }
    // The cast holds because buildCoordPage set a CellTableModel on m_flex.
    static_cast<gridgraph::CellTableModel*>(m_flex->model())->update();
    // A new row count resets the view's columns.
    const int widths[] = {800, 2100, 2100};
    for (int c = 0; c < 3; ++c)
        m_flex->setColumnWidth(c, px(widths[c]));
    // The sketch is redrawn last, after the grid it paints from has been loaded.
    m_sketch->update();
}

QString XM_Info::boxText(int i) const {
    return records::frame::textOf(m_p1[static_cast<size_t>(i)]);
}

void XM_Info::Tab1_Click(int i) {
    if (i < 0 || i >= static_cast<int>(m_pages.size()))
        return;
    // Called from the bar's own signal and also directly. On a direct call the bar is moved with
    // its signal blocked, so this slot does not run a second time.
    if (m_tab->currentIndex() != i) {
        const QSignalBlocker block(m_tab);
        m_tab->setCurrentIndex(i);
    }
    m_picBack->setCurrentIndex(i);
}

void XM_Info::exportTables() {
    const AttachedTableWriters& writers = attachedTableWriters();
    // Without a workbook writer the export stops with a notice. A missing text writer is replaced
    // by one that fails and puts its reason in why.
    if (!writers.workbook) {
        common::windowMissing(QStringLiteral("输出Excel"));
        return;
    }
    const AttachedTableWriter text =
        writers.text ? writers.text : [](const QString&, QString& why) {
            why = QStringLiteral("附表的文本输出尚未建立。");
            return false;
        };
    common::ExportOptions options;
    options.overwriteQuestion = QStringLiteral("文件已经存在,是否覆盖？");
    options.dialogTitle = QStringLiteral("选择Excel文件");
    options.openHelp = [](const QString& file) {
        // The steps for 附表1 to 附表6 (mode 1).
        if (common::ProgramWindows* w = common::programWindows())
            w->showExcelHelp(file, 1);
        else
            common::windowMissing(QStringLiteral("写入Excel文件操作步骤"));
    };
    // runExport gets this window as parent, the logic's proposed file name, both writers and the
    // options built above.
    common::runExport(this, m_logic.proposedFileName(), writers.workbook, text, {}, options);
}

QWidget* openBasicInfo(QWidget* parent) {
    // Only one view is kept open. When instance() finds one, its sub-window is restored and
    // focused, the view is raised, and nullptr is returned instead of a new window.
    if (XM_Info* open = XM_Info::instance()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->showNormal();
            sub->setFocus();
        }
        open->activateWindow();
        open->raise();
        return nullptr;
    }
    const common::AppState& app = common::App();
    // A new view shows the zoning that is current in the application state when it opens.
    return new XM_Info(app.Main_Conn, app.Cur_FAQ_UID, parent);
}

} // namespace reports
