/*
 * Builds the check tool's three modal windows: two read-only grids (the error catalogue and the
 * error summary) and a type-to-filter item picker. Each grid dialog fills a TextTableModel whose
 * first row is the header and shows it through makeGrid. Each grid exports through
 * common::runExport, with an Excel writer that works out a reason when it fails and a text writer
 * as the fallback. The catalogue adds a find box whose Enter jumps to a matching row. The picker
 * matches typed words against item texts and their Get_PYCode keys, and returns the text of the
 * item double-clicked, or an empty string.
 */
#include "checktool/ui/ErrorWindows.h"

#include "checktool/ui/CheckReport.h"
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/SharedWindows.h"
#include "common/Pinyin.h"
#include "common/Runtime.h"
#include "common/ui/ExcelHelp.h"
#include "common/ui/GridOutput.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace checktool {

using platform::ui::px;

namespace {

// Alignments are kept as plain ints because TextTableModel stores them as std::vector<int> and
// returns them as the TextAlignmentRole value.
constexpr int kCentre = int(Qt::AlignCenter);
constexpr int kLeft = int(Qt::AlignLeft | Qt::AlignVCenter);

// Every size goes through px(), in the same units as widths; columns past widths.size() keep the
// view's default width. Selection takes whole rows and cells cannot be edited.
QTableView* makeGrid(QWidget* parent, TextTableModel* model, const std::vector<int>& widths) {
    auto* v = new QTableView(parent);
    v->setObjectName(QStringLiteral("MEDFLEX"));
    v->setModel(model);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(px(440));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = v->font();
    f.setPointSize(9);
    v->setFont(f);
    for (int c = 0; c < int(widths.size()); ++c)
        v->setColumnWidth(c, px(widths[c]));
    return v;
}

// Copies the rows, header included as row 0, into an export snapshot with a height of 440 for
// every row. The numbers stay unconverted, the same values makeGrid passes through px(), so the
// export gets the grid's layout in its own units.
common::GridSnapshot snapshot(const std::vector<QStringList>& rows,
                              const std::vector<int>& widths) {
    common::GridSnapshot g;
    for (const QStringList& r : rows) {
        g.cells.append(r);
        g.rowHeights.append(440);
    }
    for (int w : widths)
        g.colWidths.append(w);
    return g;
}

// Enter in the find box.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    // Returning true on Return or Enter stops the key here, so neither the line edit nor the
    // dialog handles it as well; every other event goes on as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_fn();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_fn;
};

// Column widths shared by each grid and its export so both match, six columns each, in the order
// of the alignment lists given to setRows.
const std::vector<int> kListWidths{600, 900, 1600, 1200, 1000, 4000};
const std::vector<int> kSummaryWidths{1000, 1600, 1200, 3500, 800, 800};

} // namespace

Err_Show::Err_Show(const CheckData& data, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Err_Show"));
    setWindowTitle(QStringLiteral("错误信息查看"));
    m_model = new TextTableModel(this);
    // buildErrorCatalogue supplies the rows with the header first; alignment i applies to column
    // i.
    m_model->setRows(buildErrorCatalogue(data), {kCentre, kCentre, kLeft, kCentre, kCentre, kLeft});
    MEDFLEX = makeGrid(this, m_model, kListWidths);
    MEDFLEX->setWordWrap(true);
    // rowCount() leaves out the header row, so the count is of records only.
    Label2 = new QLabel(QStringLiteral("共有记录:%1条").arg(m_model->rowCount()), this);
    auto* label1 = new QLabel(QStringLiteral("查找: 错误编码="), this);
    Text1 = new QLineEdit(this);
    Text1->setMaximumWidth(px(1200));
    // The filter is parented to the dialog and goes with it; it runs Text1_Enter instead of
    // letting Enter reach the line edit.
    Text1->installEventFilter(new EnterFilter(this, [this] { Text1_Enter(); }));
    Command1[0] = new QPushButton(QStringLiteral("导出Excel..."), this);
    Command1[1] = new QPushButton(QStringLiteral("退 出"), this);
    connect(Command1[0], &QPushButton::clicked, this, &Err_Show::exportList);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addSpacing(20);
    bottom->addWidget(label1);
    bottom->addWidget(Text1);
    bottom->addStretch(1);
    bottom->addWidget(Command1[0]);
    bottom->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MEDFLEX, 1);
    layout->addLayout(bottom);
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    setMinimumSize(px(8500), px(6500));
    // The height fills the primary screen's available height less 60, but never drops below the
    // minimum height.
    resize(px(9800), std::max(px(6500), screen.height() - 60));
}

void Err_Show::Text1_Enter() {
    // findCatalogueRow works on rows(), where index 0 is the header, so a found index r is model
    // row r - 1; any result below 1 leaves the selection as it is. Example: a match on rows()[5]
    // selects model row 4 and scrolls it to the top.
    const int row = findCatalogueRow(m_model->rows(), Text1->text());
    if (row < 1)
        return;
    const QModelIndex i = m_model->index(row - 1, 0);
    MEDFLEX->setCurrentIndex(i);
    MEDFLEX->selectRow(row - 1);
    MEDFLEX->scrollTo(i, QAbstractItemView::PositionAtTop);
}

