/*
 * Turns the rows of the mining grid into a RingSet. Each run of point rows that ends in a ring-end
 * row becomes a Mine_Ring_Rec whose points are in degrees × kRingUnit. Build_Rings computes each
 * closed ring's area with Get_Ring_Area and then gives the closed rings colours from red to green;
 * Fill_Legend makes one legend row per record. The remaining functions are the drawing's geometry.
 * Rotate_Ring and rotate2d turn the plan, Tilt_Height tilts heights, and Tran_Real_To_Screen_XY
 * applies the ViewTransform that the drawing writes.
 */
#include "gridgraph/Rings.h"

#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "gridgraph/MineCoordText.h"

#include <cmath>

namespace gridgraph {

namespace {

// Value of a cell: the number of a numeric text (thousands commas allowed),
// else the leading number.
double cellNumber(const QString& t) {
    if (const auto v = common::ToNumber(QStringView(t)))
        return *v;
    return common::Val(t);
}

} // namespace

// Starts with one empty record and adds each point row to the last one. A ring-end row closes it
// and opens a new record unless it is the last data row (rows 1 .. rows−2). Example: points,
// points, points, "*", points, points gives two records but a Ring_Count of 1, because the
// trailing points stay unclosed.
RingSet Build_Rings(CellTable& grid) {
    RingSet set;
    set.Mine_Rings.emplace_back();
    int points = 0;
    double zoneWidth = 0;
    const int last = grid.rows() - 2;
    for (int r = 1; r <= last; ++r) {
        Mine_Ring_Rec& ring = set.Mine_Rings.back();
        if (!isRingEndRow(grid, r)) {
            ring.Point_Nos.append(grid.text(r, col::PointNo).trimmed());
            double x = cellNumber(grid.text(r, col::X));
            double y = cellNumber(grid.text(r, col::Y));
            // A y that lies inside a zone band is treated as plane coordinates and turned into
            // degrees with that band's width. zoneWidth remembers the band last used and is not
            // reset between rings.
            const double band = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
            if (band > 0) {
                const auto p = common::planeToDegreeQuiet(band, {x, y});
                x = p.X;
                y = p.Y;
                zoneWidth = band;
            } else if (y < 1000) {
                if (x < 1000)
                    x = common::DMS_To_Degree(common::CStr(x));
                y = common::DMS_To_Degree(common::CStr(y));
                zoneWidth = 6;
            } else {
                ring.Plane_Unconverted = true;
            }
            ring.Point_X.push_back(x * kRingUnit);
            ring.Point_Y.push_back(y * kRingUnit);
            ++points;
        } else {
            // Point_Count counts the point rows since the previous ring end.
            ring.Point_Count = points;
            ring.Start_Elev = static_cast<float>(cellNumber(grid.text(r, col::X)));
            ring.End_Elev = static_cast<float>(cellNumber(grid.text(r, col::Y)));
            // The grid is changed here: an empty kind cell becomes "1" before the kind is read, so
            // Ring_Kind is 1 for it.
            if (grid.text(r, col::Kind).trimmed().isEmpty())
                grid.setText(r, col::Kind, QStringLiteral("1"));
            ring.Ring_Kind = common::CInt(cellNumber(grid.text(r, col::Kind)));
            ring.Body_Mark = grid.text(r, col::Mark);
            ring.Ring_Area = Get_Ring_Area(ring, points, zoneWidth);
            ++set.Ring_Count;
            if (r != last) {
                set.Mine_Rings.emplace_back();
                points = 0;
            }
        }
    }
    // Only the first Ring_Count records are coloured; an unfinished last record keeps black. Red
    // falls and green rises by 255/Ring_Count. Example: 3 rings give a step of 85, producing
    // (255,0), (170,85) and (85,170). With more than 255 rings the step is 0, so every ring is
    // red.
    if (set.Ring_Count > 0) {
        int red = 255, green = 0;
        const int step = 255 / set.Ring_Count;
        for (int i = 0; i < set.Ring_Count; ++i) {
            set.Mine_Rings[static_cast<size_t>(i)].Ring_Color =
                qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), 0);
            green += step;
            red -= step;
        }
    }
    return set;
}

// Covers every record, so Index is the vector position and every ring starts out shown with "√".
// Example: an elevation of 12.5f is written as "12.5".
std::vector<LegendRow> Fill_Legend(const RingSet& rings) {
    std::vector<LegendRow> rows;
    for (size_t i = 0; i < rings.Mine_Rings.size(); ++i) {
        const auto& r = rings.Mine_Rings[i];
        LegendRow row;
        row.Mark = QStringLiteral("√");
        // Single-precision values, written with the digits they hold.
        row.Elev = QString::number(r.Start_Elev, 'g', 7) + QLatin1Char(',') +
                   QString::number(r.End_Elev, 'g', 7);
        row.Area = common::Format(static_cast<double>(r.Ring_Area), QStringLiteral("0.000#"));
        row.Color = r.Ring_Color;
        row.Index = QString::number(i);
        rows.push_back(row);
    }
    return rows;
}

