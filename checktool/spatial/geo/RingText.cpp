/*
 * Reads comma-separated coordinate texts field by field with FieldReader and rewrites them. The
 * mining reader and Split_Rings first turn a text into one flat list of rows, where each ring's
 * points, closed by a copy of the first, are followed by an end row. The writers then walk that
 * list and start a new ring at each end row. Both layouts skip a leading header field and then
 * repeat a point count, the points and three trailing fields. The mining layout has one more field
 * before each point and a kind field after the trailing three.
 */
#include "checktool/spatial/geo/RingText.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/spatial/geo/FieldReader.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"

#include <charconv>
#include <cmath>
#include <string>

namespace checktool::spatial {

namespace {

// A point, or in a row list an end row whose x holds the ring's kind and whose y is 0.
struct Row {
    double x, y;
};

// Exact comparison with no tolerance, so a last point that is only nearly equal to the first still
// gets a closing copy.
bool sameRow(const Row& a, const Row& b) {
    return a.x == b.x && a.y == b.y;
}

// Repeat the ring's first point at its end when the ring is open.
void closeRing(std::vector<Row>& rows, std::size_t first) {
    // A ring A,B,C becomes A,B,C,A; a ring A,B,C,A stays as it is. The size check keeps an empty
    // ring from being read at index first.
    if (rows.size() > first && !sameRow(rows.back(), rows[first]))
        rows.push_back(rows[first]);
}

// Rows of a mining-layout text: points, closing copies and one end row per
// ring whose X is the ring's kind. False when unreadable.
bool readMineRows(QStringView text, std::vector<Row>& rows) {
    // Rows are appended to the caller's vector, so on failure it keeps whatever was read before
    // the bad field. A zero or unreadable count fails the whole text.
    FieldReader r(text);
    if (!r.hasComma())
        return false;
    r.skip();
    QStringView f;
    while (r.hasComma()) {
        r.next(f);
        int n = 0;
        if (!readCount(f, n) || n == 0)
            return false;
        const std::size_t first = rows.size();
        for (int i = 0; i < n; ++i) {
            QStringView x, y;
            // In this layout each point is preceded by one field that is skipped, then x and y.
            if (!r.skip() || !r.next(x) || !r.next(y))
                return false;
            rows.push_back({readValue(x), readValue(y)});
        }
        closeRing(rows, first);
        QStringView kind;
        // After the points come three ignored fields, then the kind that goes into the end row.
        if (!r.skip() || !r.skip() || !r.skip() || !r.next(kind))
            return false;
        rows.push_back({readValue(kind), 0});
    }
    return true;
}

// End rows are recognised only by value, the kinds 1, 0 and -1.
bool isMineRingEnd(const Row& r) {
    return r.x == 1 || r.x == 0 || r.x == -1;
}

// Writes the rows as an area-layout text; point(x, y, out) appends one point
// and returns false when the point cannot be written.
template <class PointWriter>
QString writeAreaText(const std::vector<Row>& rows, const QString& firstEnd, PointWriter&& point) {
    // Example: rows A,B,C,A,end,D,E,F,D,end give "2," then "4,A,B,C,A," plus firstEnd, then
    // "4,D,E,F,D,-1,0,0,". Points after the last end row are dropped with body. A list with no end
    // row gives "".
    QString out, body;
    int rings = 0, count = 0;
    for (const Row& r : rows) {
        if (isMineRingEnd(r)) {
            out += QString::number(count) + u',' + body +
                   (rings == 0 ? firstEnd : QStringLiteral("-1,0,0,"));
            ++rings;
            body.clear();
            count = 0;
            continue;
        }
        // One point the writer refuses empties the whole result, not just that ring.
        if (!point(r, body))
            return {};
        ++count;
    }
    if (rings == 0)
        return {};
    return QString::number(rings) + u',' + out;
}

QString fmt(double v, const char* pattern) {
    return common::Format(v, QString::fromLatin1(pattern));
}

} // namespace

// 116.5 prints as "116.5" and is padded to "116.5000"; 3 becomes "3.0000"; -0.0 becomes "0.0000".
// Exponent forms and values with nine or more decimals use the pattern instead.
QString fourToEightDecimals(double v) {
    // A value whose shortest text has at most eight decimals is that text,
    // padded to four; anything else goes through the general formatter.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // Without isfinite, "inf" or "nan" would pass the exponent test, since neither contains an e,
    // and would come out padded.
    if (r.ec == std::errc() && std::isfinite(v)) {
        std::string t(buf, r.ptr);
        if (t.find_first_of("eE") == std::string::npos) {
            const std::size_t dot = t.find('.');
            const std::size_t decimals = dot == std::string::npos ? 0 : t.size() - dot - 1;
            if (decimals <= 8) {
                if (dot == std::string::npos)
                    t += '.';
                t.append(decimals < 4 ? 4 - decimals : 0, '0');
                if (t == "-0.0000")
                    t = "0.0000";
                return QString::fromLatin1(t.data(), qsizetype(t.size()));
            }
        }
    }
    return fmt(v, "0.0000####");
}

namespace {

// Walks an area-layout text: header, count, n pairs, three trailing fields. Any reading trouble
// returns true, so only a value the validator rejects, after trimming, gives false.
bool checkValues(QStringView text, bool (*valid)(QStringView)) {
    FieldReader r(text);
    if (!r.hasComma())
        return true;
    r.skip();
    QStringView f;
    while (r.hasComma()) {
        r.next(f);
        int n = 0;
        if (!readCount(f, n) || n == 0)
            return true;
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 2; ++k) {
                if (!r.next(f))
                    return true;
                if (!valid(f.trimmed()))
                    return false;
            }
        }
        for (int k = 0; k < 3; ++k)
            if (!r.skip())
                break;
    }
    return true;
}

} // namespace

