/*
 * Helpers the record forms share: page painting, text access over both kinds of edit box, the
 * sketch caption row, and mirrorTree, which rebuilds a QTreeWidget from a TreeNodes list and
 * matches old and new items by the node key kept in Qt::UserRole.
 */
#include "records/frame/FormParts.h"

#include "platform/ui/Gradient.h"
#include "records/frame/TreeNodes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace records::frame {

void paintPageGradient(QWidget* page) {
    QPainter p(page);
    float r = 255, g = 255, b = 255;
    platform::ui::Paint_Gradient(p, page->rect(), r, g, b, 150, 255, 150, true);
}

void GradientPage::paintEvent(QPaintEvent*) {
    paintPageGradient(this);
}

QString textOf(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        return t->toPlainText();
    return {};
}

void setTextOf(QWidget* box, const QString& text) {
    if (textOf(box) == text)
        return;
    // Widgets other than the two edit kinds are left untouched.
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        t->setPlainText(text);
}

QCheckBox* addSketchRows(QVBoxLayout* v, QWidget* page, QWidget* sketch) {
    sketch->setObjectName(QStringLiteral("AreaSketch"));
    auto* note = new QCheckBox(QStringLiteral("显示拐点号"), page);
    note->setObjectName(QStringLiteral("CheckNote"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("区域简图"), page));
    row->addStretch(1);
    row->addWidget(note);
    v->addLayout(row);
    v->addWidget(sketch, 1);
    return note;
}

void mirrorTree(QTreeWidget* tree, const TreeNodes& nodes) {
    QSet<QString> open;
    // Expanded keys are collected over the whole old tree before clear() deletes its items.
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* it) {
        if (it->isExpanded())
            open.insert(it->data(0, Qt::UserRole).toString());
        for (int i = 0; i < it->childCount(); ++i)
            collect(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collect(tree->topLevelItem(i));
    // Without the blocker, clear() and the inserts would reach the window's item and selection
    // handlers.
    const QSignalBlocker block(tree);
    tree->clear();
    QHash<QString, QTreeWidgetItem*> items;
    for (const auto& n : nodes.nodes()) {
        // A node whose parent key has no item yet becomes a top item, so parents must come before
        // their children in nodes().
        QTreeWidgetItem* parent = items.value(n.parent);
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        it->setText(0, n.text);
        it->setData(0, Qt::UserRole, n.key);
        // A repeated key replaces the hash entry; later children attach to the last item with that
        // key.
        items.insert(n.key, it);
    }
    for (auto* it : std::as_const(items))
        if (open.contains(it->data(0, Qt::UserRole).toString()) || !it->parent())
            it->setExpanded(true);
}

} // namespace records::frame
