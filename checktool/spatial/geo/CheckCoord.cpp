/*
 * Reads the check tool's coordinate texts: point counts, plain and packed degree-minute-second
 * values, and plane coordinates, all turned into decimal degrees. `Get_Coord_Box` walks a text
 * with `FieldReader` one ring at a time (a count, its points, then trailer fields) and collects
 * every point first. It then converts each point, plane points through `GK_Coor_To_Degree` with a
 * zone width taken from Y and other points through `plainPackedDegrees` or `DMS_Str_To_Degree`,
 * and keeps the extremes. `Get_XY_Area` rewrites a text as CRLF rows. `Ellipsoid_Flag` is shared
 * state, read on every call to the width-only projection overload.
 */
#include "checktool/spatial/geo/CheckCoord.h"

#include "checktool/spatial/geo/FieldReader.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace checktool::spatial {

// Both tools that carry this reading set it at start-up; starting true means
// no start-up path can leave the check on the other ellipsoid.
bool Ellipsoid_Flag = true;

// Trimmed, read with `Val`, then rounded half to even: "2.5" gives 2 and "3.5" gives 4. A NaN
// fails both comparisons and is refused along with out-of-range values.
bool readCount(QStringView field, int& n) {
    const double v = common::RoundHalfEven(common::Val(common::Trim(field)));
    if (!(v >= double(std::numeric_limits<int>::min()) &&
          v <= double(std::numeric_limits<int>::max())))
        return false;
    n = int(v);
    return true;
}

double readValue(QStringView field) {
    return common::Val(field);
}

namespace {

// Digits and one point, blanks trimmed, into buf; false when the field is
// anything else.
template <class Char>
bool plainChars(const Char* b, const Char* e, char* buf, std::size_t cap, std::size_t& n,
                std::size_t& dot) {
    // Only blanks are trimmed; a tab or any other character refuses the field.
    while (b < e && *b == Char(' '))
        ++b;
    while (e > b && e[-1] == Char(' '))
        --e;
    n = 0;
    dot = std::size_t(-1);
    bool digits = false;
    for (; b < e; ++b) {
        // A field longer than `cap` characters after trimming is refused rather than cut short.
        if (n >= cap)
            return false;
        const auto c = *b;
        if (c >= Char('0') && c <= Char('9')) {
            digits = true;
        } else if (c == Char('.') && dot == std::size_t(-1)) {
            dot = n;
        } else {
            return false;
        }
        buf[n++] = char(c);
    }
    // An empty field, or one that is only ".", has no digit and is refused.
    return digits;
}

} // namespace

bool plainDecimal(QStringView field, double& v) {
    char buf[64];
    std::size_t n, dot;
    if (!plainChars(field.utf16(), field.utf16() + field.size(), buf, sizeof buf, n, dot))
        return false;
    return std::from_chars(buf, buf + n, v).ec == std::errc();
}

bool plainDecimal(std::string_view field, double& v) {
    char buf[64];
    std::size_t n, dot;
    if (!plainChars(field.data(), field.data() + field.size(), buf, sizeof buf, n, dot))
        return false;
    return std::from_chars(buf, buf + n, v).ec == std::errc();
}

// Packed form: digits before the point are degrees, the next two are minutes and the two after are
// seconds; further digits are ignored. "116.3045" gives 116 + 30/60 + 45/3600 = 116.5125.
bool plainPackedDegrees(QStringView field, double& degrees) {
    char buf[64];
    std::size_t n, dot;
    if (!plainChars(field.utf16(), field.utf16() + field.size(), buf, sizeof buf, n, dot))
        return false;
    // With no point the whole field is degrees, and minutes and seconds read as 0.
    if (dot == std::size_t(-1))
        dot = n;
    // Significant digits: the general-number text rounds beyond fifteen.
    std::size_t first = 0;
    // Leading and trailing zeros are not significant. More than fifteen significant digits refuses
    // the field, so the caller takes the general path instead.
    while (first < n && (buf[first] == '0' || buf[first] == '.'))
        ++first;
    std::size_t last = n;
    while (last > first && (buf[last - 1] == '0' || buf[last - 1] == '.'))
        --last;
    std::size_t sig = 0;
    for (std::size_t i = first; i < last; ++i)
        sig += buf[i] != '.';
    if (sig > 15)
        return false;
    int deg = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        deg = deg * 10 + (buf[i] - '0');
        // A degree part of 1000 or more is refused, which also keeps `deg` within int.
        if (deg >= 1000)
            return false;
    }
    // Missing digits read as 0, so "116.3" means 116 degrees 30 minutes.
    auto digit = [&](std::size_t k) { return dot + 1 + k < n ? buf[dot + 1 + k] - '0' : 0; };
    const int min = digit(0) * 10 + digit(1);
    const int sec = digit(2) * 10 + digit(3);
    degrees = std::nearbyint((deg + min / 60.0 + sec / 3600.0) * 1e8) / 1e8;
    return true;
}

