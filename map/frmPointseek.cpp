/*
 * Builds a tool window showing one hit's attributes as a grid of captions and values. The
 * constructor lays out the label and grid, then takes the layer's sheet from Init_Seek_Fields.
 * Init_Seek_Grid writes captions and the row count, and only then are the values read for the key
 * and written into column 1. A double click on a value copies it, and the window deletes itself
 * when closed.
 */
#include "map/frmPointseek.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace map {

using platform::ui::px;

frmPointseek::frmPointseek(platform::db::Connection& conn, int layer, const QString& itemUid,
                           QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmPointseek"));
    setWindowTitle(QStringLiteral("点选查询结果"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(this);
    QFont kai = Label1->font();
    kai.setFamily(QStringLiteral("楷体_GB2312"));
    kai.setBold(true);
    Label1->setFont(kai);
    MedFlex = new QTableWidget(this);
    MedFlex->setObjectName(QStringLiteral("MedFlex"));
    QFont song = MedFlex->font();
    song.setFamily(QStringLiteral("宋体"));
    MedFlex->setFont(song);
    MedFlex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MedFlex->horizontalHeader()->hide();
    MedFlex->verticalHeader()->hide();
    MedFlex->setWordWrap(true);
    MedFlex->setColumnCount(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, px(150), 0, 0);
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(px(120), 0, 0, 0);
    labelRow->addWidget(Label1);
    layout->addLayout(labelRow);
    layout->addWidget(MedFlex, 1);
    resize(px(5085), px(5790));

    // Init_Seek_Fields, Init_Seek_Grid, Fill_Seek_Grid.
    m_sheet = Init_Seek_Fields(layer);
    Label1->setText(m_sheet.label);
    Init_Seek_Grid();
    QStringList values;
    try {
        values = Fill_Seek_Values(conn, m_sheet, itemUid);
    } catch (const platform::db::DbError& e) {
        // The captions stay, with empty values.
        platform::ui::critical(e.error().boxText(), QStringLiteral("提示"), this);
    }
    // Values are placed by position: value i goes beside caption i, so the list follows the
    // sheet's row order.
    for (int i = 0; i < values.size(); ++i) {
        auto* item = new QTableWidgetItem(values[i]);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        MedFlex->setItem(i, 1, item);
    }
    // The lambda ignores the clicked row and column and reads the current cell instead.
    connect(MedFlex, &QTableWidget::cellDoubleClicked, this, [this]() { MedFlex_DblClick(); });
}

void frmPointseek::Init_Seek_Grid() {
    MedFlex->setColumnWidth(0, px(1300));
    // Column 0 keeps a fixed width and the value column takes the rest.
    MedFlex->horizontalHeader()->setStretchLastSection(true);
    MedFlex->setRowCount(m_sheet.Seek_Count());
    const QBrush fixed = palette().button();
    for (int i = 0; i < m_sheet.Seek_Count(); ++i) {
        const QString caption = m_sheet.rows[size_t(i)].caption;
        // The trailing space keeps right-aligned captions off the value column.
        auto* item = new QTableWidgetItem(caption + QLatin1Char(' '));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setBackground(fixed);
        // Enabled only, so caption cells cannot be selected or edited.
        item->setFlags(Qt::ItemIsEnabled);
        MedFlex->setItem(i, 0, item);
        // The row captioned 区域坐标 is made much taller, so its value has room for several wrapped
        // lines.
        MedFlex->setRowHeight(i, px(caption == QStringLiteral("区域坐标") ? 1350 : 375));
    }
}

void frmPointseek::MedFlex_DblClick() {
    // Only value cells are copied; a double click in the caption column does nothing.
    if (MedFlex->currentColumn() != 1)
        return;
    const QTableWidgetItem* cell = MedFlex->currentItem();
    QClipboard* clip = QGuiApplication::clipboard();
    // The clipboard is cleared first; with no current item an empty text is put on it.
    clip->clear();
    clip->setText(cell ? cell->text() : QString());
    platform::ui::msgBox(QString::fromUtf8(kCopiedMessage), platform::ui::Icon::Information,
                         QStringLiteral("提示"), platform::ui::Buttons::Ok, this);
}

} // namespace map
