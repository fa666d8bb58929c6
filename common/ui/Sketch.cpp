/*
 * Draws a sketch of point runs scaled into a box, and computes polygon centroids. drawSketch,
 * behind both public drawing functions, finds the points' extent, shrinks the box by margins,
 * picks one scale for both axes and centres the drawing along the shorter side, writing the
 * narrowed box back to the caller. It then joins consecutive points of each run with red lines and
 * labels and marks points from their Mark text. The centroid functions split each ring edge into a
 * rectangle and a triangle above y = 0 and merge their signed areas in two running totals.
 */
#include "common/ui/Sketch.h"

#include "common/AppState.h"
#include "common/CoordText.h"
#include "common/Runtime.h"

#include <QPainter>

#include <cmath>

namespace common {

namespace {

// Offsets of labels and crosses, given in twips at 15 per pixel.
constexpr double kLabelDx = 30.0 / 15.0;
constexpr double kLabelDy = 10.0 / 15.0;
// Half the length of each arm of a highlight cross, about 2.7 pixels.
constexpr double kCrossArm = 40.0 / 15.0;

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Grid and Text differ in the start values of the extent search and in how the painter's colour,
// weight and size are set and left.
enum class Style { Grid, Text };

// An X of -1 or 0 ends a run: the next point starts a new line without joining the last one.
bool isSeparator(std::int32_t x) {
    return x == -1 || x == 0;
}

void setBold(QPainter& p, bool bold) {
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
}

void setColour(QPainter& p, const QColor& c) {
    QPen pen = p.pen();
    pen.setColor(c);
    p.setPen(pen);
}

void printAt(QPainter& p, double x, double y, const QString& text) {
    p.drawText(QRectF(x, y, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
}

void drawSketch(QPainter& picture, const SketchArrays& points, SketchBox& box, int highlight,
                Style style) {
    const auto& X = points.X;
    const auto& Y = points.Y;
    const QStringList& M = points.Mark;
    // Only indexes present in all three arrays are drawn.
    const size_t n = std::min({X.size(), Y.size(), static_cast<size_t>(M.size())});

    // Extent of the points.
    double minX = style == Style::Grid ? 9999999.0 : 999999999.0;
    double minY = minX;
    // maxX and maxY start at 0; with no point at all minX keeps its start value, dx is negative
    // and the function returns below.
    double maxX = 0, maxY = 0;
    for (size_t i = 0; i < n; ++i) {
        if (isSeparator(X[i]))
            continue;
        minX = std::min(minX, static_cast<double>(X[i]));
        maxX = std::max(maxX, static_cast<double>(X[i]));
        minY = std::min(minY, static_cast<double>(Y[i]));
        maxY = std::max(maxY, static_cast<double>(Y[i]));
    }
    const double dx = maxX - minX;
    const double dy = maxY - minY;

    // Margins of one sixteenth, then centring along the shorter side.
    double left = box[0], top = box[1], right = box[2], bottom = box[3];
    const double w = right - left;
    const double h = bottom - top;
    // Example: box (0, 0, 160, 80) loses 10 and 5 on each side, leaving (10, 5, 150, 75), w2 = 140
    // and h2 = 70.
    left += CLng(w / 16.0);
    right -= CLng(w / 16.0);
    top += CLng(h / 16.0);
    bottom -= CLng(h / 16.0);
    const double w2 = right - left;
    const double h2 = bottom - top;
    // In these cases box is left unchanged.
    if (w2 <= 0 || h2 <= 0 || (dx <= 0 && dy <= 0) || dx < 0 || dy < 0)
        return; // no extent or no room: nothing to draw
    double s;
    // s is source units per pixel, the larger of the two ratios, so both axes fit. With dx = 1400
    // and dy = 300 in the example, 1400 / 140 = 10 beats 300 / 70, s = 10, the drawing is 30
    // pixels high, and top and bottom move in by (70 - 30) / 2 = 20, giving box (10, 25, 150, 55).
    if (dy / h2 < dx / w2) {
        s = dx / w2;
        const double m = CLng((h2 - dy / s) / 2.0);
        top += m;
        bottom -= m;
    } else {
        s = dy / h2;
        const double m = CLng((w2 - dx / s) / 2.0);
        left += m;
        right -= m;
    }
    box = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
           static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};

    // Y is flipped: maxY maps to top and minY to the bottom edge.
    auto map = [&](size_t i) {
        return QPointF(static_cast<double>(CLng((X[i] - minX) / s + left)),
                       static_cast<double>(CLng((dy - (Y[i] - minY)) / s + top)));
    };

    const bool showNo = App().Show_PointNo;
    QFont savedFont = picture.font();
    if (showNo) {
        QFont f = picture.font();
        f.setPointSizeF(7.5);
        picture.setFont(f);
        if (style == Style::Text)
            setColour(picture, kRed);
    }
    QPen linePen(kRed);
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    linePen.setWidth(0);

    bool havePrev = false;
    QPointF prev;
    size_t prevIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        if (isSeparator(X[i])) {
            havePrev = false;
            continue;
        }
        const QPointF pt = map(i);
        // The first point of a run only becomes the start of the next segment.
        if (!havePrev) {
            havePrev = true;
            prev = pt;
            prevIndex = i;
            continue;
        }
        // The text pen is kept and put back, so lines and crosses are red whatever colour the
        // labels use.
        const QPen textPen = picture.pen();
        picture.setPen(linePen);
        picture.drawLine(prev, pt);
        // Each label and cross belongs to the segment's start point, so the last point of a run
        // gets neither; a ring closed on its first point thus shows each corner once.
        const QString& mark = M[static_cast<qsizetype>(prevIndex)];
        const qsizetype r = mark.indexOf(QLatin1String(",R"));
        if (r >= 0 && highlight == 1) {
            picture.drawLine(QPointF(prev.x() - kCrossArm, prev.y()),
                             QPointF(prev.x() + kCrossArm, prev.y()));
            picture.drawLine(QPointF(prev.x(), prev.y() - kCrossArm),
                             QPointF(prev.x(), prev.y() + kCrossArm));
        }
        picture.setPen(textPen);
        if (showNo) {
            const double lx = prev.x() + kLabelDx;
            const double ly = prev.y() + kLabelDy;
            if (r >= 0) {
                // For a mark such as "12,R" the label is "12".
                const QString label = mark.left(r);
                if (highlight == 1) {
                    setColour(picture, kRed);
                    setBold(picture, true);
                    printAt(picture, lx, ly, label);
                    if (style == Style::Grid)
                        setColour(picture, kBlack);
                    setBold(picture, false);
                } else {
                    printAt(picture, lx, ly, label);
                }
            } else {
                // Grid style sets red bold here and does not undo it; only a highlighted ",R"
                // label turns the pen back to black and normal weight.
                if (style == Style::Grid) {
                    setColour(picture, kRed);
                    setBold(picture, true);
                }
                printAt(picture, lx, ly, mark);
            }
        }
        prev = pt;
        prevIndex = i;
    }
    // Grid style puts back the point size found on entry; Text style leaves 12 points. Colour and
    // weight stay as the last label left them.
    if (showNo) {
        if (style == Style::Grid) {
            QFont f = picture.font();
            f.setPointSizeF(savedFont.pointSizeF());
            picture.setFont(f);
        } else {
            QFont f = picture.font();
            f.setPointSizeF(12);
            picture.setFont(f);
        }
    }
}

} // namespace

void Draw_AreaSketch(QPainter& picture, const SketchArrays& points, SketchBox& box,
                     int highlight) {
    drawSketch(picture, points, box, highlight, Style::Grid);
}

void Draw_AreaSketch2(QPainter& picture, const SketchArrays& points, SketchBox& box,
                      int highlight) {
    drawSketch(picture, points, box, highlight, Style::Text);
}

void Add_Centroid(double px, double py, double pa, Centroid_Acc& acc) {
    // A part whose area cancels the total would divide by zero, so it is dropped.
    if (std::fabs(pa + acc.Area) < 1e-6)
        return;
    const double total = pa + acc.Area;
    // An area-weighted mean: adding a part at (3, 0) of area 1 to a total at (0, 0) of area 2
    // gives X = 1 and area 3.
    acc.X = (px * pa + acc.X * acc.Area) / total;
    acc.Y = (py * pa + acc.Y * acc.Area) / total;
    acc.Area = total;
}

void Add_EdgeCentroid(double x1, double y1, double x2, double y2, Centroid_Acc& positive,
                      Centroid_Acc& negative) {
    // A vertical edge encloses no area with the axis.
    if (std::fabs(x1 - x2) < 1e-6)
        return;
    Centroid_Acc& acc = x2 > x1 ? positive : negative;
    // The strip under the edge is a rectangle of height y1 centred at the edge's middle and y1 /
    // 2, plus the triangle (x1, y1), (x2, y1), (x2, y2) with its centroid at the mean of those
    // corners; both areas carry the sign of x2 - x1.
    Add_Centroid((x1 + x2) / 2.0, y1 / 2.0, (x2 - x1) * y1, acc);
    Add_Centroid((x1 + 2.0 * x2) / 3.0, (2.0 * y1 + y2) / 3.0, (x2 - x1) * (y2 - y1) / 2.0, acc);
}

std::optional<XY_Pair> Get_PolyCentroid(int n, const std::vector<XY_Pair>& points) {
    // Only edges between given points count, so the ring needs its first point repeated at the end
    // to close.
    n = std::min<int>(n, static_cast<int>(points.size()));
    if (n < 2)
        return std::nullopt;
    Centroid_Acc p, q;
    for (int i = 0; i + 1 < n; ++i)
        Add_EdgeCentroid(points[static_cast<size_t>(i)].X, points[static_cast<size_t>(i)].Y,
                         points[static_cast<size_t>(i) + 1].X, points[static_cast<size_t>(i) + 1].Y,
                         p, q);
    // q.Area is negative, so the sum is the ring's signed area. For (0,0), (1,0), (1,1), (0,1),
    // (0,0) only the edge from (1,1) to (0,1) adds area, -1 at (0.5, 0.5), and the centroid is
    // (0.5, 0.5).
    const double area = p.Area + q.Area;
    if (std::fabs(area) < 1e-12 || !std::isfinite(area))
        return std::nullopt;
    return XY_Pair{(p.X * p.Area + q.X * q.Area) / area, (p.Y * p.Area + q.Y * q.Area) / area};
}

} // namespace common
