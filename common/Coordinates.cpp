/*
 * Converts geographic coordinates between packed degree texts, decimal degrees and display texts,
 * sorts a coordinate pair by kind, chooses zone widths and runs the Gauss-Krüger inverse and
 * forward projections. A packed text is first turned into ASCII bytes by DMS_To_Degree.
 * dmsToDegreeAscii then pads it with blanks so the degrees take the first three places, and reads
 * minutes, seconds and ten-thousandths from fixed places through paddedVal and smallVal. Every
 * plane-to-degree entry point rejects X or Y below 1000, settles a zone width and hands the point
 * to the shared inverse.
 */
#include "common/Coordinates.h"

#include "common/Runtime.h"
#include "common/RuntimeDetail.h"
#include "platform/core/Notify.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <string>

namespace common {

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Value of characters from..from+len-1 (1-based) of the text followed by
// zeros: the padding only ever supplies zeros.
// Val of a short piece; pieces of digits and blanks only are summed directly.
double smallVal(const char* s, int len) {
    // Blanks are skipped, not counted as zeros: "  5" gives 5. A piece holding any other character
    // is read by valAscii instead.
    double v = 0;
    for (int i = 0; i < len; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            v = v * 10 + (c - '0');
        else if (c != ' ')
            return valAscii(s, len);
    }
    return v;
}

// Reads len characters starting at the 1-based place from. Places past the end of the text read as
// '0', so a short minute field such as the single "3" in "5.3" becomes 30. len is at most 4 here,
// which fits buf.
double paddedVal(const char* t, int n, int from, int len) {
    char buf[16];
    for (int i = 0; i < len; ++i) {
        const int k = from - 1 + i;
        buf[i] = k < n ? t[k] : '0';
    }
    return smallVal(buf, len);
}

} // namespace

// The packed-degree reader over ASCII text (any other character stands as
// a byte that ends a number).
double dmsToDegreeAscii(const char* text, int length) {
    char buf[80];
    std::string big;
    const char* t = text;
    int n = length;
    int shift = 0;
    // A point in the second place ("5.3020") needs two leading blanks and a point in the third
    // place ("35.30") needs one. Either way the point then sits at place 4 and the minutes at
    // places 5 and 6.
    if (n >= 2 && t[1] == '.')
        shift = 2;
    if ((shift == 0 && n >= 3 && t[2] == '.') || (shift == 2 && n >= 1 && t[0] == '.'))
        shift += 1;
    if (shift > 0) {
        char* dst = buf;
        // The 80-byte stack buffer is used unless the shifted text would overflow it; longer texts
        // go into the heap string.
        if (n + shift > static_cast<int>(sizeof buf)) {
            big.assign(static_cast<size_t>(n + shift), ' ');
            dst = big.data();
        }
        for (int i = 0; i < shift; ++i)
            dst[i] = ' ';
        std::memcpy(dst + shift, t, static_cast<size_t>(n));
        t = dst;
        n += shift;
    }
    // Worked example, "116.3020": no shift, deg 116, minutes "30", seconds "20", and the
    // ten-thousandths padded to "0000". That gives 116 + 30/60 + 20/3600 ≈ 116.505556.
    const double deg = smallVal(t, std::min(n, 3));
    const double min = paddedVal(t, n, 5, 2);
    // Seconds and ten-thousandths pass through CLng before the sum; minutes do not.
    const double sec = static_cast<double>(CLng(paddedVal(t, n, 7, 2)));
    const double tenth = static_cast<double>(CLng(paddedVal(t, n, 9, 4)));
    const double value = deg + min / 60.0 + sec / 3600.0 + tenth / 10000.0 / 3600.0;
    // Written with "###000.000000000000000000" and read back: fifteen
    // significant digits, except for values so small that eighteen decimals
    // hold fewer digits.
    if (value == 0.0 || std::fabs(value) >= 0.001)
        return round15(value);
    return Val(Format(value, QStringLiteral("###000.000000000000000000")));
}

