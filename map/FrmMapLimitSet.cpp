/*
 * Lays out the filter dialog for one layer in twips and keeps its widgets in step with a
 * LayerFilterLogic. The logic holds the rows, the ticked values, each row's checked state and
 * which value list is open. Each of the kFilterRows rows is a check box, a read-only text of the
 * chosen values, a drop-down button and a hidden list of checkable values; only the rows the logic
 * reports are shown. The m_ready flag stops check box signals that the code itself raises from
 * reaching the logic. 确 定 stores m_logic.accept() into the layer, while 放 弃 rejects without
 * touching it.
 */
#include "map/FrmMapLimitSet.h"

#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace map {

using platform::ui::px;

namespace {

// Row layout in twips.
constexpr int kTop = 780, kPitch = 420, kRowHeight = 315;
constexpr int kCheckLeft = 240, kCheckWidth = 1700;
// The text box is kTextWidth minus the button's width, so the box and the arrow button together
// span kTextWidth, the same width as the list below them.
constexpr int kTextLeft = 2040, kTextWidth = 3900, kButtonWidth = 315;
constexpr int kListHeight = 1110, kButtonHeight = 360;

} // namespace

FrmMapLimitSet::FrmMapLimitSet(Map_Layer_Table& table, int layer, QWidget* parent)
    : QDialog(parent), m_table(table), m_layer(layer) {
    setObjectName(QStringLiteral("FrmMapLimitSet"));
    setWindowTitle(QStringLiteral("图层筛选条件设置"));
    Label2[0] = new QLabel(QStringLiteral("图层名称："), this);
    Label2[1] = new QLabel(this);
    QFont kai = Label2[1]->font();
    kai.setFamily(QStringLiteral("楷体_GB2312"));
    kai.setBold(true);
    Label2[1]->setFont(kai);
    Label2[0]->setGeometry(px(kCheckLeft), px(200), px(1100), px(300));
    Label2[1]->setGeometry(px(kCheckLeft + 1100), px(200), px(4000), px(300));
    auto* h0 = new QLabel(QStringLiteral("筛选对象选择"), this);
    auto* h1 = new QLabel(QStringLiteral("筛选条件选择"), this);
    h0->setGeometry(px(kCheckLeft), px(520), px(kCheckWidth), px(240));
    h1->setGeometry(px(kTextLeft), px(520), px(kTextWidth), px(240));
    for (int i = 0; i < kFilterRows; ++i) {
        const size_t k = size_t(i);
        // For example, row 2 starts at 780 + 2·420 = 1620 twips. Its list opens at 1620 + 315 =
        // 1935, right under the text box, and is 1110 high, so it covers the rows below; this is
        // why showLists raises it.
        const int top = kTop + i * kPitch;
        Check1[k] = new QCheckBox(this);
        Check1[k]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[k]->setGeometry(px(kCheckLeft), px(top), px(kCheckWidth), px(kRowHeight));
        ComTxt[k] = new QLineEdit(this);
        ComTxt[k]->setObjectName(QStringLiteral("ComTxt_%1").arg(i));
        ComTxt[k]->setReadOnly(true);
        ComTxt[k]->setGeometry(px(kTextLeft), px(top), px(kTextWidth - kButtonWidth),
                               px(kRowHeight));
        // The filter lets a press on any text box close an open value list (see eventFilter).
        ComTxt[k]->installEventFilter(this);
        ComCom[k] = new QToolButton(this);
        ComCom[k]->setObjectName(QStringLiteral("ComCom_%1").arg(i));
        ComCom[k]->setArrowType(Qt::DownArrow);
        ComCom[k]->setGeometry(px(kTextLeft + kTextWidth - kButtonWidth), px(top),
                               px(kButtonWidth), px(kRowHeight));
        ComLst[k] = new QListWidget(this);
        ComLst[k]->setObjectName(QStringLiteral("ComLst_%1").arg(i));
        ComLst[k]->setGeometry(px(kTextLeft), px(top + kRowHeight), px(kTextWidth),
                               px(kListHeight));
        ComLst[k]->hide();
        // The arrow only toggles which list the logic marks as open; showLists then shows that
        // list and hides the rest.
        connect(ComCom[k], &QToolButton::clicked, this, [this, i]() {
            m_logic.toggleList(i);
            showLists();
        });
        // itemChanged would also fire for items added while filling, so Fill_Filter_Rows blocks
        // the list's signals while it fills.
        connect(ComLst[k], &QListWidget::itemChanged, this,
                [this, i](QListWidgetItem* item) { ComLst_Click(i, item); });
        connect(Check1[k], &QCheckBox::toggled, this, [this, i](bool on) {
            // Ignored while the code itself sets the box from the logic, so those changes are not
            // fed back as user choices.
            if (!m_ready)
                return;
            m_logic.setChecked(i, on);
            Hide_Value_Lists();
        });
    }
    Command1[0] = new QPushButton(QStringLiteral("确 定"), this);
    Command1[1] = new QPushButton(QStringLiteral("放 弃"), this);
    connect(Command1[0], &QPushButton::clicked, this, [this]() {
        // The accepted fields are written into the layer before the dialog closes; redrawing is
        // left to the caller.
        storeFilter(m_table[m_layer], m_logic.accept());
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);

    Fill_Filter_Rows();
    // Centring comes after the fill because Fill_Filter_Rows fixes the dialog size that the
    // centring uses.
    centreOnScreen();
    m_ready = true;
}

void FrmMapLimitSet::centreOnScreen() {
    // Without a primary screen the dialog keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

void FrmMapLimitSet::Fill_Filter_Rows() {
    // All rows are hidden first, so rows beyond the logic's count stay hidden.
    m_ready = false;
    for (int i = 0; i < kFilterRows; ++i) {
        Check1[size_t(i)]->hide();
        ComTxt[size_t(i)]->hide();
        ComCom[size_t(i)]->hide();
        ComLst[size_t(i)]->hide();
    }
    const Map_Layer_Rec& l = m_table[m_layer];
    Label2[1]->setText(l.Name);
    m_logic.Fill_Filter_Rows(l.Name, filterFieldsOf(l));
    const int n = m_logic.rowCount();
    for (int i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        const auto& row = m_logic.row(i);
        Check1[k]->setText(row.caption);
        Check1[k]->show();
        ComTxt[k]->show();
        ComCom[k]->show();
        // The blocker silences itemChanged on this list until the end of the iteration, so adding
        // and ticking items does not reach ComLst_Click.
        QSignalBlocker quiet(ComLst[k]);
        ComLst[k]->clear();
        for (qsizetype e = 0; e < row.entries.size(); ++e) {
            auto* item = new QListWidgetItem(row.entries[e], ComLst[k]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(row.ticked[size_t(e)] ? Qt::Checked : Qt::Unchecked);
        }
        ComTxt[k]->setText(row.text);
        // m_ready is false here, so setting the box does not call setChecked on the logic.
        Check1[k]->setChecked(row.checked);
    }
    // Buttons under the last row shown, the dialog sized to them.
    const int last = kTop + std::max(0, n - 1) * kPitch;
    // With three rows, last = 780 + 2·420 = 1620 and buttonsTop = 1620 + 315 + 360 = 2295. With no
    // rows, std::max keeps last at kTop.
    const int buttonsTop = last + kRowHeight + kButtonHeight;
    // Both buttons are 1100 wide and end at the text column's right edge (2040 + 3900 = 5940),
    // with 确 定 120 twips left of 放 弃.
    Command1[0]->setGeometry(px(kTextLeft + kTextWidth - 2 * 1100 - 120), px(buttonsTop),
                             px(1100), px(kButtonHeight));
    Command1[1]->setGeometry(px(kTextLeft + kTextWidth - 1100), px(buttonsTop), px(1100),
                             px(kButtonHeight));
    // The height is the larger of the buttons' bottom margin and the room for the last row's open
    // list. For three rows this is max(2295 + 1080, 2040 + 1110 + 315) = max(3375, 3465) = 3465
    // twips; the width is 6240.
    setFixedSize(px(kTextLeft + kTextWidth + 300),
                 px(std::max(buttonsTop + 3 * kButtonHeight,
                             kTop + n * kPitch + kListHeight + kRowHeight)));
    m_ready = true;
}

void FrmMapLimitSet::Hide_Value_Lists() {
    m_logic.Hide_Value_Lists();
    showLists();
}

void FrmMapLimitSet::showLists() {
    for (int i = 0; i < m_logic.rowCount(); ++i) {
        QListWidget* list = ComLst[size_t(i)];
        // Only the list the logic reports as open is shown; when openList matches no row, all
        // lists are hidden.
        const bool open = m_logic.openList() == i;
        list->setVisible(open);
        if (open) {
            list->raise();
            // Focus goes to the opened list so it takes the keyboard at once.
            list->setFocus();
        }
    }
}

void FrmMapLimitSet::ComLst_Click(int row, QListWidgetItem* item) {
    // The tick index is the item's position in the list, which matches the entry order in the
    // logic's row because the items were added in that order.
    m_logic.setTicked(row, ComLst[size_t(row)]->row(item), item->checkState() == Qt::Checked);
    ComTxt[size_t(row)]->setText(m_logic.row(row).text);
    // m_ready is cleared around setChecked so the logic's own checked state, which a tick may have
    // changed, is shown without being fed back.
    m_ready = false;
    Check1[size_t(row)]->setChecked(m_logic.row(row).checked);
    m_ready = true;
}

void FrmMapLimitSet::mousePressEvent(QMouseEvent* e) {
    // A press on the dialog's empty area closes any open value list.
    Hide_Value_Lists();
    QDialog::mousePressEvent(e);
}

bool FrmMapLimitSet::eventFilter(QObject* watched, QEvent* e) {
    // Only presses on the read-only text boxes are acted on here, and the event still goes on to
    // the box.
    if (e->type() == QEvent::MouseButtonPress && qobject_cast<QLineEdit*>(watched))
        Hide_Value_Lists();
    return QDialog::eventFilter(watched, e);
}

} // namespace map
