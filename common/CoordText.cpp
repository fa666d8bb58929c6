/*
 * Reads comma-separated coordinate texts: a leading value, then for each ring a point count, that
 * many points, and a few closing values. ValueCursor walks such a text without copying it.
 * Get_ZB_Range folds the text into a box in degrees, Get_StrXY turns it into sketch arrays in
 * millionths of a degree with -1 separators, and Trans_ZBText lays it out as one line per point.
 * Get_GridXY builds sketch arrays from a coordinate grid instead. Get_StrXY and Get_GridXY write
 * their outputs only when they succeed.
 */
#include "common/CoordText.h"

#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"
#include "common/TextUtil.h"

#include <cmath>
#include <limits>

namespace common {

namespace {

// Walks a comma-separated text: each value is the text before the next comma.
class ValueCursor {
public:
    // Keeps a raw pointer into the view's data, so the viewed text must outlive the cursor.
    explicit ValueCursor(QStringView text)
        : m_p(reinterpret_cast<const char16_t*>(text.utf16())), m_n(text.size()) {}

    // next never hands out the text after the last comma; only rest() reaches it.
    bool hasComma() const { return findComma() >= 0; }
    qsizetype remaining() const { return m_n - m_pos; }
    QStringView rest() const { return QStringView(m_p + m_pos, m_n - m_pos); }
    void skipToEnd() { m_pos = m_n; }

    // The next comma-terminated value; false when no comma is left.
    bool next(QStringView& value) {
        const qsizetype c = findComma();
        if (c < 0)
            return false;
        value = QStringView(m_p + m_pos, c - m_pos);
        m_pos = c + 1;
        return true;
    }

    // The number of the next comma-terminated value.
    bool nextNumber(double& v) {
        const qsizetype c = findComma();
        if (c < 0)
            return false;
        v = valueOf(m_pos, c);
        m_pos = c + 1;
        return true;
    }

    // The point count of the next ring as the runtime held it: a whole
    // number first (2.6 counts as 3), and never more than the text could
    // hold (each point needs at least one comma). False below three.
    bool nextRingCount(std::int64_t& n) {
        double v = 0;
        nextNumber(v);
        // If no comma is left, nextNumber leaves v at 0, so the count fails. The cap uses the text
        // length: a 20-character text claiming 1000 points gives 21, and reading the points then
        // fails once the commas run out.
        n = std::min<std::int64_t>(CLng(v), static_cast<std::int64_t>(m_n) + 1);
        return n >= 3;
    }

private:
    qsizetype findComma() const {
        for (qsizetype i = m_pos; i < m_n; ++i)
            if (m_p[i] == u',')
                return i;
        return -1;
    }

    double valueOf(qsizetype from, qsizetype to) const {
        // Plain ASCII values are read without building a string.
        char buf[64];
        const qsizetype len = to - from;
        // Values of at most 64 characters, all below 0x80, are copied into buf and handed over
        // with their length; no terminator is written. Longer values and non-ASCII values go
        // through Val.
        if (len <= static_cast<qsizetype>(sizeof buf)) {
            bool ascii = true;
            for (qsizetype i = 0; i < len; ++i) {
                const char16_t c = m_p[from + i];
                if (c >= 0x80) {
                    ascii = false;
                    break;
                }
                buf[i] = static_cast<char>(c);
            }
            if (ascii)
                return valAscii(buf, len);
        }
        return Val(QStringView(m_p + from, len));
    }