// Packed degrees ddd.mmssffff of plain digits, as the packed-degree reader
// takes them: minutes, seconds and ten-thousandths of a second from fixed
// places after the point, missing ones 0, further ones ignored; the same
// sum in the same order, rounded to fifteen digits.
double packedOfPlain(const PlainNumber& d) {
    // Expects d.text to start with intLen integer digits, followed by '.' when there is a
    // fraction. For "116.3020" the minute digits are at indexes 4 and 5, the seconds at 6 and 7,
    // and the ten-thousandths at 8–11, which lie past len and so read as 0.
    const int intLen = std::max(d.intDigits, 1); // "0.5" is written with its 0
    double deg = 0;
    for (int i = 0; i < intLen; ++i)
        deg = deg * 10 + (d.text[i] - '0');
    const int point = intLen; // '.' there when there is a fraction
    const auto digits = [&](int from, int count) {
        double v = 0;
        for (int i = 0; i < count; ++i) {
            const int k = point + 1 + from + i;
            v = v * 10 + (k < d.len ? d.text[k] - '0' : 0);
        }
        return v;
    };
    const double min = digits(0, 2), sec = digits(2, 2), tenth = digits(4, 4);
    const double value = deg + min / 60.0 + sec / 3600.0 + tenth / 10000.0 / 3600.0;
    if (value == 0.0 || std::fabs(value) >= 0.001)
        return round15(value);
    // Values below 0.001 go back through the ASCII reader, so that its Format/Val rounding applies
    // to them as well.
    return dmsToDegreeAscii(d.text, d.len);
}

// The plane test comes first. A is the seven-digit X and b the eight-digit Y with its zone prefix,
// for example (4000000, 39500000), which gives 2. (116.3, 39.5) falls in the geographic window and
// gives 1.
std::uint8_t Get_CoorType(double a, double b) {
    if (a > 1000000.0 && a < 10000000.0 && b > 10000000.0 && b < 100000000.0)
        return 2;
    if (a > 70.0 && a < 140.0 && b > 0.0 && b < 55.0)
        return 1;
    return 0;
}

double DMS_To_Degree(QStringView input) {
    char small[64];
    std::string big;
    char* t = small;
    const qsizetype n = input.size();
    if (n > static_cast<qsizetype>(sizeof small)) {
        big.resize(static_cast<size_t>(n));
        t = big.data();
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = input[i].unicode();
        // A non-ASCII character becomes byte 0x01, which ends any number it falls in. The length
        // passed on is capped at 2^30 so that it fits an int.
        t[i] = c < 0x80 ? static_cast<char>(c) : '\x01';
    }
    return dmsToDegreeAscii(t, static_cast<int>(std::min<qsizetype>(n, 1 << 30)));
}

QString Degree_To_DMS(double degrees) {
    if (!std::isfinite(degrees))
        return QString();
    // The 1e-11 nudge lets a value lying a hair below a whole minute or second truncate to that
    // boundary. f is the ten-thousandths of a second, rounded half to even.
    const double v = degrees + 1e-11;
    const double d = Int(v);
    const double m = Int((v - d) * 60.0);
    const double s = Int(((v - d) * 60.0 - m) * 60.0);
    const double f = RoundHalfEven((((v - d) * 60.0 - m) * 60.0 - s) * 10000.0);
    const double packed = d + m / 100.0 + s / 10000.0 + f / 100000000.0;
    if (!std::isfinite(packed))
        return QString();
    // With f under 100 or over 9900, the second has almost no fraction, so four decimals are
    // written. For 116.505556 this gives d 116, m 30, s 20 and f near 0, so the text is
    // "116.3020".
    if (f < 100.0 || f > 9900.0)
        return Format(packed, QStringLiteral("###000.0000"));
    return Format(packed, QStringLiteral("###000.00000000"));
}

QString Degree_To_DMSText(double degrees) {
    if (!std::isfinite(degrees))
        return QString();
    // The nudge here is 0.00001 degree, and the seconds are truncated rather than rounded.
    const double v = degrees + 0.00001;
    const double d = Int(v);
    const double m = Int((v - d) * 60.0);
    const double s = Int(((v - d) * 60.0 - m) * 60.0);
    return Format(d, QStringLiteral("##0°")) + Format(m, QStringLiteral("00′")) +
           Format(s, QStringLiteral("00″"));
}

