/*
 * Draws the shell's pictures with QPainter instead of loading image files. One helper paints a
 * gradient map sheet with nine wavy contour rings and a faint grid, and both the splash and the
 * five background pictures use it. The seed argument shifts the rings' centre and phase, so each
 * background class gets a slightly different pattern. Toolbar icons are 32-pixel glyphs picked by
 * key, and the login icon reuses one of them.
 */
#include "shell/Artwork.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace shell::artwork {

namespace {

// Contour-like lines over a gradient: a map sheet in soft colours.
void paintMapSheet(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, int seed) {
    // The gradient runs diagonally, from the top-left corner to the bottom-right corner.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255, 70), 1.2);
    p.setPen(pen);
    const double w = r.width(), h = r.height();
    for (int ring = 1; ring <= 9; ++ring) {
        QPainterPath path;
        // The centre sits right of the middle, at 0.57 to 0.67 of the width depending on
        // sin(seed). For example, seed 2 gives sin ≈ 0.909, so cx ≈ 0.665·w.
        const double cx = w * (0.62 + 0.05 * std::sin(seed)), cy = h * 0.55;
        // 73 points at 5° steps run from 0 to 2π, and the sine term has the same value at both
        // ends, so each ring closes on its first point.
        for (int i = 0; i <= 72; ++i) {
            const double a = i * M_PI / 36.0;
            const double rad =
                ring * std::min(w, h) * 0.055 * (1.0 + 0.18 * std::sin(3 * a + seed + ring * 0.4));
            const QPointF pt(cx + rad * 1.5 * std::cos(a), cy + rad * std::sin(a));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.drawPath(path);
    }
    QPen grid(QColor(255, 255, 255, 35), 1);
    p.setPen(grid);
    // The steps are a twelfth of the width and a ninth of the height. The loops stop before the
    // right and bottom edges, so only the left and top edges get a line.
    for (double x = r.left(); x < r.right(); x += w / 12)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y = r.top(); y < r.bottom(); y += h / 9)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

} // namespace

QPixmap splashPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    // The splash uses one fixed blue pair and seed 2. The gradient fill covers the whole pixmap,
    // so no separate fill is needed.
    paintMapSheet(p, pm.rect(), QColor(40, 90, 150), QColor(120, 170, 210), 2);
    return pm;
}

QPixmap backgroundPicture(int index, const QSize& size) {
    static const QColor tops[5] = {
        {54, 94, 138}, {48, 98, 140}, {44, 100, 136}, {40, 96, 132}, {36, 92, 128}};
    static const QColor bottoms[5] = {
        {150, 188, 214}, {160, 196, 220}, {170, 204, 226}, {176, 208, 228}, {182, 212, 232}};
    // An index outside 0–4 takes the nearest class, so -1 draws class 0 and 7 draws class 4. The
    // seed passed on is i + 1, from 1 to 5.
    const int i = std::clamp(index, 0, 4);
    QPixmap pm(size);
    QPainter p(&pm);
    paintMapSheet(p, pm.rect(), tops[i], bottoms[i], i + 1);
    return pm;
}

// A key not matched below returns a fully transparent 32-pixel icon.
QIcon toolbarIcon(const QString& key) {
    // Flat glyphs of one size and palette, drawn at 32 px.
    QPixmap pm(32, 32);
    // A new QPixmap's contents are undefined, so it is cleared first to keep the icon's corners
    // see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(38, 84, 140), fill(214, 229, 246), accent(230, 160, 40);
    p.setPen(QPen(ink, 1.6));
    if (key == QLatin1String("Management")) {
        // A map sheet with a zoning outline.
        p.setBrush(fill);
        p.drawRect(QRectF(4, 5, 24, 22));
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF(
            {QPointF(9, 21), QPointF(11, 10), QPointF(20, 9), QPointF(24, 17), QPointF(17, 23)}));
    } else if (key == QLatin1String("REPORT")) {
        p.setBrush(fill);
        p.drawRect(QRectF(5, 4, 22, 24));
        for (int y = 10; y <= 22; y += 6)
            p.drawLine(QPointF(5, y), QPointF(27, y));
        p.drawLine(QPointF(13, 4), QPointF(13, 28));
    } else if (key == QLatin1String("DATA")) {
        // This draws a database cylinder: the body rectangle, then the bottom ellipse. A pen-less
        // rectangle then hides the ellipse's upper arc, the side lines are redrawn, and the top
        // ellipse goes last so it covers the body's top edge.
        p.setBrush(fill);
        p.drawRect(QRectF(6, 8, 20, 17));
        p.drawEllipse(QRectF(6, 21, 20, 7));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6.8, 20, 18.4, 4.5));
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(6, 8), QPointF(6, 24.5));
        p.drawLine(QPointF(26, 8), QPointF(26, 24.5));
        p.drawEllipse(QRectF(6, 4, 20, 7));
    } else if (key == QLatin1String("SYSSET")) {
        p.setBrush(fill);
        QPolygonF gear;
        // 16 vertices every 22.5° alternate between radius 13.5 and 10.5 around (16,16), which
        // gives eight teeth.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double r = (i % 2) ? 10.5 : 13.5;
            gear << QPointF(16 + r * std::cos(a), 16 + r * std::sin(a));
        }
        p.drawPolygon(gear);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    } else if (key == QLatin1String("EXIT")) {
        p.setBrush(fill);
        p.drawRect(QRectF(5, 4, 14, 24));
        // This draws a door rectangle with a red arrow leaving it to the right.
        p.setPen(QPen(QColor(190, 60, 50), 2.4));
        p.drawLine(QPointF(13, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
    } else if (key == QLatin1String("help")) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(17);
        p.setFont(f);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    }
    return QIcon(pm);
}

QIcon loginIcon() {
    // The dialog shows the program's own icon, not a message-box symbol.
    return toolbarIcon(QStringLiteral("Management"));
}

} // namespace shell::artwork