// Shoelace area in km², since every coordinate is divided by 1000 first: a square of 1000 m sides
// gives 1. Fewer than three usable points give 0, and so does a non-finite result.
float Get_Ring_Area(const Mine_Ring_Rec& ring, int pointCount, double zoneWidth) {
    const int n = std::min<int>(pointCount, static_cast<int>(ring.Point_X.size()));
    if (n < 3)
        return 0;
    // A zone width of 0 reaches here for points outside every zone band;
    // such points are plane metres already and are measured as they are.
    const bool plane =
        ring.Plane_Unconverted || !(zoneWidth == 1.5 || zoneWidth == 3 || zoneWidth == 6);
    std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = ring.Point_X[static_cast<size_t>(i)] / kRingUnit;
        const double y = ring.Point_Y[static_cast<size_t>(i)] / kRingUnit;
        // Only rings flagged Plane_Unconverted are measured as metres. Unflagged points are
        // projected from degrees, with zone width 6 whenever the given width is not 1.5, 3 or 6.
        if (plane && ring.Plane_Unconverted) {
            a[static_cast<size_t>(i)] = x / 1000;
            b[static_cast<size_t>(i)] = y / 1000;
        } else {
            const auto p = common::Degree_To_Plane({x, y}, plane ? 6.0 : zoneWidth);
            a[static_cast<size_t>(i)] = p.X / 1000;
            b[static_cast<size_t>(i)] = p.Y / 1000;
        }
    }
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, closing the polygon.
        const size_t k = static_cast<size_t>(i), k1 = static_cast<size_t>((i + 1) % n);
        sum += a[k] * b[k1] - a[k1] * b[k];
    }
    const double area = std::fabs(sum / 2);
    return std::isfinite(area) ? static_cast<float>(area) : 0.0f;
}

double Get_Distance(double x1, double y1, double x2, double y2) {
    return std::fabs(std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1)));
}

// Example: "120.3045" gives 120 + 30/60 + 45/3600 = 120.5125. "120.3" is padded to "120.3000" and
// gives 120.5. Digits after the fourth decimal are ignored, and text without a dot is read as a
// plain number.
double Get_Divi_Degree(QString& text) {
    if (text.isEmpty())
        return 0;
    const auto dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return common::Val(text);
    while (text.size() - dot - 1 < 4)
        text += QLatin1Char('0');
    const double deg = common::Val(text.left(dot));
    const double min = common::Val(text.mid(dot + 1, 2));
    const double sec = common::Val(text.mid(dot + 3, 2));
    return deg + min / 60 + sec / 3600;
}

// Rotates (x, y) about (cx, cy); a positive angle turns clockwise when y points up. Example: (1,0)
// about the origin with angle π/2 becomes (0,−1). The angle and centre are read, never changed.
void rotate2d(double& x, double& y, double& angle, double& cx, double& cy) {
    const double dx = x - cx, dy = y - cy;
    x = dx * std::cos(angle) + dy * std::sin(angle) + cx;
    y = -dx * std::sin(angle) + dy * std::cos(angle) + cy;
}

// px counts from World_MinX. py is measured upward from View_Bottom, because screen y grows
// downward. A non-finite result becomes 0, and other results are clamped to ±1e9 before the cast.
void Tran_Real_To_Screen_XY(const ViewTransform& v, int& x, int& y) {
    const double px = (x - v.World_MinX) * static_cast<double>(v.View_ScaleX);
    const double py = static_cast<double>(v.View_Bottom) -
                      (y - v.World_MinY) * static_cast<double>(v.View_ScaleY);
    auto toInt = [](double d) {
        if (!std::isfinite(d))
            return 0;
        return static_cast<int>(std::clamp(common::RoundHalfEven(d), -1.0e9, 1.0e9));
    };
    x = toInt(px);
    y = toInt(py);
}

// Copies min(Point_Count, sizes) points, counting a negative Point_Count as 0, and turns them.
// Example: turnAngle 90 turns the ring by 45°.
void Rotate_Ring(const Mine_Ring_Rec& ring, int turnAngle, double cx, double cy,
                 std::vector<double>& xs, std::vector<double>& ys) {
    const size_t n = std::min({static_cast<size_t>(std::max(ring.Point_Count, 0)),
                               ring.Point_X.size(), ring.Point_Y.size()});
    xs.assign(ring.Point_X.begin(), ring.Point_X.begin() + static_cast<std::ptrdiff_t>(n));
    ys.assign(ring.Point_Y.begin(), ring.Point_Y.begin() + static_cast<std::ptrdiff_t>(n));
    double angle = turnAngle * 0.5 * 3.141592653 / 180;
    for (size_t i = 0; i < n; ++i)
        rotate2d(xs[i], ys[i], angle, cx, cy);
}

// Treats (x, h) as a point, rotates it by −tiltAngle degrees about (cx, cy), and returns the new
// second coordinate. drawVertical passes the turned plan y as x and World_MidY as cy.
double Tilt_Height(double x, float h, double cx, double cy, int tiltAngle) {
    double y = h;
    double angle = -tiltAngle * 3.141592653 / 180;
    rotate2d(x, y, angle, cx, cy);
    return y;
}

} // namespace gridgraph
