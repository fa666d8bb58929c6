/*
 * Builds the attribute query dialog for one table at a time: a radio option picks the table, and
 * the grid lists that table's rights for the zoning under its layer's filter. Picking an option
 * runs Init_Result_Grid, Query_Rights and Show_Result_List in that order. The columns come first,
 * then the database rows, then the keyword narrowing of those rows. Typing in Text1 only reruns
 * Show_Result_List. Confirming or double clicking hands the chosen row's key to the locate
 * callback and leaves the dialog open. 文件... exports the visible grid.
 */
#include "map/FrmMapProSELECT.h"

#include "common/ui/ExcelHelp.h"
#include "common/ui/GridOutput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

namespace map {

using platform::ui::px;

FrmMapProSELECT::FrmMapProSELECT(platform::db::Connection& conn, const Map_Layer_Table& table,
                                 const QString& zoning, std::function<void(const QString&)> locate,
                                 QWidget* parent)
    : QDialog(parent), m_conn(conn), m_layers(table), m_zoning(zoning),
      m_locate(std::move(locate)) {
    setObjectName(QStringLiteral("FrmMapProSELECT"));
    setWindowTitle(QStringLiteral("项目选择"));
    auto* label1 = new QLabel(QStringLiteral("数据筛选:"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedWidth(px(1995));
    auto* top = new QHBoxLayout;
    top->addWidget(label1);
    top->addWidget(Text1);
    top->addSpacing(px(200));
    // Option i clicks Option1_Click(i), so each button selects the table of the same query option
    // index.
    for (int i = 0; i < kQueryOptionCount; ++i) {
        Option1[size_t(i)] = new QRadioButton(optionCaption(i), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        top->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this,
                [this, i]() { Option1_Click(i); });
    }
    top->addStretch(1);

    m_model = new ResultModel(this);
    MEDFLEX = new QTableView(this);
    MEDFLEX->setObjectName(QStringLiteral("MEDFLEX"));
    MEDFLEX->setModel(m_model);
    MEDFLEX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MEDFLEX->setSelectionBehavior(QAbstractItemView::SelectRows);
    MEDFLEX->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MEDFLEX->verticalHeader()->hide();
    MEDFLEX->verticalHeader()->setDefaultSectionSize(px(300));
    MEDFLEX->horizontalHeader()->setFixedHeight(px(300));
    MEDFLEX->setWordWrap(false);

    auto* label3 = new QLabel(QStringLiteral("项目总数:"), this);
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1[2] = new QPushButton(QStringLiteral("文件..."), this);
    Command1[0] = new QPushButton(QStringLiteral("确 认"), this);
    Command1[1] = new QPushButton(QStringLiteral("退 出"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label3);
    bottom->addWidget(Label2);
    bottom->addStretch(1);
    // The order 2, 0, 1 lays the buttons out left to right as 文件..., 确 认, 退 出, while the array
    // keeps 确 认 at index 0.
    for (int i : {2, 0, 1}) {
        Command1[size_t(i)]->setFixedSize(px(915), px(315) + 6);
        Command1[size_t(i)]->setAutoDefault(false);
        bottom->addWidget(Command1[size_t(i)]);
    }
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(MEDFLEX, 1);
    all->addLayout(bottom);
    resize(px(9405), px(5505));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // Centres the dialog horizontally and sets it one third of the way down the available
        // screen area.
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 3);
    }

    // Is_Loaded stays false until the load below has listed the first table, so text edits refresh
    // only the table that is already listed.
    connect(Text1, &QLineEdit::textChanged, this, [this]() {
        if (Is_Loaded)
            Show_Result_List();
    });
    connect(MEDFLEX, &QTableView::doubleClicked, this, [this]() { this->locate(); });
    connect(Command1[0], &QPushButton::clicked, this, [this]() { this->locate(); });
    // 退 出 ends the dialog accepted; the dialog has no separate cancel path.
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1[2], &QPushButton::clicked, this, [this]() { exportList(); });

    // Form_Load: the options of the shown layers; the first one listed.
    Is_Loaded = false;
    // An option is enabled only while its layer is displayed, so hidden layers cannot be queried.
    for (int i = 0; i < kQueryOptionCount; ++i)
        Option1[size_t(i)]->setEnabled(m_layers[queryOption(i).layerIndex].Display);
    // Clicks the first enabled option. When no layer is displayed, no option is clicked and
    // nothing is queried.
    for (int i = 0; i < kQueryOptionCount; ++i)
        if (Option1[size_t(i)]->isEnabled()) {
            Option1_Click(i);
            break;
        }
    Is_Loaded = true;
}

void FrmMapProSELECT::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Text1->setFocus();
}