// Plain digits first. Otherwise `ToNumber` must accept the field as a number, and infinities and
// NaN are refused.
bool readPointValue(QStringView field, double& v) {
    if (plainDecimal(field, v))
        return true;
    // A letter among the digits (3853O238.15) would read as its leading
    // number and move or drop the point without a word.
    const auto n = common::ToNumber(field);
    if (!n || !std::isfinite(*n))
        return false;
    v = *n;
    return true;
}

namespace {

struct GkConstants {
    double a, ep2, k, A, B, C, D;
};

// The two constant sets are chosen by `Ellipsoid`; every step below reads only the chosen set.
constexpr GkConstants kIag1975{6378140,
                               0.00673950181947293,
                               1.57048687472752e-7,
                               0.00505250559291393,
                               2.98473350966158e-5,
                               2.41627215981336e-7,
                               2.22241909461273e-9};
constexpr GkConstants kKrassovsky{6378245,
                                  0.00673852541468397,
                                  1.57046064121872e-7,
                                  0.00505177390258187,
                                  2.98386815065013e-5,
                                  2.41522084454884e-7,
                                  2.22112987955651e-9};

constexpr double kPi = 3.14159265358979;

} // namespace

void GK_Coor_To_Degree(Ellipsoid ellipsoid, double width, double X, double Y, double& lon,
                       double& lat) {
    lon = 0;
    lat = 0;
    // A value below 1000 in either axis yields 0, 0.
    if (X < 1000 || Y < 1000)
        return;
    const GkConstants& g = ellipsoid == Ellipsoid::Iag1975 ? kIag1975 : kKrassovsky;
    // The zone number is Y in millions: Y = 20500000 gives z = 20, so width 6 gives L0 = 117 and
    // width 3 gives L0 = 60. Any other width uses 1.5·(z+1).
    const double z = std::floor(Y / 1000000.0);
    double L0;
    if (width == 6)
        L0 = 6 * z - 3;
    else if (width == 3)
        L0 = 3 * z;
    else
        L0 = 1.5 * (z + 1);
    L0 *= kPi / 180;
    // Removes the zone prefix and the 500000 m false easting: Y = 20500000 gives y = 0.
    const double y = Y - z * 1000000.0 - 500000.0;
    // `beta` is X scaled by `k`; the sine series then turns it into `Bf`, the latitude the
    // expansions below are taken around.
    const double beta = X * g.k;
    const double sb = std::sin(beta);
    const double sb3 = sb * sb * sb, sb5 = sb3 * sb * sb, sb7 = sb5 * sb * sb;
    const double Bf = beta + std::cos(beta) * (g.A * sb - g.B * sb3 + g.C * sb5 - g.D * sb7);
    const double t = std::tan(Bf), t2 = t * t, t4 = t2 * t2;
    const double cosBf = std::cos(Bf);
    const double eta2 = g.ep2 * cosBf * cosBf;
    const double V2 = 1 + eta2;
    const double V = std::sqrt(V2);
    const double c = g.a * std::sqrt(1 + g.ep2);
    const double N = c / V;
    const double u = y / N, u2 = u * u, u3 = u2 * u, u4 = u2 * u2, u5 = u4 * u, u6 = u4 * u2;
    // Both series are in u = y/N, so at y = 0 they give B = Bf and L = L0.
    const double B = Bf - t * V2 * u2 / 2 + t * V2 * (5 + 3 * t2 + eta2 - 9 * t2 * eta2) * u4 / 24 -
                     t * V2 * (61 + 90 * t2 + 45 * t4) * u6 / 720;
    const double L = L0 + (u - (1 + 2 * t2 + eta2) * u3 / 6 +
                           (5 + 28 * t2 + 24 * t4 + 6 * eta2 + 8 * t2 * eta2) * u5 / 120) /
                              cosBf;
    lon = L * 180 / kPi;
    lat = B * 180 / kPi;
}

