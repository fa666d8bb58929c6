/*
 * Puts widgets over FrmKZLogic: each user action, whether typing, focus, a button, the list, the
 * tree or a click on the dialog, calls one logic method and then refresh(), which copies the
 * logic's public state onto the widgets. Geometry is written in twips and turned into pixels by
 * px. edit() runs the dialog and returns the logic's result; every way of closing goes through
 * Form_Unload unless m_closing records that the logic already agreed.
 */
#include "records/frame/FrmKZ.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace records::frame {

namespace {

// Twips at 15 per pixel.
using platform::ui::px;

} // namespace

MineralResult FrmKZ::edit(MineralInput input, QWidget* parent) {
    FrmKZ dlg(std::move(input), parent);
    // Exit and Esc return the last OK state, or the unchanged input when OK was never pressed.
    dlg.exec();
    return dlg.logic().result();
}

FrmKZ::FrmKZ(MineralInput input, QWidget* parent) : QDialog(parent), m_logic(std::move(input)) {
    setObjectName(QStringLiteral("FrmKZ"));
    setModal(true);
    // 6660×5325 twips is 444×355 pixels.
    setFixedSize(px(6660), px(5325));

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("Label1_2"));
    m_banner->setGeometry(0, 0, width(), px(500));
    m_banner->setStyleSheet(QStringLiteral(
        "QLabel { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2f5fa0, stop:1 "
        "#9fc0e8); color: white; font-size: 15px; font-weight: bold; padding-left: 16px; }"));
    auto* hint = new QLabel(QStringLiteral("请选择矿种代码。"), this);
    hint->move(px(360), px(630));
    const char* heads[3] = {"序号", "矿种代码", "矿种名称"};
    const int headX[3] = {px(810), px(1620), px(3060)};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(heads[i]), this);
        l->move(headX[i], px(1320));
    }
    // Row r holds code box 2r and name box 2r+1, 1620 + 270r twips from the top: row 2 sits at
    // 2160.
    for (int r = 0; r < FrmKZLogic::kRows; ++r) {
        auto* n = new QLabel(QString::number(r + 1), this);
        n->setGeometry(px(870), px(1620 + 270 * r), px(400), px(240));
        for (int c = 0; c < 2; ++c) {
            const int i = 2 * r + c;
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Kn4Data_%1").arg(i));
            e->setGeometry(c == 0 ? px(1620) : px(3060), px(1620 + 270 * r),
                           c == 0 ? px(975) : px(2145), px(250));
            e->setToolTip(c == 0 ? QStringLiteral("矿种代码") : QStringLiteral("组分单位"));
            e->installEventFilter(this);
            // textEdited comes only from typing, so the texts refresh sets do not come back here.
            connect(e, &QLineEdit::textEdited, this, [this, i](const QString& t) {
                m_logic.setBox(i, t);
                refresh();
            });
            m_boxes[static_cast<size_t>(i)] = e;
        }
    }
    const char* caps[3] = {"确 定", "删 除", "退 出"};
    const int capX[3] = {px(2550), px(3930), px(5280)};
    for (int i = 0; i < 3; ++i) {
        m_cmd[static_cast<size_t>(i)] = new QPushButton(QString::fromUtf8(caps[i]), this);
        m_cmd[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        m_cmd[static_cast<size_t>(i)]->setGeometry(capX[i], i == 2 ? px(4905) : px(4920), px(1125),
                                                   px(300));
        // Not auto-default, so no button becomes the one Enter presses.
        m_cmd[static_cast<size_t>(i)]->setAutoDefault(false);
        connect(m_cmd[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i]() {
            m_logic.Command1_Click(i);
            refresh();
        });
    }
    m_drop = new QPushButton(QStringLiteral("▼"), this);
    m_drop->setObjectName(QStringLiteral("Command2"));
    m_drop->setFixedSize(px(315), px(285));
    m_drop->setAutoDefault(false);
    m_drop->hide();
    connect(m_drop, &QPushButton::clicked, this, [this]() {
        m_logic.Command2_Click();
        // Rebuilt at each opening; nodes name their parent by index into the list, so made holds
        // the items already built.
        m_tree->clear();
        std::vector<QTreeWidgetItem*> made;
        for (const auto& n : m_logic.Init_TreeView2()) {
            QTreeWidgetItem* it =
                n.parent < 0 ? new QTreeWidgetItem(m_tree, {n.text})
                             : new QTreeWidgetItem(made[static_cast<size_t>(n.parent)], {n.text});
            made.push_back(it);
        }
        m_tree->setGeometry(treeGeometry(m_drop->geometry(), m_cmd[0]->y()));
        refresh();
        // With focus on the tree, leaving it hides it through the event filter.
        m_tree->setFocus();
    });
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFixedSize(px(2280), px(1500));
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        m_logic.List1_Click(m_list->row(it));
        refresh();
    });
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView2"));
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        // Only a leaf under a class is a mineral; class nodes are passed with false.
        m_logic.TreeView2_NodeClick(it->text(0), it->parent() && it->childCount() == 0);
        refresh();
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
        m_logic.treeVisible = false;
        refresh();
        // Back to the row the tree filled, so Delete acts on what is focused.
        if (m_logic.activeCodeBox >= 0)
            m_boxes[static_cast<size_t>(m_logic.activeCodeBox)]->setFocus();
    });

    // m_closing marks that the logic already agreed, so reject and closeEvent do not ask again.
    m_logic.onClose = [this]() {
        m_closing = true;
        done(QDialog::Rejected);
    };
    // Form_Load fills the rows and sets the caption, which title and banner read just after.
    m_logic.Form_Load();
    setWindowTitle(m_logic.caption);
    m_banner->setText(m_logic.caption);
    refresh();
    m_boxes[0]->setFocus();
}

