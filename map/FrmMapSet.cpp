/*
 * Edits layer styles in a LayerStyleLogic working copy. The dialog writes that copy into the table
 * only when 确 定 is pressed. Selecting a list entry makes it the current layer, and showLayer loads
 * its settings into the widgets. Every widget handler writes one field of the current layer back
 * into the logic. m_ready is false while the code itself sets widgets, so those handlers ignore
 * changes that are not the user's. The list is filled and row 0 shown before any handler is
 * connected.
 */
#include "map/FrmMapSet.h"

#include "map/ColorSwatch.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace map {

using platform::ui::px;

FrmMapSet::FrmMapSet(Map_Layer_Table& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName(QStringLiteral("FrmMapSet"));
    setWindowTitle(QStringLiteral("图层显示配置"));

    auto* layers = new QGroupBox(QStringLiteral(" 图层 "), this);
    List1 = new QListWidget(layers);
    List1->setObjectName(QStringLiteral("List1"));
    Command1[0] = new QPushButton(QStringLiteral("上"), layers);
    Command1[1] = new QPushButton(QStringLiteral("下"), layers);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(Command1[0]);
    moves->addWidget(Command1[1]);
    moves->addStretch(1);
    auto* layersBox = new QHBoxLayout(layers);
    layersBox->addWidget(List1, 1);
    layersBox->addLayout(moves);

    auto* settings = new QGroupBox(QStringLiteral(" 设置 "), this);
    Check1[0] = new QCheckBox(QStringLiteral("可见"), settings);
    Check1[1] = new QCheckBox(QStringLiteral("是否显示标注"), settings);
    Check1[2] = new QCheckBox(QStringLiteral("填充色"), settings);
    Combo1[0] = new QComboBox(settings);
    Combo1[1] = new QComboBox(settings);
    Picture1[0] = new ColorSwatch(settings);
    Picture1[1] = new ColorSwatch(settings);
    for (int i = 0; i < 2; ++i) {
        Picture1[size_t(i)]->setFixedSize(px(900), px(300));
        Picture1[size_t(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    for (int i = 0; i < 3; ++i)
        Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    auto* grid = new QGridLayout(settings);
    grid->addWidget(Check1[0], 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("线  宽："), settings), 1, 0);
    grid->addWidget(Combo1[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("边框颜色："), settings), 2, 0);
    grid->addWidget(Picture1[0], 2, 1);
    grid->addWidget(Check1[2], 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("背景色："), settings), 4, 0);
    grid->addWidget(Picture1[1], 4, 1);
    grid->addWidget(Check1[1], 5, 0, 1, 2);
    grid->addWidget(Combo1[1], 6, 0, 1, 2);
    grid->setRowStretch(7, 1);

    Command2[0] = new QPushButton(QStringLiteral("确 定"), this);
    Command2[1] = new QPushButton(QStringLiteral("取 消"), this);
    Command2[0]->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2[0]);
    buttons->addWidget(Command2[1]);
    auto* top = new QHBoxLayout;
    top->addWidget(layers, 3);
    top->addWidget(settings, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
    resize(px(6600), px(4400));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }

    // Fill_Layer_List with the handlers quiet.
    m_logic.Fill_Layer_List(m_table);
    for (int w = Min_Line_Width; w <= Max_Line_Width; ++w)
        Combo1[0]->addItem(QString::number(w));
    List1->addItems(m_logic.listNames());
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    showLayer();

    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item. While m_ready is false, as during
        // moveLayer, the logic has already selected the row.
        if (!m_ready || row < 0)
            return;
        m_logic.selectRow(row);
        showLayer();
    });
    connect(Check1[0], &QCheckBox::toggled, this, [this](bool on) {
        if (m_ready)
            m_logic.setDisplay(on);
    });
    connect(Check1[1], &QCheckBox::toggled, this, [this](bool on) {
        if (!m_ready)
            return;
        m_logic.setNote(on);
        // The label field combo is usable only while labels are shown.
        Combo1[1]->setEnabled(on);
    });
    connect(Check1[2], &QCheckBox::toggled, this, [this](bool on) {
        if (!m_ready)
            return;
        // Turning fill on uses the logic's remembered swatch colour, which is the last fill this
        // layer showed, so the swatch is refreshed from it.
        m_logic.setFill(on);
        Picture1[1]->setVisible(on);
        Picture1[1]->setColor(m_logic.fillSwatch());
    });
    connect(Combo1[0], &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (m_ready)
            m_logic.setLineWidth(t);
    });
    // clear() in showLayer emits index -1. Both this check and m_ready keep that index from
    // reaching setLabelField.
    connect(Combo1[1], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_ready && i >= 0)
            m_logic.setLabelField(i);
    });
    for (int i = 0; i < 2; ++i)
        connect(Picture1[size_t(i)], &ColorSwatch::doubleClicked, this,
                [this, i]() { pickColor(i); });
    connect(Command1[0], &QPushButton::clicked, this, [this]() { moveLayer(true); });
    connect(Command1[1], &QPushButton::clicked, this, [this]() { moveLayer(false); });
    // Writes the working copy into the table before closing, so the caller sees the table already
    // updated once exec returns accepted.
    connect(Command2[0], &QPushButton::clicked, this, [this]() {
        m_logic.accept(m_table);
        accept();
    });
    // Cancelling leaves the table untouched, because every edit so far lives only in the logic.
    connect(Command2[1], &QPushButton::clicked, this, &QDialog::reject);
}

