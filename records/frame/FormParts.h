// Small pieces the record windows' forms share: the pages' gradient, the
// text of a one-line or several-line box, and a tree control mirroring a
// node list.
#pragma once

#include <QString>
#include <QWidget>

class QTreeWidget;

namespace records::frame {

class TreeNodes;

// Paints the pages' gradient (white at the top to light green at the bottom).
void paintPageGradient(QWidget* page);

// A record window's page, painted with the pages' gradient.
class GradientPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The text of a QLineEdit or QPlainTextEdit; "" for any other widget.
QString textOf(QWidget* box);
// Sets it; an equal text is left alone so the cursor stays where it is.
void setTextOf(QWidget* box, const QString& text);

// Rebuilds the tree control from the node list; the branches that were
// open stay open and the top nodes are opened. Emits no signals.
void mirrorTree(QTreeWidget* tree, const TreeNodes& nodes);

} // namespace records::frame