namespace {

// The grid as a workbook; on failure what is known of the reason.
bool gridToExcel(const QString& file, const common::GridSnapshot& grid, const QString& title,
                 QString& why) {
    if (common::Grid_To_Excel(file, grid, title, nullptr, false))
        return true;
    // Grid_To_Excel gives no reason, so the likeliest one is worked out afterwards in this order:
    // the template is missing, the target folder cannot be written, else writing the file itself
    // failed.
    const QFileInfo target(file);
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!QFileInfo::exists(common::gridTemplatePath()))
        why = QStringLiteral("找不到表格模板“%1”。")
                  .arg(QDir::toNativeSeparators(common::gridTemplatePath()));
    else if (!QFileInfo(target.absolutePath()).isWritable())
        why = QStringLiteral("文件夹“%1”不能写入。").arg(folder);
    else
        why = QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(file));
    return false;
}

} // namespace

void Err_Show::exportList() {
    const QString title = QStringLiteral("数据核查错误清单");
    // Exports every row regardless of the selection; both writers capture grid and title by
    // reference, so they hold only while this call runs.
    const auto grid = snapshot(m_model->rows(), kListWidths);
    common::runExport(
        this, QString(),
        [&](const QString& f, QString& why) { return gridToExcel(f, grid, title, why); },
        [&](const QString& f, QString& why) { return common::Grid_To_Txt(f, grid, title, &why); },
        toolExcelHelp(2));
}

// Same construction as Err_Show but over buildErrorSummary rows, with no find box, no word wrap
// and a fixed starting size.
Err_Totle::Err_Totle(const CheckData& data, const PlanLists& lists, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Err_Totle"));
    setWindowTitle(QStringLiteral("错误信息汇总"));
    m_model = new TextTableModel(this);
    m_model->setRows(buildErrorSummary(data, lists),
                     {kCentre, kLeft, kCentre, kLeft, kCentre, kCentre});
    MEDFLEX = makeGrid(this, m_model, kSummaryWidths);
    Command1[0] = new QPushButton(QStringLiteral("导出Excel..."), this);
    Command1[1] = new QPushButton(QStringLiteral("退 出"), this);
    connect(Command1[0], &QPushButton::clicked, this, &Err_Totle::exportSummary);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Command1[0]);
    bottom->addWidget(Command1[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MEDFLEX, 1);
    layout->addLayout(bottom);
    setMinimumSize(px(8500), px(6500));
    resize(px(9400), px(7000));
}

void Err_Totle::exportSummary() {
    const QString title = QStringLiteral("错误信息汇总表");
    const auto grid = snapshot(m_model->rows(), kSummaryWidths);
    common::runExport(
        this, QString(),
        [&](const QString& f, QString& why) { return gridToExcel(f, grid, title, why); },
        [&](const QString& f, QString& why) { return common::Grid_To_Txt(f, grid, title, &why); },
        toolExcelHelp(3));
}

Proj_Find::Proj_Find(const QStringList& items, QWidget* parent) : QDialog(parent), m_texts(items) {
    setObjectName(QStringLiteral("Proj_Find"));
    setWindowTitle(QStringLiteral("查找项目"));
    // m_keys is built parallel to m_texts, one Get_PYCode key per item at the same index;
    // Fill_Find_List relies on the two lists lining up.
    for (const QString& t : m_texts)
        m_keys << common::Get_PYCode(t);
    NCCD = new QLineEdit(this);
    List1 = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NCCD);
    layout->addWidget(List1, 1);
    connect(NCCD, &QLineEdit::textChanged, this, &Proj_Find::Fill_Find_List);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Proj_Find::List1_DblClick);
    setMinimumSize(px(4000), px(4800));
    resize(px(5000), px(6000));
    // An empty filter has no words, so this first fill lists every item.
    Fill_Find_List(QString());
}

// Each typed word, split on spaces, must appear case-insensitively in the item's trimmed text or
// in its key; an item failing any word is left out. Example: "ab cd" keeps an item whose text
// contains "AB" and whose key contains "cd". The list shows the untrimmed text.
void Proj_Find::Fill_Find_List(const QString& text) {
    List1->clear();
    const QStringList words = common::Trim(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < m_texts.size(); ++i) {
        const QString t = common::Trim(m_texts[i]);
        bool all = true;
        for (const QString& w : words)
            if (!t.contains(w, Qt::CaseInsensitive) &&
                !m_keys[i].contains(w, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        if (all)
            List1->addItem(m_texts[i]);
    }
    // The tooltip gives the number of items currently listed.
    List1->setToolTip(QString::number(List1->count()) + QStringLiteral("个项目"));
}

// Only a double-click chooses; closing the dialog any other way leaves Find_Item_Text empty.
void Proj_Find::List1_DblClick() {
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    Find_Item_Text = common::Trim(item->text());
    accept();
}

void showErrorList(QWidget* parent, const CheckData& data) {
    Err_Show dlg(data, parent);
    dlg.exec();
}

void showErrorSummary(QWidget* parent, const CheckData& data, const PlanLists& lists) {
    Err_Totle dlg(data, lists, parent);
    dlg.exec();
}

QString showProjectFinder(QWidget* parent, const QStringList& items) {
    Proj_Find dlg(items, parent);
    // Without a parent the dialog keeps its default placement.
    if (parent)
        dlg.move(projectFinderPos(parent->frameGeometry().topLeft(), parent->width(), dlg.width()));
    dlg.exec();
    return dlg.Find_Item_Text;
}

} // namespace checktool
