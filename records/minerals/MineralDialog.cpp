#include "records/minerals/MineralDialog.h"

#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace records::minerals {

using platform::ui::px;
using Col = MineralDialogLogic::Col;

namespace {

constexpr int kRowTop = 1620, kRowPitch = 270, kRowHeight = 240;

} // namespace

MineralDialog::MineralDialog(std::unique_ptr<MineralDialogLogic> logic, const Layout& layout,
                             QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic)), m_layout(layout) {
    const MineralDialogTexts t = m_logic->texts();
    setWindowTitle(t.caption);
    setModal(true);
    setFixedSize(px(layout.width), px(layout.height));

    auto* banner = new QLabel(t.banner, this);
    banner->setObjectName(QStringLiteral("Label1_2"));
    banner->setGeometry(0, 0, width(), px(500));
    banner->setStyleSheet(QStringLiteral(
        "QLabel { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2f5fa0, stop:1 "
        "#9fc0e8); color: white; font-size: 15px; font-weight: bold; padding-left: 16px; }"));
    (new QLabel(t.prompt, this))->move(px(360), px(630));

    // Column lefts and widths: code, name, type, then the reserve columns.
    std::array<int, 2 * MineralDialogLogic::kCols> cols{1290, 765, 2100, 945, 3390, 1185};
    for (int i = 0; i < 8; ++i)
        cols[static_cast<size_t>(6 + i)] = layout.reserveCols[static_cast<size_t>(i)];
    const struct {
        const char* text;
        int left, top;
    } heads[] = {{"序号", 600, 1320},
                 {nullptr, 1770, 1320},
                 {"矿产类型", 3720, 1320},
                 {"金属量及单位", cols[6] + 390, 1350},
                 {"矿石量及单位", cols[10] + 510, 1350}};
    for (const auto& h : heads) {
        const bool reserve = h.left >= cols[6];
        if (reserve && !m_logic->table().hasReserves)
            continue;
        if (h.left == 3720 && !m_logic->table().hasType)
            continue;
        (new QLabel(h.text ? QString::fromUtf8(h.text) : t.codeHeader, this))
            ->move(px(h.left), px(h.top));
    }
    if (!t.reserveHeader.isEmpty() && m_logic->table().hasReserves)
        (new QLabel(t.reserveHeader, this))->move(px(cols[6] + 1500), px(1090));

    static const char* const names[] = {"Kn1Data", "KZText",  "Kn4Data", "Kn2Data",
                                        "Kn3Data", "Kn5Data", "Kn6Data"};
    for (int r = 0; r < MineralDialogLogic::kRows; ++r) {
        auto* n = new QLabel(QString::number(r + 1), this);
        n->setObjectName(QStringLiteral("Label3_%1").arg(r));
        n->setGeometry(px(720), px(kRowTop + kRowPitch * r), px(375), px(kRowHeight));
        for (int c = 0; c < MineralDialogLogic::kCols; ++c) {
            const bool reserve = c >= Col::Metal;
            if ((reserve && !m_logic->table().hasReserves) ||
                (c == Col::Type && !m_logic->table().hasType))
                continue;
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[c])).arg(r));
            e->setGeometry(px(cols[static_cast<size_t>(2 * c)]), px(kRowTop + kRowPitch * r),
                           px(cols[static_cast<size_t>(2 * c + 1)]), px(kRowHeight));
            // Code, type and units are chosen, never typed.
            e->setReadOnly(c == Col::Code || c == Col::Type || c == Col::MetalUnit ||
                           c == Col::OreUnit);
            e->installEventFilter(this);
            connect(e, &QLineEdit::textEdited, this, [this, r, c](const QString& text) {
                m_logic->setText(r, static_cast<Col>(c), text);
                refresh();
            });
            m_boxes[static_cast<size_t>(r)][static_cast<size_t>(c)] = e;
        }
    }

    const char* caps[3] = {"保 存", "删 除", "退 出"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(caps[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setGeometry(px(layout.buttonLefts[static_cast<size_t>(i)]), px(4905), px(1125), px(285));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i]() {
            m_logic->Command1_Click(i);
            refresh();
        });
        m_cmd[static_cast<size_t>(i)] = b;
    }
    m_logic->onClose = [this]() {
        m_closing = true;
        done(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    };

    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QStringLiteral("▼"), this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 2));
        b->setFixedSize(px(315), px(285));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        m_pop[static_cast<size_t>(i)] = b;
        auto* l = new QListWidget(this);
        l->setObjectName(QStringLiteral("List1_%1").arg(i));
        // Picking must leave focus in the row: a focused list that hides hands
        // focus on to the first box, and its focus-in makes the first row active.
        l->setFocusPolicy(Qt::NoFocus);
        l->hide();
        connect(l, &QListWidget::itemClicked, this, [this, i, l](QListWidgetItem* it) {
            m_logic->List1_Click(i, l->row(it));
            refresh();
        });
        m_lists[static_cast<size_t>(i)] = l;
    }
    connect(m_pop[0], &QPushButton::clicked, this, [this]() {
        m_logic->Command2_Click();
        m_tree->clear();
        std::vector<QTreeWidgetItem*> items;
        for (const auto& n : m_logic->Init_TreeView2()) {
            auto* it = n.parent < 0 ? new QTreeWidgetItem(m_tree)
                                    : new QTreeWidgetItem(items[static_cast<size_t>(n.parent)]);
            it->setText(0, n.text);
            it->setData(0, Qt::UserRole, static_cast<int>(items.size()));
            items.push_back(it);
        }
        refresh();
        m_tree->setFocus();
    });
    connect(m_pop[1], &QPushButton::clicked, this, [this]() {
        m_logic->Command3_Click();
        refresh();
    });
    connect(m_pop[2], &QPushButton::clicked, this, [this]() {
        m_logic->Command4_Click();
        refresh();
    });
    connect(m_pop[3], &QPushButton::clicked, this, [this]() {
        m_logic->Command5_Click();
        refresh();
    });
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setHeaderHidden(true);
    m_tree->setGeometry(px(1560), px(2000), px(4000),
                        px(3500) > height() ? height() / 2 : px(3000));
    m_tree->hide();
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        m_logic->TreeView2_NodeClick(it->data(0, Qt::UserRole).toInt());
        refresh();
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
        m_logic->treeShown = false;
        refresh();
    });

    m_logic->Form_Load();
    refresh();
    if (auto* first = box(0, Col::Code))
        first->setFocus();
}

