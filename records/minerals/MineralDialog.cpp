/*
 * Builds a fixed-size modal Qt form over a MineralDialogLogic that holds all of the state, so the
 * widgets only mirror it. Each user action (an edit, a button, a list pick, a tree click, a focus
 * change) is passed to a logic method and then followed by refresh(), which copies texts, enabled
 * flags and visibility from the logic back onto the widgets. Columns, headers and popups are built
 * only when the logic's table has them, so box(), popup() and List1() can return null. The
 * subclasses at the end pair a logic with a layout. onClose, closeEvent and reject all send the
 * way out through the logic's Form_Unload check.
 */
#include "records/minerals/MineralDialog.h"

#include "platform/ui/Help.h"
#include "platform/ui/Twips.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace records::minerals {

using platform::ui::px;
using Col = MineralDialogLogic::Col;

namespace {

// Row geometry is in twips. Row r sits at kRowTop + kRowPitch*r, so row 0 is at 1620 and row 9 at
// 1620+2430=4050. The 240-high boxes leave a 30-twip gap between rows.
constexpr int kRowTop = 1620, kRowPitch = 270, kRowHeight = 240;

} // namespace

MineralDialog::MineralDialog(std::unique_ptr<MineralDialogLogic> logic, const Layout& layout,
                             QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic)), m_layout(layout) {
    // The texts come from the concrete logic passed in, so the caption, prompt and headers differ
    // per dialog.
    const MineralDialogTexts t = m_logic->texts();
    setWindowTitle(t.caption);
    setModal(true);
    setFixedSize(px(layout.width), px(layout.height));

    auto* banner = new QLabel(t.banner, this);
    banner->setObjectName(QStringLiteral("Label1_2"));
    // width() is already fixed by setFixedSize above, so this order makes the banner span the
    // whole dialog.
    banner->setGeometry(0, 0, width(), px(500));
    banner->setStyleSheet(QStringLiteral(
        "QLabel { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2f5fa0, stop:1 "
        "#9fc0e8); color: white; font-size: 15px; font-weight: bold; padding-left: 16px; }"));
    (new QLabel(t.prompt, this))->move(px(360), px(630));

    // has(c) decides which columns exist. Code and name always exist. Type needs hasType. Every
    // column from Metal on in Col order needs hasReserves.
    const MineralTable& table = m_logic->table();
    auto has = [&table](int c) {
        return c == Col::Code || c == Col::Name || (c == Col::Type && table.hasType) ||
               (c >= Col::Metal && table.hasReserves);
    };
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(px(360), px(layout.frameTop), px(layout.frameWidth), px(layout.frameHeight));
    // The frame is sent below its siblings so that the labels and boxes created later are drawn
    // over it.
    frame->lower();
    // Each shown flag matches has() for its column. The reserve header also needs a non-empty
    // text, so a logic whose texts leave it empty gets no label.
    const struct {
        QString text;
        Layout::At at;
        bool shown;
    } heads[] = {
        {QStringLiteral("序号"), layout.seqHead, true},
        {t.codeHeader, layout.codeHead, true},
        {QStringLiteral("矿产类型"), layout.typeHead, table.hasType},
        {QStringLiteral("金属量及单位"), layout.metalHead, table.hasReserves},
        {QStringLiteral("矿石量及单位"), layout.oreHead, table.hasReserves},
        {t.reserveHeader, layout.reserveHead, table.hasReserves && !t.reserveHeader.isEmpty()}};
    for (const auto& h : heads)
        if (h.shown)
            (new QLabel(h.text, this))->move(px(h.at.left), px(h.at.top));

    // The object names are indexed by Col value and must stay in Col order. Each box is named
    // "<name>_<row>", so the name box of row 3 is KZText_3.
    static const char* const names[] = {"Kn1Data", "KZText",  "Kn4Data", "Kn2Data",
                                        "Kn3Data", "Kn5Data", "Kn6Data"};
    for (int r = 0; r < MineralDialogLogic::kRows; ++r) {
        auto* n = new QLabel(QString::number(r + 1), this);
        n->setObjectName(QStringLiteral("Label3_%1").arg(r));
        n->setGeometry(px(720), px(kRowTop + kRowPitch * r), px(375), px(kRowHeight));
        for (int c = 0; c < MineralDialogLogic::kCols; ++c) {
            if (!has(c))
                continue;
            const Layout::Box& col = layout.cols[static_cast<size_t>(c)];
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[c])).arg(r));
            // Boxes take the column's left and width from the layout, and the row's top and height
            // from the constants above.
            e->setGeometry(px(col.left), px(kRowTop + kRowPitch * r), px(col.width),
                           px(kRowHeight));
            // Code, type and units are chosen, never typed.
            e->setReadOnly(c == Col::Code || c == Col::Type || c == Col::MetalUnit ||
                           c == Col::OreUnit);
            // The filter lets eventFilter see each box's focus-in, which picks the active row, and
            // the arrow and Enter keys in the name boxes.
            e->installEventFilter(this);
            // textEdited fires only on user edits, not on the setText calls in refresh(), so
            // writing the logic's text back does not loop into setText again.
            connect(e, &QLineEdit::textEdited, this, [this, r, c](const QString& text) {
                m_logic->setText(r, static_cast<Col>(c), text);
                refresh();
            });
            // Boxes of missing columns stay null in m_boxes, which is why every caller of box()
            // checks for null.
            m_boxes[static_cast<size_t>(r)][static_cast<size_t>(c)] = e;
        }
    }

    // Index 0 saves, 1 clears the active row and 2 exits; the index goes straight to
    // Command1_Click.
    const char* caps[3] = {"保 存", "删 除", "退 出"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(caps[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setGeometry(px(layout.buttonLefts[static_cast<size_t>(i)]), px(4905), px(1125), px(285));
        // With auto-default off, Enter pressed in a box (used to take a mineral from the name
        // list) does not press one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i]() {
            m_logic->Command1_Click(i);
            refresh();
        });
        m_cmd[static_cast<size_t>(i)] = b;
    }
    // The logic calls this only after Exit has passed Form_Unload. m_closing is set first so that
    // a later reject or close does not ask again. The result is Accepted only if a save succeeded.
    m_logic->onClose = [this]() {
        m_closing = true;
        done(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    };

    // Without a type column the ore-unit popup takes the type's place in the
    // numbering (Command4, List1(2)).
    const bool popupOf[4] = {true, table.hasReserves, table.hasType, table.hasReserves};
    // A popup exists only where its column can exist: the mineral popup always, the unit popups
    // with reserves, the type popup with a type column. Absent ones stay null in m_pop and
    // m_lists.
    for (int i = 0; i < 4; ++i) {
        if (!popupOf[i])
            continue;
        const int number = i == 3 && !table.hasType ? 2 : i;
        auto* b = new QPushButton(QStringLiteral("▼"), this);
        b->setObjectName(QStringLiteral("Command%1").arg(number + 2));
        // The 285-twip height matches the row offset placePopups uses to put the lists just under
        // the buttons.
        b->setFixedSize(px(315), px(285));
        b->setAutoDefault(false);
        // With no focus the button leaves focus, and with it the active row, where it was when
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        m_pop[static_cast<size_t>(i)] = b;
        auto* l = new QListWidget(this);
        l->setObjectName(QStringLiteral("List1_%1").arg(number));
        // Picking must leave focus in the row: a focused list that hides hands
        // focus on to the first box, and its focus-in makes the first row active.
        l->setFocusPolicy(Qt::NoFocus);
        l->hide();
        // The role index i, not the object-name number, goes to List1_Click.
        connect(l, &QListWidget::itemClicked, this, [this, i, l](QListWidgetItem* it) {
            m_logic->List1_Click(i, l->row(it));
            refresh();
        });
        m_lists[static_cast<size_t>(i)] = l;
    }
    // Command2_Click stores the logic's own copy of the tree, and the widget tree is then built
    // from a second Init_TreeView2 call over the same dictionaries, so node indexes agree. Each
    // item keeps its index in the flat list as UserRole, and TreeView2_NodeClick takes that index
    // back. Parents come before their children in the list, so items[n.parent] already exists.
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
        // The tree takes the focus so that its later FocusOut, seen in eventFilter, can close it.
        m_tree->setFocus();
    });
    // m_pop[1..3] (metal unit, type, ore unit) call Command3, Command4 and Command5 through
    // clicks[i-1].
    const std::array<void (MineralDialogLogic::*)(), 3> clicks{&MineralDialogLogic::Command3_Click,
                                                               &MineralDialogLogic::Command4_Click,
                                                               &MineralDialogLogic::Command5_Click};
    // Popups that were not built are null and are skipped, so they get no connection.
    for (int i = 1; i < 4; ++i)
        if (QPushButton* b = m_pop[static_cast<size_t>(i)])
            connect(b, &QPushButton::clicked, this,
                    [this, f = clicks[static_cast<size_t>(i - 1)]]() {
                        (m_logic.get()->*f)();
                        refresh();
                    });
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setHeaderHidden(true);
    // The narrow dialogs get a tree that still fits inside them.
    m_tree->setGeometry(px(1560), px(2000), std::min(px(4000), width() - px(1680)),
                        px(3500) > height() ? height() / 2 : px(3000));
    m_tree->hide();
    // The filter lets eventFilter close the tree on focus-out.
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        m_logic->TreeView2_NodeClick(it->data(0, Qt::UserRole).toInt());
        refresh();
    });
    // A double-click only closes the tree, because its first click already went through
    // itemClicked.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
        m_logic->treeShown = false;
        refresh();
    });

    // refresh() dereferences m_cmd and m_tree, so loading and the first refresh come only after
    // every widget exists.
    m_logic->Form_Load();
    refresh();
    // Focusing the code box sends a FocusIn that runs rowFocus(0, Code).
    if (auto* first = box(0, Col::Code))
        first->setFocus();
}