double zoneWidthOfY(double y, ZoneBound bound) {
    if (y > 48000000.0)
        return 1.5;
    // Only a Y of exactly 24,000,000 depends on bound. Inclusive24 gives 3. Exclusive24 falls
    // through to the 6° test, which needs Y < 24,000,000, and so gives 0. Examples: 39,500,000
    // gives 3, and 20,500,000 gives 6.
    const bool from24 = bound == ZoneBound::Inclusive24 ? y >= 24000000.0 : y > 24000000.0;
    if (from24 && y < 48000000.0)
        return 3.0;
    if (y > 11000000.0 && y < 24000000.0)
        return 6.0;
    return 0.0;
}

namespace {

XY_Pair inverse(double width, const XY_Pair& p) {
    const double X = p.X;
    const double Y = p.Y;
    // n is the zone number, taken from the digits of Y above the millions. The central meridian is
    // 6n−3 for 6° zones, 3n for 3° zones and (n+1)·width otherwise; Degree_To_Plane uses the same
    // formulas, so the zone number survives a round trip. Example: Y 39,500,000 at width 3 gives n
    // 39 and L0 117°, y = 0, hence l = 0 and a longitude of exactly 117.
    const double n = Int(Y / 1000000.0);
    double L0;
    if (width == 6.0)
        L0 = 6.0 * n - 3.0;
    else if (width == 3.0)
        L0 = 3.0 * n;
    else
        L0 = (n + 1.0) * width;
    L0 *= kDegToRad;
    // Removes the zone prefix and the 500,000 m false easting, leaving the signed distance from
    // the central meridian.
    const double y = Y - n * 1000000.0 - 500000.0;
    const double beta = X * 1.57048687472752e-07;
    const double sb = std::sin(beta);
    const double sb3 = sb * sb * sb;
    const double sb5 = sb3 * sb * sb;
    const double sb7 = sb5 * sb * sb;
    // Bf is the footpoint latitude, computed as a series in sin(beta); B and l below are
    // expansions in u = y/N around it.
    const double Bf =
        beta + std::cos(beta) * (0.00505250559291393 * sb - 2.98473350966158e-05 * sb3 +
                                 2.41627215981336e-07 * sb5 - 2.22241909461273e-09 * sb7);
    const double t = std::tan(Bf);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double cosBf = std::cos(Bf);
    const double eta2 = kE2Second * cosBf * cosBf;
    const double V2 = 1.0 + eta2;
    const double V = std::sqrt(V2);
    const double c = 6378140.0 * std::sqrt(1.006739501819473);
    const double N = c / V;
    const double u = y / N;
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double u4 = u2 * u2;
    const double u5 = u4 * u;
    const double u6 = u4 * u2;
    const double B = Bf - V2 * t * u2 / 2.0 +
                     (5.0 + 3.0 * t2 + eta2 - 9.0 * eta2 * t2) * V2 * t * u4 / 24.0 -
                     (61.0 + 90.0 * t2 + 45.0 * t4) * V2 * t * u6 / 720.0;
    const double l =
        u / cosBf - (1.0 + 2.0 * t2 + eta2) * u3 / (6.0 * cosBf) +
        (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * eta2 * t2) * u5 / (120.0 * cosBf);
    const double L = L0 + l;
    return {L * kRadToDeg, B * kRadToDeg};
}

} // namespace

XY_Pair Plane_To_Degree(double& zoneWidth, const XY_Pair& point) {
    XY_Pair result;
    if (!(point.X >= 1000.0 && point.Y >= 1000.0))
        return result;
    // Only a width of 0 is chosen from Y and written back. If Y lies in no zone, the message is
    // shown and zoneWidth stays 0, and inverse still runs with that width.
    if (zoneWidth == 0.0) {
        zoneWidth = zoneWidthOfY(point.Y, ZoneBound::Inclusive24);
        if (zoneWidth == 0.0) {
            const QString title = QCoreApplication::applicationName();
            platform::core::notify(QStringLiteral("错误坐标系统:") + CStr(point.X) + u'|' +
                                       CStr(point.Y),
                                   platform::core::Icon::None, title);
        }
    }
    return inverse(zoneWidth, point);
}

XY_Pair planeToDegreeRaw(double zoneWidth, const XY_Pair& point) {
    if (!(point.X >= 1000.0 && point.Y >= 1000.0))
        return {};
    return inverse(zoneWidth, point);
}

bool Plane_To_Degree(XY_Pair& out, double& zoneWidth, double x, double y) {
    if (!(x >= 1000.0 && y >= 1000.0))
        return false;
    // The range check is repeated here so that out is written only for a point that converts.
    out = Plane_To_Degree(zoneWidth, XY_Pair{x, y});
    return true;
}

