// The overlap diagram FrmMapCheck: a right and the areas that it overlaps,
// drawn from their coordinate texts, with a layer list and zoom and pan tools.
#pragma once

#include "checktool/ui/CheckWindowLogic.h"

#include <QDialog>
#include <QPointF>
#include <QRectF>

#include <vector>

class QTreeWidget;

namespace checktool {

// Rings of a coordinate text in decimal degrees (x longitude, y latitude);
// empty when the text cannot be read.
std::vector<std::vector<QPointF>> diagramRings(const QString& text, bool miningLayout);

class DiagramCanvas;

class FrmMapCheck : public QDialog {
    Q_OBJECT
public:
    FrmMapCheck(std::vector<CheckAreaRec> areas, QWidget* parent = nullptr);
    enum Tool { Pointer = 0, ZoomIn = 1, ZoomOut = 2, Pan = 3 };
    void setTool(Tool t);
    Tool tool() const { return m_tool; }
    void reset();
    QTreeWidget* BGlist = nullptr;
    DiagramCanvas* MinePic = nullptr;

private:
    Tool m_tool = Pointer;
};

void showOverlapDiagram(QWidget* parent, const std::vector<CheckAreaRec>& areas);

} // namespace checktool
