/*
 * DC_Test builds the check window's widgets and passes every user action to CheckWindowLogic,
 * which holds the lists and view options. Form_Load must run once after construction to fill the
 * lists. runChecks then drives all checks through a BarProgress, which swaps the zoning label for
 * the progress bar and lets events run. Meanwhile 停止 and closing set m_stop and m_closeAfterRun,
 * which the run reads. BarProgress writes the record being checked into m_currentRecord, which
 * AreaMessage appends to the overlap engine's area warnings. Each result list is a QTableView over
 * a ResultModel reading one of the logic's tables.
 */
#include "checktool/ui/CheckWindow.h"

#include "checktool/rules/FieldChecks.h"
#include "checktool/ui/CheckReport.h"
#include "checktool/ui/ErrorWindows.h"
#include "checktool/ui/SharedWindows.h"
#include "checktool/ui/SpatialAdapter.h"
#include "common/ui/ExcelHelp.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/LOADPROM.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace checktool {

namespace ui = platform::ui;
using ui::px;

namespace {

// Progress of the checks in the window's progress bar, which stands in for
// the zoning's name while it runs. The window keeps answering: events are
// handled between records and now and then inside a long one (the toolbar
// then offers only 停止).
class BarProgress : public ProgressSink {
public:
    // The toolbar shows its widgets through their actions.
    BarProgress(QProgressBar* bar, QAction* barAction, QAction* labelAction,
                const bool* stop = nullptr, QString* current = nullptr)
        : m_bar(bar), m_barAction(barAction), m_labelAction(labelAction), m_stop(stop),
          m_current(current) {
        // The clock is only read by answer(), so it counts from construction until the first
        // throttled call.
        m_clock.start();
    }
    void begin(int maximum) override {
        // A zero maximum would give range 0..0, which QProgressBar draws as a busy indicator, so
        // at least 1 is used.
        m_bar->setRange(0, std::max(1, maximum));
        m_bar->setValue(0);
        // Hiding the label action and showing the bar action puts the bar where the zoning name
        // was.
        m_labelAction->setVisible(false);
        m_barAction->setVisible(true);
        m_bar->repaint();
    }
    void step() override {
        m_bar->setValue(m_bar->value() + 1);
        answer();
    }
    void end() override {
        m_barAction->setVisible(false);
        m_labelAction->setVisible(true);
        // The toolbar hides it at its next layout; events may have run since
        // it was shown, so hide it now.
        m_bar->hide();
    }
    // The record text is stored so AreaMessage can name it if the overlap engine refuses an area
    // during this record.
    void record(const QString& what) override {
        if (m_current)
            *m_current = what;
        answer();
    }
    bool stopRequested() const override { return m_stop && *m_stop; }
    // Inside a long record too the window paints and takes 停止.
    bool interrupted() override {
        answer();
        return stopRequested();
    }

private:
    // At the first record and then a few times a second: paint, and take
    // the clicks made meanwhile.
    void answer() {
        // The first call always goes through; after that at most one call every 40 ms does work,
        // e.g. a step at 15 ms returns at once and one at 45 ms paints.
        if (m_answered && m_clock.elapsed() < 40)
            return;
        m_answered = true;
        m_clock.restart();
        // Only a run with a stop flag handles events, for at most 20 ms, so clicks such as 停止
        // land. Loading has no flag and only repaints the bar, taking no input.
        if (m_stop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        else
            m_bar->repaint();
    }

    QProgressBar* m_bar;
    QAction* m_barAction;
    QAction* m_labelAction;
    // Points at the window's m_stop, set by the 停止 action and by closeEvent; null while loading.
    const bool* m_stop;
    QString* m_current;
    QElapsedTimer m_clock;
    bool m_answered = false;
};

} // namespace

// The overlap engine's refusal of an area, shown as it comes during a run,
// with the record it came from.
class AreaMessage : public spatial::SpatialReporter {
public:
    // current points at the window's m_currentRecord, so the text is read when the message fires,
    // not when this object is made.
    AreaMessage(QWidget* parent, const QString* current) : m_parent(parent), m_current(current) {}
    void unreasonableArea() override {
        QString text = QStringLiteral("区域坐标数据不合理...");
        // Without a current record the message is the bare warning.
        if (m_current && !m_current->isEmpty())
            text += QStringLiteral("\n\n") + *m_current;
        ui::msgBox(text, ui::Icon::Warning, QStringLiteral("提示"), ui::Buttons::Ok, m_parent);
    }

private:
    QWidget* m_parent;
    const QString* m_current;
};

namespace {

// key becomes the action's object name, which toolAction looks up, and is the string
// Toolbar1_ButtonClick dispatches on.
struct ToolButton {
    const char* caption;
    const char* key;
    const char* tip;
};

const ToolButton kButtons[] = {
    {"执行", "TEST", "对指定数据执行检查操作"},
    {"附表1", "TAB1", "设置区划"},
    {"附表2", "TAB2", "已设探矿权"},
    {"附表3", "TAB3", "已设采矿权"},
    {"附表4", "TAB4", "拟设探矿权"},
    {"附表5", "TAB5", "拟设采矿权"},
    {"查找", "Find", "快速查找并定位项目"},
    {"保存", "SAVE", "输出当前项目列表"},
    {"汇总", "TOTLE", "显示汇总错误信息表"},
    {"信息", "INFO", "获得错误信息列表"},
    {"设置", "PSET", "参数设置"},
    {" 退出 ", "EXIT", "退出数据检查工具"},
};

// The nine entries' positions are the popup indices CheckWindowLogic::popupTicked and
// choosePopupItem use. "-" entries, at 2 and 6, become separators but still take an index.
const char* const kPopup[] = {
    "显示错误编码(&C)",         "显示错误名称(&N)",   "-", "显示全部项目(&A)",
    "显示错误+警告项目(&B)",    "仅显示错误项目(&E)", "-", "重叠-仅检查空白区新设(&K)",
    "重叠-检查全部拟设范围(&P)"};

} // namespace

DC_Test::DC_Test(CheckData& data, CheckContext ctx, QString version, QWidget* parent)
    : QMainWindow(parent), m_logic(data, std::move(ctx)), m_version(std::move(version)) {
    setObjectName(QStringLiteral("DC_Test"));
    // The spatial adapter works on the main connection with the context's Cur_FAQ_UID and is
    // handed to the logic as its spatial checker. The window owns it, and it lives as long as the
    // logic.
    m_spatial = std::make_unique<SpatialAdapter>(data.Main_Conn, m_logic.context().Cur_FAQ_UID);
    m_logic.setSpatialChecker(m_spatial.get());
    // AreaMessage is given the address of m_currentRecord so it reads whatever BarProgress last
    // stored there.
    m_areaMessage = std::make_unique<AreaMessage>(this, &m_currentRecord);
    m_spatial->setReporter(m_areaMessage.get());
    buildUi();
}

DC_Test::~DC_Test() {
    // The lists' models read the logic, which goes before the widgets do:
    // hide and detach them while it is still there.
    hide();
    for (QTableView* v : m_views)
        if (v)
            v->setModel(nullptr);
}

void DC_Test::buildUi() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton& b : kButtons) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromUtf8(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QString::fromUtf8(b.key);
        // The key is captured by value, so each action dispatches its own key after the loop.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    Toolbar1->addSeparator();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPointSize(12);
    Label2->setFont(f);
    // addWidget returns the action through which the label's visibility is switched.
    m_labelAction = Toolbar1->addWidget(Label2);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setMinimumWidth(300);
    m_barAction = Toolbar1->addWidget(PBar);
    // The bar stays hidden until BarProgress::begin shows it.
    m_barAction->setVisible(false);
    m_stopAction = Toolbar1->addAction(QStringLiteral("停止"));
    m_stopAction->setObjectName(QStringLiteral("STOP"));
    m_stopAction->setToolTip(QStringLiteral("停止正在执行的检查"));
    m_stopAction->setVisible(false);
    // The flag is only read through BarProgress's pointer, between records and in interrupted().
    connect(m_stopAction, &QAction::triggered, this, [this] { m_stop = true; });

    m_stack = new QStackedWidget(this);
    setCentralWidget(m_stack);
    const QStringList headers = resultHeaders();
    for (int k = 0; k < kTableCount; ++k) {
        auto* view = new QTableView(m_stack);
        view->setObjectName(QStringLiteral("MEDFLEX%1").arg(k));
        // The model is parented to its view, and the destructor detaches it before the logic it
        // reads goes away.
        m_models[k] = new ResultModel(m_logic.table(k), view);
        view->setModel(m_models[k]);
        view->verticalHeader()->hide();
        // px converts twips to pixels, as for every size here.
        view->verticalHeader()->setDefaultSectionSize(px(kRowHeight));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        QFont gf = view->font();
        gf.setPointSize(9);
        view->setFont(gf);
        for (int c = 0; c < ResultColumnCount; ++c) {
            const int w = resultColumnWidth(c);
            // A width of 0 from resultColumnWidth means the column is not shown at all.
            if (w == 0)
                view->setColumnHidden(c, true);
            else
                view->setColumnWidth(c, px(w));
        }
        connect(view, &QTableView::doubleClicked, this,
                [this, k](const QModelIndex& i) { MEDFLEX_DblClick(k, i.row() + 1, i.column()); });
        m_views[k] = view;
        m_stack->addWidget(view);
    }

    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("PAGESTA%1").arg(i + 1));
        // The third panel, the database path, gets stretch 3 against 1 for the others.
        statusBar()->addWidget(m_panels[i], i == 2 ? 3 : 1);
    }
    m_panels[0]->setText(QStringLiteral("行数/记录总数"));
    m_panels[1]->setText(QStringLiteral("附表名称"));
    m_panels[2]->setText(QStringLiteral("数据库名称"));
    m_panels[3]->setText(QStringLiteral("发证机关"));

    pop_menu = new QMenu(QStringLiteral("弹出菜单"), this);
    for (int i = 0; i < 9; ++i) {
        const QString text = QString::fromUtf8(kPopup[i]);
        if (text == QLatin1String("-")) {
            // Separators are stored too, so m_popupActions[i] always matches kPopup[i] and the
            // popup index.
            m_popupActions << pop_menu->addSeparator();
            continue;
        }
        QAction* a = pop_menu->addAction(text);
        a->setCheckable(true);
        a->setObjectName(QStringLiteral("POP_SUB%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { POP_SUB_Click(i); });
        m_popupActions << a;
    }
}

QAction* DC_Test::toolAction(const QString& key) const {
    return Toolbar1->findChild<QAction*>(key);
}

void DC_Test::Form_Load() {
    setWindowTitle(m_logic.caption(m_version));
    setMinimumSize(px(10000), px(9000));
    resize(1200, 800);
    QStringList problems;
    {
        // No stop flag: loading cannot be stopped and the window takes no clicks meanwhile.
        BarProgress progress(PBar, m_barAction, m_labelAction);
        try {
            m_logic.load(&progress);
        } catch (const platform::db::DbError& e) {
            // A database error leaves whatever was listed before it; the window still opens with
            // that.
            problems << QStringLiteral("读取规划数据时出错，列表可能不完整：\n") + e.description();
        }
    }
    // Tables that could not be listed, in one box once the window stands
    // (the loading window is closed by then); the other tables are shown.
    problems << m_logic.lists().problems;
    if (!problems.isEmpty())
        QTimer::singleShot(0, this, [this, problems] {
            ui::msgBox(problems.join(u'\n'), ui::Icon::Warning, QStringLiteral("提示"),
                       ui::Buttons::Ok, this);
        });
    Label2->setText(m_logic.context().Zoning_Name);
    for (auto* m : m_models)
        m->reload();
    // 18 mm cuts a map number off at this font: widen that column to its
    // longest text, never below the given width.
    for (int k = 0; k < kTableCount; ++k) {
        QTableView* v = m_views[k];
        const ResultTable& t = m_logic.table(k);
        const QFontMetrics fm(v->font());
        // Column widths are in twips, so the given width is converted before comparing with text
        // advances in pixels. The loop also measures the header row, and 12 pixels are added as
        // margin.
        int need = px(resultColumnWidth(ColMapNo));
        for (int r = 0; r < t.rowCount(); ++r)
            need = std::max(need, fm.horizontalAdvance(t.cell(r, ColMapNo)) + 12);
        v->setColumnWidth(ColMapNo, need);
    }
    for (int i = 0; i < 9; ++i)
        if (!m_popupActions[i]->isSeparator())
            m_popupActions[i]->setChecked(m_logic.popupTicked(i));
    m_logic.setCurrentTab(0);
    Show_Result_Tab();
    m_panels[2]->setText(QDir::toNativeSeparators(m_logic.data().DB_Path));
    m_panels[3]->setText(m_logic.govPanelText());
}

void DC_Test::Show_Result_Tab() {
    m_stack->setCurrentIndex(m_logic.currentTab());
    updatePanels();
}

void DC_Test::updatePanels() {
    m_panels[0]->setText(m_logic.rowPanelText());
    m_panels[1]->setText(m_logic.tablePanelText());
}

void DC_Test::Refresh_View() {
    for (int k = 0; k < kTableCount; ++k) {
        QTableView* v = m_views[k];
        // Updates are off while the model reloads and each row's hidden state is set, so the view
        // repaints once.
        v->setUpdatesEnabled(false);
        m_models[k]->reload();
        const ResultTable& t = m_logic.table(k);
        // Result row r is view row r - 1; rows whose height the logic set to 0 are hidden.
        for (int r = 1; r < t.rowCount(); ++r)
            v->setRowHidden(r - 1, !t.rows[r].shown());
        v->setUpdatesEnabled(true);
    }
    updatePanels();
}

void DC_Test::Toolbar1_ButtonClick(const QString& key) {
    // The toolbar is repainted first so the pressed button looks released before any long action.
    Toolbar1->repaint();
    if (key == QLatin1String("TEST")) {
        runChecks();
    } else if (key.startsWith(QLatin1String("TAB"))) {
        // The key's last digit picks the tab, e.g. "TAB3" gives tab 2 (已设采矿权).
        m_logic.setCurrentTab(key.right(1).toInt() - 1);
        Show_Result_Tab();
    } else if (key == QLatin1String("Find")) {
        const ResultTable& t = m_logic.table(m_logic.currentTab());
        // A count of 2 or fewer is the header plus at most one data row, leaving nothing to
        // search.
        if (t.rowCount() <= 2) {
            ui::msgBox(QStringLiteral("无需执行本项操作..."), ui::Icon::Warning,
                       QStringLiteral("提示"), ui::Buttons::Ok, this);
            return;
        }
        const QString chosen = showProjectFinder(this, m_logic.findItemTexts());
        if (chosen.isEmpty())
            return;
        // findRow returns a result-table row, so the view row is one less; column 1 is used for
        // the current index.
        const int row = m_logic.findRow(chosen);
        if (row > 0) {
            QTableView* v = m_views[m_logic.currentTab()];
            const QModelIndex i = v->model()->index(row - 1, 1);
            v->setCurrentIndex(i);
            v->selectRow(row - 1);
            v->scrollTo(i, QAbstractItemView::PositionAtTop);
        }
    } else if (key == QLatin1String("TOTLE")) {
        if (!m_logic.hasFindings()) {
            ui::msgBox(QStringLiteral("无错误信息..."), ui::Icon::Information,
                       QStringLiteral("提示"), ui::Buttons::Ok, this);
            return;
        }
        showErrorSummary(this, m_logic.data(), m_logic.lists());
    } else if (key == QLatin1String("SAVE")) {
        saveReport();
    } else if (key == QLatin1String("INFO")) {
        showErrorList(this, m_logic.data());
    } else if (key == QLatin1String("PSET")) {
        pop_menu->popup(QCursor::pos());
    } else if (key == QLatin1String("EXIT")) {
        close();
    }
}

void DC_Test::runChecks() {
    // Events run during a check, so this keeps a second run from starting inside the first.
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    // While it runs only 停止 answers; the lists may be looked at.
    for (QAction* a : Toolbar1->actions())
        if (a != m_stopAction && a != m_barAction && a != m_labelAction)
            a->setEnabled(false);
    m_stopAction->setVisible(true);
    m_stopAction->setEnabled(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString failure;
    bool done = false;
    {
        // With the stop flag and record pointer, this progress handles events and records which
        // record is being checked.
        BarProgress progress(PBar, m_barAction, m_labelAction, &m_stop, &m_currentRecord);
        try {
            done = m_logic.runAllChecks(&progress);
        } catch (const RecordCheckError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure =
                QStringLiteral("检查时出错，检查没有完成：\n") + QString::fromLocal8Bit(e.what());
        }
    }
    // These steps run on success, stop and failure alike, giving the toolbar and cursor back.
    QApplication::restoreOverrideCursor();
    m_currentRecord.clear();
    m_stopAction->setVisible(false);
    for (QAction* a : Toolbar1->actions())
        a->setEnabled(true);
    m_running = false;
    // The logic has refreshed the results even after a failure, so the partial results are shown
    // in every case.
    Refresh_View();
    if (!failure.isEmpty())
        ui::msgBox(failure, ui::Icon::Warning, QStringLiteral("提示"), ui::Buttons::Ok, this);
    else if (!done && !m_closeAfterRun)
        ui::msgBox(QStringLiteral("检查已停止，列表中只有已检查记录的结果。"),
                   ui::Icon::Information, QStringLiteral("提示"), ui::Buttons::Ok, this);
    // m_running is false by now, so closeEvent lets this close through.
    if (m_closeAfterRun)
        close();
}

void DC_Test::closeEvent(QCloseEvent* event) {
    if (m_running) {
        // Stop first; the window closes once the current record is done.
        m_stop = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void DC_Test::saveReport() {
    // The workbook template extout.sys is taken from the program's folder and passed to both
    // writers.
    const QString tmpl = QDir(m_logic.data().programDir()).filePath(QStringLiteral("extout.sys"));
    const QDate today = m_logic.context().today;
    const PlanLists& lists = m_logic.lists();
    // runExport gets the proposed file name, a workbook writer, a text-file writer, and the
    // hand-finishing help text.
    common::runExport(
        this, m_logic.reportFileName(),
        [&](const QString& file, QString& why) {
            bool ok;
            {
                // Closed before the next message.
                platform::ui::ProgressGuard wait(this, QStringLiteral("正在写Excel文件,请等候..."));
                ok = writeExcelReport(tmpl, file, lists, today, &why);
            }
            if (ok)
                ui::msgBox(QStringLiteral("Excel表输出完成..."), ui::Icon::Information,
                           QStringLiteral("提示"), ui::Buttons::Ok, this);
            // The returned false, with why filled by writeExcelReport, goes back to runExport.
            return ok;
        },
        [&](const QString& file, QString& why) {
            return writeTextReport(tmpl, file, lists, today, &why);
        },
        toolExcelHelp(1));
}

void DC_Test::POP_SUB_Click(int index) {
    // Choosing an item can untick the others in its group, so every item's tick is then set again
    // from the logic.
    const bool changed = m_logic.choosePopupItem(index);
    for (int i = 0; i < 9; ++i)
        if (!m_popupActions[i]->isSeparator())
            m_popupActions[i]->setChecked(m_logic.popupTicked(i));
    if (changed)
        Refresh_View();
}

void DC_Test::MEDFLEX_DblClick(int table, int row, int column) {
    // Double-clicks are ignored during a run.
    if (m_running)
        return; // the diagram reads the database the run is reading
    // Only the data rows of tables 1 to 4 and only the shown spatial column open a diagram; table
    // 0, the zoning list, never does.
    if (table < 1 || row < 1 || column != ColSpatialShown)
        return;
    const ResultTable& t = m_logic.table(table);
    if (row >= t.rowCount())
        return;
    // The chosen key is stored in the context's Sel_Item_UID before the right is read.
    m_logic.context().Sel_Item_UID = t.cell(row, ColKey);
    const auto area = m_logic.loadDiagramItem(table, m_logic.context().Sel_Item_UID);
    if (!area)
        return;
    // Overlaps are drawn when the shown text reports an overlap or the codes hold the table's
    // overlap code: "[4025]" for table 3 and "[5025]" for tables 1, 2 and 4.
    openDiagram(*area, t.cell(row, ColSpatialShown).contains(QStringLiteral("与其他区域重叠")) ||
                           t.cell(row, ColSpatialCodes)
                               .contains(QStringLiteral("[%1]").arg(table == 3 ? 4025 : 5025)));
}

void DC_Test::openDiagram(const overlap::Check_Area_Rec& area, bool withOverlaps) {
    // The chosen right is always the first area; overlapping appends the areas that overlap it.
    overlap::Check_Area_List areas{area};
    if (withOverlaps) {
        try {
            m_spatial->overlapping(area, m_logic.context(), areas);
        } catch (const platform::db::DbError&) {
            // The diagram still shows the right itself.
        }
    }
    overlap::showOverlapDiagram(this, areas, m_logic.data().Printer_Count, toolDiagramOptions());
}

} // namespace checktool
