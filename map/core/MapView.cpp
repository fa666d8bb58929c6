/*
 * Keeps the map picture's view state and changes it for each tool step. The canvas is the picture
 * enlarged by Zoom_Level / 10. Pan_X and Pan_Y place the picture's window on that canvas, and the
 * fit from Full_Extent_Fit maps the table's extent onto the unzoomed picture. Each step sets zoom,
 * canvas and pan in that order and ends with Prepare_Draw, which renews the fit and then the map
 * window seen. Hit tests ask the per-layer R-trees of Map_Index for candidate boxes before any
 * polygon test, and the selection shared between windows lives in one static record.
 */
#include "map/core/MapView.h"

#include "common/Runtime.h"
#include "map/core/MapGeometry.h"

#include <QtGlobal>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>

namespace map {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using common::CInt;

// 20 twips, the smallest band that is not a click, in pixels.
constexpr double kBandMinimum = 20.0 / 15.0;

} // namespace

// One record for the whole program, made on the first call; every caller gets the same object.
Map_Selection& Map_Select() {
    static Map_Selection s;
    return s;
}

bool Is_Feature_Filtered(const Map_Layer_Rec& l, const Map_Feature_Rec& f) {
    if (!l.Filter_Flag)
        return false;
    // Only positions present in both filter lists are checked, and the loop also stops at the
    // feature's own Attr_Text length, so positions a feature has no attribute for never hide it.
    const std::size_t n = std::min<std::size_t>(l.Filter_Active.size(), std::size_t(l.Filter_Allowed.size()));
    for (std::size_t k = 0; k < n && k < f.Attr_Text.size(); ++k) {
        if (!l.Filter_Active[k])
            continue;
        // The allowed text is read as entries separated by 、, and wrapping both sides in the
        // separator lets only whole entries match: with allowed A、B the value B passes, while AB
        // is hidden.
        const QString allowed = u'、' + l.Filter_Allowed[qsizetype(k)] + u'、';
        if (!allowed.contains(u'、' + f.Attr_Text[k] + u'、'))
            return true;
    }
    return false;
}

// ---- index -----------------------------------------------------------------

using Point = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Entry = std::pair<Box, int>;
using Tree = bgi::rtree<Entry, bgi::rstar<16>>;

// One R-tree per layer, in layer index order, each entry holding a feature's box and its index in
// that layer's Features.
struct Map_Index::Impl {
    std::array<Tree, Map_Layer_Count> trees;
};

Map_Index::Map_Index() : d(std::make_unique<Impl>()) {}
Map_Index::~Map_Index() = default;
Map_Index::Map_Index(Map_Index&&) noexcept = default;
Map_Index& Map_Index::operator=(Map_Index&&) noexcept = default;

void Map_Index::build(const Map_Layer_Table& table) {
    for (int i = 0; i < Map_Layer_Count; ++i) {
        std::vector<Entry> entries;
        const auto& fs = table[i].Features;
        entries.reserve(fs.size());
        for (int j = 0; j < int(fs.size()); ++j) {
            const Map_Feature_Rec& f = fs[std::size_t(j)];
            // Features without points get no entry, so queries and hit tests never return them.
            if (f.Points.empty())
                continue;
            entries.emplace_back(Box(Point(f.Min_X, f.Min_Y), Point(f.Max_X, f.Max_Y)), j);
        }
        // The range constructor builds each tree at once from all entries; the stored indices are
        // positions in Features at build time, so build must run again after a layer's features
        // change.
        d->trees[std::size_t(i)] = Tree(entries.begin(), entries.end()); // packed
    }
}

void Map_Index::query(int layer, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2, std::vector<int>& out) const {
    out.clear();
    // The corners may come in either order. A point query passes the same point twice, giving an
    // empty box that still meets every box it lies in or on.
    const Box b(Point(std::min(x1, x2), std::min(y1, y2)), Point(std::max(x1, x2), std::max(y1, y2)));
    for (auto it = d->trees[std::size_t(layer)].qbegin(bgi::intersects(b));
         it != d->trees[std::size_t(layer)].qend(); ++it)
        out.push_back(it->second);
    // The tree yields hits in its own order; sorting restores feature order, so Hit_Test_Feature
    // tries the lowest index first.
    std::sort(out.begin(), out.end());
}

