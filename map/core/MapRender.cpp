/*
 * Paints the six layers of a Map_View onto a painter or an image, and also draws the selection,
 * panned pictures and the overview. Layers are drawn in drawing order: SNo from 1 upward, then by
 * index within one SNo. The view's spatial index supplies the features that meet a map rectangle,
 * and filtered features are skipped. forRings splits each feature's points into picture rings at
 * separators (x 0, with y -1 marking a hole). Labels come in a second pass over the whole picture,
 * so the threaded image path paints polygons in strips and adds the labels afterwards.
 */
#include "map/core/MapRender.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <thread>

namespace map {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

QColor Map_QColor(Map_Color c) {
    // Takes the bytes low first as red, green and blue, so No_Fill (-1) yields white. Callers that
    // treat it as no fill test for it first.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// Area centroid of a ring; the mean of its points when it has no area.
QPointF centroid(const QPolygonF& ring) {
    // a is twice the signed area, summed by the shoelace formula, and dividing by 3a cancels its
    // sign, so either winding works. Example: the square (0,0),(2,0),(2,2),(0,2) gives a = 8 and
    // cx = cy = 24, so the centroid is (1,1).
    double a = 0, cx = 0, cy = 0;
    const qsizetype n = ring.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& p = ring[i];
        const QPointF& q = ring[(i + 1) % n];
        const double c = p.x() * q.y() - q.x() * p.y();
        a += c;
        cx += (p.x() + q.x()) * c;
        cy += (p.y() + q.y()) * c;
    }
    if (std::abs(a) > 1e-9)
        return {cx / (3 * a), cy / (3 * a)};
    QPointF m;
    for (const QPointF& p : ring)
        m += p;
    // An empty ring returns (0,0) instead of dividing by zero.
    return n ? m / double(n) : m;
}

// Walks a feature's rings, handing each with its hole flag to `ring`. A
// point less than half a pixel from the one before adds nothing that can be
// seen and is left out (the ring's last point, its closing one, stays).
// `dy` moves the points up by that many pixels (a strip's top).
template <class Fn>
void forRings(const Map_View& view, const Map_Feature_Rec& f, QPolygonF& buf, Fn&& ring,
              double dy = 0) {
    buf.clear();
    bool first = true;
    const std::size_t n = f.Points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Map_Point& pt = f.Points[k];
        // A point with x 0 is a separator, not a vertex, and ends the ring gathered so far.
        if (pt.x != 0) {
            const QPointF q = view.toPicture(pt.x, pt.y) - QPointF(0, dy);
            // The point just before a separator is kept even when it is close, so the ring still
            // ends at its closing point.
            const bool closing = k + 1 < n && f.Points[k + 1].x == 0;
            if (!buf.isEmpty() && !closing) {
                const QPointF d = q - buf.constLast();
                // Manhattan distance in picture pixels: a step of (0.2, 0.2) measures 0.4 and is
                // dropped.
                if (std::abs(d.x()) + std::abs(d.y()) < 0.5)
                    continue;
            }
            buf.append(q);
            continue;
        }
        // A ring is handed on only when a separator ends it, and y -1 on that separator marks a
        // hole. Two separators in a row hand on nothing.
        if (!buf.isEmpty())
            ring(buf, pt.y == -1, first);
        // first is cleared at the first separator even if that separator closed no ring. Only the
        // ring ended by the first separator counts as first.
        first = false;
        buf.clear();
    }
}

} // namespace

