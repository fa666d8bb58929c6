// Small pieces the record windows' forms share: the pages' gradient, the
// text of a one-line or several-line box, and a tree control mirroring a
// node list.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QTreeWidget;
class QVBoxLayout;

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

// The sketch rows of a basic page: the caption "区域简图" and the check box
// "显示拐点号" on one line, the sketch (named "AreaSketch") under them. The
// check box (named "CheckNote") is returned for the window to connect.
QCheckBox* addSketchRows(QVBoxLayout* v, QWidget* page, QWidget* sketch);

// Rebuilds the tree control from the node list; the branches that were
// open stay open and the top nodes are opened. Emits no signals.
void mirrorTree(QTreeWidget* tree, const TreeNodes& nodes);

} // namespace records::frame
