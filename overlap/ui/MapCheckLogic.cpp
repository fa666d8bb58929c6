/*
 * Turns the coordinate texts of a list of areas into drawable point lists in 1/100000 degree, with
 * a (0, 0) entry ending each ring. It also tracks the extent of all points and fits that extent
 * into a picture, keeping the aspect ratio with north up. Zoom and scroll state and a printed
 * diagram with its table of areas are kept here too. Load_Areas has to run before drawing, fitting
 * or printing, since the extent and m_areas come only from it.
 */
#include "overlap/ui/MapCheckLogic.h"

#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "platform/core/Notify.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace overlap {

namespace core = platform::core;

namespace {

// Non-finite input gives 0, which the loaders treat as a separator; 116.5 degrees gives 11650000.
std::int32_t toUnits(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    return std::int32_t(std::nearbyint(degrees * 100000));
}

// One point of a text in 1/100000 degree; (0, 0) for a separator or a plane
// point in no zone.
void pointUnits(const QString& a, const QString& b, const DiagramPointReading& reading,
                std::int32_t& lon, std::int32_t& lat) {
    const double x = common::Val(a), y = common::Val(b);
    lon = lat = 0;
    // A zero in either value yields the (0, 0) separator; values both below 1000 are read as
    // packed degree text, and anything else as plane coordinates.
    if (x == 0 || y == 0)
        return;
    if (x < 1000 && y < 1000) {
        lon = toUnits(reading.packedToDegree(a));
        lat = toUnits(reading.packedToDegree(b));
        return;
    }
    double dLon = 0, dLat = 0;
    // A plane point the reading cannot convert stays (0, 0) and is later skipped like a separator.
    if (!reading.planeToDegree(x, y, dLon, dLat))
        return;
    lon = toUnits(dLon);
    lat = toUnits(dLat);
}

double cmToUnits(const QPagedPaintDevice& d, double cm) {
    // Converts centimetres to inches and then to device units: 2.54 cm at 600 dpi gives 600.
    return cm / 2.54 * d.logicalDpiX();
}

} // namespace

DiagramOptions mainProgramDiagramOptions() {
    DiagramOptions o;
    o.reading.packedToDegree = [](QStringView text) { return common::DMS_To_Degree(text); };
    o.reading.planeToDegree = [](double x, double y, double& lon, double& lat) {
        const double width = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
        // A zone width of 0 marks a y with no zone, so the point is reported as unreadable.
        if (width == 0)
            return false;
        const common::XY_Pair p = common::planeToDegreeRaw(width, {x, y});
        lon = p.X;
        lat = p.Y;
        return true;
    };
    o.pointerAtEveryOpening = false;
    o.programTitle = QStringLiteral("Zenvora");
    return o;
}

void loadAreaPoints(const QString& coordText, bool mineLayout, AreaDrawRec& rec,
                    const DiagramPointReading& reading) {
    // The layout is the ring count, then per ring a point count, the points and a trailer; a
    // mine-layout point has three values with the coordinates last. For the plain text
    // 1,3,x1,y1,x2,y2,x3,y3,a,b,c, i starts at 1, reads n = 3, takes points from index 2 to 7,
    // then skips the trailer to 11 and stops.
    const QStringList v = coordText.split(QLatin1Char(','));
    const int perPoint = mineLayout ? 3 : 2;
    const int trailer = mineLayout ? 4 : 3;
    qsizetype i = 1; // the ring count is not needed
    while (i < v.size()) {
        const qint64 n = qint64(common::Val(v[i++]));
        // A count of zero or below ends the reading, as does running out of values.
        if (n <= 0)
            break;
        bool first = true;
        std::int32_t lon0 = 0, lat0 = 0, lon = 0, lat = 0;
        for (qint64 p = 0; p < n; ++p, i += perPoint) {
            // A point list cut short returns at once, so that ring gets neither its closing point
            // nor its separator.
            if (i + perPoint > v.size())
                return; // what was read so far is drawn
            pointUnits(v[i + perPoint - 2], v[i + perPoint - 1], reading, lon, lat);
            rec.Pt_Lon.push_back(lon);
            rec.Pt_Lat.push_back(lat);
            if (first) {
                lon0 = lon;
                lat0 = lat;
                first = false;
            }
        }
        // lon and lat still hold the last point here; the ring is closed by repeating its first
        // point unless it already ends there, and then a (0, 0) separator follows.
        if (lon != lon0 || lat != lat0) {
            rec.Pt_Lon.push_back(lon0);
            rec.Pt_Lat.push_back(lat0);
        }
        rec.Pt_Lon.push_back(0);
        rec.Pt_Lat.push_back(0);
        i += trailer;
    }
}