    const char16_t* m_p;
    qsizetype m_n;
    qsizetype m_pos = 0;
};

// A packed-degree number as the readers see it: written as plain decimal
// text, then read as packed degrees.
double packedNumberToDegree(double v) {
    char buf[48];
    const int n = generalTextAscii(v, buf);
    return dmsToDegreeAscii(buf, n);
}

bool toLong(double v, std::int32_t& out) {
    // Infinite and NaN values are refused, as is any rounded value outside the int32 range. The
    // caller then fails the whole conversion instead of storing a wrapped number.
    if (!std::isfinite(v))
        return false;
    const double r = RoundHalfEven(v);
    if (r > 2147483647.0 || r < -2147483648.0)
        return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

} // namespace

// Trims blanks only, and accepts only digits with at most one point. For example, " 007.500 "
// gives text "7.5" with intDigits 1, ".5" gives "0.5" with intDigits 0, and "000" gives "0" with
// zero set.
bool plainNumber(QStringView tok, PlainNumber& out) {
    const char16_t* p = reinterpret_cast<const char16_t*>(tok.utf16());
    qsizetype b = 0, e = tok.size();
    while (b < e && p[b] == u' ')
        ++b;
    while (e > b && p[e - 1] == u' ')
        --e;
    qsizetype i = b;
    while (i < e && p[i] == u'0')
        ++i;
    const qsizetype intStart = i;
    while (i < e && p[i] >= u'0' && p[i] <= u'9')
        ++i;
    const qsizetype intEnd = i;
    // Leading zeros count as digits, so a text of zeros alone is accepted as zero.
    bool anyDigit = intEnd > b;
    qsizetype fracStart = i, fracEnd = i;
    if (i < e && p[i] == u'.') {
        ++i;
        fracStart = i;
        while (i < e && p[i] >= u'0' && p[i] <= u'9')
            ++i;
        fracEnd = i;
        anyDigit = anyDigit || fracEnd > fracStart;
    }
    if (i != e || !anyDigit)
        return false;
    while (fracEnd > fracStart && p[fracEnd - 1] == u'0')
        --fracEnd;
    const int intLen = static_cast<int>(intEnd - intStart);
    const int fracLen = static_cast<int>(fracEnd - fracStart);
    int significant = intLen + fracLen;
    if (intLen == 0) {
        int z = 0;
        while (z < fracLen && p[fracStart + z] == u'0')
            ++z;
        if (fracLen > 0 && z >= 4)
            return false; // its general text has an exponent
        significant = fracLen - z;
    }
    // More than 15 significant digits are refused, and so is any result that would not fit
    // out.text with its "0" or "." added.
    if (significant > 15 || intLen + fracLen + 2 > static_cast<int>(sizeof out.text))
        return false;
    int k = 0;
    if (intLen == 0)
        out.text[k++] = '0';
    for (qsizetype j = intStart; j < intEnd; ++j)
        out.text[k++] = static_cast<char>(p[j]);
    if (fracLen > 0) {
        out.text[k++] = '.';
        for (qsizetype j = fracStart; j < fracEnd; ++j)
            out.text[k++] = static_cast<char>(p[j]);
    }
    out.len = k;
    out.intDigits = intLen;
    out.zero = intLen == 0 && fracLen == 0;
    return true;
}

bool setSketchBoxFromTag(const QString& tag, SketchBox& box) {
    // Each pair is the text between a "(", the next "," and the next ")";
    // the second pair is searched after the first one's ")". The values are
    // read as numbers, whatever follows them, and rounded to whole units.
    QStringView rest(tag);
    // box is written only after both pairs are found, so on false it keeps its old values.
    double v[4] = {};
    for (int pair = 0; pair < 2; ++pair) {
        const qsizetype open = rest.indexOf(u'(');
        const qsizetype comma = open < 0 ? -1 : rest.indexOf(u',', open + 1);
        const qsizetype close = comma < 0 ? -1 : rest.indexOf(u')', comma + 1);
        if (close < 0)
            return false;
        v[2 * pair] = Val(rest.sliced(open + 1, comma - open - 1));
        v[2 * pair + 1] = Val(rest.sliced(comma + 1, close - comma - 1));
        rest = rest.sliced(close + 1);
    }
    for (int i = 0; i < 4; ++i)
        box[static_cast<size_t>(i)] = CInt(v[i]);
    return true;
}

bool Get_ZB_Range(QStringView text, bool miningLayout, ZB_Box& box) {
    // Set before any parsing, so every false return leaves all four sides at -1.
    box = {-1, -1, -1, -1};
    const int perPoint = miningLayout ? 3 : 2;
    const int closing = miningLayout ? 4 : 3;
    ValueCursor cur(text);
    double dummy = 0;
    // The leading value is a header and is skipped.
    if (!cur.nextNumber(dummy))
        return false; // no comma at all

    bool any = false;
    double west = 0, east = 0, south = 0, north = 0;
    auto takeDegrees = [&](double lon, double lat) {
        if (!any) {
            west = east = lon;
            south = north = lat;
            any = true;
            return;
        }
        if (lon < west)
            west = lon;
        if (lon > east)
            east = lon;
        if (lat < south)
            south = lat;
        if (lat > north)
            north = lat;
    };
    auto take = [&](double x, double y) {
        // A zero coordinate marks an empty point and is left out of the box.
        if (x == 0.0 || y == 0.0)
            return;
        double lon, lat;
        // A value of 1000 or more on either axis is treated as a plane coordinate, and its zone
        // comes from y. Smaller values are packed degrees.
        if (x >= 1000.0 || y >= 1000.0) {
            bool ok = false;
            const XY_Pair p =
                planeToDegreeQuiet(zoneWidthOfY(y, ZoneBound::Inclusive24), {x, y}, &ok);
            if (!ok)
                return; // a plane point in no zone has no position
            lon = p.X;
            lat = p.Y;
        } else {
            lon = packedNumberToDegree(x);
            lat = packedNumberToDegree(y);
        }
        takeDegrees(lon, lat);
    };

    while (cur.hasComma()) {
        std::int64_t n = 0;
        if (!cur.nextRingCount(n))
            return false;
        // The closing copy of a ring's first point adds nothing to the box.
        for (std::int64_t i = 0; i < n; ++i) {
            QStringView vals[3];
            for (int k = 0; k < perPoint; ++k)
                if (!cur.next(vals[k]))
                    return false;
            const QStringView xt = miningLayout ? vals[1] : vals[0];
            const QStringView yt = miningLayout ? vals[2] : vals[1];
            PlainNumber px, py;
            // When both values are plain decimals, they are converted from their own digits. This
            // avoids the write-and-reread round trip that packedNumberToDegree makes through a
            // double.
            if (plainNumber(xt, px) && plainNumber(yt, py)) {
                if (px.zero || py.zero)
                    continue;
                // Fewer than four integer digits means a value below 1000, the same threshold that
                // take applies to numbers.
                if (px.intDigits < 4 && py.intDigits < 4) {
                    takeDegrees(dmsToDegreeAscii(px.text, px.len),
                                dmsToDegreeAscii(py.text, py.len));
                    continue;
                }
                take(valAscii(px.text, px.len), valAscii(py.text, py.len));
                continue;
            }
            // Values with signs, exponents or other characters are read through Val.
            take(Val(xt), Val(yt));
        }
        for (int k = 0; k < closing; ++k) {
            QStringView v;
            if (!cur.next(v)) {
                // A missing closing value is accepted only when at most two characters remain
                // after the last comma; reading then jumps to the end and the ring loop stops.
                if (cur.remaining() > 2)
                    return false;
                cur.skipToEnd();
            }
        }
    }
    // Fails when every point was zero or lay in no zone.
    if (!any)
        return false;
    box = {west, east, south, north};
    return true;
}

// ---- sketch arrays from a mining text ---------------------------------------

bool Get_StrXY(QStringView input, std::vector<std::int32_t>& xs, std::vector<std::int32_t>& ys,
               QStringList& marks) {
    QString cleaned;
    QStringView text = input;
    // The text is copied only when it holds CR or LF; otherwise the input is read in place.
    if (input.contains(u'\r') || input.contains(u'\n')) {
        cleaned = Del_CRLF(input.toString());
        text = cleaned;
    }
    ValueCursor cur(text);
    QStringView v;
    if (!cur.next(v))
        return false;

    struct Elem {
        double x, y;
        QStringView mark; // into text; a separator has x < 0
    };
    std::vector<Elem> elems;
    // -1 marks "no point yet", so the first point sets both minimums.
    double minX = -1, minY = -1;
    while (cur.hasComma()) {
        std::int64_t n = 0;
        if (!cur.nextRingCount(n))
            return false;
        const size_t first = elems.size();
        for (std::int64_t i = 0; i < n; ++i) {
            QStringView num;
            double x = 0, y = 0;
            if (!cur.next(num) || !cur.nextNumber(x) || !cur.nextNumber(y))
                return false;
            if (minX < 0 && minY < 0) {
                minX = x;
                minY = y;
            } else {
                if (x < minX)
                    minX = x;
                if (y < minY)
                    minY = y;
            }
            elems.push_back({x, y, Trim(num)});
        }
        // Copied, because push_back may reallocate elems and would leave a reference dangling.
        const Elem f = elems[first];
        const Elem& l = elems.back();
        if (std::fabs(l.x - f.x) > 1e-5 || std::fabs(l.y - f.y) > 1e-5)
            elems.push_back(f);
        elems.push_back({-1, -1, QStringView()});
        bool ended = false;
        // A missing first, second or third closing value fails. A missing fourth value ends the
        // reading after this ring.
        for (int k = 0; k < 4; ++k) {
            if (!cur.next(v)) {
                if (k < 3)
                    return false;
                ended = true;
            }
        }
        if (ended)
            break;
    }
    if (elems.empty())
        return false;

    // The kind is judged from the smallest x and y over all rings; kind 1 is read as packed
    // degrees, and any other kind as plane coordinates.
    const std::uint8_t kind = Get_CoorType(minX, minY);
    std::vector<std::int32_t> outX(elems.size()), outY(elems.size());
    QStringList outMarks;
    outMarks.reserve(static_cast<qsizetype>(elems.size()));
    bool warned = false;
    for (size_t i = 0; i < elems.size(); ++i) {
        const Elem& e = elems[i];
        if (e.x < 0) {
            outX[i] = -1;
            outY[i] = -1;
            outMarks.append(QString());
            continue;
        }
        double lon, lat;
        if (kind == 1) {
            lon = packedNumberToDegree(e.x);
            lat = packedNumberToDegree(e.y);
        } else {
            // A text whose points lie in no zone tells the user once per
            // reading, not once per point: the sketch is read at every repaint.
            double width = 0;
            XY_Pair p;
            // After the first warning, points that lie in no zone are converted with width 0
            // through the quiet path, so no further message appears.
            if (warned && zoneWidthOfY(e.y, ZoneBound::Inclusive24) == 0.0) {
                p = planeToDegreeRaw(0.0, {e.x, e.y});
            } else {
                p = Plane_To_Degree(width, {e.x, e.y});
                if (width == 0.0 && e.x >= 1000.0 && e.y >= 1000.0)
                    warned = true;
            }
            lon = p.X;
            lat = p.Y;
        }
        // For example, 116.5 degrees becomes 116500000. A value outside the int32 range fails the
        // whole text.
        if (!toLong(lon * 1000000.0, outX[i]) || !toLong(lat * 1000000.0, outY[i]))
            return false;
        outMarks.append(e.mark.toString());
    }
    xs = std::move(outX);
    ys = std::move(outY);
    marks = std::move(outMarks);
    return true;
}

// ---- sketch arrays from a grid ------------------------------------------------

QString CoordGridTexts::text(int r, int c) const {
    // Rows or columns out of range read as empty, and Get_GridXY treats an empty cell as failure.
    if (r < 0 || r >= static_cast<int>(cells.size()))
        return QString();
    const QStringList& row = cells[static_cast<size_t>(r)];
    return c >= 0 && c < row.size() ? row[c] : QString();
}

bool Get_GridXY(const CoordGridView& grid, std::vector<std::int32_t>& xs,
                std::vector<std::int32_t>& ys, QStringList& marks) {
    const int rows = grid.rows();
    // Row 0 and the last row are never read, so at least three rows are needed for any point row.
    if (rows < 3)
        return false;
    int hiFrom = std::min(grid.row(), grid.rowSel());
    int hiTo = std::max(grid.row(), grid.rowSel());
    // When the selection covers a single column, hiFrom 1 and hiTo 0 make the range empty.
    if (grid.col() == grid.colSel()) {
        hiFrom = 1;
        hiTo = 0; // nothing highlighted
    }

    struct Pt {
        double lon, lat;
        QString mark;
    };
    std::vector<std::int32_t> outX, outY;
    QStringList outMarks;
    std::vector<Pt> ring;
    int stored = 0;

    auto storeRing = [&](std::int32_t sep) {
        // A ring of fewer than three points fails, so two end rows in a row, or an end row with no
        // points before it, fail the grid.
        if (ring.size() < 3)
            return false;
        // Copied, because push_back may reallocate ring.
        const Pt f = ring.front();
        const Pt& l = ring.back();
        if (std::fabs(l.lon - f.lon) > 1e-5 || std::fabs(l.lat - f.lat) > 1e-5)
            ring.push_back(f);
        for (const Pt& p : ring) {
            std::int32_t x = 0, y = 0;
            // Ten-thousandths of a degree: for example, 116.5 becomes 1165000.
            if (!toLong(p.lon * 10000.0, x) || !toLong(p.lat * 10000.0, y))
                return false;
            outX.push_back(x);
            outY.push_back(y);
            outMarks << p.mark;
        }
        // The separator is the end row's own marker, 0 or -1, or 0 for a final ring without an end
        // row.
        outX.push_back(sep);
        outY.push_back(sep);
        outMarks << QString();
        ring.clear();
        ++stored;
        return true;
    };

    bool lastWasEnd = false;
    for (int r = 1; r <= rows - 2; ++r) {
        const QString c1 = grid.text(r, 1);
        const QString c2 = grid.text(r, 2);
        if (c1.isEmpty() || c2.isEmpty())
            return false;
        const QString m = Trim(c1);
        // A column-1 value of 0 or -1 ends the current ring instead of giving a point.
        if (m == QLatin1String("0") || m == QLatin1String("-1")) {
            if (!storeRing(m == QLatin1String("0") ? 0 : -1))
                return false;
            lastWasEnd = true;
            continue;
        }
        lastWasEnd = false;
        if (!IsNumeric(c1) || !IsNumeric(c2))
            return false;
        const double lon = DMS_To_Degree(c1);
        const double lat = DMS_To_Degree(c2);
        // Longitudes outside 70 to 140, or latitudes outside 0 (exclusive) to 55, fail the whole
        // grid; the negated tests also reject NaN.
        if (!(lon >= 70.0 && lon <= 140.0) || !(lat > 0.0 && lat <= 55.0))
            return false;
        QString mark = grid.text(r, 0);
        // Points inside the highlighted row range carry ",R" after their mark.
        if (r >= hiFrom && r <= hiTo)
            mark += QStringLiteral(",R");
        ring.push_back({lon, lat, mark});
    }
    // The last ring is stored with separator 0 when no end row followed it.
    if (!lastWasEnd && !ring.empty()) {
        if (!storeRing(0))
            return false;
    }
    if (stored == 0)
        return false;
    xs = std::move(outX);
    ys = std::move(outY);
    marks = std::move(outMarks);
    return true;
}

// ---- point lines ------------------------------------------------------------------

QString Trans_ZBText(QStringView text, int layout) {
    ValueCursor cur(text);
    QStringView v;
    // Every failure returns an empty string, which looks the same as an empty input.
    if (!cur.next(v))
        return QString();
    // Layout 0 has two values per point and three closing values; layout 1 has three and four.
    const int perPoint = layout + 2;
    const int closing = layout + 3;
    QString out;
    const QString crlf = QStringLiteral("\r\n");
    while (cur.hasComma()) {
        std::int64_t n = 0;
        if (!cur.nextRingCount(n))
            return QString();
        for (std::int64_t i = 0; i < n; ++i) {
            for (int k = 0; k < perPoint; ++k) {
                if (!cur.next(v))
                    return QString();
                out += Trim(v);
                out += u',';
            }
            out += crlf;
        }
        for (int k = 0; k < closing; ++k) {
            // With layout 0, the third closing value is left out of the output.
            const bool leftOut = layout == 0 && k == 2;
            if (!cur.next(v)) {
                // Only the last closing value may lack its comma. For example, with layout 0,
                // "H,3,a,b,c,d,e,f,p,q,r" gives the lines "a,b,", "c,d,", "e,f," and "p,q,".
                if (k < closing - 1)
                    return QString();
                if (!leftOut)
                    out += Trim(cur.rest());
                out += crlf;
                return out;
            }
            if (!leftOut) {
                out += Trim(v);
                out += u',';
            }
        }
        out += crlf;
    }
    return out;
}

} // namespace common
