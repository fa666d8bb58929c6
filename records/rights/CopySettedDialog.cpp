/*
 * A modal dialog in which rights are picked from a list: a filter box, a grid with a tick column
 * and a hidden last column, totals, and OK and Exit buttons. CopySettedLogic owns the entries and
 * ticks. The dialog feeds it filter text, clicks and drags, and redraws through the logic's
 * onChanged. Form_Load runs under a wait cursor before the code columns are widened to fit the
 * loaded data.
 */
#include "records/rights/CopySettedDialog.h"

#include "common/AppState.h"
#include "platform/ui/Help.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace records::rights {

using platform::ui::px;

CopySettedDialog::CopySettedDialog(std::unique_ptr<CopySettedLogic> logic, CopySettedLook look,
                                   QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic)), m_look(std::move(look)) {
    setObjectName(m_look.objectName);
    setWindowTitle(m_look.caption);
    setModal(true);
    resize(px(12000), px(8000));
    setMinimumSize(px(12000), px(6500));

    auto* top = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral(" 项目筛选 "), this);
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(new QLabel(QStringLiteral("包含"), frame));
    m_filter = new QLineEdit(frame);
    m_filter->setObjectName(QStringLiteral("Text1"));
    fl->addWidget(m_filter);
    top->addWidget(frame, 1);
    top->addWidget(new QLabel(m_look.note, this));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MEDFLEX"));
    const QStringList heads = m_logic->columnHeaders();
    const int cols = static_cast<int>(heads.size());
    m_grid->setColumnCount(cols);
    m_grid->setHorizontalHeaderLabels(heads);
    // Widths apply to every column but the last, which is hidden. For example, with 6 headers,
    // columns 0 to 4 take widths where m_look gives them, and column 5 is hidden.
    for (int c = 0; c < cols - 1 && c < static_cast<int>(m_look.widths.size()); ++c)
        m_grid->setColumnWidth(c, px(m_look.widths[static_cast<size_t>(c)]));
    m_grid->setColumnHidden(cols - 1, true);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    QFont hf = m_grid->horizontalHeader()->font();
    hf.setBold(true);
    hf.setItalic(true);
    m_grid->horizontalHeader()->setFont(hf);

    auto* bottom = new QHBoxLayout;
    m_total = new QLabel(this);
    m_ticked = new QLabel(this);
    bottom->addWidget(new QLabel(QStringLiteral("项目总数:"), this));
    bottom->addWidget(m_total);
    bottom->addSpacing(px(300));
    bottom->addWidget(new QLabel(QStringLiteral("已选择:"), this));
    bottom->addWidget(m_ticked);
    bottom->addStretch(1);
    m_ok = new QPushButton(m_look.okCaption, this);
    m_ok->setObjectName(QStringLiteral("Command1_0"));
    m_exit = new QPushButton(QStringLiteral("退 出"), this);
    m_exit->setObjectName(QStringLiteral("Command1_1"));
    for (auto* b : {m_ok, m_exit}) {
        b->setFixedSize(px(1000), px(330));
        // Auto-default is off, so Enter in the filter box does not press either button.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);

    connect(m_filter, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_logic->Text1_Change(t); });
    // A click or a drag over the "选择" column ticks each row it covers:
    // the row pressed and the row let go are the two ends.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // The dialog closes only when confirm succeeds; otherwise it stays open.
    connect(m_ok, &QPushButton::clicked, this, [this]() {
        if (m_logic->confirm())
            accept();
    });
    connect(m_exit, &QPushButton::clicked, this, [this]() {
        // Dlg_Return is reset before closing, so Exit leaves a zero result in the program state.
        common::App().Dlg_Return = 0;
        reject();
    });
    platform::ui::installHelpKey(this, 5330);
    m_logic->onChanged = [this]() { refresh(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_logic->Form_Load();
    // Must follow Form_Load, because the widths depend on the loaded entries.
    fitCodeColumns();
    QApplication::restoreOverrideCursor();
}

void CopySettedDialog::fitCodeColumns() {
    // 图面号 and 许可证号 are codes read whole (a licence number has 23
    // characters): their columns are at least as wide as the longest one.
    const QFontMetrics fm(m_grid->font());
    // Padding: two focus-frame margins, plus two header margins, plus 8 px.
    const int pad = 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                     m_grid) +
                    2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_grid) +
                    8;
    int mapNo = 0, licence = 0;
    for (const auto& e : m_logic->entries()) {
        mapNo = std::max(mapNo, fm.horizontalAdvance(e.mapNo));
        licence = std::max(licence, fm.horizontalAdvance(e.licence));
    }
    const int cols[] = {3, 4};
    const int wanted[] = {mapNo, licence};
    // Columns 3 and 4 are widened only when they are not the hidden last column, and a width only
    // ever grows.
    for (int i = 0; i < 2; ++i)
        if (cols[i] < m_grid->columnCount() - 1)
            m_grid->setColumnWidth(cols[i],
                                   std::max(m_grid->columnWidth(cols[i]), wanted[i] + pad));
}

