/*
 * Converts area boundaries between the three-column grid (number, longitude, latitude) and the
 * stored comma-separated coordinate text, and checks a grid before it is saved. Put_XY_Area writes
 * the grid's data rows as that text and closes an open last ring. Get_XY_Area reads the text back
 * into row text with one "lon,lat," line per grid row, and Fill_Grid and Init_para load row text
 * into a grid. checkBoundaryRows applies value and half-row checks, then writes the grid and reads
 * it back to find short rings. Grid row 0 is the header and the last row is the empty entry row,
 * so data rows are 1..rows()-2.
 */
#include "gridgraph/AreaCoordText.h"

#include "gridgraph/CoordValue.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"

namespace gridgraph::area {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Cuts the next comma-ended value off the front of text; false when there
// is no further comma (text is then left as it was).
// Reads from pos on without cutting the text, so a long boundary reads in
// linear time.
bool takeValue(const QString& text, qsizetype& pos, QString& value) {
    const auto p = text.indexOf(QLatin1Char(','), pos);
    if (p < 0)
        return false;
    // The value excludes the comma. For example, on "3,1.5," from pos 0 it gives "3" and sets pos
    // to 2.
    value = text.sliced(pos, p - pos);
    pos = p + 1;
    return true;
}

} // namespace

bool isRingMarker(const QString& cellText) {
    const QString t = common::Trim(cellText);
    return t == QLatin1String("0") || t == QLatin1String("-1") || t == QLatin1String("-2");
}

void Put_XY_Area(const gridgraph::CellTable& grid, QString& text, OpenRingClose close) {
    text.clear();
    // Fewer than three rows means only the header and the entry row, so there is no data and the
    // text stays empty.
    if (grid.rows() < 3)
        return;
    int rings = 0;
    int points = 0;
    QString ring;
    bool zeroSeen = false;
    const int last = grid.rows() - 2;
    for (int i = 1; i <= last; ++i) {
        const QString lon = common::Trim(grid.text(i, kColLon));
        const QString lat = common::Trim(grid.text(i, kColLat));
        if (isRingMarker(lon)) {
            if (lon == QLatin1String("0"))
                zeroSeen = true;
            // A marker row ends the ring with its own two values plus "0,", and the ring is
            // prefixed by the count of points before it. For example, rows (10,20), (11,21),
            // (12,22), (0,0) give "3,10,20,11,21,12,22,0,0,0,", and finally "1,3,…".
            ring += lon + QLatin1Char(',') + lat + QLatin1Char(',') + QStringLiteral("0,");
            ++rings;
            text += QString::number(points) + QLatin1Char(',') + ring;
            points = 0;
            ring.clear();
        } else {
            ring += lon + QLatin1Char(',') + lat + QLatin1Char(',');
            ++points;
        }
    }
    // An open last ring gets a trailer of its own. The "-1,0,0" form has no trailing comma, which
    // Get_XY_Area reads as the automatic closing.
    if (!isRingMarker(grid.text(last, kColLon))) {
        const bool hole = zeroSeen && close == OpenRingClose::Marked;
        ring += hole ? QStringLiteral("-1,0,0") : QStringLiteral("0,0,0,");
        ++rings;
        text += QString::number(points) + QLatin1Char(',') + ring;
    }
    // The ring count, known only at the end, goes in front.
    text.prepend(QString::number(rings) + QLatin1Char(','));
}

QString Put_XY_Area(const gridgraph::CellTable& grid, OpenRingClose close) {
    QString t;
    Put_XY_Area(grid, t, close);
    return t;
}

QString Get_XY_Area(QString& text) {
    // Line breaks are dropped first, so a text stored over several lines reads as one.
    text = common::Del_CRLF(text);
    qsizetype pos = 0;
    // Cuts the consumed front text[0, pos) off the caller's text on every return, the early empty
    // ones included. Because pos is held by reference, the final position is used.
    struct CutRead {
        QString& text;
        const qsizetype& pos;
        ~CutRead() { text.remove(0, pos); }
    } cut{text, pos};
    QString lines;
    int count = 0;
    QString value;
    // The leading ring count is read and skipped; the loop below simply runs until no comma is
    // left.
    if (!takeValue(text, pos, value))
        return {};
    for (;;) {
        if (!takeValue(text, pos, value))
            break;
        // Each ring starts with its point count. A count below 3 makes the whole read return an
        // empty text.
        const auto n = common::CLng(common::Val(common::Trim(value)));
        if (n < 3)
            return {};
        for (qint64 k = 0; k < n; ++k) {
            for (int v = 0; v < 2; ++v) {
                if (!takeValue(text, pos, value))
                    return {};
                lines += common::Trim(value) + QLatin1Char(',');
            }
            ++count;
            lines += kCrLf;
        }
        // The first two trailer values form the ring's closing line; the third is consumed but not
        // kept. For example, "1,3,10,20,11,21,12,22,0,0,0," reads as "4", then "10,20,", "11,21,",
        // "12,22," and "0,0,".
        for (int v = 0; v < 2; ++v) {
            if (!takeValue(text, pos, value))
                return {};
            lines += common::Trim(value) + QLatin1Char(',');
        }
        if (!takeValue(text, pos, value)) {
            // The automatic closing of the last ring has no comma behind it.
            lines += common::Trim(text.sliced(pos));
            // For "-1,0,0" this makes the closing line "-1,0,0".
            pos = text.size();
            ++count;
            lines += kCrLf;
            break;
        }
        ++count;
        lines += kCrLf;
    }
    return QString::number(count) + kCrLf + lines;
}

QString rowTextOf(const QString& coordText) {
    QString copy = coordText;
    return Get_XY_Area(copy);
}

