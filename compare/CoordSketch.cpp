/*
 * Turns a stored comma-separated coordinate text into the coordinate panel's forms: display lines,
 * numbered point rows, a three-column point table, packed sketch arrays and scaled line segments.
 * Both text readers walk the same layout: a leading ring count, then per ring a point count, that
 * many points of layout + 2 values and layout + 3 closing values. Each reader gives an empty
 * string when the values end early. Fill_Point_Table reads text of the form Get_Coord_Rows writes,
 * and Build_Sketch_Points turns two such tables into the arrays Draw_Sketch_Rings scales.
 */
#include "compare/CoordSketch.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"

#include <algorithm>
#include <cmath>

namespace compare {

namespace {

// Every output line ends in CR LF; Fill_Point_Table splits on LF alone and trims the CR away.
const QString kCrLf = QStringLiteral("\r\n");

// The comma-terminated values of a coordinate text, read from the front.
struct Reader {
    QString rest;
    bool hasComma() const { return rest.contains(QLatin1Char(',')); }
    // The trimmed value before the next ","; the caller has checked there is one.
    QString take() {
        const int comma = int(rest.indexOf(QLatin1Char(',')));
        const QString v = rest.left(comma).trimmed();
        rest = rest.mid(comma + 1);
        return v;
    }
    // A point count is read through common::Val and common::CInt and kept inside the 16-bit range,
    // so a huge damaged count becomes 32767 and then fails when the commas run out.
    int count() {
        const double v = common::Val(take());
        return std::clamp(int(common::CInt(v)), -32768, 32767);
    }
};

} // namespace

// Each point becomes one line of its values, each followed by ",", and each ring's closing values
// one more line. With layout 0 the third closing value is left out unless it is the last value of
// the text, which is appended from what remains, without a comma. Example, layout 0 and
// "1,2,a,b,c,d,e,f,g": lines "a,b,", "c,d,", "e,f,g". A zero point count, or values ending before
// a ring's last closing value, gives an empty string.
QString Coord_Show_Text(const QString& text, int layout) {
    if (!text.contains(QLatin1Char(',')))
        return {};
    Reader r{text};
    r.take(); // the ring count: rings are read while values last
    QString lines;
    const int pointValues = layout + 2;
    const int endValues = layout + 3;
    while (true) {
        // No comma where a point count should stand ends the text, keeping the lines so far.
        if (!r.hasComma())
            return lines;
        const int points = r.count();
        if (points == 0)
            return {};
        for (int p = 0; p < points; ++p) {
            for (int v = 0; v < pointValues; ++v) {
                if (!r.hasComma())
                    return {};
                lines += r.take() + QLatin1Char(',');
            }
            lines += kCrLf;
        }
        for (int s = 1; s <= endValues; ++s) {
            if (!r.hasComma()) {
                if (s != endValues)
                    return {};
                lines += r.rest.trimmed() + kCrLf;
                return lines;
            }
            const QString v = r.take();
            if (!(layout == 0 && s == 3))
                lines += v + QLatin1Char(',');
        }
        lines += kCrLf;
    }
}

// Same walk, written as rows: layout 1 drops each point's first value, closing values are skipped,
// and each ring ends in a "0,0," separator row. The text starts with the row count, points plus
// separators. Example, layout 0 and "1,2,a,b,c,d,e,f,g": "3", "a,b,", "c,d,", "0,0,".
QString Get_Coord_Rows(const QString& text, int layout) {
    if (!text.contains(QLatin1Char(',')))
        return {};
    Reader r{text};
    r.take();
    QString lines;
    int count = 0;
    const int pointValues = layout + 2;
    const int endValues = layout + 3;
    bool done = false;
    while (!done) {
        if (!r.hasComma())
            break;
        const int points = r.count();
        if (points == 0)
            return {};
        for (int p = 0; p < points; ++p) {
            for (int v = 0; v < pointValues; ++v) {
                if (!r.hasComma())
                    return {};
                const QString value = r.take();
                if (!(layout == 1 && v == 0))
                    lines += value + QLatin1Char(',');
            }
            ++count;
            lines += kCrLf;
        }
        for (int s = 1; s <= endValues; ++s) {
            if (!r.hasComma()) {
                if (s != endValues)
                    return {};
                done = true;
                break;
            }
            r.take();
        }
        ++count;
        lines += QStringLiteral("0,0,") + kCrLf;
    }
    return QString::number(count) + kCrLf + lines;
}

// A table without points has rowCount 2, header and empty row, which Build_Sketch_Points skips.
PointTable Init_Point_Table(const QString& sketchText) {
    PointTable t;
    t.rows.push_back(
        {QStringLiteral("序号"), QStringLiteral("经度坐标"), QStringLiteral("纬度坐标")});
    t.rows.push_back({});
    if (!sketchText.isEmpty())
        Fill_Point_Table(t, sketchText);
    return t;
}

// The first line is the point count n; the table becomes header, n rows and one empty row, and
// each later line fills the next row with its first two comma fields. Reading stops at a blank
// line, at the text's end or once n rows are filled; unfilled rows stay empty, which makes
// Build_Sketch_Points refuse the table.
void Fill_Point_Table(PointTable& table, const QString& sketchText) {
    int lf = int(sketchText.indexOf(QLatin1Char('\n')));
    if (lf < 0)
        return;
    const double n = common::Val(sketchText.left(lf));
    // A count beyond what the text can hold is a damaged text, not a size to allocate.
    const int rows = int(std::clamp(n, 0.0, double(sketchText.size()))) + 2;
    table.rows.assign(std::size_t(rows), {});
    table.rows[0] = {QStringLiteral("序号"), QStringLiteral("经度坐标"),
                     QStringLiteral("纬度坐标")};
    int from = lf + 1;
    for (int r = 1;; ++r) {
        lf = int(sketchText.indexOf(QLatin1Char('\n'), from));
        if (lf < 0)
            return;
        const QString line = sketchText.mid(from, lf - from);
        from = lf + 1;
        if (line.trimmed().isEmpty() || r >= rows)
            return;
        auto& row = table.rows[std::size_t(r)];
        row[0] = QString::number(r);
        const int c1 = int(line.indexOf(QLatin1Char(',')));
        const int c2 = c1 < 0 ? -1 : int(line.indexOf(QLatin1Char(','), c1 + 1));
        row[1] = (c1 < 0 ? line : line.left(c1)).trimmed();
        row[2] = c1 < 0 ? QString()
                        : (c2 < 0 ? line.mid(c1 + 1) : line.mid(c1 + 1, c2 - c1 - 1)).trimmed();
        const double x = common::Val(row[1]);
        const double y = common::Val(row[2]);
        // Two values over 1000 are read as a plane point, turned into packed degrees through the
        // zone of Y; smaller values, such as the "0" separator rows, stay as typed.
        if (x > 1000 && y > 1000) {
            const double zone = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
            // A Y in no zone stays as typed; the sketch refuses it as out of range.
            if (zone > 0) {
                double lon = 0, lat = 0;
                checktool::spatial::GK_Coor_To_Degree(zone, x, y, lon, lat);
                row[1] = common::Degree_To_DMS(lon);
                row[2] = common::Degree_To_DMS(lat);
            }
        }
    }
}

// Both tables go into one set of arrays, latest first, each ring followed by a separator entry; X
// and Y hold degrees × 10000. A ring ends at a row whose first column is "0" or "-1", which
// becomes the separator, or at the table's last point row, separator 0. An empty or non-numeric
// cell, a point outside longitude 73–136 or latitude 3–54, or a ring under three points fails the
// whole build.
bool Build_Sketch_Points(const std::array<PointTable, 2>& tables, SketchPoints& out) {
    out.X.assign(1, 0);
    out.Y.assign(1, 0);
    out.Mark.assign(1, 0);
    std::size_t k = 0;
    int rings = 0;
    std::vector<std::pair<double, double>> ring;
    // Closes the ring by repeating its first point when the last differs by over 0.00001 degree on
    // either axis: A B C D becomes A B C D A.
    auto endRing = [&](int side, std::int32_t separator) {
        if (ring.size() < 3)
            return false;
        const auto first = ring.front();
        const auto last = ring.back();
        if (std::fabs(first.first - last.first) > 0.00001 ||
            std::fabs(first.second - last.second) > 0.00001)
            ring.push_back(first);
        const std::size_t n = ring.size();
        out.X.resize(k + n + 1);
        out.Y.resize(k + n + 1);
        out.Mark.resize(k + n + 1);
        for (std::size_t m = 0; m < n; ++m) {
            out.X[k + m] = std::int32_t(common::CLng(ring[m].first * 10000));
            out.Y[k + m] = std::int32_t(common::CLng(ring[m].second * 10000));
            out.Mark[k + m] = std::int16_t(side + 1);
        }
        out.X[k + n] = separator;
        out.Y[k + n] = separator;
        out.Mark[k + n] = 0;
        k += n + 1;
        ring.clear();
        ++rings;
        return true;
    };
    for (int side = 0; side < 2; ++side) {
        const PointTable& t = tables[std::size_t(side)];
        if (t.rowCount() <= 2)
            continue;
        // Row 0 is the header and the last row the empty one, so only rows 1 to rowCount - 2 are
        // read.
        for (int j = 1; j <= t.rowCount() - 2; ++j) {
            const auto& row = t.rows[std::size_t(j)];
            if (row[1].isEmpty() || row[2].isEmpty())
                return false;
            const QString c1 = row[1].trimmed();
            if (c1 == QLatin1String("0") || c1 == QLatin1String("-1")) {
                if (!endRing(side, std::int32_t(common::Val(row[1]))))
                    return false;
                continue;
            }
            if (!common::IsNumeric(row[1]) || !common::IsNumeric(row[2]))
                return false;
            const double lon = checktool::spatial::DMS_Str_To_Degree(row[1]);
            const double lat = checktool::spatial::DMS_Str_To_Degree(row[2]);
            if (lon < 73 || lon > 136 || lat < 3 || lat > 54)
                return false;
            ring.emplace_back(lon, lat);
        }
        const QString last = t.rows[std::size_t(t.rowCount() - 2)][1].trimmed();
        if (last != QLatin1String("0") && last != QLatin1String("-1") && !endRing(side, 0))
            return false;
    }
    return rings != 0;
}

// Fits the box of all points into the view less 1/16 on each side, using the larger
// units-per-pixel ratio for both axes and centring the other axis. Example: a 1600 × 800 view
// gives 100–1500 by 50–750; points spanning 7000 × 7000 give rx 5 and ry 10, so scale 10, and the
// 700-pixel-wide picture moves in 350 on each side, to 450–1150.
std::vector<SketchLine> Draw_Sketch_Rings(const SketchPoints& pts, int width, int height,
                                          bool showLatest, bool showEarlier) {
    std::vector<SketchLine> lines;
    double minX = 9999999, minY = 9999999, maxX = 0, maxY = 0;
    const std::size_t n = pts.X.size();
    auto separator = [&](std::size_t i) { return pts.X[i] == 0 || pts.X[i] == -1; };
    for (std::size_t i = 0; i < n; ++i) {
        if (separator(i))
            continue;
        minX = std::min(minX, double(pts.X[i]));
        maxX = std::max(maxX, double(pts.X[i]));
        minY = std::min(minY, double(pts.Y[i]));
        maxY = std::max(maxY, double(pts.Y[i]));
    }
    double left = common::CInt(width / 16.0);
    double right = common::CInt(width - width / 16.0);
    double top = common::CInt(height / 16.0);
    double bottom = common::CInt(height - height / 16.0);
    const float rx = float((maxX - minX) / (right - left));
    const float ry = float((maxY - minY) / (bottom - top));
    float scale = 0;
    if (ry >= rx) {
        scale = ry;
        if (scale > 0) {
            const double pad = ((right - left) - (maxX - minX) / scale) / 2;
            left = common::CInt(left + pad);
            right = common::CInt(right - pad);
        }
    } else {
        scale = rx;
        const double pad = ((bottom - top) - (maxY - minY) / scale) / 2;
        top = common::CInt(top + pad);
        bottom = common::CInt(bottom - pad);
    }
    // All points in one place: one unit per unit, so the point is drawn, not divided by 0.
    if (!(scale > 0))
        scale = 1;
    bool havePrev = false;
    int px0 = 0, py0 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (separator(i)) {
            havePrev = false;
            continue;
        }
        const int px = common::CInt((pts.X[i] - minX) / scale + left);
        // Y is measured down from maxY, so north is drawn up.
        const int py = common::CInt((maxY - pts.Y[i]) / scale + top);
        // A segment joins a point to the one before it in the same ring and takes its side, colour
        // and filter, from the point it ends at.
        if (havePrev) {
            const bool latest = pts.Mark[i] == 1;
            if ((latest && showLatest) || (!latest && showEarlier))
                lines.push_back({px0, py0, px, py, latest});
        }
        px0 = px;
        py0 = py;
        havePrev = true;
    }
    return lines;
}

} // namespace compare
