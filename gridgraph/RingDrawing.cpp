/*
 * Draws the rings of a GridGraphModel onto a painter, either as plan outlines or as prisms that
 * are turned and tilted. Draw_Rings clears the surface to white and computes one Extents over all
 * rings: the point bounding box, the elevation range, and a box centre for each ring. It hands a
 * copy of that Extents to drawHorizontal or drawVertical, which pad the box into a view and map
 * world points to pixels. A ring is drawn only when its legend row in BGlist carries "√".
 * drawVertical writes the model's transform before any point goes through Tran_Real_To_Screen_XY.
 * Point-number layouts sit in a function-static cache that lasts between redraws.
 */
#include "gridgraph/RingDrawing.h"

#include "common/Runtime.h"
#include "gridgraph/GridGraphModel.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace gridgraph {

namespace {

// Running bounds gathered by extentsOf, plus one centre per ring in ring order, so centres[i]
// belongs to Mine_Rings[i]. When no point is seen at all, maxX stays below minX, and extentsOf
// treats that as the empty case.
struct Extents {
    double minX = 90000000, minY = 90000000, minE = 90000000;
    double maxX = 0, maxY = 0, maxE = -90000000;
    std::vector<QPointF> centres;
};

// Walks the first Ring_Count records and reads min(Point_Count, Point_X.size()) points of each.
// Only rings whose start and end elevations differ widen minE/maxE. A ring's centre is the
// midpoint of its own bounding box, not its centroid: points (2,4) and (6,8) give (4,6). A ring
// with no points gets the centre (0,0).
Extents extentsOf(const RingSet& set) {
    Extents e;
    bool anyElev = false;
    for (int i = 0; i < set.Ring_Count; ++i) {
        const auto& r = set.Mine_Rings[static_cast<size_t>(i)];
        if (r.Start_Elev != r.End_Elev) {
            for (float z : {r.Start_Elev, r.End_Elev}) {
                e.minE = std::min(e.minE, static_cast<double>(z));
                e.maxE = std::max(e.maxE, static_cast<double>(z));
            }
            anyElev = true;
        }
        double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
        const int n = std::min<int>(r.Point_Count, static_cast<int>(r.Point_X.size()));
        for (int j = 0; j < n; ++j) {
            const double x = r.Point_X[static_cast<size_t>(j)],
                         y = r.Point_Y[static_cast<size_t>(j)];
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
            bx0 = std::min(bx0, x);
            bx1 = std::max(bx1, x);
            by0 = std::min(by0, y);
            by1 = std::max(by1, y);
        }
        e.centres.emplace_back(n > 0 ? (bx0 + bx1) / 2 : 0, n > 0 ? (by0 + by1) / 2 : 0);
    }
    if (!anyElev) {
        // No ring with a height: every body is flat at its own elevation.
        e.minE = e.maxE = set.Ring_Count > 0 ? set.Mine_Rings[0].Start_Elev : 0;
    }
    // This is the no-point case. The box collapses to the origin, so drawHorizontal sees a zero
    // width and height instead of a negative span.
    if (e.maxX < e.minX) {
        e.minX = e.maxX = 0;
        e.minY = e.maxY = 0;
    }
    return e;
}

// The first legend row whose Index text equals the ring number decides whether the ring is shown.
// A ring with no legend row is hidden.
bool shown(const GridGraphModel& m, int ringIndex) {
    const QString idx = QString::number(ringIndex);
    for (const auto& row : m.BGlist)
        if (row.Index == idx)
            return row.Mark == QStringLiteral("√");
    return false;
}

// Laid-out labels are kept between redraws: shaping the same point numbers
// again on every repaint is what a long ring would otherwise spend its time on.
const QStaticText& staticText(const QString& text, const QFont& font) {
    static QHash<QString, QStaticText> cache;
    static QFont cachedFont;
    // Entries are keyed by text alone, so the whole cache is dropped when the font changes:
    // layouts prepared for another font would carry its metrics. The 50000 cap bounds memory by
    // clearing everything at once.
    if (cachedFont != font || cache.size() > 50000) {
        cache.clear();
        cachedFont = font;
    }
    auto it = cache.find(text);
    if (it == cache.end()) {
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        // The text is laid out once with an identity transform; drawStaticText then only places it
        // at the point.
        st.prepare(QTransform(), font);
        it = cache.insert(text, st);
    }
    // The reference points into the static hash. The caller draws with it at once, before any
    // later call can insert into the cache or clear it.
    return *it;
}

// Pads the shorter side of the box to the longer one and adds 1/8 of the longer side as a margin
// at each end, so the world box is square. Example: w=80 and h=40 take the else branch. X gets 10
// at each end, giving 100, and Y gets 20+10 at each end, giving 100. The y axis is flipped because
// screen y grows downward. e arrives by value, so the padding stays local.
void drawHorizontal(QPainter& p, const QSize& size, GridGraphModel& m, Extents e) {
    double w = e.maxX - e.minX, h = e.maxY - e.minY;
    // All points on one spot give w=h=0. Using 1 keeps sx and sy finite. If only one side is zero,
    // the other side's padding covers it.
    if (w <= 0 && h <= 0)
        w = h = 1;
    if (w <= h) {
        e.minY -= h / 8;
        e.maxY += h / 8;
        e.minX -= (h - w) / 2 + h / 8;
        e.maxX += (h - w) / 2 + h / 8;
    } else {
        e.minX -= w / 8;
        e.maxX += w / 8;
        e.minY -= (w - h) / 2 + w / 8;
        e.maxY += (w - h) / 2 + w / 8;
    }
    const double sx = size.width() / (e.maxX - e.minX);
    const double sy = size.height() / (e.maxY - e.minY);
    auto map = [&](double x, double y) { return QPointF((x - e.minX) * sx, (e.maxY - y) * sy); };
    // The circles keep their size on the screen at every zoom.
    const double radius = std::max(size.width() / (2.0 * m.Zoom_Percent), 1.0);

    const QFontMetricsF fm(p.font());
    for (int i = 0; i < m.rings.Ring_Count; ++i) {
        if (!shown(m, i))
            continue;
        const auto& r = m.rings.Mine_Rings[static_cast<size_t>(i)];
        const int n = std::min<int>(r.Point_Count, static_cast<int>(r.Point_X.size()));
        const QColor colour = QColor::fromRgb(r.Ring_Color);
        // Every ring is drawn alike, whatever its kind: one-pixel solid lines.
        p.setPen(QPen(colour, 0));
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        poly.reserve(n);
        for (int j = 0; j < n; ++j)
            poly << map(r.Point_X[static_cast<size_t>(j)], r.Point_Y[static_cast<size_t>(j)]);
        // With fewer than two points no outline is drawn, but the point circles and numbers below
        // are still drawn.
        if (n >= 2)
            p.drawPolygon(poly);
        // The mark is centred on the ring's box centre from extentsOf. Both loops run over
        // Ring_Count, so centres holds an entry for every i.
        if (m.options.drawMarks && !r.Body_Mark.isEmpty()) {
            const QPointF c =
                map(e.centres[static_cast<size_t>(i)].x(), e.centres[static_cast<size_t>(i)].y());
            const QSizeF ts = fm.size(Qt::TextSingleLine, r.Body_Mark);
            p.drawText(
                QRectF(c.x() - ts.width() / 2, c.y() - ts.height() / 2, ts.width(), ts.height()),
                Qt::AlignCenter, r.Body_Mark);
        }
        if (m.options.drawPointNos) {
            p.setPen(QPen(colour, 0));
            p.setBrush(colour);
            // Every point gets its number (top left corner at the point) and
            // its circle, point 0 included.
            std::vector<QRectF> dots;
            dots.reserve(static_cast<size_t>(n));
            for (int j = 0; j < n; ++j) {
                // The circles reuse the mapped outline points, so they sit exactly on the polygon
                // corners.
                const QPointF& pt = poly[j];
                dots.emplace_back(pt.x() - radius, pt.y() - radius, 2 * radius, 2 * radius);
                // QStringList::value returns an empty string for an index it lacks, so a point
                // without a number gets only its circle.
                const QString no = r.Point_Nos.value(j);
                if (!no.isEmpty())
                    p.drawStaticText(pt, staticText(no, p.font()));
            }
            // Circles of a pixel or two are drawn as dots in one go.
            if (radius < 2) {
                p.drawRects(dots.data(), static_cast<int>(dots.size()));
            } else {
                for (const auto& d : dots)
                    p.drawEllipse(d);
            }
            p.setBrush(Qt::NoBrush);
        }
    }
}

// Line segments in one pen, each distinct segment drawn once.
class SegmentBatch {
public:
    // Orders the endpoints so that a–b and b–a give the same key: smaller x first, then smaller y.
    // Example: (5,1)-(2,3) is stored as (2,3)-(5,1). The other endpoint is picked by address,
    // which also works when a equals b. Only the first insertion of a key appends a line, so lines
    // keep the order in which they were first seen.
    void add(const QPoint& a, const QPoint& b) {
        const QPoint& p = a.x() < b.x() || (a.x() == b.x() && a.y() <= b.y()) ? a : b;
        const QPoint& q = &p == &a ? b : a;
        const Key k{p.x(), p.y(), q.x(), q.y()};
        if (m_seen.insert(k).second)
            m_lines.emplace_back(p, q);
    }
    // All distinct segments go out in a single drawLines call, in the current pen.
    void draw(QPainter& painter) const {
        if (!m_lines.empty())
            painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
    }

private:
    struct Key {
        int x1, y1, x2, y2;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // Mixes the four coordinates by multiply and xor. A collision only costs time, because the
        // set still compares whole keys with operator==.
        size_t operator()(const Key& k) const {
            size_t h = static_cast<size_t>(k.x1) * 0x9E3779B97F4A7C15ULL;
            for (int v : {k.y1, k.x2, k.y2})
                h = (h ^ static_cast<size_t>(v)) * 0x100000001B3ULL;
            return h;
        }
    };
    std::unordered_set<Key, KeyHash> m_seen;
    std::vector<QLine> m_lines;
};

// A non-finite value becomes 0. Other values are rounded with common::RoundHalfEven and clamped to
// ±1e9 before the cast, so the cast stays within int range.
int roundInt(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(common::RoundHalfEven(v), -1.0e9, 1.0e9));
}