namespace {

// The polygons of the shown layers whose boxes meet the map rectangle.
// `dy`: the painter's origin lies that many pixels down the picture (a
// strip); the points are moved rather than the painter, whose transform
// would cost every point a mapping of its own.
void drawPolygons(QPainter& p, const Map_View& view, const Render_Options& options,
                  std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top,
                  double dy = 0) {
    const Map_Layer_Table& table = view.table();
    p.setRenderHint(QPainter::Antialiasing, options.antialias);
    std::vector<int> found;
    QPolygonF buf;
    buf.reserve(256);
    // Drawing places go from 1 upward, and layers sharing a place go in index order, so a later
    // place paints over an earlier one. A layer whose SNo lies outside 1..Max_Draw_Order is never
    // drawn.
    for (int s = 1; s <= Max_Draw_Order; ++s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = table[i];
            if (!l.Display || l.SNo != s || l.Features.empty())
                continue;
            // Widths below 1 still draw a one-pixel outline.
            QPen pen(Map_QColor(l.ForeColor), std::max<int>(1, l.LineWidth));
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            const bool filled = l.BackColor != No_Fill;
            const QBrush fill = filled ? QBrush(Map_QColor(l.BackColor)) : QBrush(Qt::NoBrush);
            const QBrush hole(Qt::white);
            view.index().query(i, left, bottom, right, top, found);
            for (const int j : found) {
                const Map_Feature_Rec& f = l.Features[std::size_t(j)];
                if (Is_Feature_Filtered(l, f))
                    continue;
                forRings(
                    view, f, buf,
                    [&](const QPolygonF& ring, bool isHole, bool) {
                        // Holes are painted white only on filled layers; an unfilled layer draws a
                        // hole's outline like any other ring.
                        p.setBrush(filled && isHole ? hole : fill);
                        p.drawPolygon(ring);
                    },
                    dy);
            }
        }
}

// Labels over everything, each only where it covers none placed before:
// at the centroid of the feature's first ring, in drawing order.
void drawLabels(QPainter& p, const Map_View& view, const Render_Options& options) {
    const Map_Layer_Table& table = view.table();
    using Pt = bg::model::point<double, 2, bg::cs::cartesian>;
    using Bx = bg::model::box<Pt>;
    // Boxes of the labels already drawn. A new label is drawn only if its box meets none of them,
    // touching included, so earlier drawing places and lower indices win.
    bgi::rtree<Bx, bgi::quadratic<16>> placed;
    QFont font = options.labelFont;
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    // Scales the point size by labelDpi/dpi, so labels keep the pixel size they have at labelDpi.
    // With labelDpi 96 on a 192-dpi device, 10 pt becomes 5 pt.
    if (options.labelDpi > 0 && dpi > 0 && dpi != options.labelDpi && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * options.labelDpi / dpi);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetricsF fm(font, p.device());
    const QRectF seen(0, 0, view.pictureWidth(), view.pictureHeight());
    std::vector<int> found;
    QPolygonF buf;
    for (int s = 1; s <= Max_Draw_Order; ++s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = table[i];
            // A Note_No outside 1..3 would index past Note_Text, so such a layer gets no labels.
            if (!l.Display || !l.Note || l.SNo != s || l.Note_No < 1 || l.Note_No > 3)
                continue;
            // The whole view is queried, even when the polygons were drawn in strips, because
            // labels are placed once over the full picture.
            view.index().query(i, view.View_Left, view.View_Bottom, view.View_Right, view.View_Top,
                               found);
            for (const int j : found) {
                const Map_Feature_Rec& f = l.Features[std::size_t(j)];
                const QString& t = f.Note_Text[std::size_t(l.Note_No - 1)];
                if (t.isEmpty() || Is_Feature_Filtered(l, f))
                    continue;
                QPointF anchor;
                bool have = false;
                forRings(view, f, buf, [&](const QPolygonF& ring, bool, bool first) {
                    if (first) {
                        anchor = centroid(ring);
                        have = true;
                    }
                });
                if (!have)
                    continue;
                const double w = fm.horizontalAdvance(t), h = fm.height();
                // Centred horizontally on the anchor, with the box's top a quarter of the text
                // height above it.
                const QRectF r(anchor.x() - w * 0.5, anchor.y() - h * 0.25, w, h);
                // A label that lies wholly outside the picture takes no room from the others.
                if (!seen.intersects(r))
                    continue;
                const Bx b(Pt(r.left(), r.top()), Pt(r.right(), r.bottom()));
                if (placed.qbegin(bgi::intersects(b)) != placed.qend())
                    continue;
                placed.insert(b);
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t);
            }
        }
}

} // namespace