MineralDialog::~MineralDialog() = default;

QLineEdit* MineralDialog::box(int row, Col c) const {
    return m_boxes[static_cast<size_t>(row)][static_cast<size_t>(c)];
}

void MineralDialog::placePopups() {
    const int r = m_logic->activeRow;
    if (r < 0)
        return;
    const int top = px(kRowTop + kRowPitch * r);
    const Col beside[4] = {Col::Name, Col::MetalUnit, Col::Type, Col::OreUnit};
    for (int i = 0; i < 4; ++i)
        if (QLineEdit* b = box(r, beside[i]))
            m_pop[static_cast<size_t>(i)]->move(b->geometry().right() + 1, top);
    // The name list below the row that searched, the others below their button.
    const int nr = m_logic->nameListRow >= 0 ? m_logic->nameListRow : r;
    if (QLineEdit* code = box(nr, Col::Code))
        m_lists[0]->setGeometry(code->x(), px(kRowTop + kRowPitch * (nr + 1)), px(2000), px(1000));
    const Col under[4] = {Col::Name, Col::MetalUnit, Col::Type, Col::OreUnit};
    for (int i = 1; i < 4; ++i)
        if (QLineEdit* b = box(r, under[i]))
            m_lists[static_cast<size_t>(i)]->setGeometry(b->x(), top + px(285),
                                                         b->width() + px(315), px(1500));
}

