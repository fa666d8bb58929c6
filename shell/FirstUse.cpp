/*
 * First-use dialog in which the user picks the managing authority from an administrative-region
 * tree. The logic member holds the tree nodes, the combo text and the code, and saves the choice;
 * this class mirrors its nodes into a QTreeWidget below the combo. Each tree item stores its node
 * key under kKeyRole, and every handler reads the key back to call the logic. Leaving by any route
 * other than a saved confirmation calls endProgram(0), and m_done makes that happen once.
 */
#include "shell/FirstUse.h"

#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/LOADMESS.h"
#include "shell/Runtime.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {
// A role past Qt::UserRole keeps the node key apart from the displayed text.
constexpr int kKeyRole = Qt::UserRole + 1;
}

FirstUse::FirstUse(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("发证机关登录"));
    auto* lay = new QVBoxLayout(this);
    auto* welcome = new QLabel(QStringLiteral("欢迎使用Zenvora软件"), this);
    QFont f = welcome->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    welcome->setFont(f);
    lay->addWidget(welcome);
    lay->addWidget(new QLabel(QStringLiteral("首次进入此软件时,请指定管理机关。"), this));

    auto* Frame1 = new QGroupBox(QStringLiteral("管理机关"), this);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("名 称"), Frame1), 0, 0);
    Combo1 = new TreeCombo(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The box's own list stays empty: Enter must not add the typed name to it.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(300);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("代 码"), Frame1), 1, 0);
    codeLabel = new QLabel(Frame1);
    codeLabel->setObjectName(QStringLiteral("Label1_1"));
    codeLabel->setToolTip(QStringLiteral("系统取行政区划代码作为发证机关代码"));
    codeLabel->setFrameShape(QFrame::StyledPanel);
    codeLabel->setMinimumHeight(22);
    grid->addWidget(codeLabel, 1, 1);
    lay->addWidget(Frame1);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumHeight(240);
    // The tree starts hidden. The combo's popupRequested signal shows it, and a double-click,
    // Escape in the tree, or a mouse press on the dialog hides it again.
    TreeView1->hide();
    TreeView1->installEventFilter(this);
    lay->addWidget(TreeView1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Index 1 is confirm and index 0 is cancel; the lambda passes the index to Command1_Click.
    Command1[1] = new QPushButton(QStringLiteral("确认"), this);
    Command1[0] = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(Command1[1]);
    buttons->addWidget(Command1[0]);
    lay->addLayout(buttons);
    // The dialog grows with the tree and shrinks back when it is hidden.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    for (int i = 0; i < 2; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
    connect(Combo1, &TreeCombo::popupRequested, this, &FirstUse::showTree);
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { itemClicked(it); });
    connect(TreeView1, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* it) { itemExpanded(it); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this]() { hideTree(); });

    // If Init_XZQTree throws, node("root") may return null, and the tree then gets no items.
    try {
        logic.Init_XZQTree();
    } catch (const platform::db::DbError&) {
        // An unreadable dictionary leaves the tree empty.
    }
    if (const auto* root = logic.node(QStringLiteral("root"))) {
        auto* item = new QTreeWidgetItem(TreeView1, QStringList(root->text));
        item->setData(0, kKeyRole, root->key);
        // The root's branch is filled straight away, going down into every node the logic already
        // lists children for.
        fillChildren(item, root->key);
        item->setExpanded(true);
    }
    adjustSize();
    centreOnScreen(this);
}

void FirstUse::fillChildren(QTreeWidgetItem* item, const QString& key) {
    // Old children are removed first, so refilling a branch on expand does not duplicate items.
    qDeleteAll(item->takeChildren());
    for (const auto* child : logic.childrenOf(key)) {
        auto* c = new QTreeWidgetItem(item, QStringList(child->text));
        c->setData(0, kKeyRole, child->key);
        if (!logic.childrenOf(child->key).empty())
            fillChildren(c, child->key);
    }
}

void FirstUse::itemExpanded(QTreeWidgetItem* item) {
    const QString key = item->data(0, kKeyRole).toString();
    // A branch is rebuilt only when expandNode returns true.
    if (logic.expandNode(key))
        fillChildren(item, key);
}

void FirstUse::itemClicked(QTreeWidgetItem* item) {
    logic.nodeClicked(item->data(0, kKeyRole).toString());
    // The combo and the code label show the text the logic computed for the clicked node.
    Combo1->setEditText(logic.comboText);
    codeLabel->setText(logic.codeLabel);
}

void FirstUse::showTree() {
    TreeView1->show();
    TreeView1->setFocus();
}

void FirstUse::hideTree() {
    TreeView1->hide();
    Combo1->setFocus();
}

void FirstUse::Command1_Click(int index) {
    if (index == 0) {
        m_done = true;
        endProgram(0);
        reject();
        return;
    }
    // The shown code is copied back into the logic before confirm runs. When confirm returns
    // anything other than Saved, the dialog stays open.
    logic.codeLabel = codeLabel->text();
    if (logic.confirm(Combo1->currentText()) == FirstUseLogic::ConfirmResult::Saved) {
        m_done = true;
        accept();
    }
}

// A press on the dialog's own area hides the tree, then the event goes on to QDialog as usual.
void FirstUse::mousePressEvent(QMouseEvent* e) {
    hideTree();
    QDialog::mousePressEvent(e);
}

bool FirstUse::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the tree closes the tree, not the dialog.
    if (watched == TreeView1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hideTree();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FirstUse::keyPressEvent(QKeyEvent* e) {
    // QDialog would reject on Escape without ending the program. Swallowing the key leaves the two
    // buttons and the close button as the only ways out.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FirstUse::closeEvent(QCloseEvent* e) {
    // Leaving without an authority is 取消: the program ends.
    if (!m_done) {
        // m_done is set before endProgram, so a repeated close event does not call it again.
        m_done = true;
        endProgram(0);
    }
    e->accept();
}

} // namespace shell
