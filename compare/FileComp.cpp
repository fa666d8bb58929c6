/*
 * Builds and drives the comparison window: option boxes and commands, a tab bar over six read-only
 * table views, a summary panel and a coordinate panel with text and sketch pages, all placed in
 * twips and converted through px. The views show the engine's six grids through CompGridModel,
 * which colours added, removed and changed content. Form_Load must run before the window is used:
 * it runs the comparison, sizes the columns and sets Data_Shown, which then lets tab switches and
 * sketch redraws through. Clicking a grid's coordinate column opens the panel for that row; the
 * two commands open the summary or write an Excel report.
 */
#include "compare/FileComp.h"

#include "checktool/data/CheckData.h"
#include "common/ui/ExcelHelp.h"
#include "compare/CompareReport.h"
#include "compare/FileCompLogic.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <algorithm>

namespace compare {

using platform::ui::px;
namespace ui = platform::ui;

namespace {

// One chooser for the whole program, replaced by setReportFileChooser; while it holds a function,
// Command1_Click asks it for the report path instead of opening a file dialog.
ReportFileChooser& reportChooserSlot() {
    static ReportFileChooser chooser;
    return chooser;
}

// Unpacks 0xRRGGBB: 0x00FF8000 gives red 255, green 128, blue 0; the top byte is ignored.
QColor rgb(std::uint32_t v) {
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

// Codes 0–8 run left, centre, right in groups of three, and top, centre, bottom within each group:
// 4 is centred both ways, 8 bottom right. Any other code gives left and vertically centred.
Qt::Alignment alignment(int code) {
    Qt::Alignment h = Qt::AlignLeft;
    if (code >= 3 && code <= 5)
        h = Qt::AlignHCenter;
    else if (code >= 6 && code <= 8)
        h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignVCenter;
    if (code == 0 || code == 3 || code == 6)
        v = Qt::AlignTop;
    else if (code == 2 || code == 5 || code == 8)
        v = Qt::AlignBottom;
    return h | v;
}

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* lab = new QLabel(text, parent);
    lab->setGeometry(px(l), px(t), px(w), px(h));
    return lab;
}

} // namespace

void setReportFileChooser(ReportFileChooser chooser) {
    reportChooserSlot() = std::move(chooser);
}

int CompGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_grid.rows.size());
}

int CompGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant CompGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const CompRow& r = m_grid.rows[std::size_t(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A column the row lacks shows as an empty cell; CR becomes LF so a cell's several lines
        // wrap.
        return r.cells.value(c).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(m_grid.aligns[std::size_t(c)]));
    case Qt::BackgroundRole:
        // Added and removed rows are tinted only across columns 0 to shownColumns; later columns
        // keep the default background.
        if (c <= m_grid.shownColumns && r.kind == RowKind::Added)
            return rgb(kAddedColour);
        if (c <= m_grid.shownColumns && r.kind == RowKind::Removed)
            return rgb(kRemovedColour);
        return {};
    case Qt::ForegroundRole:
        // Changes are shown by text colour, independent of the row's background.
        if (r.changed[std::size_t(c)])
            return rgb(kChangedColour);
        return {};
    default:
        return {};
    }
}

