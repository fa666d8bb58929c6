// The small boundary sketch of the record windows, drawn from a sketch's
// points (CoordText.h) into its box, and the polygon centroid that the map
// uses to place a feature's label.
#pragma once

#include "common/CoordText.h"
#include "common/Coordinates.h"

#include <optional>
#include <vector>

class QPainter;

namespace common {

// Draws points read from a grid (1/10,000 degree) into the painter, whose
// coordinates are the units of box (pixels); narrows box to the drawing.
// highlight 1 draws crosses and bold labels for ",R" points. The painter's
// font and pen colour stand for the picture's font and fore colour and keep
// what the drawing leaves in them.
void Draw_AreaSketch(QPainter& picture, const SketchArrays& points, SketchBox& box, int highlight);
// The same for points read from a mining text (1/1,000,000 degree).
void Draw_AreaSketch2(QPainter& picture, const SketchArrays& points, SketchBox& box,
                      int highlight);

// A running total: centroid X, Y and signed area.
struct Centroid_Acc {
    double X = 0;
    double Y = 0;
    double Area = 0;
};

// Merges a part (centroid and area) into a total; nothing when the two
// areas cancel out.
void Add_Centroid(double px, double py, double pa, Centroid_Acc& acc);
// Adds the signed area between an edge and y = 0 to the total of its
// direction (positive: towards larger X).
void Add_EdgeCentroid(double x1, double y1, double x2, double y2, Centroid_Acc& positive,
                      Centroid_Acc& negative);
// Centroid of a ring closed by its points (last point equal to the first).
// nullopt for a ring without area (fewer than two points, collinear points).
std::optional<XY_Pair> Get_PolyCentroid(int n, const std::vector<XY_Pair>& points);

} // namespace common