void MineralDialog::refresh() {
    if (m_refreshing)
        return;
    m_refreshing = true;
    for (int r = 0; r < MineralDialogLogic::kRows; ++r)
        for (int c = 0; c < MineralDialogLogic::kCols; ++c)
            if (QLineEdit* e = box(r, static_cast<Col>(c))) {
                const QString& t = m_logic->text(r, static_cast<Col>(c));
                if (e->text() != t)
                    e->setText(t);
                if (c == Col::Metal || c == Col::Ore)
                    e->setEnabled(m_logic->quantityEnabled(r, static_cast<Col>(c)));
            }
    m_cmd[0]->setEnabled(m_logic->saveEnabled);
    m_cmd[1]->setEnabled(m_logic->clearEnabled);
    placePopups();
    const bool reserves = m_logic->table().hasReserves;
    m_pop[0]->setVisible(m_logic->buttonsShown);
    m_pop[1]->setVisible(m_logic->buttonsShown && reserves && m_logic->metalButtonShown);
    m_pop[2]->setVisible(m_logic->buttonsShown && m_logic->table().hasType);
    m_pop[3]->setVisible(m_logic->buttonsShown && reserves && m_logic->oreButtonShown);
    for (int i = 0; i < 4; ++i) {
        QListWidget* l = m_lists[static_cast<size_t>(i)];
        const QStringList& items = m_logic->lists[static_cast<size_t>(i)];
        QStringList now;
        for (int k = 0; k < l->count(); ++k)
            now << l->item(k)->text();
        if (now != items) {
            l->clear();
            l->addItems(items);
        }
        l->setVisible(m_logic->listShown[static_cast<size_t>(i)]);
        if (l->isVisible())
            l->raise();
    }
    m_tree->setVisible(m_logic->treeShown);
    if (m_tree->isVisible())
        m_tree->raise();
    m_refreshing = false;
}

bool MineralDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        for (int r = 0; r < MineralDialogLogic::kRows; ++r)
            for (int c = 0; c < MineralDialogLogic::kCols; ++c)
                if (box(r, static_cast<Col>(c)) == o) {
                    m_logic->rowFocus(r);
                    refresh();
                }
    return QDialog::eventFilter(o, e);
}

void MineralDialog::mousePressEvent(QMouseEvent* e) {
    m_logic->Form_Click();
    m_logic->treeShown = false;
    refresh();
    QDialog::mousePressEvent(e);
}

void MineralDialog::closeEvent(QCloseEvent* e) {
    if (m_closing || m_logic->Form_Unload()) {
        m_closing = true;
        e->accept();
        setResult(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    } else {
        e->ignore();
    }
}

void MineralDialog::reject() {
    if (m_closing || m_logic->Form_Unload()) {
        m_closing = true;
        done(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    }
}

namespace {

MineralDialog::Layout ck1Layout() {
    MineralDialog::Layout l;
    l.reserveCols = {4920, 915, 5880, 1125, 7410, 915, 8370, 1125};
    return l;
}

MineralDialog::Layout ck2Layout() {
    MineralDialog::Layout l;
    l.reserveCols = {4920, 1035, 6000, 1425, 7860, 1035, 8940, 1425};
    l.width = 11115;
    l.buttonLefts = {7050, 8280, 9510};
    return l;
}

} // namespace

FrmKszlCK1::FrmKszlCK1(platform::db::Connection& conn, const MineralDialogInput& in,
                       QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszlCK1Logic>(conn, in), ck1Layout(), parent) {
    setObjectName(QStringLiteral("FrmKszlCK1"));
}

FrmKszlCK2::FrmKszlCK2(platform::db::Connection& conn, const MineralDialogInput& in,
                       const QString& settingType, QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszlCK2Logic>(conn, in, settingType), ck2Layout(), parent) {
    setObjectName(QStringLiteral("FrmKszlCK2"));
}

} // namespace records::minerals
