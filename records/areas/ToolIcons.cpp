/*
 * Draws the record windows' toolbar icons in code on a transparent 32×32 pixmap. The key names the
 * icon, and a trailing A asks for its inactive form, which uses greys in place of the blue ink,
 * pale blue fill and red accent. A key whose base is none of the five known names gives a blank,
 * transparent icon.
 */
#include "records/areas/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace records::areas {

QIcon recordToolIcon(const QString& key) {
    // Example: "保存A" is drawn as "保存" in greys, while "保存" is drawn in colour. Only one trailing A
    // is taken off.
    const bool inactive = key.endsWith(QLatin1Char('A'));
    const QString base = inactive ? key.left(key.size() - 1) : key;
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inactive ? QColor(150, 150, 150) : QColor(38, 84, 140);
    const QColor fill = inactive ? QColor(228, 228, 228) : QColor(214, 229, 246);
    const QColor accent = inactive ? QColor(175, 175, 175) : QColor(200, 60, 50);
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
    } else if (base == QStringLiteral("帮助")) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    }
    // The painter is ended before the pixmap goes to QIcon, so all drawing is finished first.
    p.end();
    return QIcon(pm);
}

} // namespace records::areas