int Fill_Grid(gridgraph::CellTable& grid, const QString& pointText) {
    // Row text is "count\n" followed by lines. Without any line feed the grid is left unchanged
    // and its current data-row count is returned.
    const auto lf = pointText.indexOf(QLatin1Char('\n'));
    if (pointText.isEmpty() || lf < 0)
        return grid.rows() - 2;
    const auto n = common::CLng(common::Val(pointText.left(lf)));
    QString rest = pointText.mid(lf + 1);
    // Rows for the announced count plus the header and entry rows; a negative count is treated as
    // 0.
    grid.setRows(static_cast<int>(std::max<qint64>(n, 0)) + 2);
    // Reading stops at the first blank line, or when no line feed follows. A final line with
    // nothing after it is therefore not read; Get_XY_Area ends every line with CR LF.
    for (int i = 1;; ++i) {
        const auto e = rest.indexOf(QLatin1Char('\n'));
        if (e < 0)
            break;
        QString line = rest.left(e);
        rest.remove(0, e + 1);
        if (common::Trim(line).isEmpty())
            break;
        // More lines than announced: keep the entry row empty below them.
        if (i > grid.rows() - 2)
            grid.setRows(i + 2);
        grid.setText(i, kColNo, QString::number(i));
        // A line without a comma fills only the longitude. Otherwise latitude is the text up to
        // the second comma, so the trailing 0 of "-1,0,0" is dropped.
        const auto c1 = line.indexOf(QLatin1Char(','));
        if (c1 < 0) {
            grid.setText(i, kColLon, common::Trim(line.remove(QLatin1Char('\r'))));
            continue;
        }
        grid.setText(i, kColLon, common::Trim(line.left(c1)));
        const auto c2 = line.indexOf(QLatin1Char(','), c1 + 1);
        QString lat = c2 < 0 ? line.mid(c1 + 1) : line.mid(c1 + 1, c2 - c1 - 1);
        grid.setText(i, kColLat, common::Trim(lat.remove(QLatin1Char('\r'))));
    }
    // The current cell goes to the header row, keeping the column.
    grid.setCurrent(0, grid.col());
    return grid.rows() - 2;
}

int Init_para(gridgraph::CellTable& grid, const QString& pointText) {
    // Sets up the header and entry rows, writes the column headings and fills from pointText if it
    // is not empty. An empty text returns 0.
    grid.resize(1, 3);
    grid.resize(2, 3);
    grid.clearRow(1, 0);
    grid.setText(0, kColNo, QStringLiteral("序号"));
    grid.setText(0, kColLon, QStringLiteral("经度坐标"));
    grid.setText(0, kColLat, QStringLiteral("纬度坐标"));
    int rows = 0;
    if (!pointText.isEmpty())
        rows = Fill_Grid(grid, pointText);
    return rows;
}

std::optional<QString> Coord_Cell_Value(const QString& typed) {
    return gridgraph::coordCellValue(typed);
}

double cellNumber(const QString& cellText) {
    return common::Val(cellText);
}

int separatorRows(const gridgraph::CellTable& grid) {
    const int last = grid.rows() - 2;
    int count = 0;
    for (int i = 1; i <= last; ++i) {
        const double v = cellNumber(grid.text(i, kColLon));
        // The comparison is numeric, so "0.0" and "1" count here although isRingMarker treats them
        // as points, while "-2" does not count.
        if (v == 0 || v == 1 || v == -1)
            ++count;
    }
    // The writer closes an open last ring with a "0" or "-1" row, which the
    // grid shows when the record comes back: counted now, a boundary that
    // passes once passes every later save too.
    if (last >= 1 && !isRingMarker(grid.text(last, kColLon)))
        ++count;
    return count;
}

bool readsBackEmpty(const QString& coordText) {
    // An empty text is not counted as reading back empty. Only a non-empty text does, when it is
    // refused outright or yields a count of 0 (for example "1,").
    if (coordText.isEmpty())
        return false;
    const QString rows = rowTextOf(coordText);
    return rows.isEmpty() || rows.startsWith(QLatin1String("0\r\n"));
}

QString BoundaryCheck::valueRefusal() const {
    // The latitude column names the latitude axis; any other column names longitude.
    return gridgraph::coordRefusal(row, valueFault, gridgraph::CoordAction::Saved,
                                   col == kColLat ? gridgraph::CoordAxis::Latitude
                                                  : gridgraph::CoordAxis::Longitude);
}

BoundaryCheck checkBoundaryRows(const gridgraph::CellTable& grid, int pointRows,
                                OpenRingClose close) {
    // What the cell rule refuses is refused at the save as well: a value
    // that came in by another way (an older program, a text put in whole).
    const auto bad =
        gridgraph::firstCoordFault(grid, pointRows,
                                   {{kColLon, gridgraph::CoordAxis::Longitude},
                                    {kColLat, gridgraph::CoordAxis::Latitude}});
    if (bad.fault != gridgraph::CoordFault::None) {
        BoundaryCheck c{BoundaryFault::BadValue, bad.row, bad.col};
        c.valueFault = bad.fault;
        return c;
    }
    for (int r = 1; r <= pointRows; ++r) {
        const QString lon = grid.text(r, kColLon).trimmed();
        const QString lat = grid.text(r, kColLat).trimmed();
        // Marker rows are skipped. A row is half only when exactly one cell is empty; two empty or
        // two filled cells pass. The empty cell's column is reported.
        if (isRingMarker(lon) || lon.isEmpty() == lat.isEmpty())
            continue;
        return {BoundaryFault::HalfRow, r, lon.isEmpty() ? kColLon : kColLat};
    }
    // Written with the same close mode the save will use, then read back.
    if (readsBackEmpty(Put_XY_Area(grid, close)))
        return {BoundaryFault::ShortRing, 0, 0};
    return {};
}

} // namespace gridgraph::area