bool CopySettedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex at = m_grid->indexAt(me->position().toPoint());
            // A press outside any cell stores -1, and the release then does nothing.
            m_pressRow = at.isValid() ? at.row() : -1;
            m_pressColumn = at.isValid() ? at.column() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressRow >= 0) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const int rows = m_grid->rowCount();
            // Let go below the last row or above the first: the drag ends there.
            int end = m_grid->rowAt(me->position().toPoint().y());
            if (end < 0)
                end = me->position().y() < 0 ? 0 : rows - 1;
            const int from = m_pressRow, column = m_pressColumn;
            m_pressRow = m_pressColumn = -1;
            // Mouse events are passed on after this, so the grid's own selection still follows the
            // drag.
            m_logic->MEDFLEX_Click(column, from, end);
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // The space bar ticks the selected rows of "选择", as a click would.
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Space && m_grid->currentColumn() == 1) {
            const auto ranges = m_grid->selectedRanges();
            const int cur = m_grid->currentRow();
            if (cur >= 0) {
                // The far end of the first selected range is used. With rows 3 to 7 selected and
                // row 3 current, this gives (1, 3, 7). With row 7 current, it gives (1, 7, 3).
                const int other = ranges.isEmpty()                 ? cur
                                  : ranges.front().topRow() == cur ? ranges.front().bottomRow()
                                                                   : ranges.front().topRow();
                m_logic->MEDFLEX_Click(1, cur, other);
            }
            // The space key is consumed on column 1 even with no current row, so the grid never
            // handles it itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CopySettedDialog::~CopySettedDialog() {
    // onChanged is cleared so the logic, destroyed after this body, cannot call refresh on a
    // dialog being torn down.
    m_logic->onChanged = nullptr;
}

void CopySettedDialog::refresh() {
    // Updates stay off while cells are filled, so the grid is repainted once.
    m_grid->setUpdatesEnabled(false);
    const int rows = static_cast<int>(m_logic->shown().size());
    m_grid->setRowCount(rows);
    const auto& left = m_look.leftAlign;
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = m_logic->rowCells(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* it = m_grid->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                const bool l = std::find(left.begin(), left.end(), c) != left.end();
                // Items are created once, and their alignment comes from leftAlign. Later
                // refreshes only replace text that differs.
                it->setTextAlignment(l ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                m_grid->setItem(r, c, it);
            }
            if (it->text() != cells[c])
                it->setText(cells[c]);
        }
    }
    m_grid->setUpdatesEnabled(true);
    // The total counts all entries, not only the filtered rows shown.
    m_total->setText(QString::number(m_logic->entries().size()));
    m_ticked->setText(QString::number(m_logic->tickedCount()));
}

} // namespace records::rights
