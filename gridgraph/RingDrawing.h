// Drawing of the rings on the control's drawing surface: the horizontal
// projection (outlines in plan) and the vertical projection (prisms between
// the start and end elevations, turned and tilted).
#pragma once

#include <QSize>

class QPainter;

namespace gridgraph {

class GridGraphModel;

// Draws the model's rings on a square surface of the given pixel size.
// Returns false, drawing nothing at all, when there are no rings or the
// legend does not hold one row per ring. Writes the model's transform in
// the vertical projection.
bool Draw_Rings(QPainter& p, const QSize& surface, GridGraphModel& m);

} // namespace gridgraph