void GK_Coor_To_Degree(double width, double x, double y, double& lon, double& lat) {
    // Reads `Ellipsoid_Flag` on each call, so changing it affects every later conversion.
    GK_Coor_To_Degree(Ellipsoid_Flag ? Ellipsoid::Iag1975 : Ellipsoid::Krassovsky, width, x, y, lon,
                      lat);
}

namespace {

// The leading number of a few characters as Val reads it; plain digit runs
// (the usual case) without the general reader.
double leadingNumber(QStringView t) {
    // A run of digits after leading blanks is summed directly: "116" gives 116, and an empty or
    // all-blank view gives 0. Anything else goes to `Val`.
    double v = 0;
    bool digits = false;
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
        digits = true;
    }
    if (i == t.size() || !digits)
        return digits ? v : (i == t.size() ? 0.0 : common::Val(t));
    return common::Val(t);
}

// Characters [from, from + n) of text padded with pad, as one view into buf.
QStringView padded(QStringView text, qsizetype from, qsizetype n, QStringView pad, QString& buf) {
    // The returned view points into `text` or into `buf`. `buf` must outlive it, and the next call
    // overwrites it. For "116.3", minutes take "3" + "00" and read "30".
    if (from + n <= text.size())
        return text.mid(from, n);
    buf = text.mid(std::min(from, text.size())).toString() + pad.toString();
    const qsizetype skip = from > text.size() ? from - text.size() : 0;
    return QStringView(buf).mid(skip, n);
}

} // namespace

double DMS_Str_To_Degree(QStringView text) {
    QString t;
    QStringView v = text;
    // A one- or two-digit degree part is padded with blanks so the point sits at index 3: "5.3000"
    // becomes "  5.3000".
    if (v.size() >= 2 && v[1] == u'.') {
        t = QStringLiteral("  ") + v.toString();
        v = t;
    }
    if (v.size() >= 3 && v[2] == u'.') {
        t = QStringLiteral(" ") + v.toString();
        v = t;
    }
    QString buf;
    const double deg = leadingNumber(v.left(3));
    const double min = leadingNumber(padded(v, 4, 2, u"00", buf));
    // Seconds are rounded half to even in case the field reads as a fraction through `Val`.
    const double sec = common::RoundHalfEven(leadingNumber(padded(v, 6, 2, u"0000", buf)));
    const double x = deg + min / 60 + sec / 3600;
    // Whole degrees, minutes and seconds: x·1e8 is never near a half, so
    // rounding it equals writing eight decimals and reading them back.
    if (deg == std::floor(deg) && min == std::floor(min) && std::fabs(x) < 1e6)
        return std::nearbyint(x * 1e8) / 1e8;
    // Otherwise the value is written with at most eight decimals and read back.
    return common::Val(common::Format(x, QStringLiteral("0.########")));
}

// Adding 0.00014 degree, just over half a second, makes the truncations round to the nearest
// second. 116.5125 gives d = 116, m = Int(30.7584) = 30 and s = Int(45.504) = 45, written
// "116.3045".
QString Degree_To_DMS_Str(double x) {
    const double a = x + 0.00014;
    const double d = common::Int(a);
    const double m = common::Int((a - d) * 60);
    const double s = common::Int(((a - d) * 60 - m) * 60);
    return common::Format(d + m / 100 + s / 10000, QStringLiteral("####00.0000"));
}