// ---- fit and transforms ----------------------------------------------------------

Map_Fit Full_Extent_Fit(double width, double height, const Map_Extent& e) {
    // sw and sh are 90 % of the rounded size, and left and top are a twentieth of those. For 1000
    // by 500 this gives sw 900, sh 450, left 45 and top 22 (22.5 rounded half to even).
    const double SW = common::RoundHalfEven(width), SH = common::RoundHalfEven(height);
    const double sw = SW - common::RoundHalfEven(SW / 10), sh = SH - common::RoundHalfEven(SH / 10);
    Map_Fit fit;
    fit.left = common::RoundHalfEven(sw / 20);
    fit.top = common::RoundHalfEven(sh / 20);
    const double extX = double(e.Max_X) - e.Min_X, extY = double(e.Max_Y) - e.Min_Y;
    // With no room the fit keeps scale 1 and the margin offsets.
    if (sw <= 0 || sh <= 0)
        return fit;
    if (extX <= 0 && extY <= 0) {
        // A single point (or nothing): one unit per pixel around the middle.
        fit.scale = 1;
        fit.left = common::RoundHalfEven(SW / 2);
        fit.top = common::RoundHalfEven(SH / 2);
        return fit;
    }
    // The side needing more map units per pixel sets the scale, and the other side is centred. For
    // an extent of 9000 by 900 in the example, 900/450 = 2 is less than 9000/900 = 10, so scale is
    // 10 and top is round((450 - 90) / 2 + 22) = 202. An extent with one zero side also lands here
    // and takes the other side, so nothing divides by zero.
    if (extY / sh < extX / sw) {
        fit.scale = float(extX / sw);
        fit.top = common::RoundHalfEven((sh - extY / fit.scale) / 2 + fit.top);
    } else {
        fit.scale = float(extY / sh);
        fit.left = common::RoundHalfEven((sw - extX / fit.scale) / 2 + fit.left);
    }
    return fit;
}

void Map_View::setCanvas() {
    // Level 10 gives the picture size, and level 25 gives 2.5 times it.
    Canvas_Width = CInt(m_width * 0.1 * Zoom_Level);
    Canvas_Height = CInt(m_height * 0.1 * Zoom_Level);
}

void Map_View::Prepare_Draw(bool reset) {
    const Map_Extent& e = m_table->Extent;
    // The fit depends only on picture size and extent, so it is renewed on every step. Callers set
    // zoom and pan before this call; only reset puts them back.
    const Map_Fit fit = Full_Extent_Fit(m_width, m_height, e);
    if (reset) {
        Zoom_Level = 10;
        Pan_X = Pan_Y = 0;
        Canvas_Width = Last_Pic_Width = m_width;
        Canvas_Height = Last_Pic_Height = m_height;
    }
    Fit_Left = CInt(fit.left);
    Fit_Top = CInt(fit.top);
    // Screen_To_World reads the scale in thousandths from Fit_Scale, while toPicture reads
    // m_scale, m_min_x and m_max_y.
    Fit_Scale = fit.scale * 1000;
    m_scale = fit.scale;
    m_min_x = e.Min_X;
    m_max_y = e.Max_Y;
    // Last, because the view window derives from the fit, zoom and pan just set.
    Calc_View_Window();
}