void FrmMapProSELECT::Option1_Click(int option) {
    // m_table must be set before the three steps below, because each of them reads it.
    m_table = option;
    // The listed table's button shows as chosen, also when the load chose it.
    Option1[size_t(option)]->setChecked(true);
    Init_Result_Grid();
    Query_Rights();
    Show_Result_List();
}

void FrmMapProSELECT::Init_Result_Grid() {
    // Setting an empty row set for the table makes the model take that table's columns. A column
    // of width 0 is hidden, and any other column gets its width converted from twips.
    m_model->setRows(m_table, {});
    const auto& cols = m_model->columns();
    for (int c = 0; c < int(cols.size()); ++c) {
        MEDFLEX->setColumnHidden(c, cols[size_t(c)].widthTwips == 0);
        if (cols[size_t(c)].widthTwips > 0)
            MEDFLEX->setColumnWidth(c, px(cols[size_t(c)].widthTwips));
    }
}

void FrmMapProSELECT::Query_Rights() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<common::Pick_Row_Rec> rows;
    try {
        // Builds the condition from the option's table and the filter of that option's map layer.
        // It therefore follows the layer filter as stored at query time.
        const auto filter = Get_Filter_Condition(
            *queryOption(m_table).table, queryFilterOf(m_layers[queryOption(m_table).layerIndex]));
        rows = map::Query_Rights(m_conn, m_table, m_zoning, filter);
    } catch (const platform::db::DbError& e) {
        QApplication::restoreOverrideCursor();
        platform::ui::critical(e.error().boxText(), QStringLiteral("提示"), this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs after a failure too. In that case rows is empty, so the grid is cleared rather than
    // left showing the previous table.
    m_model->setRows(m_table, std::move(rows));
    QApplication::restoreOverrideCursor();
}

void FrmMapProSELECT::Show_Result_List() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Narrows the rows already loaded by the keywords, without another database query, and selects
    // the first shown row so confirming works at once.
    m_model->setKeywords(Text1->text());
    if (m_model->shownCount() > 0) {
        MEDFLEX->setCurrentIndex(m_model->index(0, 0));
        MEDFLEX->selectRow(0);
    }
    Label2->setText(QString::number(m_model->shownCount()));
    QApplication::restoreOverrideCursor();
}

void FrmMapProSELECT::locate() {
    if (m_model->shownCount() == 0)
        return;
    const QModelIndexList sel = MEDFLEX->selectionModel()->selectedIndexes();
    // Finds the bounding box of the selected cells. For example, cells in rows 3 and 5 across
    // columns 0 to 4 give r1=3, r2=5, c1=0 and c2=4. selectionLocates then judges whether that box
    // allows a locate.
    int r1 = INT_MAX, r2 = -1, c1 = INT_MAX, c2 = -1;
    for (const QModelIndex& i : sel) {
        r1 = std::min(r1, i.row());
        r2 = std::max(r2, i.row());
        c1 = std::min(c1, i.column());
        c2 = std::max(c2, i.column());
    }
    if (sel.isEmpty() || !selectionLocates(r1, r2, c1, c2)) {
        platform::ui::msgBox(QString::fromUtf8(kSelectOneMessage), platform::ui::Icon::Warning,
                             QStringLiteral("提示"), platform::ui::Buttons::Ok, this);
        return;
    }
    // Uses the current row when there is one, otherwise the top selected row. The key is the first
    // field of that shown record.
    const int row = MEDFLEX->currentIndex().isValid() ? MEDFLEX->currentIndex().row() : r1;
    const QString key = m_model->shownRecord(row)[0];
    // A record with an empty key is skipped without a message.
    if (key.isEmpty())
        return;
    if (m_locate)
        m_locate(key);
}

void FrmMapProSELECT::exportList() {
    const QString sheet = QStringLiteral("项目清单");
    // The snapshot is taken from the view, so the export holds the keyword-narrowed rows in their
    // shown columns.
    const common::GridSnapshot grid = common::gridFromView(*MEDFLEX);
    common::ExportOptions options;
    options.overwriteQuestion = QStringLiteral("文件已经存在,是否覆盖？");
    options.dialogTitle = QStringLiteral("选择Excel文件");
    common::runExport(
        this, sheet,
        [&](const QString& f, QString& why) {
            // The workbook writer reports only success, so the reason text naming the file is
            // built here. The text writer fills the reason itself.
            if (common::Grid_To_Excel(f, grid, sheet, nullptr, false))
                return true;
            why = QStringLiteral("无法写入文件“%1”。").arg(f);
            return false;
        },
        [&](const QString& f, QString& why) { return common::Grid_To_Txt(f, grid, sheet, &why); },
        [](const QString& path) { return common::excelHelpText(path, 2); }, options);
}

} // namespace map
