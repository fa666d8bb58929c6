/*
 * Builds the statistics dialog around FrmTotalLogic: a gradient banner, a zoning combo, one
 * read-only count box per right table and an exit button. The logic is loaded only after the
 * widgets exist. The combo is then filled from the logic's zoning list, so a combo index is an
 * index into zonings(). Each user choice goes first to Combo2_Click, and then showCounts copies
 * the selection and the four count texts back into the widgets.
 */
#include "reports/FrmTotal.h"

#include "platform/ui/Gradient.h"
#include "platform/ui/Help.h"
#include "platform/ui/Windows.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The title banner, painted with the dialogs' gradient.
class Banner : public QWidget {
public:
    Banner(const QString& text, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Picture1"));
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("Label1"));
        QFont f = label->font();
        f.setPointSize(f.pointSize() + 3);
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("background: transparent; color: #102040;"));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(14, 10, 14, 10);
        lay->addWidget(label);
        setMinimumHeight(44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient runs from the start colour in r, g, b to the end colour 250, 250, 220
        // across the whole banner rectangle.
        float r = 100, g = 150, b = 255;
        platform::ui::Paint_Gradient(p, rect(), r, g, b, 250, 250, 220, false);
    }
};

// Makes a sunken horizontal rule; each of the dialog's rules gets its own object name.
QFrame* line(QWidget* parent, const QString& name) {
    auto* l = new QFrame(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

FrmTotal::FrmTotal(platform::db::ConnectionPtr conn, QWidget* parent)
    : LogicFirst(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmTotal"));
    setWindowTitle(QStringLiteral("Zenvora数据统计"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 12);
    v->addWidget(new Banner(QStringLiteral("区划数据统计"), this));
    v->addWidget(line(this, QStringLiteral("Line1")));

    auto* body = new QGridLayout;
    body->setContentsMargins(24, 10, 24, 6);
    body->setHorizontalSpacing(8);
    body->setVerticalSpacing(10);
    auto* label2 = new QLabel(QStringLiteral("区划选择："), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo2"));
    m_combo->setMinimumWidth(260);
    label2->setBuddy(m_combo);
    body->addWidget(label2, 0, 0);
    body->addWidget(m_combo, 0, 1, 1, 2);
    body->addWidget(line(this, QStringLiteral("Line2_0")), 1, 0, 1, 3);
    // Count row i goes in layout row 2 + i, below the combo in row 0 and the rule in row 1.
    // Caption, box and unit fill columns 0 to 2.
    for (int i = 0; i < FrmTotalLogic::kRows; ++i) {
        auto* caption = new QLabel(FrmTotalLogic::rowCaption(i), this);
        caption->setObjectName(QStringLiteral("Label4_%1").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(120);
        auto* unit = new QLabel(QStringLiteral("个"), this);
        unit->setObjectName(QStringLiteral("Label4_%1").arg(7 - i));
        caption->setBuddy(box);
        body->addWidget(caption, 2 + i, 0, Qt::AlignRight);
        body->addWidget(box, 2 + i, 1);
        body->addWidget(unit, 2 + i, 2);
        // Kept in the same order as rowCaption(i), so showCounts can fill box i from counts()[i].
        m_text[static_cast<size_t>(i)] = box;
    }
    body->setColumnStretch(2, 1);
    v->addLayout(body);
    v->addWidget(line(this, QStringLiteral("Line2_1")));

    m_close = new QPushButton(QStringLiteral("退 出"), this);
    m_close->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    v->addLayout(buttons);

    // activated is emitted only on a user choice and not on the setCurrentIndex inside showCounts,
    // so refreshing the combo does not start a second count.
    connect(m_combo, &QComboBox::activated, this, [this](int i) {
        m_logic.Combo2_Click(i);
        showCounts();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    platform::ui::installHelpKey(this, kStatisticsHelpTopic);
    platform::ui::useWindowKeys(this);

    // Form_Load reads the zonings and counts the first one. The combo is filled from that same
    // list in order, which keeps combo index i equal to list entry i for Combo2_Click.
    m_logic.Form_Load(std::move(conn));
    for (const ZoningEntry& z : m_logic.zonings())
        m_combo->addItem(z.name);
    showCounts();
    adjustSize();
    platform::ui::centreOnScreen(this);
}

void FrmTotal::showCounts() {
    // When no zoning is selected, selected() is -1 and the combo shows no item. The count texts
    // are then empty, and they are also empty after a failed count, so the boxes clear.
    m_combo->setCurrentIndex(m_logic.selected());
    for (int i = 0; i < FrmTotalLogic::kRows; ++i)
        m_text[static_cast<size_t>(i)]->setText(m_logic.counts()[static_cast<size_t>(i)]);
}

} // namespace reports