void Map_View::Screen_To_World(double x, double y, std::int32_t& mx, std::int32_t& my) const {
    const double z = Zoom_Level * 0.1;
    const double s = Fit_Scale * 0.001;
    // Inverse of toPicture: adding the pan gives the canvas point, and dividing by the zoom factor
    // and removing the fit offset gives the unzoomed picture point. The scale then turns that into
    // map units from the extent's left edge. Y is measured down from Max_Y, so map Y grows
    // upwards.
    mx = CInt(((Pan_X + x) / z - Fit_Left) * s + m_table->Extent.Min_X);
    my = CInt(m_table->Extent.Max_Y - ((Pan_Y + y) / z - Fit_Top) * s);
}

void Map_View::Calc_View_Window() {
    // Because map Y grows upwards, View_Top ends up the larger Y.
    Screen_To_World(0, 0, View_Left, View_Top);
    Screen_To_World(m_width, m_height, View_Right, View_Bottom);
}

// ---- tool steps -----------------------------------------------------------------

bool Map_View::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    // Without an earlier picture, at level 10 or without a canvas there is nothing to keep, so the
    // new size gets the full extent.
    if (Last_Pic_Width == 0 || Zoom_Level == 10 || Canvas_Width == 0 || Canvas_Height == 0) {
        Prepare_Draw(true);
        return true;
    }
    // The canvas keeps its width.
    const std::int32_t z = CInt(10.0 * Canvas_Width / width);
    // For a canvas 2000 wide and a new width 800, z is 25. A picture wider than the canvas gives z
    // under 10 and falls back to the full extent.
    if (z < 10) {
        Prepare_Draw(true);
        return true;
    }
    // The old picture centre as a share of the old canvas, read before setCanvas replaces it. The
    // pan then puts the same share at the new centre, never left of or above the canvas edge.
    const double rx = (Last_Pic_Width * 0.5 + Pan_X) / Canvas_Width;
    const double ry = (Last_Pic_Height * 0.5 + Pan_Y) / Canvas_Height;
    Zoom_Level = std::min(z, Max_Zoom_Level);
    setCanvas();
    Pan_X = std::max(0, CInt(rx * Canvas_Width - width * 0.5));
    Pan_Y = std::max(0, CInt(ry * Canvas_Height - height * 0.5));
    Last_Pic_Width = width;
    Last_Pic_Height = height;
    Prepare_Draw(false);
    return false;
}

void Map_View::Zoom_In_At(double x, double y) {
    // The level rises first, but Canvas_Width keeps the old canvas until setCanvas, so rx and ry
    // are the click's share of the old canvas. Example: level 10, canvas 1000, pan 0 and x 500
    // give rx 0.5, level 15 and canvas 1500, so Pan_X = 750 - 500 = 250 and the point stays under
    // x.
    Zoom_Level = std::min(CInt(Zoom_Level * 1.5), Max_Zoom_Level);
    const float rx = float((x + Pan_X) / Canvas_Width), ry = float((y + Pan_Y) / Canvas_Height);
    setCanvas();
    Pan_X = CInt(rx * double(Canvas_Width) - x);
    Pan_Y = CInt(ry * double(Canvas_Height) - y);
    Prepare_Draw(false);
}

void Map_View::Zoom_In_Band(const QRectF& band, double x, double y) {
    const double bw = band.width(), bh = band.height();
    if (bw < kBandMinimum || bh < kBandMinimum) {
        Zoom_In_At(x, y);
        return;
    }
    const double SW = m_width, SH = m_height;
    // The band side that is larger against the picture sets the level, so the whole band fits into
    // 80 % of the picture. For a 1000 by 500 picture at level 10 and a 200 by 50 band, 500/50 = 10
    // exceeds 1000/200 = 5, so z = 1 × 10 × 5 × 0.8 = 40.
    const std::int32_t z = float(SH / bh) > float(SW / bw)
                               ? CInt((Canvas_Width / SW) * 10 * (SW / bw) * 0.8)
                               : CInt((Canvas_Height / SH) * 10 * (SH / bh) * 0.8);
    if (z < 10) {
        Prepare_Draw(true);
        return;
    }
    // The band's centre keeps its place in the picture, as Zoom_In_At's point does; it is not
    // moved to the middle.
    const double cx = band.left() + bw * 0.5, cy = band.top() + bh * 0.5;
    const double rx = (cx + Pan_X) / Canvas_Width, ry = (cy + Pan_Y) / Canvas_Height;
    Zoom_Level = std::min(z, Max_Zoom_Level);
    setCanvas();
    Pan_X = CInt(rx * Canvas_Width - cx);
    Pan_Y = CInt(ry * Canvas_Height - cy);
    Prepare_Draw(false);
}