void FrmMapSet::showLayer() {
    // Without this guard, setting the widgets would fire their handlers. For example,
    // setCurrentText would call setLineWidth with the value it already has, and clearing Combo1[1]
    // would emit an index change.
    m_ready = false;
    const Work_Layer& l = m_logic.currentLayer();
    Check1[0]->setChecked(l.Display);
    Picture1[0]->setColor(l.ForeColor);
    // A layer whose BackColor is No_Fill is unfilled. Its fill swatch is hidden and keeps its
    // previous colour.
    const bool filled = l.BackColor != No_Fill;
    Check1[2]->setChecked(filled);
    Picture1[1]->setVisible(filled);
    if (filled)
        Picture1[1]->setColor(l.BackColor);
    Combo1[0]->setCurrentText(QString::number(l.LineWidth));
    Check1[1]->setChecked(l.Note);
    Combo1[1]->setEnabled(l.Note);
    // The label field choices differ per layer, so the combo is refilled each time. The chosen
    // entry is the position Note_No - 1.
    Combo1[1]->clear();
    Combo1[1]->addItems(m_logic.labelFields());
    Combo1[1]->setCurrentIndex(m_logic.labelIndex());
    m_ready = true;
}

void FrmMapSet::moveLayer(bool up) {
    // from is read before the move and to after it. When the move is refused (already first or
    // last), nothing changes.
    const int from = m_logic.selectedRow();
    if (!m_logic.move(up))
        return;
    const int to = m_logic.selectedRow();
    // The two item texts are swapped in place instead of moving items. The guard keeps
    // setCurrentRow from running selectRow again. For example, pressing 上 on row 2 swaps the texts
    // of rows 1 and 2 and selects row 1.
    m_ready = false;
    const QString a = List1->item(from)->text();
    List1->item(from)->setText(List1->item(to)->text());
    List1->item(to)->setText(a);
    List1->setCurrentRow(to);
    m_ready = true;
    showLayer();
}

void FrmMapSet::pickColor(int swatch) {
    if (!m_ready)
        return;
    // chooseColor yields no value when the user cancels, and in that case the swatch and the layer
    // keep their colour.
    const auto c = chooseColor(this, Picture1[size_t(swatch)]->color());
    if (!c)
        return;
    Picture1[size_t(swatch)]->setColor(*c);
    // Swatch 0 is the outline (ForeColor). Swatch 1 is the fill, and setBackColor also makes it
    // the remembered fill colour.
    if (swatch == 0)
        m_logic.setForeColor(*c);
    else
        m_logic.setBackColor(*c);
}

} // namespace map