MapCheckLogic::MapCheckLogic(Check_Area_List list, DiagramOptions options)
    : m_list(std::move(list)), m_options(std::move(options)) {}

void MapCheckLogic::Load_Areas() {
    Ext_Max_Lon = Ext_Max_Lat = 0;
    // The extent starts inverted so that hasPoints stays false when no area yields a usable point.
    Ext_Min_Lon = Ext_Min_Lat = 999999999;
    // Each call rebuilds every area from the list, showing all of them again.
    m_areas.assign(m_list.size(), AreaDrawRec{});
    for (std::size_t k = 0; k < m_list.size(); ++k) {
        AreaDrawRec& a = m_areas[k];
        a.Draw_Color = m_list[k].Area_Color;
        a.Shown = true;
        loadAreaPoints(m_list[k].Coord_Text, m_list[k].Mine_Layout, a, m_options.reading);
        for (std::size_t p = 0; p < a.Pt_Lon.size(); ++p) {
            // Separators and unconverted points carry a 0 and are left out of the extent.
            if (a.Pt_Lon[p] == 0 || a.Pt_Lat[p] == 0)
                continue;
            Ext_Min_Lon = std::min(Ext_Min_Lon, a.Pt_Lon[p]);
            Ext_Max_Lon = std::max(Ext_Max_Lon, a.Pt_Lon[p]);
            Ext_Min_Lat = std::min(Ext_Min_Lat, a.Pt_Lat[p]);
            Ext_Max_Lat = std::max(Ext_Max_Lat, a.Pt_Lat[p]);
        }
    }
}

bool MapCheckLogic::hasPoints() const {
    return Ext_Max_Lon >= Ext_Min_Lon && Ext_Max_Lat >= Ext_Min_Lat;
}

void MapCheckLogic::reset() {
    // Level 10 is the unzoomed state: a 7900 by 5900 picture at offset 30 with no scrollbars.
    Zoom_Level = 10;
    Pic_Left = Pic_Top = 30;
    Pic_Width = 7900;
    Pic_Height = 5900;
    m_scrollShown = false;
    m_hMax = m_vMax = m_h = m_v = 0;
}

bool MapCheckLogic::zoomClick(double x, double y, int frameW, int frameH) {
    int level = Zoom_Level;
    if (Cur_Tool == ZoomIn) {
        // ZoomIn steps the level up by 4 and ZoomOut down by 2; at a limit the tool drops back to
        // Pointer and nothing changes.
        if (Zoom_Level + 2 > 50) {
            Cur_Tool = Pointer;
            return false;
        }
        level += 4;
    } else if (Cur_Tool == ZoomOut) {
        if (Zoom_Level - 2 < 10) {
            Cur_Tool = Pointer;
            return false;
        }
        level -= 2;
    } else {
        return false;
    }
    // x and y are picture positions and mouseX and mouseY are frame positions. Going from 10 to 14
    // gives a ratio of 1.4, and each scroll value is chosen so that the new picture left plus x
    // times ratio equals mouseX again, before clamping.
    const double ratio = double(level) / Zoom_Level;
    // The clicked point stays under the mouse as far as the ranges allow.
    const double mouseX = Pic_Left + x, mouseY = Pic_Top + y;
    Zoom_Level = level;
    Pic_Width = level * 790;
    Pic_Height = level * 590;
    // Zooming back out to 10 restores the default layout and hides the scrollbars.
    if (level == 10) {
        reset();
        return true;
    }
    m_scrollShown = true;
    // The 60 leaves the 30-unit margin on both sides of the picture within the scroll range.
    m_hMax = std::max(0, Pic_Width - frameW + 60);
    m_vMax = std::max(0, Pic_Height - frameH + 60);
    setHScroll(int(std::lround(30 - (mouseX - x * ratio))));
    setVScroll(int(std::lround(30 - (mouseY - y * ratio))));
    return true;
}