void Map_View::Zoom_Out_At(double x, double y) {
    // Level 14 gives 9.33, under 10, so the view goes back to the full extent rather than to a
    // canvas smaller than the picture.
    const std::int32_t z = CInt(Zoom_Level / 1.5);
    if (z < 10) {
        Prepare_Draw(true);
        return;
    }
    const float rx = float((x + Pan_X) / Canvas_Width), ry = float((y + Pan_Y) / Canvas_Height);
    Zoom_Level = z;
    setCanvas();
    // Unlike zooming in, the pan is held at 0 or more, since a smaller canvas can put the point's
    // place before the canvas edge.
    Pan_X = std::max(0, CInt(rx * double(Canvas_Width) - x));
    Pan_Y = std::max(0, CInt(ry * double(Canvas_Height) - y));
    Prepare_Draw(false);
}

QPointF Map_View::Clamp_Drag(QPointF o) const {
    // A positive offset drags the picture right or down and lowers the pan, up to Pan_X. A
    // negative offset may reach the canvas left past the picture's right or bottom. Canvas 1500,
    // picture 1000 and pan 250 allow -250 to 250. The std::min keeps the lower bound at or below
    // the upper one, as std::clamp needs.
    const double minX = -(double(Canvas_Width) - Last_Pic_Width - Pan_X);
    const double minY = -(double(Canvas_Height) - Last_Pic_Height - Pan_Y);
    o.setX(std::clamp(o.x(), std::min(minX, double(Pan_X)), double(Pan_X)));
    o.setY(std::clamp(o.y(), std::min(minY, double(Pan_Y)), double(Pan_Y)));
    return o;
}

void Map_View::Pan_By(QPointF offset) {
    const QPointF o = Clamp_Drag(offset);
    Pan_X = CInt(Pan_X - o.x());
    Pan_Y = CInt(Pan_Y - o.y());
    Prepare_Draw(false);
}

bool Map_View::Arrow_Key(int key) {
    // Steps are 1 % of the picture. Left and Up move the window towards the canvas's right and
    // bottom, and Right and Down move it back. A step leaving the canvas is refused, so at level
    // 10 every arrow is refused.
    const double stepX = Last_Pic_Width * 0.01, stepY = Last_Pic_Height * 0.01;
    switch (key) {
    case Qt::Key_Left:
        if (Pan_X + Last_Pic_Width + stepX > Canvas_Width)
            return false;
        Pan_X = CInt(Pan_X + stepX);
        break;
    case Qt::Key_Up:
        if (Pan_Y + Last_Pic_Height + stepY > Canvas_Height)
            return false;
        Pan_Y = CInt(Pan_Y + stepY);
        break;
    case Qt::Key_Right:
        if (Pan_X - stepX < 0)
            return false;
        Pan_X = CInt(Pan_X - stepX);
        break;
    case Qt::Key_Down:
        if (Pan_Y - stepY < 0)
            return false;
        Pan_Y = CInt(Pan_Y - stepY);
        break;
    // Any other key changes nothing but still redraws and returns true.
    default:
        break;
    }
    Prepare_Draw(false);
    return true;
}

void Map_View::Pan_To_Overview(double left, double top, double eyeScale) {
    // Dividing by eyeScale gives the corner in the unzoomed picture, and the zoom factor turns
    // that into canvas pan: left 30, eyeScale 0.2 and level 20 give 30 / 0.2 × 2 = 300.
    Pan_X = CInt(left / eyeScale * Zoom_Level * 0.1);
    Pan_Y = CInt(top / eyeScale * Zoom_Level * 0.1);
    Prepare_Draw(false);
}

