/*
 * Draws the record toolbar pictures in code on a 32 by 32 transparent pixmap. A trailing "A" picks
 * the grey palette, and the rest of the key picks the picture. A key matching none of the branches
 * gives a fully transparent icon.
 */
#include "records/frame/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace records::frame {

QIcon recordToolIcon(const QString& key) {
    const bool inactive = key.endsWith(QLatin1Char('A'));
    // Example: "保存A" gives base "保存" drawn in the inactive colours.
    const QString base = inactive ? key.left(key.size() - 1) : key;
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Ink outlines, fill paints the bodies and accent marks the arrows, crosses and lens; each has
    // a grey variant.
    const QColor ink = inactive ? QColor(150, 150, 150) : QColor(38, 84, 140);
    const QColor fill = inactive ? QColor(228, 228, 228) : QColor(214, 229, 246);
    const QColor accent = inactive ? QColor(175, 175, 175) : QColor(200, 60, 50);
    // This pen outlines every shape until a branch sets a thicker accent pen.
    p.setPen(QPen(ink, 1.8));
    if (base == QStringLiteral("保存")) {
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.setBrush(ink);
        p.drawRect(QRectF(10, 18, 12, 9));
    } else if (base == QStringLiteral("撤单")) {
        p.setBrush(fill);
        p.drawRect(QRectF(7, 4, 16, 22));
        p.setPen(QPen(accent, 3));
        p.drawLine(QPointF(14, 14), QPointF(27, 27));
        p.drawLine(QPointF(27, 14), QPointF(14, 27));
    } else if (base == QStringLiteral("查找")) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(5, 5, 15, 15));
        p.setPen(QPen(ink, 3.5));
        p.drawLine(QPointF(18, 18), QPointF(27, 27));
    } else if (base == QStringLiteral("退出")) {
        p.setBrush(fill);
        p.drawRect(QRectF(6, 4, 14, 24));
        p.setPen(QPen(accent, 2.5));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
    } else if (base == QStringLiteral("读盘")) {
        // A disk with an arrow into the window.
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 12, 18, 16));
        p.setBrush(ink);
        p.drawEllipse(QRectF(11, 18, 4, 4));
        p.setPen(QPen(accent, 2.5));
        p.drawLine(QPointF(22, 4), QPointF(22, 16));
        p.drawLine(QPointF(17, 11), QPointF(22, 16));
        p.drawLine(QPointF(27, 11), QPointF(22, 16));
    } else if (base == QStringLiteral("图查询")) {
        // A folded map under a magnifier.
        p.setBrush(fill);
        QPolygonF map;
        map << QPointF(3, 8) << QPointF(11, 5) << QPointF(19, 8) << QPointF(27, 5)
            << QPointF(27, 24) << QPointF(19, 27) << QPointF(11, 24) << QPointF(3, 27);
        p.drawPolygon(map);
        p.drawLine(QPointF(11, 5), QPointF(11, 24));
        p.drawLine(QPointF(19, 8), QPointF(19, 27));
        p.setPen(QPen(accent, 2.2));
        // No brush, so the map stays visible through the lens.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 12, 9, 9));
        p.drawLine(QPointF(22, 20), QPointF(28, 26));
    } else if (base == QStringLiteral("帮助")) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont f = p.font();
        f.setBold(true);
        // A fixed pixel size keeps the mark inside its 24-pixel circle whatever the default font.
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    }
    // The painter is ended before the pixmap becomes the icon.
    p.end();
    return QIcon(pm);
}

} // namespace records::frame
