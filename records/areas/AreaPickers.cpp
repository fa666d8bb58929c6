/*
 * Lists reference areas of one kind in a modal dialog and hands the chosen one to a zoning window.
 * pickerRows reads all rows once, when the dialog is built: kinds 1 and 3 come from the dictionary
 * connection, others from the main connection, filtered by the kind's text. applyFilter rebuilds
 * the grid from those cached rows on each edit of the filter box. okClicked reads the hidden
 * columns of the single selected grid row and passes them to FORMULA_AreaLogic, setting
 * App().Dlg_Return to 1; cancel sets it to 0. pickArea runs the dialog and then clears DIC_Kind
 * for the dictionary kinds.
 */
#include "records/areas/AreaPickers.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "common/ui/FindDialog.h"
#include "platform/ui/MessageBox.h"
#include "records/areas/Big_AreaLogic.h"
#include "records/areas/FORMULA_AreaLogic.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace records::areas {

// Kinds 1 and 3 have fixed captions, with a shorter form when opened from the main menu. Every
// other kind is its kind text followed by 选择.
QString pickerCaption(int kind, bool fromMainMenu) {
    switch (kind) {
    case 1:
        return fromMainMenu ? QStringLiteral("国家规划区域") : QStringLiteral("国家规划区域选择");
    case 3:
        return fromMainMenu ? QStringLiteral("整装勘查区") : QStringLiteral("整装勘查区选择");
    default:
        return Big_AreaLogic::kindText(kind) + QStringLiteral("选择");
    }
}

// Empty when the needed connection is not open. On a database error the message is shown and the
// rows read before it are returned. For kinds 1 and 3 the type is a fixed label and the key is 序号;
// for the others the key is DQ_UID.
std::vector<PickedArea> pickerRows(int kind) {
    std::vector<PickedArea> rows;
    auto& app = common::App();
    try {
        platform::db::Recordset rs;
        if (kind == 1 || kind == 3) {
            if (!app.Dict_Conn)
                return rows;
            rs.open(kind == 1 ? QStringLiteral("select * from 国家规划区域  order by 序号 ;")
                              : QStringLiteral("select * from 整装勘查区  order by 序号 ;"),
                    *app.Dict_Conn);
            for (; !rs.eof(); rs.moveNext())
                rows.push_back(
                    {rs.text(QStringLiteral("区域名称")),
                     kind == 1 ? QStringLiteral("国家规划矿区") : QStringLiteral("整装勘查区"),
                     rs.text(QStringLiteral("设立时间")), rs.text(QStringLiteral("区域坐标")),
                     rs.text(QStringLiteral("序号")), rs.text(QStringLiteral("区域面积"))});
        } else {
            if (!app.Main_Conn)
                return rows;
            rs.open(QStringLiteral("select * from DB_MAIN_AREA_MESS where NA_AREA_TYPE=? order by "
                                   "QT_SEQUENCE"),
                    *app.Main_Conn, platform::db::CursorType::ForwardOnly,
                    platform::db::LockType::ReadOnly, {Big_AreaLogic::kindText(kind)});
            for (; !rs.eof(); rs.moveNext())
                rows.push_back({rs.text(QStringLiteral("NA_AREA_NAME")),
                                rs.text(QStringLiteral("NA_AREA_TYPE")),
                                rs.text(QStringLiteral("DT_SETTED_DATE")),
                                rs.text(QStringLiteral("NA_AREA_COORDINATE")),
                                rs.text(QStringLiteral("DQ_UID")),
                                rs.text(QStringLiteral("QT_TOTAL_AREA"))});
        }
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), platform::ui::Icon::Critical,
                             QStringLiteral("Error"));
    }
    return rows;
}

AreaPicker::AreaPicker(int kind, FORMULA_AreaLogic* zoning, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_zoning(zoning), m_rows(pickerRows(kind)) {
    setWindowTitle(pickerCaption(kind));
    setModal(true);
    resize(560, 380);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("过滤："), this));
    m_filter = new QLineEdit(this);
    top->addWidget(m_filter, 1);
    v->addLayout(top);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MEDFLEX"));
    // Columns 4 to 6 hold coordinate, key and area, hidden. okClicked reads them by index, so this
    // order must match the cells list in applyFilter.
    m_grid->setColumnCount(7);
    // The dictionary areas show their area where major areas show their kind.
    const bool dictArea = kind == 1 || kind == 3;
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("区域名称"),
         dictArea ? QStringLiteral("区域面积") : QStringLiteral("区域类别"),
         QStringLiteral("设立时间"), QString(), QString(), QString()});
    for (int c = 4; c < 7; ++c)
        m_grid->setColumnHidden(c, true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setColumnWidth(1, 220);
    v->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &AreaPicker::okClicked);
    connect(cancel, &QPushButton::clicked, this, [this]() {
        common::App().Dlg_Return = 0;
        reject();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this]() { okClicked(); });
    connect(m_filter, &QLineEdit::textEdited, this, &AreaPicker::applyFilter);
    // An empty filter lists every cached row.
    applyFilter({});
}

// The filter is a case-sensitive substring test on the name only. Column 0 numbers the shown rows
// 1..n, so it changes with the filter; the stored 序号 or DQ_UID stays in hidden column 5.
void AreaPicker::applyFilter(const QString& text) {
    m_grid->setRowCount(0);
    int n = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const auto& r = m_rows[i];
        if (!text.isEmpty() && !r.name.contains(text))
            continue;
        m_grid->insertRow(n);
        const bool dictArea = m_kind == 1 || m_kind == 3;
        const QStringList cells{QString::number(n + 1),
                                r.name,
                                dictArea ? r.area : r.type,
                                r.date,
                                r.coord,
                                r.key,
                                r.area};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(n, c, new QTableWidgetItem(cells[c]));
        ++n;
    }
    // No row is preselected, so OK needs an explicit choice.
    m_grid->clearSelection();
    m_grid->setCurrentCell(-1, -1);
}

void AreaPicker::okClicked() {
    // selectedItems returns one item per cell, so a whole selected row collapses to a single entry
    // in the set.
    QSet<int> rows;
    for (auto* it : m_grid->selectedItems())
        rows.insert(it->row());
    if (rows.isEmpty()) {
        platform::ui::msgBox(QStringLiteral("必须选择一个项目..."), platform::ui::Icon::Warning,
                             QStringLiteral("提示"));
        return;
    }
    if (rows.size() > 1) {
        platform::ui::msgBox(QStringLiteral("只能选择一个项目..."), platform::ui::Icon::Warning,
                             QStringLiteral("提示"));
        return;
    }
    // Zoning gets name, key (5), area (6) and coordinate (4). With no zoning window or an empty
    // name nothing is loaded, yet the dialog still reports success.
    const int r = *rows.begin();
    auto cell = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
    if (m_zoning && !cell(1).isEmpty())
        m_zoning->loadPickedArea(cell(1), cell(5), cell(6), cell(4));
    common::App().Dlg_Return = 1;
    accept();
}

void pickArea(int kind, FORMULA_AreaLogic& zoning, QWidget* parent) {
    AreaPicker dlg(kind, &zoning, parent);
    dlg.exec();
    // DIC_Kind is reset after the dialog closes, whether it was accepted or cancelled.
    if (kind == 1 || kind == 3)
        common::App().DIC_Kind = 0;
}

} // namespace records::areas
