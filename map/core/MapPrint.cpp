/*
 * Lays out and prints the map page. Compose_Print_Page works in twips scaled by k and converts
 * each length to device units through dpt. It places the title, subtitle, map, double frame and
 * legend from top to bottom, and the map itself comes from the page's drawMap callback. Print_Map
 * checks the printer count and the paper size that setA4 reports, then composes the page once at
 * full size on the printer's device. It then calls finish, and calls restorePaper whenever a
 * printer exists.
 */
#include "map/core/MapPrint.h"

#include "map/core/MapRender.h"
#include "platform/core/Notify.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace map {

namespace core = platform::core;

namespace {

// The size and weight are set on a font whose family list falls back through the named faces in
// order.
QFont pageFont(const char16_t* family, double points, bool bold) {
    QFont f(QString::fromUtf16(family));
    // The usual Kai and Song faces first, then any CJK face the system has.
    f.setFamilies({QString::fromUtf16(family), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

bool Print_Landscape(QSizeF mapSize) {
    // Landscape unless the picture has a positive height and is narrower than it is high. An
    // 800×600 picture, or one with zero height, gives landscape; a 600×800 picture gives portrait.
    return !(mapSize.height() > 0 && mapSize.width() / mapSize.height() < 1);
}

QSizeF Print_Page_Twips(bool landscape) {
    return landscape ? QSizeF(A4_Long_Twips, A4_Short_Twips) : QSizeF(A4_Short_Twips, A4_Long_Twips);
}

QRectF Compose_Print_Page(QPainter& p, const Print_Page& page, double dpt, double k) {
    // The page size in twips, times k. At k 0.5 a landscape page is laid out as 8416 by 5952.5
    // twips, and the fonts below shrink by the same factor.
    const QSizeF pageTw = Print_Page_Twips(page.landscape) * k;
    const double W = pageTw.width(), H = pageTw.height();
    const auto tw = [dpt](double v) { return v * dpt; }; // twips to device units
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);

    // Title and subtitle, centred; heights measured on the device.
    const QFont titleFont = pageFont(u"楷体_GB2312", 22 * k, true);
    const QFont subFont = pageFont(u"楷体_GB2312", 20 * k, false);
    const QFontMetricsF tm(titleFont, p.device()), sm(subFont, p.device());
    // Font heights are measured on the device and divided by dpt, so the layout below stays in
    // twips.
    const double th = tm.height() / dpt, sh = sm.height() / dpt; // in twips
    // The title starts two title heights down. The subtitle starts one and a half title heights
    // below that, and the map three subtitle heights below the subtitle.
    double y = 2 * th;
    p.setFont(titleFont);
    p.drawText(QPointF(tw(W) / 2 - tm.horizontalAdvance(page.title) / 2, tw(y) + tm.ascent()), page.title);
    y += 1.5 * th;
    p.setFont(subFont);
    p.drawText(QPointF(tw(W) / 2 - sm.horizontalAdvance(page.subtitle) / 2, tw(y) + sm.ascent()),
               page.subtitle);
    y += 3 * sh;

    // The map keeps its proportions: fitted to the width when that leaves it
    // on the page, else to the height below the subtitle.
    const double t = sh;
    // Both are at least 1, so an empty picture size never divides by zero below.
    const double mw = std::max(1.0, page.mapSize.width()), mh = std::max(1.0, page.mapSize.height());
    // Worked example at k 1, landscape (W 16832, H 11905), with a title height of 450 and a
    // subtitle height of 400 twips: y is 2775 and w is 15632. A 1000×500 picture gives h 7816 and
    // ends at 11391 including the 800 margin, so the width fit stays. A 1000×800 picture would
    // need 12505.6, so h becomes 8330 and w becomes 10412.5.
    double w = W - 3 * t, h = w * mh / mw;
    if (y + h + 2 * t > H) {
        h = H - 2 * t - y;
        w = h * mw / mh;
    }
    // Centred horizontally; when the map is fitted to the width, each side margin is 1.5 subtitle
    // heights.
    const double x = (W - w) / 2;
    const QRectF mapRect(tw(x), tw(y), tw(w), tw(h));
    if (page.drawMap) {
        p.save();
        p.setClipRect(mapRect);
        p.translate(mapRect.topLeft());
        // Maps the picture's 0..mw and 0..mh onto mapRect. The clip stops strokes from running
        // over the frames, and save and restore return the painter to page coordinates.
        p.scale(mapRect.width() / mw, mapRect.height() / mh);
        page.drawMap(p);
        p.restore();
    }

    // Double frame: 200 and 20 twips outside the map on paper.
    const auto frame = [&](double gap, double width) {
        // Gap and pen width are given in paper twips, so both are scaled by k like everything
        // else. The pen is centred on the rectangle's edge.
        QPen pen(Qt::black, tw(width * k));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(tw(x - gap * k), tw(y - gap * k), tw(w + 2 * gap * k), tw(h + 2 * gap * k)));
    };
    frame(200, 40);
    frame(20, 20);

    if (page.legend && page.layers) {
        // The legend in the outer frame's lower right corner, as high as its
        // rows need with the fonts at hand.
        const QFont head = pageFont(u"宋体", 15 * k, true), row = pageFont(u"宋体", 12 * k, false);
        const QFontMetricsF hm(head, p.device()), rm(row, p.device());
        const double step = 1.6 * rm.height();
        // LH is built from the device's font metrics, so it is already in device units, while LW
        // and the offsets go through tw. LH covers three header heights for the caption and its
        // gap, one step per layer, and one row height at the foot.
        const double LW = tw(3700 * k), LH = 3 * hm.height() + Map_Layer_Count * step + rm.height();
        const double right = tw(x + w + 200 * k), bottom = tw(y + h + 200 * k);
        // The box's lower right corner sits 60 twips inside the outer frame's corner.
        const QRectF box(right - LW - tw(60 * k), bottom - LH - tw(60 * k), LW, LH);
        p.setPen(QPen(Qt::black, tw(20 * k)));
        p.setBrush(Qt::white);
        p.drawRect(box);
        const QString caption = QStringLiteral("图  例");
        double ly = box.top() + hm.height();
        p.setFont(head);
        p.setPen(Qt::black);
        p.drawText(QPointF(box.center().x() - hm.horizontalAdvance(caption) / 2, ly + hm.ascent()), caption);
        ly += 2 * hm.height();
        p.setFont(row);
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = (*page.layers)[i];
            p.setPen(Qt::black);
            p.drawText(QPointF(box.left() + tw(240 * k), ly + rm.ascent()), l.Name);
            // The swatch outline is at least one device unit wide, so it stays visible at preview
            // scale.
            p.setPen(QPen(Map_QColor(l.ForeColor), std::max(1.0, tw(15 * k))));
            // A layer without fill gets a white swatch.
            p.setBrush(l.BackColor == No_Fill ? QBrush(Qt::white) : QBrush(Map_QColor(l.BackColor)));
            // A 400 by 300 twip swatch whose left edge lies 1000 twips in from the box's right
            // side, centred on the row's text height.
            p.drawRect(QRectF(box.right() - tw(1000 * k), ly + (rm.height() - tw(300 * k)) / 2,
                              tw(400 * k), tw(300 * k)));
            ly += step;
        }
    }
    p.restore();
    return mapRect;
}

bool Print_Map(Map_Printer& printer, int printerCount, const Print_Page& page) {
    // With no printer, nothing else is called on the printer, not even restorePaper.
    if (printerCount == 0) {
        core::notify(QStringLiteral("你的 Windows 系统没有安装打印机，因此无法运行打印操作，请首先安装打印机。"),
                     core::Icon::None, QStringLiteral("Zenvora"));
        return false;
    }
    // The page is printed at full size: the paper must hold 95 % of it.
    const QSizeF need = Print_Page_Twips(page.landscape) * 0.95;
    // Example: a landscape page needs 15990.4 by 11309.75 twips. An A5 sheet turned landscape is
    // about 11905 by 8391 twips, so it is refused.
    const QSizeF paper = printer.setA4(page.landscape);
    bool ok = false;
    if (need.width() > paper.width() || need.height() > paper.height()) {
        core::notify(QStringLiteral("打印机页面设置不正确..."), core::Icon::Warning, QStringLiteral("错误"));
    } else if (QPagedPaintDevice* device = printer.device()) {
        // Zero margins put the painter's origin at the paper's corner, which Compose_Print_Page
        // expects.
        device->setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (p.begin(device)) {
            // logicalDpiX / 1440 gives device units per twip, for example 0.4167 at 600 dpi; a
            // scale of 1 prints full size.
            Compose_Print_Page(p, page, device->logicalDpiX() / 1440.0, 1.0);
            p.end();
        }
        // finish runs even when the painter could not begin, and its result decides both the
        // message and the return value.
        ok = printer.finish();
        if (ok)
            core::notify(QStringLiteral("输出完成..."), core::Icon::Information, QStringLiteral("提示"));
        else
            core::notify(QStringLiteral("简图没有打印成功，请检查打印机或输出文件..."), core::Icon::Warning,
                         QStringLiteral("提示"));
    }
    // Runs on every path after the printer check: paper refused, device missing, or page printed.
    printer.restorePaper();
    return ok;
}

} // namespace map