void MapCheckLogic::setHScroll(int value) {
    // Clamping to 0..m_hMax keeps Pic_Left between 30 and 30 - m_hMax.
    m_h = std::clamp(value, 0, m_hMax);
    Pic_Left = 30 - m_h;
}

void MapCheckLogic::setVScroll(int value) {
    m_v = std::clamp(value, 0, m_vMax);
    Pic_Top = 30 - m_v;
}

void MapCheckLogic::panBy(double dx, double dy) {
    // Dragging by +dx lowers the scroll value, so the picture follows the pointer.
    setHScroll(int(std::lround(m_h - dx)));
    setVScroll(int(std::lround(m_v - dy)));
}

MapCheckLogic::Fit MapCheckLogic::fitFor(double w, double h) const {
    // Only 90 percent of each side is used. The scale in units per picture unit comes from the
    // tighter axis, and the other axis is centred: with a = 900, b = 450 and both extents 1000,
    // scale = 1000 / 450, and x0 = 45 + (900 - 450) / 2 = 270.
    const double a = w - w / 10, b = h - h / 10;
    const double ew = double(Ext_Max_Lon) - Ext_Min_Lon;
    const double eh = double(Ext_Max_Lat) - Ext_Min_Lat;
    Fit f;
    if (a <= 0 || b <= 0)
        return f;
    if (eh / b >= ew / a) {
        f.scale = eh / b;
        if (f.scale <= 0)
            f.scale = 1; // a single point
        f.x0 = a / 20 + (a - ew / f.scale) / 2;
        f.y0 = b / 20;
    } else {
        f.scale = ew / a;
        f.y0 = b / 20 + (b - eh / f.scale) / 2;
        f.x0 = a / 20;
    }
    return f;
}

QPointF MapCheckLogic::toPicture(const Fit& f, std::int32_t lon, std::int32_t lat) const {
    const double eh = double(Ext_Max_Lat) - Ext_Min_Lat;
    return {(double(lon) - Ext_Min_Lon) / f.scale + f.x0,
            (eh - (double(lat) - Ext_Min_Lat)) / f.scale + f.y0};
}

QString MapCheckLogic::readOut(const Fit& f, double x, double y) const {
    // This is the inverse of toPicture, turning a picture position back into degrees for the DMS
    // read-out.
    const double lon = ((x - f.x0) * f.scale + Ext_Min_Lon) / 100000;
    const double lat = (Ext_Max_Lat - (y - f.y0) * f.scale) / 100000;
    return common::Degree_To_DMSText(lon) + QLatin1Char(',') + common::Degree_To_DMSText(lat);
}

void MapCheckLogic::drawAreas(QPainter& p, double w, double h, double lineWidth) const {
    if (!hasPoints())
        return;
    const Fit f = fitFor(w, h);
    for (const AreaDrawRec& a : m_areas) {
        if (!a.Shown)
            continue;
        // Draw_Color packs red in bits 16-23, green in bits 8-15 and blue in bits 0-7.
        const QColor c(int((a.Draw_Color >> 16) & 0xFF), int((a.Draw_Color >> 8) & 0xFF),
                       int(a.Draw_Color & 0xFF));
        p.setPen(QPen(c, lineWidth));
        QPainterPath path;
        bool lifted = true;
        for (std::size_t i = 0; i < a.Pt_Lon.size(); ++i) {
            // A zero longitude lifts the pen, so each ring starts with moveTo and separate rings
            // are not joined.
            if (a.Pt_Lon[i] == 0) {
                lifted = true;
                continue;
            }
            const QPointF q = toPicture(f, a.Pt_Lon[i], a.Pt_Lat[i]);
            if (lifted)
                path.moveTo(q);
            else
                path.lineTo(q);
            lifted = false;
        }
        p.drawPath(path);
    }
}