MineralDialog::~MineralDialog() = default;

QLineEdit* MineralDialog::box(int row, Col c) const {
    // There is no range check: row must lie in 0..kRows-1, and columns that were not built give
    // null.
    return m_boxes[static_cast<size_t>(row)][static_cast<size_t>(c)];
}

void MineralDialog::placePopups() {
    // Without an active row the popups stay where they were last placed.
    const int r = m_logic->activeRow;
    if (r < 0)
        return;
    const int top = px(kRowTop + kRowPitch * r);
    const Col beside[4] = {Col::Name, Col::MetalUnit, Col::Type, Col::OreUnit};
    // Each popup button sits just right of the box it serves in the active row.
    for (int i = 0; i < 4; ++i)
        if (QLineEdit* b = box(r, beside[i]); b && m_pop[static_cast<size_t>(i)])
            m_pop[static_cast<size_t>(i)]->move(b->geometry().right() + 1, top);
    // The name list below the row that searched, the others below their button.
    const int nr = m_logic->nameListRow >= 0 ? m_logic->nameListRow : r;
    if (QLineEdit* code = box(nr, Col::Code))
        m_lists[0]->setGeometry(code->x(), px(kRowTop + kRowPitch * (nr + 1)), px(2000), px(1000));
    const Col under[4] = {Col::Name, Col::MetalUnit, Col::Type, Col::OreUnit};
    // Entry 0 of under is skipped because the name list was placed above by nameListRow.
    for (int i = 1; i < 4; ++i)
        if (QLineEdit* b = box(r, under[i]); b && m_lists[static_cast<size_t>(i)])
            m_lists[static_cast<size_t>(i)]->setGeometry(b->x(), top + px(285),
                                                         b->width() + px(315), px(1500));
}

