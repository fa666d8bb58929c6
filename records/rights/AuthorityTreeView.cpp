/*
 * Builds the hidden authority-tree control and routes its click, double click and expand signals
 * to the chooser by the node key each item holds under Qt::UserRole.
 */
#include "records/rights/AuthorityTreeView.h"

#include "records/frame/FormParts.h"

#include <QTreeWidget>

namespace records::rights {

QTreeWidget* makeAuthorityTree(QWidget* page, QWidget* window, AuthorityChooser& chooser,
                               const std::function<void()>& refresh, QWidget* codeBox) {
    auto* tree = new QTreeWidget(page);
    tree->setObjectName(QStringLiteral("TreeView1"));
    tree->setHeaderHidden(true);
    tree->hide();
    // The window, as event filter, sees the tree's FocusOut and closes the chooser.
    tree->installEventFilter(window);
    QObject::connect(tree, &QTreeWidget::itemClicked, window,
                     [&chooser, refresh](QTreeWidgetItem* it) {
                         chooser.TreeView1_NodeClick(it->data(0, Qt::UserRole).toString());
                         refresh();
                     });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, window,
                     [&chooser, refresh, codeBox](QTreeWidgetItem*) {
                         chooser.TreeView1_DblClick();
                         refresh();
                         codeBox->setFocus();
                     });
    // Expanding may swap a placeholder for real children in the chooser's list, so the control is
    // mirrored from it again. The chooser is captured by reference and must outlive the tree.
    QObject::connect(tree, &QTreeWidget::itemExpanded, window,
                     [&chooser, tree](QTreeWidgetItem* it) {
                         chooser.TreeView1_Expand(it->data(0, Qt::UserRole).toString());
                         frame::mirrorTree(tree, chooser.tree);
                     });
    return tree;
}

} // namespace records::rights