bool MapCheckLogic::printCommand(int printerCount, DiagramPrinter& printer) {
    QString failText;
    // A failed A4 setup can still go on if the user answers Yes. From here on, every exit restores
    // the paper setting.
    if (!printer.setA4Portrait(failText) &&
        core::notify(QStringLiteral("打印设置错误，应为") + failText + QStringLiteral(",是否继续?"),
                     core::Icon::Question, QStringLiteral("提示"),
                     core::Buttons::YesNo) != core::Answer::Yes) {
        printer.restorePaper();
        return false;
    }
    if (printerCount == 0) {
        core::notify(QStringLiteral("你的 Windows 系统没有安装打印机，因此无法运行打印操作，"
                                    "请首先安装打印机。"),
                     core::Icon::None, m_options.programTitle);
        printer.restorePaper();
        return false;
    }
    const QSizeF page = printer.pageSizeMm();
    // The limits of 209 by 296 mm accept A4 (210 by 297) with a millimetre to spare.
    if (page.width() < 209 || page.height() < 296) {
        core::notify(QStringLiteral("打印机页面设置不正确(应设置为A4[纵向]大小)..."),
                     core::Icon::Warning, QStringLiteral("错误"));
        printer.restorePaper();
        return false;
    }
    const bool labels =
        core::notify(QStringLiteral("是否标注[图面号]标识"), core::Icon::Question,
                     QStringLiteral("提示"), core::Buttons::YesNo) == core::Answer::Yes;
    QPagedPaintDevice* device = printer.device();
    bool ok = false;
    if (device) {
        Print_Diagram(*device, labels);
        ok = printer.finish();
        if (!ok)
            core::notify(QStringLiteral("简图没有打印成功，请检查打印机或输出文件..."),
                         core::Icon::Warning, QStringLiteral("提示"));
    }
    printer.restorePaper();
    return ok;
}