MineralHandBack MineralDialog::runModal() {
    // refresh() runs before exec() so that anything prefilled on the logic after construction
    // shows. The hand-back is returned whatever exec() returned.
    refresh();
    exec();
    return logic().handBack();
}

void MineralDialog::refresh() {
    // Moving focus and toggling visibility below send FocusIn and FocusOut to filtered widgets,
    // whose handlers call refresh(). Calls made while m_refreshing is set are dropped.
    if (m_refreshing)
        return;
    // A tree hidden while it has the focus would hand it on to the first
    // box, making row 1 the active row: give it back to the active row.
    if (!m_logic->treeShown && m_tree->isVisible() && m_tree->hasFocus())
        if (QLineEdit* back = box(std::max(0, m_logic->activeRow), Col::Name))
            back->setFocus(Qt::OtherFocusReason);
    m_refreshing = true;
    for (int r = 0; r < MineralDialogLogic::kRows; ++r)
        for (int c = 0; c < MineralDialogLogic::kCols; ++c)
            if (QLineEdit* e = box(r, static_cast<Col>(c))) {
                const QString& t = m_logic->text(r, static_cast<Col>(c));
                // Comparing first avoids resetting the cursor of an unchanged box. setText fires
                // no textEdited, so this does not reach the logic.
                if (e->text() != t)
                    e->setText(t);
                // Only the two quantity boxes have an enabled state, and it is set per row by the
                // logic's refreshUnits.
                if (c == Col::Metal || c == Col::Ore)
                    e->setEnabled(m_logic->quantityEnabled(r, static_cast<Col>(c)));
            }
    m_cmd[0]->setEnabled(m_logic->saveEnabled);
    m_cmd[1]->setEnabled(m_logic->clearEnabled);
    placePopups();
    // The mineral and type popups show whenever the buttons are shown. The unit popups also need
    // the flags that refreshUnits sets from the unit lookup.
    const bool popupShown[4] = {true, m_logic->metalButtonShown, true, m_logic->oreButtonShown};
    for (int i = 0; i < 4; ++i)
        if (QPushButton* b = m_pop[static_cast<size_t>(i)])
            b->setVisible(m_logic->buttonsShown && popupShown[i]);
    for (int i = 0; i < 4; ++i) {
        QListWidget* l = m_lists[static_cast<size_t>(i)];
        if (!l)
            continue;
        const QStringList& items = m_logic->lists[static_cast<size_t>(i)];
        QStringList now;
        for (int k = 0; k < l->count(); ++k)
            now << l->item(k)->text();
        // The list is rebuilt only when its items differ, so a current row chosen with the keys
        // survives refreshes.
        if (now != items) {
            l->clear();
            l->addItems(items);
        }
        l->setVisible(m_logic->listShown[static_cast<size_t>(i)]);
        // Raising keeps a shown list painted over the boxes of the rows below it.
        if (l->isVisible())
            l->raise();
    }
    m_tree->setVisible(m_logic->treeShown);
    if (m_tree->isVisible())
        m_tree->raise();
    m_refreshing = false;
}