// Values are packed as degrees, then minutes and seconds, in the decimals.
bool Is_DMS_Value(QStringView value) {
    const QStringView v = value.trimmed();
    // A plain value of at most eight decimals reads the same as written
    // with eight: its minutes and seconds are its own digits.
    const qsizetype point = v.indexOf(u'.');
    double plain = 0;
    // Missing decimal digits count as 0: "116.3059" gives 30 and 59 and passes, "116.5" gives 50
    // and 00 and passes, "116.6" gives 60 and fails.
    if (point >= 0 && v.size() - point - 1 <= 8 && plainDecimal(v, plain)) {
        auto digit = [&](qsizetype k) {
            return point + 1 + k < v.size() ? v[point + 1 + k].unicode() - u'0' : 0;
        };
        return digit(0) * 10 + digit(1) < 60 && digit(2) * 10 + digit(3) < 60;
    }
    // Other numeric forms are checked once printed with eight decimals. A value without a point
    // has no minutes or seconds to check.
    if (!common::IsNumeric(v))
        return false;
    if (!v.contains(u'.'))
        return true;
    const QString s = fmt(common::Val(v), "0.00000000");
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0 || s.size() < dot + 5)
        return false;
    const int minutes = s.mid(dot + 1, 2).toInt();
    const int seconds = s.mid(dot + 3, 2).toInt();
    return minutes < 60 && seconds < 60;
}

// "3512345.1234" passes and "3512345.12345" fails. Every character after the point counts as a
// decimal.
bool Is_Plane_Value(QStringView value) {
    const QStringView v = value.trimmed();
    if (!common::IsNumeric(v))
        return false;
    const qsizetype dot = v.indexOf(u'.');
    if (dot < 0)
        return true;
    return v.size() - dot - 1 <= 4;
}

bool Check_Coord_DMS(QStringView text) {
    return checkValues(text, &Is_DMS_Value);
}

bool Check_Coord_Plane(QStringView text) {
    return checkValues(text, &Is_Plane_Value);
}

QString Mine_To_Area_Coord(QStringView text) {
    std::vector<Row> rows;
    if (!readMineRows(text, rows))
        return {};
    // Values are written with common::CStr. The first ring ends in "0,0,0," and later rings in the
    // writer's "-1,0,0,".
    return writeAreaText(rows, QStringLiteral("0,0,0,"), [](const Row& r, QString& body) {
        body += common::CStr(r.x) + u',' + common::CStr(r.y) + u',';
        return true;
    });
}

