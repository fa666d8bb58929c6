#include "records/mining/ID_SELECT_CK_SETTED.h"

#include "common/AppState.h"
#include "platform/ui/Help.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace records::mining {

using platform::ui::px;

ID_SELECT_CK_SETTED::ID_SELECT_CK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                                         QWidget* parent)
    : QDialog(parent), m_logic(conn, faqUid) {
    setObjectName(QStringLiteral("ID_SELECT_CK_SETTED"));
    setWindowTitle(QStringLiteral("已设采矿权项目选择"));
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
    top->addWidget(new QLabel(
        QStringLiteral("说明：1、对于已设采矿权保留、调整、整合，可以读取已设采矿权项目\n"
                       "          信息进行编辑。\n"
                       "       2、点击\"选择\"列，以选择导入对象。可选择多个项目。"),
        this));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MEDFLEX"));
    const QStringList heads = ID_SELECT_CK_SETTEDLogic::headers();
    m_grid->setColumnCount(static_cast<int>(heads.size()));
    m_grid->setHorizontalHeaderLabels(heads);
    const int widths[] = {600,  600,  800,  1000, 2200, 2500, 1200,
                          1000, 2500, 1300, 1300, 1300, 1300};
    for (int c = 0; c < 13; ++c)
        m_grid->setColumnWidth(c, px(widths[c]));
    m_grid->setColumnHidden(13, true);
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
    m_ok = new QPushButton(QStringLiteral("确 定"), this);
    m_ok->setObjectName(QStringLiteral("Command1_0"));
    m_exit = new QPushButton(QStringLiteral("退 出"), this);
    m_exit->setObjectName(QStringLiteral("Command1_1"));
    for (auto* b : {m_ok, m_exit}) {
        b->setFixedSize(px(1000), px(330));
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);

    connect(m_filter, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_logic.Text1_Change(t); });
    // A click or a drag over the "选择" column ticks each row it covers.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int col) {
        const auto ranges = m_grid->selectedRanges();
        const int other = ranges.isEmpty()                 ? row
                          : ranges.front().topRow() == row ? ranges.front().bottomRow()
                                                           : ranges.front().topRow();
        m_logic.MEDFLEX_Click(col, row, other);
    });
    connect(m_ok, &QPushButton::clicked, this, [this]() {
        if (m_logic.confirm())
            accept();
    });
    connect(m_exit, &QPushButton::clicked, this, [this]() {
        common::App().Dlg_Return = 0;
        reject();
    });
    platform::ui::installHelpKey(this, 5330);
    m_logic.onChanged = [this]() { refresh(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_logic.Form_Load();
    QApplication::restoreOverrideCursor();
}

void ID_SELECT_CK_SETTED::refresh() {
    m_grid->setUpdatesEnabled(false);
    const int rows = static_cast<int>(m_logic.shown().size());
    m_grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = m_logic.rowCells(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* it = m_grid->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                const bool left = c == 4 || c == 5 || c == 8;
                it->setTextAlignment(left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                m_grid->setItem(r, c, it);
            }
            if (it->text() != cells[c])
                it->setText(cells[c]);
        }
    }
    m_grid->setUpdatesEnabled(true);
    m_total->setText(QString::number(m_logic.entries().size()));
    m_ticked->setText(QString::number(m_logic.tickedCount()));
}

} // namespace records::mining