void Draw_Layers(QPainter& p, const Map_View& view, const Render_Options& options) {
    p.save();
    // Polygons first, then labels, so no fill covers a label. Save and restore leave the caller's
    // pen, brush and hints as they were.
    drawPolygons(p, view, options, view.View_Left, view.View_Bottom, view.View_Right,
                 view.View_Top);
    drawLabels(p, view, options);
    p.restore();
}

void Draw_Layers(QImage& image, const Map_View& view, const Render_Options& options, int threads) {
    constexpr std::size_t kFewFeatures = 16;
    threads = std::clamp(threads, 1, 16);
    const int rows = image.height();
    // A handful of features are drawn sooner than threads are started; a few
    // dozen seen close up cover the picture, and the strips share its pixels.
    if (threads > 1) {
        std::size_t inView = 0;
        std::vector<int> found;
        // Counting stops once kFewFeatures is reached. Features of hidden layers do not count, but
        // filtered ones do.
        for (int i = 0; i < Map_Layer_Count && inView < kFewFeatures; ++i)
            if (view.table()[i].Display) {
                view.index().query(i, view.View_Left, view.View_Bottom, view.View_Right,
                                   view.View_Top, found);
                inView += found.size();
            }
        if (inView < kFewFeatures)
            threads = 1;
    }
    // Each strip needs at least 32 rows, so 4 threads need 128 rows; otherwise one painter draws
    // everything.
    if (threads == 1 || rows < threads * 32) {
        QPainter p(&image);
        Draw_Layers(p, view, options);
        return;
    }
    // Horizontal strips of the one image, each painted by its own thread
    // with the features that meet it, in the same order: the result is the
    // picture a single pass draws.
    const qreal dpr = image.devicePixelRatio();
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k) {
        // Integer division makes the strips meet and cover every row: 1000 rows over 3 threads
        // give 0-333, 333-666 and 666-1000.
        const int y0 = rows * k / threads, y1 = rows * (k + 1) / threads;
        workers.emplace_back([&, y0, y1] {
            // This QImage constructor wraps the given memory without copying, so each strip paints
            // straight into its own rows of the image.
            QImage strip(image.bits() + qsizetype(y0) * image.bytesPerLine(), image.width(),
                         y1 - y0, image.bytesPerLine(), image.format());
            strip.setDevicePixelRatio(dpr);
            QPainter p(&strip);
            // Strip edges in picture coordinates are the row numbers divided by the device pixel
            // ratio: rows 400 to 800 at ratio 2 become 200 to 400.
            const double top = y0 / dpr, bottom = y1 / dpr;
            // The strip's map rectangle, a pixel wider for outlines.
            const double pad = 8;
            std::int32_t l, t, r, b;
            view.Screen_To_World(-pad, top - pad, l, t);
            view.Screen_To_World(view.pictureWidth() + pad, bottom + pad, r, b);
            // Passing top as dy shifts the points, so the strip's first row corresponds to picture
            // y top.
            drawPolygons(p, view, options, l, b, r, t, top);
        });
    }
    // Every strip is finished before the labels go on, because label placement needs the whole
    // picture.
    for (std::thread& w : workers)
        w.join();
    QPainter p(&image);
    drawLabels(p, view, options);
}

void Draw_Selected_Feature(QPainter& p, const Map_View& view, const Map_Feature_Rec& f) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor magenta(255, 0, 255);
    // The selection is drawn with a one-pixel magenta outline and a hatched magenta fill.
    p.setPen(QPen(magenta, 1));
    QBrush brush(magenta, Qt::BDiagPattern);
    QPolygonF buf;
    forRings(view, f, buf, [&](const QPolygonF& ring, bool isHole, bool) {
        if (isHole)
            brush = QBrush(Qt::white); // and so for the feature's further rings
        p.setBrush(brush);
        p.drawPolygon(ring);
    });
    p.restore();
}