// ---- features ----------------------------------------------------------------

Feature_Ref Map_View::Hit_Test_Feature(std::int32_t mx, std::int32_t my) const {
    std::vector<int> found;
    // From the top of the drawing order down: layers placed at 7 to 10 are
    // drawn, so they can be hit too.
    for (int s = Max_Draw_Order; s >= 1; --s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = (*m_table)[i];
            // Layers with SNo outside 1 to 10 are never hit. Among layers sharing an SNo, the
            // lower index is tried first.
            if (l.SNo != s || !l.Display || l.Features.empty())
                continue;
            m_index->query(i, mx, my, mx, my, found);
            // Candidates come in ascending order, so within a layer the lowest index passing the
            // filter, box and polygon tests wins.
            for (const int j : found) {
                const Map_Feature_Rec& f = l.Features[std::size_t(j)];
                if (!Is_Feature_Filtered(l, f) &&
                    Point_In_Rect(f.Min_X, f.Min_Y, f.Max_X, f.Max_Y, mx, my) &&
                    Point_In_Polygon(f, mx, my))
                    return {i, j};
            }
        }
    return {};
}

Feature_Ref Map_View::Find_Feature(const QString& uid) const {
    // An empty key finds nothing, so features without a key never match.
    if (uid.isEmpty())
        return {};
    for (int i = 0; i < Map_Layer_Count; ++i) {
        const auto& fs = (*m_table)[i].Features;
        for (int j = 0; j < int(fs.size()); ++j)
            if (fs[std::size_t(j)].UID == uid)
                return {i, j};
    }
    return {};
}

void Map_View::Zoom_To_Feature(const Map_Feature_Rec& f) {
    const Map_Extent& e = m_table->Extent;
    const double w = std::abs(double(f.Max_X) - f.Min_X), h = std::abs(double(f.Max_Y) - f.Min_Y);
    const double extX = double(e.Max_X) - e.Min_X, extY = double(e.Max_Y) - e.Min_Y;
    // A feature without width and height (or an extent without) keeps the
    // full extent; a line zooms along its one side.
    double z;
    // The level is the extent's size over the feature's on the feature's relatively larger side,
    // times 10. For an extent of 10000 by 5000 and a feature of 500 by 100, 100/5000 is less than
    // 500/10000, so width decides and z = 10000 × 10 / 500 = 200.
    if (w <= 0 && h <= 0)
        z = 0;
    else if (extY > 0 && (w <= 0 || extX <= 0 || h / extY >= w / extX))
        z = extY * 10 / h;
    else
        z = extX > 0 ? extX * 10 / w : 0;
    const std::int32_t level = std::min(CInt(z), Max_Zoom_Level);
    // A feature at least as large as the extent, or one without size, gives a level under 10 and
    // the full extent.
    if (level < 10) {
        Prepare_Draw(true);
        return;
    }
    Zoom_Level = level;
    setCanvas();
    // toPicture reads the fit and the pan, so the fit is renewed for the new level and the pan
    // zeroed first. The centre then comes out as its place on the whole canvas.
    Prepare_Draw(false);
    Pan_X = Pan_Y = 0;
    const double cx = CInt(Var_Min(f.Min_X, f.Max_X) + w * 0.5);
    const double cy = CInt(Var_Min(f.Min_Y, f.Max_Y) + h * 0.5);
    const QPointF p = toPicture(cx, cy);
    // The pan puts that place at the picture's middle, never left of or above the canvas edge.
    Pan_X = std::max(0, CInt(p.x() - m_width * 0.5));
    Pan_Y = std::max(0, CInt(p.y() - m_height * 0.5));
    Last_Pic_Width = m_width;
    Last_Pic_Height = m_height;
    // Run again so the view window follows the new pan.
    Prepare_Draw(false);
}

} // namespace map