QVariant CompGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_grid.headers.value(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void SketchCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (const SketchLine& l : m_lines) {
        p.setPen(l.latest ? QColor(255, 0, 0) : QColor(0, 0, 255));
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

// Every widget is made once here, with both panels and the sketch frame hidden; grid content and
// summary values come only with Form_Load.
File_Comp::File_Comp(const CompareSetup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup), m_engine(setup) {
    setObjectName(QStringLiteral("File_Comp"));
    setWindowTitle(QStringLiteral("Zenvora文件对比"));
    // Closing only hides the window; it is not deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(px(12000), px(9000));
    resize(px(11880), px(8490));

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    m_frame1->setGeometry(px(150), px(30), px(9105), px(645));
    const char* options[2] = {"显示增减项目", "显示变化信息"};
    const int optionLeft[2] = {330, 2430};
    for (int i = 0; i < 2; ++i) {
        m_check1[i] = new QCheckBox(QString::fromUtf8(options[i]), m_frame1);
        m_check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        m_check1[i]->setGeometry(px(optionLeft[i]), px(200), px(1900), px(300));
        // Either box refilters the rows from the states of both boxes.
        connect(m_check1[i], &QCheckBox::clicked, this, [this]() { Check1_Click(); });
    }
    auto* divider = new QFrame(m_frame1);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(px(4500), px(90), 2, px(500));
    // The legend squares use the same colours the grid model paints.
    const std::uint32_t legend[3] = {kAddedColour, kRemovedColour, kChangedColour};
    const char* legendText[3] = {"增加项目", "减少项目", "变化信息"};
    const int legendLeft[3] = {5070, 6450, 7890};
    const int legendLabel[3] = {5430, 6720, 8220};
    for (int i = 0; i < 3; ++i) {
        auto* square = new QFrame(m_frame1);
        square->setObjectName(QStringLiteral("Shape1_%1").arg(i));
        square->setGeometry(px(legendLeft[i]), px(240), px(225), px(255));
        square->setAutoFillBackground(true);
        QPalette pal = square->palette();
        pal.setColor(QPalette::Window, rgb(legend[i]));
        square->setPalette(pal);
        square->setFrameShape(QFrame::Box);
        label(m_frame1, QString::fromUtf8(legendText[i]), legendLabel[i], 240, 1000, 255);
    }
    const char* commands[2] = {"汇总.", "输出..."};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(commands[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setGeometry(px(9360 + i * 1080), px(180), px(1035), px(435));
        b->setStyleSheet(QStringLiteral("background-color: rgb(192,192,255);"));
        connect(b, &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
    }
    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("Tab1"));
    for (int k = 0; k < kCompTables; ++k)
        m_tab->addTab(tabCaption(k));
    m_tab->setExpanding(false);
    // The six captions side by side, never behind scroll buttons.
    m_tab->setUsesScrollButtons(false);
    // At least the designed width, widened to the size hint when the captions need more room.
    m_tab->setGeometry(px(90), px(750), std::max(px(6225), m_tab->sizeHint().width()), px(345));
    // Tab changes before Form_Load has shown the data do nothing.
    connect(m_tab, &QTabBar::currentChanged, this, [this](int k) {
        if (Data_Shown)
            Tab1_Click(k);
    });
    auto* note =
        label(this, QStringLiteral("说明：点击“区域坐标”列，可查看具体项目区域坐标或简图。"), 6990,
              840, 9075, 225);
    // Keeps the note 600 twips clear of a tab bar that grew past its designed width.
    note->move(std::max(note->x(), m_tab->geometry().right() + px(600)), note->y());
    note->setStyleSheet(QStringLiteral("color: rgb(128,0,0); font-weight: bold;"));

    for (int k = 0; k < kCompTables; ++k) {
        auto* view = new QTableView(this);
        view->setObjectName(QStringLiteral("MEDFLEX_%1").arg(k));
        // Each model is bound to the engine grid of the same index; Form_Load reloads them all
        // after the comparison.
        m_models[std::size_t(k)] = new CompGridModel(m_engine.grids[std::size_t(k)], view);
        view->setModel(m_models[std::size_t(k)]);
        view->setWordWrap(true);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(px(kDataRowTwips));
        view->horizontalHeader()->setFixedHeight(px(kHeaderRowTwips));
        // All six views start hidden; Tab1_Click shows only the chosen tab's view.
        view->hide();
        connect(view, &QTableView::clicked, this,
                [this, k](const QModelIndex& i) { MEDFLEX_Click(k, i.row(), i.column()); });
        m_grids[std::size_t(k)] = view;
    }

    // Summary panel.
    m_summary = new QFrame(this);
    m_summary->setObjectName(QStringLiteral("Pic2_1"));
    m_summary->setGeometry(px(4530), px(660), px(6945), px(4455));
    m_summary->setAutoFillBackground(true);
    m_summary->setFrameShape(QFrame::Box);
    {
        QPalette pal = m_summary->palette();
        pal.setColor(QPalette::Window, QColor(220, 255, 255));
        m_summary->setPalette(pal);
    }
    auto* close2 = new QPushButton(QStringLiteral("×"), m_summary);
    close2->setObjectName(QStringLiteral("Command2"));
    close2->setGeometry(px(6600), 0, px(315), px(285));
    close2->setStyleSheet(QStringLiteral("background-color: rgb(255,222,222); font-weight: bold;"));
    connect(close2, &QPushButton::clicked, this, [this]() { Command2_Click(); });
    // The title is drawn twice: the grey copy 30 twips lower is made first, so the black one lies
    // over it as a drop shadow.
    auto* shadow = label(m_summary, QStringLiteral("矿业权区划方案对比汇总"), 90, 180, 6825, 400);
    auto* title = label(m_summary, QStringLiteral("矿业权区划方案对比汇总"), 90, 150, 6825, 400);
    for (QLabel* l : {shadow, title}) {
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("楷体_GB2312"));
        f.setPointSize(18);
        f.setBold(true);
        l->setFont(f);
    }
    shadow->setStyleSheet(QStringLiteral("color: rgb(192,192,192);"));
    // Border positions in twips: seven column lines bound the name column and five value columns,
    // eight row lines the heading row and six table rows; value j of table k spans column lines j
    // + 1 to j + 2 and row lines k + 1 to k + 2.
    const int colLines[] = {210, 1830, 2850, 3870, 4800, 5730, 6630};
    const int rowLines[] = {780, 1260, 1710, 2190, 2670, 3150, 3660, 4170};
    const char* heads[5] = {"现数量", "原数量", "新 增", "删 除", "修 改"};
    QFont bold = font();
    bold.setBold(true);
    for (int j = 0; j < 5; ++j) {
        auto* h = label(m_summary, QString::fromUtf8(heads[j]), colLines[j + 1], rowLines[0],
                        colLines[j + 2] - colLines[j + 1], rowLines[1] - rowLines[0]);
        h->setAlignment(Qt::AlignCenter);
        h->setFont(bold);
        h->setFrameShape(QFrame::Box);
    }
    for (int k = 0; k < kCompTables; ++k) {
        auto* h = label(m_summary, summaryRowName(k), colLines[0], rowLines[k + 1],
                        colLines[1] - colLines[0], rowLines[k + 2] - rowLines[k + 1]);
        h->setAlignment(Qt::AlignCenter);
        h->setFont(bold);
        h->setFrameShape(QFrame::Box);
        for (int j = 0; j < 5; ++j) {
            auto* v = label(m_summary, QStringLiteral("-"), colLines[j + 1], rowLines[k + 1],
                            colLines[j + 2] - colLines[j + 1], rowLines[k + 2] - rowLines[k + 1]);
            v->setObjectName(QStringLiteral("Label7_%1").arg(5 * k + j));
            v->setAlignment(Qt::AlignCenter);
            v->setFont(bold);
            v->setFrameShape(QFrame::Box);
            // Index 5k + j is table k, column j, the same index showSummaryValues reads from the
            // engine's labels.
            m_values[std::size_t(5 * k + j)] = v;
        }
    }
    m_summary->hide();

    // Coordinate panel.
    m_pic1 = new QFrame(this);
    m_pic1->setObjectName(QStringLiteral("Pic1"));
    // Only sized here; resizeEvent places it in the window's bottom right corner.
    m_pic1->resize(px(7305), px(4545));
    m_pic1->setAutoFillBackground(true);
    m_pic1->setFrameShape(QFrame::Box);
    {
        QPalette pal = m_pic1->palette();
        pal.setColor(QPalette::Window, QColor(220, 255, 255));
        m_pic1->setPalette(pal);
    }
    m_title = label(m_pic1, QString(), 0, 240, 7275, 285);
    m_title->setObjectName(QStringLiteral("Label1_3"));
    m_title->setAlignment(Qt::AlignCenter);
    {
        QFont f = font();
        f.setBold(true);
        f.setPointSize(12);
        m_title->setFont(f);
    }
    m_check3 = new QCheckBox(QStringLiteral("简图"), m_pic1);
    m_check3->setObjectName(QStringLiteral("Check3"));
    m_check3->setGeometry(px(120), px(30), px(915), px(285));
    m_check3->setStyleSheet(QStringLiteral("color: rgb(0,0,192); font-weight: bold;"));
    connect(m_check3, &QCheckBox::clicked, this, [this]() { Check3_Click(); });
    auto* close3 = new QPushButton(QStringLiteral("×"), m_pic1);
    close3->setObjectName(QStringLiteral("Command3"));
    close3->setGeometry(px(6960), 0, px(315), px(285));
    close3->setStyleSheet(QStringLiteral("background-color: rgb(255,222,222); font-weight: bold;"));
    connect(close3, &QPushButton::clicked, this, [this]() { Command3_Click(); });
    label(m_pic1, QStringLiteral("当前方案坐标"), 120, 600, 2415, 225);
    label(m_pic1, QStringLiteral("原方案坐标"), 3660, 600, 2955, 225);
    for (int i = 0; i < 2; ++i) {
        m_text[i] = new QPlainTextEdit(m_pic1);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text[i]->setReadOnly(true);
        m_text[i]->setGeometry(px(i == 0 ? 90 : 3660), px(870), px(3500), px(3585));
    }
    // The sketch frame covers both text boxes and is shown in their place when 简图 is ticked.
    m_frame3 = new QFrame(m_pic1);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setGeometry(px(60), px(540), px(7155), px(3945));
    m_frame3->setAutoFillBackground(true);
    m_frame3->setFrameShape(QFrame::StyledPanel);
    {
        QPalette pal = m_frame3->palette();
        pal.setColor(QPalette::Window, QColor(220, 255, 255));
        m_frame3->setPalette(pal);
    }
    label(m_frame3, QStringLiteral(" 简图 "), 90, 0, 800, 200);
    m_canvas = new SketchCanvas(m_frame3);
    m_canvas->setObjectName(QStringLiteral("Pic2_0"));
    m_canvas->setGeometry(px(150), px(210), px(5475), px(3645));
    auto* divider3 = new QFrame(m_frame3);
    divider3->setFrameShape(QFrame::VLine);
    divider3->setFrameShadow(QFrame::Sunken);
    divider3->setGeometry(px(5730), px(210), 2, px(3645));
    const char* sides[2] = {"现(红)", "原(兰)"};
    for (int i = 0; i < 2; ++i) {
        m_check2[i] = new QCheckBox(QString::fromUtf8(sides[i]), m_frame3);
        m_check2[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
        m_check2[i]->setGeometry(px(5880), px(i == 0 ? 3180 : 3510), px(1230), px(255));
        // Both sides start ticked; Show_Row_Coords later sets and enables them per row.
        m_check2[i]->setChecked(true);
        connect(m_check2[i], &QCheckBox::clicked, this, [this]() { Check2_Click(); });
    }
    m_frame3->hide();
    m_pic1->hide();
}

QWidget* File_Comp::coordPanel() const {
    return m_pic1;
}
QWidget* File_Comp::summaryPanel() const {
    return m_summary;
}
QString File_Comp::panelTitle() const {
    return m_title->text();
}
QString File_Comp::summaryValue(int index) const {
    return m_values[std::size_t(index)]->text();
}
int File_Comp::currentTab() const {
    return m_tab->currentIndex();
}

// Returns false only when Init_Unit_Para_Me fails. A failed grid setup or comparison still lays
// out the grids and fills the summary, but leaves Data_Shown false, so tabs and sketch stay inert,
// and shows a warning. A stop by the user is told from a failure by an empty lastError and returns
// with no message and no grid shown.
bool File_Comp::Form_Load() {
    if (!m_engine.Init_Unit_Para_Me())
        return false;
    bool done = m_engine.Init_Comp_Grid();
    if (done) {
        QProgressDialog progress(QStringLiteral("正在比对数据..."), QStringLiteral("停止"), 0,
                                 kCompTables, this);
        progress.setWindowTitle(QStringLiteral("Zenvora文件对比"));
        // The dialog appears only when the comparison lasts over half a second.
        progress.setMinimumDuration(500);
        progress.setWindowModality(Qt::WindowModal);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Called with the index of the table in progress; it returns false once Stop is pressed,
        // which ends the comparison, and processEvents keeps the dialog answering meanwhile.
        done = m_engine.Comp_Plan_Data([&](int table, long long, long long) {
            progress.setValue(table);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
        QApplication::restoreOverrideCursor();
        progress.reset();
        if (!done && m_engine.lastError.isEmpty()) {
            // Stopped by the user: the window stays empty.
            showSummaryValues();
            return true;
        }
    }
    for (auto* m : m_models)
        m->reload();
    for (int k = 0; k < kCompTables; ++k) {
        const CompGrid& g = m_engine.grids[std::size_t(k)];
        QTableView* v = m_grids[std::size_t(k)];
        // A grid the layout table could not lay out stays without columns.
        if (g.widths.size() != std::size_t(g.columnCount()))
            continue;
        for (int c = 0; c < g.columnCount(); ++c) {
            v->setColumnWidth(c, px(g.widths[std::size_t(c)]));
            // A zero width in the layout hides the column.
            v->setColumnHidden(c, g.widths[std::size_t(c)] == 0);
        }
    }
    showSummaryValues();
    if (done) {
        // Tab 0 is shown first; only then does Data_Shown let tab clicks through.
        Tab1_Click(0);
        Data_Shown = true;
    } else {
        ui::msgBox(QStringLiteral("无法提取比较数据..."), ui::Icon::Warning, QStringLiteral("提示"),
                   ui::Buttons::Ok, this);
    }
    return true;
}

// A label the engine left empty shows "-", as before any comparison.
void File_Comp::showSummaryValues() {
    for (int i = 0; i < kCompTables * 5; ++i)
        m_values[std::size_t(i)]->setText(m_engine.labels[std::size_t(i)].isEmpty()
                                              ? QStringLiteral("-")
                                              : m_engine.labels[std::size_t(i)]);
}

void File_Comp::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The views fill the window below the tab bar, with a two-pixel edge.
    const int top = m_tab->geometry().bottom() + 1;
    for (QTableView* v : m_grids)
        v->setGeometry(2, top, width() - 4, height() - top - 2);
    // The coordinate panel stays 200 twips from the right and 100 from the bottom; both panels are
    // raised over the views just resized under them.
    m_pic1->move(width() - m_pic1->width() - px(200), height() - m_pic1->height() - px(100));
    m_pic1->raise();
    m_summary->raise();
}

// Also called directly; the signal blocker keeps setCurrentIndex from sending currentChanged back
// here. The coordinate panel is hidden because its row belongs to the former tab.
void File_Comp::Tab1_Click(int tab) {
    m_pic1->hide();
    if (m_tab->currentIndex() != tab) {
        const QSignalBlocker block(m_tab);
        m_tab->setCurrentIndex(tab);
    }
    for (int k = 0; k < kCompTables; ++k)
        m_grids[std::size_t(k)]->setVisible(k == tab);
    m_pic1->raise();
    m_summary->raise();
}

// Column 3 opens the coordinate panel for the clicked row and keeps the row for later redraws; any
// other column closes it. Clicks on a grid with no rows are ignored.
void File_Comp::MEDFLEX_Click(int index, int row, int column) {
    if (m_engine.grids[std::size_t(index)].rows.empty())
        return;
    if (column == 3) {
        m_row = row;
        m_pic1->show();
        m_pic1->raise();
        Show_Row_Coords();
    } else {
        m_pic1->hide();
    }
}

void File_Comp::Command1_Click(int index) {
    m_pic1->hide();
    // The summary acts as a modal layer: options, tabs and the shown view are disabled until
    // Command2_Click enables the same view again, still the current one since the tabs could not
    // change.
    if (index == 0) {
        m_summary->show();
        m_summary->raise();
        m_frame1->setEnabled(false);
        m_tab->setEnabled(false);
        m_grids[std::size_t(currentTab())]->setEnabled(false);
        return;
    }
    // The book is an .xlsx package and is named so, like every workbook of
    // the suite; whatever the user typed gets that ending.
    const QString proposed =
        common::workbookFileName(QStringLiteral("对比报告") + m_engine.Comp_Area_Name);
    QString file;
    if (reportChooserSlot())
        file = reportChooserSlot()(this, proposed);
    else
        file = QFileDialog::getSaveFileName(this, QString(), proposed,
                                            QStringLiteral("Microsoft Excel文件 (*.xlsx)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    // The chosen name gets the .xlsx ending too; an empty result ends the command.
    file = common::workbookFileName(file);
    if (file.isEmpty())
        return;
    // The one overwrite question: the file dialog asks none.
    if (checktool::Is_File_Exist(file) &&
        ui::msgBox(QStringLiteral("文件已经存在,是否覆盖?"), ui::Icon::Question,
                   QStringLiteral("提示"), ui::Buttons::YesNo, this) != ui::Answer::Yes)
        return;
    // Repaints before the long write so the closed dialogs leave no marks under the wait cursor.
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Built from the engine, expout.sys in the program directory and today's date.
    const bool written =
        Write_Compare_Report(QDir(m_setup.programDir()).filePath(QStringLiteral("expout.sys")),
                             file, m_engine, QDate::currentDate());
    QApplication::restoreOverrideCursor();
    if (written)
        ui::msgBox(QStringLiteral("Excel表输出完成..."), ui::Icon::Information,
                   QStringLiteral("提示"), ui::Buttons::Ok, this);
    else
        ui::msgBox(QStringLiteral("Excel文件没有输出成功..."), ui::Icon::Information,
                   QStringLiteral("提示"), ui::Buttons::Ok, this);
}

// Undoes the summary's lock from Command1_Click.
void File_Comp::Command2_Click() {
    m_summary->hide();
    m_frame1->setEnabled(true);
    m_tab->setEnabled(true);
    m_grids[std::size_t(currentTab())]->setEnabled(true);
}

void File_Comp::Command3_Click() {
    m_pic1->hide();
}

void File_Comp::Check1_Click() {
    m_pic1->hide();
    // The engine marks each row shown or not from the two options; the views then follow those
    // marks.
    m_engine.Show_Comp_Rows(m_check1[0]->isChecked(), m_check1[1]->isChecked());
    applyRowOptions();
}

void File_Comp::applyRowOptions() {
    for (int k = 0; k < kCompTables; ++k) {
        QTableView* v = m_grids[std::size_t(k)];
        // Paused so hiding many rows does not repaint the view once per row.
        v->setUpdatesEnabled(false);
        const auto& rows = m_engine.grids[std::size_t(k)].rows;
        for (int r = 0; r < int(rows.size()); ++r)
            v->setRowHidden(r, !rows[std::size_t(r)].shown);
        v->setUpdatesEnabled(true);
    }
}

// Redraws the kept row, switching between the text page and the sketch.
void File_Comp::Check3_Click() {
    Show_Row_Coords();
}

// Ignored before data are shown and while Show_Row_Coords sets the side boxes.
void File_Comp::Check2_Click() {
    if (Data_Shown)
        Draw_Compare_Sketch();
}

void File_Comp::Show_Row_Coords() {
    const int k = currentTab();
    const CompGrid& g = m_engine.grids[std::size_t(k)];
    const bool sketch = m_check3->isChecked();
    // Title, texts, box states and both point tables of the row come from the free function of the
    // same name.
    const CoordPanel p = compare::Show_Row_Coords(g, m_row, k, sketch);
    m_title->setText(p.title);
    if (!sketch) {
        m_frame3->hide();
        m_text[0]->setPlainText(p.text[0]);
        m_text[1]->setPlainText(p.text[1]);
        return;
    }
    m_frame3->show();
    m_frame3->raise();
    Data_Shown = false; // setting the boxes must not redraw
    for (int i = 0; i < 2; ++i) {
        m_check2[i]->setChecked(p.checked[std::size_t(i)]);
        m_check2[i]->setEnabled(p.boxesEnabled);
    }
    Data_Shown = true;
    // Kept so ticking a side box redraws without reading the row again.
    m_tables = p.tables;
    Draw_Compare_Sketch();
}

void File_Comp::Draw_Compare_Sketch() {
    SketchPoints pts;
    // An unreadable side leaves the former picture in place.
    if (!Build_Sketch_Points(m_tables, pts))
        return;
    // Scaled to the canvas's current size in pixels.
    m_canvas->setLines(Draw_Sketch_Rings(pts, m_canvas->width(), m_canvas->height(),
                                         m_check2[0]->isChecked(), m_check2[1]->isChecked()));
}

} // namespace compare