QRect FrmKZ::treeGeometry(const QRect& drop, int buttonsTop) {
    const int left = px(1560);
    const int width = px(4000);
    int height = px(3500);
    const int below = drop.bottom() + 1 + px(20);
    // Below the drop button, but never over the OK/Delete/Exit row or past
    // the dialog's edge; a row near the bottom gets the tree above it.
    const int room = buttonsTop - 2 - below;
    // With room of 150 pixels, above px(1500) = 100 but below the full height, the tree takes
    // those 150 pixels below the button.
    if (room >= height)
        return {left, below, width, height};
    if (room >= px(1500))
        return {left, below, width, room};
    // Above the button: with drop.top() at 50 the height is cut to 48 and the tree spans y 1 to
    // 48, short of the dialog's top edge.
    height = std::min(height, drop.top() - 2);
    return {left, drop.top() - 1 - height, width, height};
}

void FrmKZ::refresh() {
    // Focus moves caused by showing or hiding widgets here are not passed to the logic.
    m_refreshing = true;
    // Only differing texts are set, so the box being typed in keeps its cursor.
    for (int i = 0; i < 2 * FrmKZLogic::kRows; ++i)
        if (m_boxes[static_cast<size_t>(i)]->text() != m_logic.box(i))
            m_boxes[static_cast<size_t>(i)]->setText(m_logic.box(i));
    m_cmd[0]->setEnabled(m_logic.okEnabled);
    m_cmd[1]->setEnabled(m_logic.deleteEnabled);
    if (m_logic.dropVisible && m_logic.activeCodeBox >= 0) {
        const auto* code = m_boxes[static_cast<size_t>(m_logic.activeCodeBox)];
        // The drop button sits right of the active row's code box.
        m_drop->move(code->x() + code->width(), code->y());
    }
    m_drop->setVisible(m_logic.dropVisible);
    if (m_logic.listVisible) {
        QStringList now;
        for (int i = 0; i < m_list->count(); ++i)
            now << m_list->item(i)->text();
        // An unchanged list is not rebuilt, keeping its selection and scroll position.
        if (now != m_logic.listItems) {
            m_list->clear();
            m_list->addItems(m_logic.listItems);
        }
        // The list is level with the box whose text produced it.
        if (m_logic.listTag >= 0)
            m_list->move(px(1560), m_boxes[static_cast<size_t>(m_logic.listTag)]->y());
        m_list->show();
        m_list->raise();
    } else {
        m_list->hide();
    }
    m_tree->setVisible(m_logic.treeVisible);
    if (m_logic.treeVisible)
        m_tree->raise();
    m_refreshing = false;
}

bool FrmKZ::eventFilter(QObject* o, QEvent* e) {
    if (o == m_tree && e->type() == QEvent::FocusOut) {
        m_logic.treeVisible = false;
        m_tree->hide();
        // false lets the tree handle the focus loss too.
        return false;
    }
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), o);
    if (it != m_boxes.end()) {
        const int i = static_cast<int>(it - m_boxes.begin());
        if (e->type() == QEvent::FocusIn && !m_refreshing) {
            m_logic.Kn4Data_GotFocus(i);
            refresh();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter and Esc stay in the box.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                k->key() == Qt::Key_Escape)
                return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmKZ::mousePressEvent(QMouseEvent* e) {
    // A click on the dialog itself hides drop button, list and tree.
    m_logic.Form_Click();
    refresh();
    QDialog::mousePressEvent(e);
}

void FrmKZ::reject() {
    // Esc ends here; Form_Unload asks only while edits are unsaved, and once it agrees m_closing
    // stays set.
    if (m_closing || m_logic.Form_Unload()) {
        m_closing = true;
        QDialog::reject();
    }
}

void FrmKZ::closeEvent(QCloseEvent* e) {
    // The title-bar close takes the same path; a refused close is ignored and the dialog stays.
    if (m_closing || m_logic.Form_Unload()) {
        m_closing = true;
        e->accept();
        QDialog::closeEvent(e);
    } else {
        e->ignore();
    }
}

} // namespace records::frame