bool MineralDialog::eventFilter(QObject* o, QEvent* e) {
    // The tree closes when the user moves on, not when another window
    // (a message) takes the focus for a while.
    if (o == m_tree && e->type() == QEvent::FocusOut) {
        // ActiveWindowFocusReason covers another window, such as a message box, taking the focus;
        // PopupFocusReason covers a popup.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason &&
            m_logic->treeShown) {
            m_logic->treeShown = false;
            refresh();
        }
    }
    // The name search list from the keyboard: Down and Up in the name box
    // move through it, Enter takes the current mineral.
    if (e->type() == QEvent::KeyPress && m_logic->listShown[0] && m_lists[0])
        for (int r = 0; r < MineralDialogLogic::kRows; ++r)
            if (box(r, Col::Name) == o) {
                QListWidget* l = m_lists[0];
                const int key = static_cast<QKeyEvent*>(e)->key();
                const int n = l->count();
                if (n > 0 && (key == Qt::Key_Down || key == Qt::Key_Up)) {
                    // currentRow() is -1 when no item is current, so both Down and Up move to item
                    // 0. With 5 items and row 4 current, Down stays at 4.
                    const int at = l->currentRow();
                    l->setCurrentRow(key == Qt::Key_Down ? std::min(at + 1, n - 1)
                                                         : std::max(at - 1, 0));
                    // Consuming the key keeps the cursor in the name box from moving.
                    return true;
                }
                // Enter with no current item is not consumed and reaches the line edit.
                if (n > 0 && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                    l->currentRow() >= 0) {
                    m_logic->List1_Click(0, l->currentRow());
                    refresh();
                    return true;
                }
            }
    // The focused box's row and column go to rowFocus. The event is then passed on, so the box
    // still takes the focus.
    if (e->type() == QEvent::FocusIn)
        for (int r = 0; r < MineralDialogLogic::kRows; ++r)
            for (int c = 0; c < MineralDialogLogic::kCols; ++c)
                if (box(r, static_cast<Col>(c)) == o) {
                    m_logic->rowFocus(r, static_cast<Col>(c));
                    refresh();
                }
    return QDialog::eventFilter(o, e);
}

void MineralDialog::mousePressEvent(QMouseEvent* e) {
    // Only clicks on the dialog itself land here. They hide the popup buttons, the lists and the
    // tree.
    m_logic->Form_Click();
    m_logic->treeShown = false;
    refresh();
    QDialog::mousePressEvent(e);
}