QString Mine_To_Degree_Coord(QStringView text) {
    std::vector<Row> rows;
    if (!readMineRows(text, rows))
        return {};
    // Here the first ring's end is "1,0,0," instead of "0,0,0,".
    return writeAreaText(rows, QStringLiteral("1,0,0,"), [](const Row& r, QString& body) {
        // A point with both values under 1000 is taken as degrees already and copied.
        if (r.x < 1000 && r.y < 1000) {
            body += common::CStr(r.x) + u',' + common::CStr(r.y) + u',';
            return true;
        }
        // The zone width comes from y; a zero width makes the whole text "".
        const double w = common::zoneWidthOfY(r.y, common::ZoneBound::Exclusive24);
        if (w == 0)
            return false;
        double lon = 0, lat = 0;
        GK_Coor_To_Degree(w, r.x, r.y, lon, lat);
        // Longitude, then latitude: each is rounded to six decimals through its text, turned into
        // a packed value, and written with four to eight decimals.
        for (double v : {lon, lat}) {
            const double d6 = common::Val(fmt(v, "###000.000000"));
            body += fmt(common::Val(Degree_To_DMS_Str(d6)), "000.0000####") + u',';
        }
        return true;
    });
}

// Example: "1,3,a,b,c,d,e,f,0,0,0," gives one ring "1,4,a,b,c,d,e,f,a,b,0,0,0,", with count 4
// because of the closing copy. The header's ring count is never checked against the rings found.
int Split_Rings(QStringView text, QStringList& rings) {
    FieldReader r(text);
    if (!r.hasComma())
        return -1;
    r.skip();
    std::vector<Row> rows;
    QStringView f;
    while (r.hasComma()) {
        r.next(f);
        int n = 0;
        if (!readCount(f, n) || n == 0)
            return -1;
        const std::size_t first = rows.size();
        for (int i = 0; i < n; ++i) {
            QStringView x, y;
            // Unlike the mining layout, there is no skipped field before each point.
            if (!r.next(x) || !r.next(y))
                return -1;
            rows.push_back({readValue(x), readValue(y)});
        }
        closeRing(rows, first);
        int read = 0;
        while (read < 3 && r.skip())
            ++read;
        // Ends with fewer than three trailing fields get 0 instead of 1. Both still end a ring
        // below, so the output is the same.
        rows.push_back({read == 3 ? 1.0 : 0.0, 0});
    }
    // The list is cleared only after a successful read, so on -1 the caller's list is left as it
    // was.
    rings.clear();
    QString body;
    int count = 0;
    for (const Row& row : rows) {
        if (row.x == 1 || row.x == 0) {
            rings << QStringLiteral("1,") + QString::number(count) + u',' + body +
                         QStringLiteral("0,0,0,");
            body.clear();
            count = 0;
            continue;
        }
        body += fourToEightDecimals(row.x) + u',' + fourToEightDecimals(row.y) + u',';
        ++count;
    }
    return int(rings.size());
}

bool Ring_To_Points(QStringView input, Ring_Rec& ring) {
    QString clean = input.toString();
    // Line breaks are removed so that a text wrapped over lines reads as one run of fields.
    clean.remove(u'\r');
    clean.remove(u'\n');
    FieldReader r(clean);
    if (!r.hasComma())
        return false;
    r.skip();
    // A text with nothing after its header succeeds and leaves the record untouched.
    if (!r.hasComma())
        return true;
    QStringView f;
    r.next(f);
    int n = 0;
    if (!readCount(f, n) || n < 3)
        return false;
    // Each point needs two commas: a larger count cannot be read anyway.
    if (n > r.remaining() / 2)
        return false;
    ring.Count = n;
    ring.Pts.assign(std::size_t(n), XY_Rec{});
    // A value of 1000 or more is kept as a plane number; anything smaller is read as a packed
    // degree text.
    auto value = [](QStringView v) {
        const double d = readValue(v);
        return d >= 1000 ? d : DMS_Str_To_Degree(v);
    };
    for (int i = 0; i < n; ++i) {
        QStringView x, y;
        if (!r.next(x) || !r.next(y))
            return false;
        ring.Pts[std::size_t(i)] = {value(x), value(y)};
    }
    return true;
}

} // namespace checktool::spatial
