/*
 * Builds the 图层控制 dialog: a four-column grid filled from map::Fill_Layer_Grid over the shared
 * layer table and refilled on every window activation. A press on a 可见 or 标注 cell flips its tick,
 * writes the switch into the table through Set_Layer_Switch and calls the redraw callback. A press
 * on a 筛选 cell that starts with 设置 shows that layer's filter text as a tooltip. A double click on
 * such a cell opens FrmMapLimitSet modally and, once it is accepted, rewrites the cell and redraws
 * the map.
 */
#include "map/FrmMapFSet.h"

#include "map/FrmMapLimitSet.h"
#include "map/LayerStyleLogic.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace map {

using platform::ui::px;

FrmMapFSet::FrmMapFSet(Map_Layer_Table& table, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), m_table(table), m_redraw(std::move(redraw)) {
    setObjectName(QStringLiteral("FrmMapFSet"));
    setWindowTitle(QStringLiteral("图层控制"));
    setModal(false);
    auto* frame = new QGroupBox(this);
    MEDFLEX = new QTableWidget(frame);
    MEDFLEX->setObjectName(QStringLiteral("MEDFLEX"));
    MEDFLEX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MEDFLEX->setSelectionMode(QAbstractItemView::SingleSelection);
    MEDFLEX->verticalHeader()->hide();
    MEDFLEX->setColumnCount(4);
    MEDFLEX->setHorizontalHeaderLabels({QStringLiteral("图层名称"), QStringLiteral("可见"),
                                        QStringLiteral("标注"), QStringLiteral("筛选")});
    // Widths are in twips and converted by px; the last column still stretches to the grid's right
    // edge.
    const int widths[] = {1800, 500, 500, 700};
    for (int c = 0; c < 4; ++c)
        MEDFLEX->setColumnWidth(c, px(widths[c]));
    MEDFLEX->horizontalHeader()->setStretchLastSection(true);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(MEDFLEX);
    auto* note = new QLabel(QStringLiteral("注：双击设置可设置“图层筛选”条件。"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(note);
    MEDFLEX->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(px(4500), px(3600));
    connect(MEDFLEX, &QTableWidget::cellPressed, this, &FrmMapFSet::pressCell);
    connect(MEDFLEX, &QTableWidget::cellDoubleClicked, this, &FrmMapFSet::doubleClickCell);
    Fill_Layer_Grid();
}

bool FrmMapFSet::event(QEvent* e) {
    // Refilling on activation picks up changes made to the table while another window had focus.
    if (e->type() == QEvent::WindowActivate)
        Fill_Layer_Grid();
    return QDialog::event(e);
}

void FrmMapFSet::Fill_Layer_Grid() {
    // The rows come from the free function of the same name. Every call rebuilds all items, so any
    // tick shown in the grid is replaced by what the table holds at that moment.
    const auto rows = map::Fill_Layer_Grid(m_table);
    MEDFLEX->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const LayerGridRow& row = rows[size_t(r)];
        const QString texts[] = {row.name, row.visible, row.note, row.filter};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            MEDFLEX->setItem(r, c, item);
        }
        MEDFLEX->setRowHeight(r, px(300));
    }
}

void FrmMapFSet::pressCell(int row, int column) {
    // The tooltip is cleared on each press, so a filter text is shown only after a press on a 筛选
    // cell.
    MEDFLEX->setToolTip(QString());
    QTableWidgetItem* cell = MEDFLEX->item(row, column);
    if (!cell)
        return;
    const QString name = MEDFLEX->item(row, 0)->text();
    if (column == 1 || column == 2) {
        // The new state is the opposite of the shown one: a cell showing √ turns off, and any
        // other text turns on.
        const bool on = cell->text() != QStringLiteral("√");
        cell->setText(switchText(on));
        Set_Layer_Switch(m_table, name, on, column);
        if (m_redraw)
            m_redraw();
        // Brings the modeless grid back to the front once the map has redrawn.
        raise();
    } else if (column == 3 && cell->text().startsWith(QStringLiteral("设置"))) {
        MEDFLEX->setToolTip(Get_Filter_Text(m_table, name));
    }
}

void FrmMapFSet::doubleClickCell(int row, int column) {
    QTableWidgetItem* cell = MEDFLEX->item(row, column);
    if (column != 3 || !cell || !cell->text().startsWith(QStringLiteral("设置")))
        return;
    // The layer is looked up by the name in column 0. An unknown name gives a negative index, and
    // then nothing opens.
    const int layer = layerByName(m_table, MEDFLEX->item(row, 0)->text());
    if (layer < 0)
        return;
    FrmMapLimitSet dlg(m_table, layer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog changes the cell and redraws; a rejected one has left the layer
    // untouched.
    cell->setText(filterCellText(m_table[layer]));
    if (m_redraw)
        m_redraw();
    raise();
}

} // namespace map