// zoneWidth is a by-value copy, so the caller's width never changes, and no message is shown.
XY_Pair planeToDegreeQuiet(double zoneWidth, const XY_Pair& point, bool* ok) {
    if (ok)
        *ok = false;
    if (!(point.X >= 1000.0 && point.Y >= 1000.0))
        return {};
    if (zoneWidth == 0.0)
        zoneWidth = zoneWidthOfY(point.Y, ZoneBound::Inclusive24);
    if (zoneWidth == 0.0)
        return {};
    if (ok)
        *ok = true;
    return inverse(zoneWidth, point);
}

XY_Pair Degree_To_Plane(const XY_Pair& lonLat, double w) {
    const double B = lonLat.Y * kDegToRad;
    const double L = lonLat.X * kDegToRad;
    const double sinB = std::sin(B);
    const double cosB = std::cos(B);
    const double N = kSemiMajor / std::sqrt(1.0 - kE2 * sinB * sinB);
    const double t = std::tan(B);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double eta2 = kE2Second * cosB * cosB;
    const double eta4 = eta2 * eta2;

    double n, L0;
    if (w == 6.0) {
        // 6° zone: n = Int(L/6)+1 and L0 = (n−0.5)·6. 3° zone: n = Int((L−1.5)/3)+1 and L0 = 3n.
        // For L = 117 this gives n 20 with L0 117, or n 39 with L0 117.
        n = Int(L / (6.0 * kDegToRad)) + 1.0;
        L0 = (n - 0.5) * 6.0 * kDegToRad;
    } else if (w == 3.0) {
        n = Int((L - 1.5 * kDegToRad) / (3.0 * kDegToRad)) + 1.0;
        L0 = n * 3.0 * kDegToRad;
    } else {
        // Any other width uses the same (n+1)·w central meridian as the inverse.
        n = Int((L - 2.25 * kDegToRad) / (w * kDegToRad)) + 1.0;
        L0 = (n + 1.0) * w * kDegToRad;
    }
    const double l = L - L0;

    const double e2 = kE2;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e6 * e2;
    const double e10 = e8 * e2;
    const double e12 = e10 * e2;
    const double A = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 +
                     11025.0 / 16384.0 * e8 + 43659.0 / 65536.0 * e10 + 693693.0 / 1048576.0 * e12;
    const double C3 = 15.0 / 32.0 * e4 + 175.0 / 384.0 * e6 + 3675.0 / 8192.0 * e8 +
                      14553.0 / 32768.0 * e10 + 231231.0 / 524288.0 * e12;
    const double C5 = 35.0 / 96.0 * e6 + 735.0 / 2048.0 * e8 + 14553.0 / 40960.0 * e10 +
                      231231.0 / 655360.0 * e12;
    const double C7 = 315.0 / 1024.0 * e8 + 6237.0 / 20480.0 * e10 + 99099.0 / 327680.0 * e12;
    const double C9 = 693.0 / 2560.0 * e10 + 11011.0 / 40960.0 * e12;
    const double C11 = 1001.0 / 4096.0 * e12;
    const double s3 = sinB * sinB * sinB;
    const double s5 = s3 * sinB * sinB;
    const double s7 = s5 * sinB * sinB;
    const double s9 = s7 * sinB * sinB;
    const double s11 = s9 * sinB * sinB;
    // X0 is the meridian arc length to latitude B, summed from the series in e² built above.
    const double X0 =
        6335442.275258728 *
        (A * B - cosB * ((A - 1.0) * sinB + C3 * s3 + C5 * s5 + C7 * s7 + C9 * s9 + C11 * s11));
    const double p = l * cosB;
    const double p2 = p * p;
    const double p4 = p2 * p2;
    const double X = X0 + N * t * p2 *
                              (0.5 + (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * p2 / 24.0 +
                               (61.0 - 58.0 * t2 + t4) * p4 / 720.0);
    // The zone number n is put back in front of the easting, as the inverse expects.
    const double Y = N * p *
                         (1.0 + (1.0 - t2 + eta2) * p2 / 6.0 +
                          (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * eta2 * t2) * p4 / 120.0) +
                     500000.0 + n * 1000000.0;
    return {X, Y};
}

} // namespace common