bool Draw_Selection(QPainter& p, const Map_View& view, const QString& uid) {
    // Returns false when nothing is selected, the uid is not found, or its layer is hidden. A
    // filtered feature is still drawn.
    if (uid.isEmpty())
        return false;
    const Feature_Ref r = view.Find_Feature(uid);
    if (!r.valid() || !view.table()[r.layer].Display)
        return false;
    Draw_Selected_Feature(p, view, view.table()[r.layer].Features[std::size_t(r.feature)]);
    return true;
}

bool Labels_Shown(const Map_Layer_Table& table) {
    for (const Map_Layer_Rec& l : table.Layers)
        if (l.Display && l.Note)
            return true;
    return false;
}

QImage Pan_Picture(const QImage& old, QPoint shift, const Map_View& view,
                   const Render_Options& options) {
    // A new image with the old one's size and pixel ratio, filled white, onto which the old
    // picture is drawn at the shift.
    QImage img(old.size(), old.format());
    img.setDevicePixelRatio(old.devicePixelRatio());
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(QPointF(shift), old);
    // view must already describe the picture after the pan, because the open strips are turned
    // into map rectangles through it.
    const int w = view.pictureWidth(), h = view.pictureHeight();
    std::vector<QRect> open;
    // Example: a shift of (30, -20) on an 800×600 picture opens the left strip (0,0,30,600) and
    // the bottom strip (0,580,800,20). The corner they share is drawn twice.
    if (shift.x() > 0)
        open.emplace_back(0, 0, shift.x(), h);
    else if (shift.x() < 0)
        open.emplace_back(w + shift.x(), 0, -shift.x(), h);
    if (shift.y() > 0)
        open.emplace_back(0, 0, w, shift.y());
    else if (shift.y() < 0)
        open.emplace_back(0, h + shift.y(), w, -shift.y());
    for (const QRect& r : open) {
        p.save();
        p.setClipRect(r);
        // Features reaching into the strip, outlines included.
        const double pad = 8;
        std::int32_t l, t, rr, b;
        view.Screen_To_World(r.left() - pad, r.top() - pad, l, t);
        // QRect::right and QRect::bottom give the last pixel inside, hence the +1 to reach the
        // strip's far edge.
        view.Screen_To_World(r.right() + 1 + pad, r.bottom() + 1 + pad, rr, b);
        // Only polygons are drawn into the opened strips, not labels.
        drawPolygons(p, view, options, l, b, rr, t);
        p.restore();
    }
    return img;
}

int Draw_Threads() {
    // hardware_concurrency may report 0, which becomes 1; anything above 4 becomes 4.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

Map_Fit Overview_Fit(const Map_Layer_Table& table, int width, int height) {
    return Full_Extent_Fit(width, height, table.Extent);
}

void Draw_Overview(QPainter& p, const Map_Layer_Table& table, int width, int height) {
    const Map_Fit fit = Overview_Fit(table, width, height);
    const Map_Extent& e = table.Extent;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(Qt::NoBrush);
    QPolygonF ring;
    // Every shown, unfiltered feature is outlined in grey, in index order, without the spatial
    // index, fills, hole handling or drawing order.
    for (int i = 0; i < Map_Layer_Count; ++i) {
        const Map_Layer_Rec& l = table[i];
        if (!l.Display)
            continue;
        for (const Map_Feature_Rec& f : l.Features) {
            if (Is_Feature_Filtered(l, f))
                continue;
            ring.clear();
            for (const Map_Point& pt : f.Points) {
                if (pt.x != 0) {
                    // Converts map units to widget pixels with y flipped. With Min_X 10000000, a
                    // scale of 1000 and left 5, x 10050000 lands at 55.
                    ring.append({(pt.x - e.Min_X) / fit.scale + fit.left,
                                 (e.Max_Y - pt.y) / fit.scale + fit.top});
                } else if (!ring.isEmpty()) {
                    p.drawPolygon(ring);
                    ring.clear();
                }
            }
        }
    }
    p.restore();
}

} // namespace map