// Pads X by 1/8 of its width at each end. If the width is at most the height range, each end of
// the elevation range gets 1.5·hE; otherwise the range is widened to the width and given the same
// 1/8 margin. Example: wX=100 and hE=20 give a world width of 125 and a world height of
// 20+2·52.5=125. The view scales add one more margin term, and View_Bottom is 0.9 of the surface
// width, measured upward.
void drawVertical(QPainter& p, const QSize& size, GridGraphModel& m, Extents e) {
    double wX = e.maxX - e.minX;
    const double hE = e.maxE - e.minE;
    // All points share one x. The elevation range, or 1, then stands in as the width so the scales
    // stay finite.
    if (wX <= 0)
        wX = std::max(hE, 1.0);
    e.minX -= wX / 8;
    e.maxX += wX / 8;
    if (wX <= hE) {
        e.minE -= 1.5 * hE;
        e.maxE += 1.5 * hE;
    } else {
        e.minE -= (wX - hE) / 2 + wX / 8;
        e.maxE += (wX - hE) / 2 + wX / 8;
    }
    // The turn is about the centre of the padded X range and the unpadded Y range. The same cy is
    // later passed to Tilt_Height.
    const double cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
    // Written into the model before the screen lambda reads it; every screen point of this call
    // goes through these values.
    auto& t = m.transform;
    t.World_Width = e.maxX - e.minX;
    t.World_Height = e.maxE - e.minE;
    t.World_MinX = e.minX;
    t.World_MinY = e.minE;
    t.World_MidY = t.World_MinY + t.World_Height / 2;
    t.View_ScaleX = static_cast<float>(size.width() / (t.World_Width + wX / 8));
    t.View_ScaleY = static_cast<float>(size.height() / (t.World_Height + 1.5 * hE));
    t.View_Bottom = static_cast<float>(size.width() * 0.9);

    // The grey falls from 200 by 50/(legend rows+1) per ring index. Example: with 4 rows the step
    // is 10, so ring 0 is grey 200 and ring 3 is grey 170.
    const float greyStep = 50.0f / static_cast<float>(m.BGlist.size() + 1);
    std::vector<double> xs, ys;
    // Rings are drawn in legend order, not ring order. Index is parsed from text, so it is
    // range-checked before use.
    for (const auto& row : m.BGlist) {
        const int i = row.Index.toInt();
        if (row.Mark != QStringLiteral("√") || i < 0 || i >= m.rings.Ring_Count)
            continue;
        const auto& r = m.rings.Mine_Rings[static_cast<size_t>(i)];
        Rotate_Ring(r, m.Turn_Angle, cx, cy, xs, ys);
        const int n = static_cast<int>(xs.size());
        if (n < 2)
            continue;
        // Finds the indices of the largest and smallest turned x. Because the tests use >= and <=,
        // ties go to the later index.
        int iMax = 0, iMin = 0;
        double vMax = 0, vMin = 900000000;
        for (int j = 0; j < n; ++j) {
            if (xs[static_cast<size_t>(j)] >= vMax) {
                vMax = xs[static_cast<size_t>(j)];
                iMax = j;
            }
            if (xs[static_cast<size_t>(j)] <= vMin) {
                vMin = xs[static_cast<size_t>(j)];
                iMin = j;
            }
        }
        // Splits the ring at its two x-extremes into two chains that both run from lo to hi. Inner
        // walks lo..hi; outer walks lo down to 0, then n−1 down to hi. Example: n=6, lo=1, hi=4
        // give inner 1,2,3,4 and outer 1,0,5,4.
        const int lo = std::min(iMax, iMin), hi = std::max(iMax, iMin);
        std::vector<int> inner, outer;
        for (int j = lo; j <= hi; ++j)
            inner.push_back(j);
        for (int j = lo; j >= 0; --j)
            outer.push_back(j);
        for (int j = n - 1; j >= hi; --j)
            outer.push_back(j);
        if (hi == lo)
            outer = {lo};
        // Picks the chain that faces the viewer. When the extremes are neighbours, inner holds
        // only two points, so the neighbouring point's y decides. Otherwise inner is in front when
        // its mean turned y is below the ring's mean. The front chain is drawn later, over the
        // back.
        bool innerFront;
        if (hi - lo == 1) {
            if (lo >= 1)
                innerFront = !(ys[static_cast<size_t>(lo - 1)] < ys[static_cast<size_t>(lo)]);
            else
                innerFront =
                    !(hi + 1 < n && ys[static_cast<size_t>(hi + 1)] < ys[static_cast<size_t>(hi)]);
        } else {
            double meanInner = 0, meanAll = 0;
            for (int j : inner)
                meanInner += ys[static_cast<size_t>(j)];
            meanInner /= static_cast<double>(inner.size());
            for (double y : ys)
                meanAll += y;
            meanAll /= n;
            innerFront = meanInner < meanAll;
        }
        const auto& front = innerFront ? inner : outer;
        const auto& back = innerFront ? outer : inner;

        // x is the rounded turned x. y is the turned y tilted at elevation z about (cy,
        // World_MidY). Both then go through the view transform.
        auto screen = [&](int j, float z) {
            int x = roundInt(xs[static_cast<size_t>(j)]);
            int y = roundInt(
                Tilt_Height(ys[static_cast<size_t>(j)], z, cy, t.World_MidY, m.Tilt_Angle));
            Tran_Real_To_Screen_XY(t, x, y);
            return QPoint(x, y);
        };
        // Runs along the chain at the start elevation, then back along it at the end elevation,
        // and repeats the first point. A chain of c points therefore gives 2c+1 vertices.
        auto wall = [&](const std::vector<int>& chain) {
            QPolygon poly;
            for (int j : chain)
                poly << screen(j, r.Start_Elev);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                poly << screen(*it, r.End_Elev);
            poly << poly.front();
            return poly;
        };
        const QPolygon backWall = wall(back), frontWall = wall(front);
        QPolygon top;
        for (int j = 0; j < n; ++j)
            top << screen(j, r.Start_Elev);
        top << top.front();

        const int g = std::clamp(roundInt(200 - i * greyStep), 0, 255);
        const QColor colour = QColor::fromRgb(r.Ring_Color);
        p.setPen(QPen(colour, 0));
        const QBrush fill = m.options.transparent ? QBrush(Qt::NoBrush) : QBrush(QColor(g, g, g));
        p.setBrush(fill);
        // backWall[k] and backWall[u−k−1] are the same chain point at the two elevations. Example:
        // c=3 gives u=6, so vertex 0 pairs with 5 and vertex 1 with 4. Each k spans one side face
        // between chain points k and k+1.
        const int c = static_cast<int>(back.size()), u = 2 * c;
        if (m.options.transparent) {
            // Unfilled faces are their four edges; on a small surface thousands
            // of them fall onto the same pixels, so each segment is drawn once.
            SegmentBatch edges;
            for (int k = 0; k + 1 < c; ++k) {
                edges.add(backWall[k], backWall[k + 1]);
                edges.add(backWall[u - k - 1], backWall[u - k - 2]);
                edges.add(backWall[k], backWall[u - k - 1]);
                edges.add(backWall[k + 1], backWall[u - k - 2]);
            }
            edges.draw(p);
        } else {
            // Skips a face only when its four corners equal those of the face just before it.
            // previous is read only from k=1 on, after it has been written.
            QPoint previous[4];
            for (int k = 0; k + 1 < c; ++k) {
                const QPoint face[5] = {backWall[k], backWall[u - k - 1], backWall[u - k - 2],
                                        backWall[k + 1], backWall[k]};
                if (k > 0 && std::equal(face, face + 4, previous))
                    continue; // the same pixels as the face just drawn
                std::copy(face, face + 4, previous);
                p.drawPolygon(face, 5);
            }
        }
        // The front wall's filled outline shows only its perimeter, so its inner vertical edges
        // are drawn after it as a deduplicated batch.
        p.drawPolygon(frontWall);
        const int cf = static_cast<int>(front.size()), uf = 2 * cf;
        SegmentBatch verticals;
        for (int k = 0; k + 1 < cf; ++k)
            verticals.add(frontWall[k], frontWall[uf - k - 1]);
        verticals.draw(p);
        // The top face is drawn last, filled with the ring colour unless the drawing is
        // transparent, and covers the walls beneath it.
        p.setBrush(m.options.transparent ? QBrush(Qt::NoBrush) : QBrush(colour));
        p.drawPolygon(top);
    }
}

} // namespace

// Nothing, not even the white background, is painted before the check passes. shown() and
// drawVertical look rings up by number in the legend, so they depend on one legend row per ring.
bool Draw_Rings(QPainter& p, const QSize& surface, GridGraphModel& m) {
    if (m.rings.Ring_Count == 0 || m.rings.Ring_Count != static_cast<int>(m.BGlist.size()))
        return false;
    p.fillRect(QRect(QPoint(0, 0), surface), Qt::white);
    const Extents e = extentsOf(m.rings);
    if (m.options.horizontal)
        drawHorizontal(p, surface, m, e);
    else
        drawVertical(p, surface, m, e);
    return true;
}

} // namespace gridgraph