void MineralDialog::closeEvent(QCloseEvent* e) {
    // When Form_Unload says no, the event is ignored and the dialog stays open with its unsaved
    // rows.
    if (m_closing || m_logic->Form_Unload()) {
        m_closing = true;
        e->accept();
        // The result code follows whether a save succeeded, as in onClose.
        setResult(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    } else {
        e->ignore();
    }
}

void MineralDialog::reject() {
    // Escape comes here. If the user cancels the question, nothing is done and the dialog stays
    // open.
    if (m_closing || m_logic->Form_Unload()) {
        m_closing = true;
        done(m_logic->handBack().saved ? QDialog::Accepted : QDialog::Rejected);
    }
}

namespace {

MineralDialog::Layout ck1Layout() {
    MineralDialog::Layout l;
    // Each entry is {left, width} in Col order. For example, the code box spans 1290 to 2055 and
    // the name box starts at 2100.
    l.cols = {{{1290, 765},
               {2100, 945},
               {3390, 1185},
               {4920, 915},
               {5880, 1125},
               {7410, 915},
               {8370, 1125}}};
    l.metalHead = {5310, 1350};
    l.oreHead = {7920, 1350};
    l.reserveHead = {6870, 1080};
    return l;
}

MineralDialog::Layout ck2Layout() {
    // The layout starts from ck1 and widens the quantity and unit columns, so the frame, dialog
    // and buttons grow with them.
    MineralDialog::Layout l = ck1Layout();
    l.cols[Col::Metal] = {4920, 1035};
    l.cols[Col::MetalUnit] = {6000, 1425};
    l.cols[Col::Ore] = {7860, 1035};
    l.cols[Col::OreUnit] = {8940, 1425};
    // The chained assignment sets all three header tops to 1230.
    l.seqHead.top = l.codeHead.top = l.typeHead.top = 1230;
    l.metalHead = {5760, 1350};
    l.oreHead = {8490, 1350};
    l.reserveHead = {6300, 1110};
    l.frameTop = 1080;
    l.frameWidth = 10395;
    l.frameHeight = 3255;
    l.width = 11115;
    l.buttonLefts = {7050, 8280, 9510};
    return l;
}

MineralDialog::Layout kszlLayout() {
    // With no type column, the metal quantity moves left to 3420, into the type column's place,
    // and everything to its right follows.
    MineralDialog::Layout l = ck1Layout();
    l.cols[Col::Metal] = {3420, 1095};
    l.cols[Col::MetalUnit] = {4560, 1425};
    l.cols[Col::Ore] = {6360, 1095};
    l.cols[Col::OreUnit] = {7500, 1425};
    l.seqHead = {600, 1230};
    l.codeHead = {1770, 1200};
    l.metalHead = {4140, 1380};
    l.oreHead = {7020, 1380};
    l.reserveHead = {5820, 1080};
    l.frameWidth = 8925;
    l.width = 9735;
    l.buttonLefts = {5340, 6570, 7800};
    return l;
}

// Code and a name box about twice as wide as the others'; the dialog is only
// as wide as these two columns, their popup button and the buttons need.
MineralDialog::Layout kszl2Layout() {
    MineralDialog::Layout l = ck1Layout();
    // The name box is widened from 945 to 1890 twips.
    l.cols[Col::Name] = {2100, 1890};
    l.seqHead = {600, 1230};
    l.codeHead = {2120, 1200};
    l.frameWidth = 4200;
    l.width = 4920;
    l.buttonLefts = {975, 2205, 3435};
    return l;
}

} // namespace

FrmKszlCK1::FrmKszlCK1(platform::db::Connection& conn, const MineralDialogInput& in,
                       QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszlCK1Logic>(conn, in), ck1Layout(), parent) {
    setObjectName(QStringLiteral("FrmKszlCK1"));
    platform::ui::installHelpKey(this, 5321); // F1: the dialog's own page
}

FrmKszlCK2::FrmKszlCK2(platform::db::Connection& conn, const MineralDialogInput& in,
                       const QString& settingType, QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszlCK2Logic>(conn, in, settingType), ck2Layout(), parent) {
    setObjectName(QStringLiteral("FrmKszlCK2"));
    platform::ui::installHelpKey(this, 5322);
}

FrmKszl::FrmKszl(platform::db::Connection& conn, const MineralDialogInput& in, QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszlLogic>(conn, in), kszlLayout(), parent) {
    setObjectName(QStringLiteral("FrmKszl"));
    platform::ui::installHelpKey(this, 5323);
}

FrmKszl2::FrmKszl2(platform::db::Connection& conn, const MineralDialogInput& in, QWidget* parent)
    : MineralDialog(std::make_unique<FrmKszl2Logic>(conn, in), kszl2Layout(), parent) {
    setObjectName(QStringLiteral("FrmKszl2"));
    platform::ui::installHelpKey(this, 5324);
}

} // namespace records::minerals
