#include "map/core/MapRender.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>

namespace map {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

QColor Map_QColor(Map_Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// Area centroid of a ring; the mean of its points when it has no area.
QPointF centroid(const QPolygonF& ring) {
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
    return n ? m / double(n) : m;
}

struct Label {
    QPointF anchor;
    const QString* text;
};

// Walks a feature's rings, handing each with its hole flag to `ring`.
template <class Fn> void forRings(const Map_View& view, const Map_Feature_Rec& f, QPolygonF& buf, Fn&& ring) {
    buf.clear();
    bool first = true;
    for (const Map_Point& pt : f.Points) {
        if (pt.x != 0) {
            buf.append(view.toPicture(pt.x, pt.y));
            continue;
        }
        if (!buf.isEmpty())
            ring(buf, pt.y == -1, first);
        first = false;
        buf.clear();
    }
}

} // namespace

void Draw_Layers(QPainter& p, const Map_View& view, const Render_Options& options) {
    const Map_Layer_Table& table = view.table();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, options.antialias);
    std::vector<Label> labels;
    std::vector<int> found;
    QPolygonF buf;
    buf.reserve(256);
    for (int s = 1; s <= Max_Draw_Order; ++s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = table[i];
            if (!l.Display || l.SNo != s || l.Features.empty())
                continue;
            QPen pen(Map_QColor(l.ForeColor), std::max<int>(1, l.LineWidth));
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            const bool filled = l.BackColor != No_Fill;
            const QBrush fill = filled ? QBrush(Map_QColor(l.BackColor)) : QBrush(Qt::NoBrush);
            const QBrush hole(Qt::white);
            const bool withLabel = l.Note && l.Note_No >= 1 && l.Note_No <= 3;
            view.index().query(i, view.View_Left, view.View_Bottom, view.View_Right, view.View_Top, found);
            for (const int j : found) {
                const Map_Feature_Rec& f = l.Features[std::size_t(j)];
                if (Is_Feature_Filtered(l, f))
                    continue;
                forRings(view, f, buf, [&](const QPolygonF& ring, bool isHole, bool first) {
                    p.setBrush(filled && isHole ? hole : fill);
                    p.drawPolygon(ring);
                    if (first && withLabel) {
                        const QString& t = f.Note_Text[std::size_t(l.Note_No - 1)];
                        if (!t.isEmpty())
                            labels.push_back({centroid(ring), &t});
                    }
                });
            }
        }

    // Labels over everything, each only where it covers none placed before.
    if (!labels.empty()) {
        using Pt = bg::model::point<double, 2, bg::cs::cartesian>;
        using Bx = bg::model::box<Pt>;
        bgi::rtree<Bx, bgi::quadratic<16>> placed;
        p.setFont(options.labelFont);
        p.setPen(Qt::black);
        const QFontMetricsF fm(options.labelFont, p.device());
        const QRectF seen(0, 0, view.pictureWidth(), view.pictureHeight());
        for (const Label& lb : labels) {
            const double w = fm.horizontalAdvance(*lb.text), h = fm.height();
            const QRectF r(lb.anchor.x() - w * 0.5, lb.anchor.y() - h * 0.25, w, h);
            if (!seen.intersects(r))
                continue;
            const Bx b(Pt(r.left(), r.top()), Pt(r.right(), r.bottom()));
            if (placed.qbegin(bgi::intersects(b)) != placed.qend())
                continue;
            placed.insert(b);
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, *lb.text);
        }
    }
    p.restore();
}

void Draw_Selected_Feature(QPainter& p, const Map_View& view, const Map_Feature_Rec& f) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor magenta(255, 0, 255);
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