void MapCheckLogic::Print_Diagram(QPagedPaintDevice& device, bool labelMapNos) const {
    // With zero margins, every cm position below is measured from the paper edge.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&device))
        return; // finish() reports it
    const auto cm = [&](double v) { return cmToUnits(device, v); };
    const QString fontName = QStringLiteral("宋体");
    const double left = cm(2.2), right = cm(18.2);

    // Frame, title and the tested right under it.
    p.setPen(QPen(Qt::black, cm(0.03)));
    const QRectF frame(QPointF(left, cm(3.0)), QPointF(right, cm(19.0)));
    p.drawRect(frame);
    QFont title(fontName);
    title.setPointSizeF(16);
    title.setBold(true);
    p.setFont(title);
    const QString layer = m_list.empty() ? QString() : m_list.front().Layer_Name;
    p.drawText(QRectF(left, cm(1.3), right - left, cm(1.0)), Qt::AlignHCenter | Qt::AlignTop,
               layer + QStringLiteral("项目重叠示意图"));
    if (!m_list.empty()) {
        const Check_Area_Rec& tested = m_list.front();
        QFont sub(fontName);
        sub.setPointSizeF(11);
        p.setFont(sub);
        p.drawText(QRectF(left, cm(2.3), right - left, cm(0.6)), Qt::AlignHCenter | Qt::AlignTop,
                   tested.Area_Name + QLatin1Char('(') +
                       (tested.Map_No.isEmpty() ? tested.Item_UID : tested.Map_No) +
                       QLatin1Char(')'));
    }

    // The diagram inside the frame, labelled with map numbers on request.
    p.save();
    p.setClipRect(frame);
    // The diagram is drawn in frame-relative coordinates and clipped to the frame; save and
    // restore keep that state away from the table.
    p.translate(frame.topLeft());
    drawAreas(p, frame.width(), frame.height(), cm(0.02));
    if (labelMapNos && hasPoints()) {
        QFont small(fontName);
        small.setPointSizeF(8.25);
        p.setFont(small);
        const Fit f = fitFor(frame.width(), frame.height());
        for (std::size_t k = 0; k < m_areas.size(); ++k) {
            const AreaDrawRec& a = m_areas[k];
            if (!a.Shown || m_list[k].Map_No.isEmpty())
                continue;
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool any = false;
            for (std::size_t i = 0; i < a.Pt_Lon.size(); ++i) {
                if (a.Pt_Lon[i] == 0)
                    continue;
                const QPointF q = toPicture(f, a.Pt_Lon[i], a.Pt_Lat[i]);
                // Each map number is centred on the bounding box of its area's drawn points.
                x0 = any ? std::min(x0, q.x()) : q.x();
                x1 = any ? std::max(x1, q.x()) : q.x();
                y0 = any ? std::min(y0, q.y()) : q.y();
                y1 = any ? std::max(y1, q.y()) : q.y();
                any = true;
            }
            if (!any)
                continue;
            const QRectF box(QPointF(x0, y0), QPointF(x1, y1));
            p.setPen(Qt::black);
            p.drawText(QRectF(box.center() - QPointF(cm(2), cm(0.3)), QSizeF(cm(4), cm(0.6))),
                       Qt::AlignCenter, m_list[k].Map_No);
        }
    }
    p.restore();

    // The table of areas, on further pages when it is long.
    QFont tableFont(fontName);
    tableFont.setPointSizeF(9.25);
    p.setFont(tableFont);
    p.setPen(Qt::black);
    const QFontMetricsF fm(tableFont, &device);
    const double line = cm(0.4); // 22 lines fit under the frame
    // Header words at the columns of the rows beneath them.
    const QStringList header = QStringLiteral("  序号   图层名称        图面号         区域名称")
                                   .simplified()
                                   .split(QLatin1Char(' '));
    const double cols[4] = {cm(0.2), cm(1.4), cm(4.3), cm(7.3)};
    const double x = cm(1.5);
    // This is the page height in centimetres less 1 cm, so an A4 height of 841.89 points gives
    // 28.7 cm; cm() converts it below.
    const double pageBottom = device.pageLayout().fullRectPoints().height() / 72.0 * 2.54 - 1.0;
    double y = cm(19.5);
    const auto text = [&](double at, const QString& t) {
        p.drawText(QRectF(at, y, cm(19.0), line), Qt::AlignLeft | Qt::AlignVCenter, t);
    };
    const auto tableHead = [&] {
        for (int c = 0; c < 4 && c < header.size(); ++c)
            text(x + cols[c], header[c]);
        y += line;
        // The dash width is kept at least 1 so the count of dashes reaching 18.2 cm cannot divide
        // by zero.
        const double dash = std::max(1.0, fm.horizontalAdvance(QLatin1Char('-')));
        text(x, QString(int((cm(18.2) - x) / dash), QLatin1Char('-')));
        y += line;
    };
    // With more than 20 areas, a note replaces the table under the frame, and the table starts on
    // a new page that breaks again near pageBottom.
    const bool ownPages = m_list.size() > 20;
    if (ownPages) {
        text(x, QStringLiteral("重叠项目较多, 项目详细内容见附页。"));
        device.newPage();
        y = cm(2.5);
    }
    tableHead();
    for (std::size_t k = 0; k < m_list.size(); ++k) {
        if (ownPages && y + line > cm(pageBottom)) {
            device.newPage();
            y = cm(2.5);
            tableHead();
        }
        const Check_Area_Rec& a = m_list[k];
        // The colour key: a patch in the colour the area is drawn in.
        const std::uint32_t rgb = k < m_areas.size() ? m_areas[k].Draw_Color : a.Area_Color;
        p.fillRect(QRectF(x - cm(0.7), y + line * 0.2, cm(0.5), line * 0.6),
                   QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
        text(x + cols[0], QString::number(k + 1));
        text(x + cols[1], a.Layer_Name);
        text(x + cols[2], a.Map_No);
        text(x + cols[3], a.Area_Name);
        y += line;
    }
    p.end();
}

void MapCheckLogic::Form_Unload() {
    for (AreaDrawRec& a : m_areas) {
        // Each area keeps only its first point entry, and at most the first area is kept.
        a.Pt_Lon.resize(1);
        a.Pt_Lat.resize(1);
    }
    if (m_areas.size() > 1)
        m_areas.resize(1);
}

} // namespace overlap