int Get_Coord_Box(QStringView text, bool mining, Coord_Box& box) {
    // -1 in every slot means no point was placed; the function can return 1 with the box still
    // like this.
    box = {-1, -1, -1, -1};
    FieldReader r(text);
    // A text without a comma is unreadable. The first field is skipped before the rings.
    if (!r.hasComma())
        return -1;
    r.skip();
    struct Entry {
        double x, y;
        QStringView xs, ys;
    };
    std::vector<Entry> pts;
    QStringView f;
    while (r.hasComma()) {
        r.next(f);
        int n = 0;
        // An unreadable or zero count makes the whole text unreadable.
        if (!readCount(f, n) || n == 0)
            return -1;
        for (int i = 0; i < n; ++i) {
            QStringView x, y;
            // Mining layout carries one extra field before each point, which is skipped.
            if (mining && !r.skip())
                return -1;
            if (!r.next(x) || !r.next(y))
                return -1;
            double vx = 0, vy = 0;
            if (!readPointValue(x, vx) || !readPointValue(y, vy))
                return -1;
            pts.push_back({vx, vy, x, y});
        }
        // A zero entry ends the ring; the conversion loop skips it like any point with a zero
        // value.
        pts.push_back({0, 0, {}, {}});
        // Trailer fields after each ring: three in area layout, four in mining layout. If more
        // than two characters remain without a comma, the function returns 1 before any point is
        // converted, leaving the box at -1.
        const int trailer = mining ? 4 : 3;
        for (int i = 0; i < trailer; ++i) {
            if (r.next(f))
                continue;
            // A last value without its comma is tolerated only when short.
            if (r.remaining() > 2)
                return 1;
            r.takeRest();
            break;
        }
    }
    bool first = true;
    for (const Entry& e : pts) {
        if (e.x == 0 || e.y == 0)
            continue;
        double lon, lat;
        // A value of 1000 or more in either axis makes it a plane point. Its zone width comes from
        // Y; width 0, or a small X, drops the point.
        if (e.x >= 1000 || e.y >= 1000) {
            const double w = common::zoneWidthOfY(e.y, common::ZoneBound::Exclusive24);
            // A plane point in no zone has no place: it is left out.
            if (w == 0 || e.x < 1000 || e.y < 1000)
                continue;
            GK_Coor_To_Degree(w, e.x, e.y, lon, lat);
        } else {
            // The packed reading of the field as written is tried first. Otherwise the value's
            // `CStr` text goes through `DMS_Str_To_Degree`.
            if (!plainPackedDegrees(e.xs, lon))
                lon = DMS_Str_To_Degree(common::CStr(e.x));
            if (!plainPackedDegrees(e.ys, lat))
                lat = DMS_Str_To_Degree(common::CStr(e.y));
        }
        // The first converted point sets all four sides of the box.
        if (first) {
            box = {lon, lon, lat, lat};
            first = false;
            continue;
        }
        if (lon < box[0])
            box[0] = lon;
        if (lon > box[1])
            box[1] = lon;
        if (lat < box[2])
            box[2] = lat;
        if (lat > box[3])
            box[3] = lat;
    }
    return 1;
}

// Produces a count line, then one "x,y," row per point, then one row per ring of its two trailer
// fields. When no field follows the trailers, the rest of the text joins that row and reading
// stops. Any unreadable count or missing field yields an empty string.
QString Get_XY_Area(QStringView input) {
    QString clean = input.toString();
    clean.remove(u'\r');
    clean.remove(u'\n');
    FieldReader r(clean);
    if (!r.hasComma())
        return {};
    r.skip();
    QStringList rows;
    QStringView f;
    while (r.hasComma()) {
        r.next(f);
        int n = 0;
        if (!readCount(f, n) || n == 0)
            return {};
        for (int i = 0; i < n; ++i) {
            QStringView x, y;
            if (!r.next(x) || !r.next(y))
                return {};
            rows << x.trimmed().toString() + u',' + y.trimmed().toString() + u',';
        }
        QStringView t1, t2;
        if (!r.next(t1) || !r.next(t2))
            return {};
        QString row = t1.trimmed().toString() + u',' + t2.trimmed().toString() + u',';
        if (!r.skip()) {
            row += r.takeRest().trimmed();
            rows << row;
            break;
        }
        rows << row;
    }
    // For example, one ring of three points gives "4" followed by four rows, each ended with CRLF.
    QString out = QString::number(rows.size()) + QStringLiteral("\r\n");
    for (const QString& row : rows)
        out += row + QStringLiteral("\r\n");
    return out;
}

} // namespace checktool::spatial
