// Reading numbers out of texts (Val, IsNumeric, ToNumber), whole numbers
// and trimming.
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace common {

using detail::isDigit;
using detail::skipSpaces;

namespace {

// These are Val's only blanks: space, tab, newline and carriage return. Any other whitespace
// character ends the number.
bool isValBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

// NaN becomes 0, and an infinity becomes the largest finite double of the same sign.
double clampFinite(double v) {
    if (std::isnan(v))
        return 0.0;
    if (v > std::numeric_limits<double>::max())
        return std::numeric_limits<double>::max();
    if (v < -std::numeric_limits<double>::max())
        return -std::numeric_limits<double>::max();
    return v;
}

// The fallback parser for Val's collected text. from_chars rejects a leading '+', so it is skipped
// first. A range error is resolved by the exponent's sign: '1e400' gives the largest double and
// '-1e-400' gives -0.0. Any other error gives 0.
double parseAscii(const std::string& s) {
    if (s.empty())
        return 0.0;
    double v = 0.0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+')
        ++b;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small: decide by the exponent's sign.
        const auto epos = s.find_first_of("eE");
        const bool negExp = epos != std::string::npos && epos + 1 < s.size() && s[epos + 1] == '-';
        const bool neg = s[0] == '-';
        if (negExp)
            return neg ? -0.0 : 0.0;
        return neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (res.ec != std::errc())
        return 0.0;
    return clampFinite(v);
}

// &H / &O forms; pos points at the '&'.
bool parseRadix(QStringView t, qsizetype pos, bool skipBlanks, double& out, qsizetype& end) {
    const qsizetype n = t.size();
    // The letter after '&' picks base 16 (H) or base 8 (O), case ignored. Digits accumulate until
    // one is invalid for the base, so '&O19' reads 1 and stops at the 9. end receives the stop
    // index; the result is false when no digit was read.
    qsizetype i = pos + 1;
    if (i >= n)
        return false;
    const QChar k = t[i].toUpper();
    int radix = 0;
    if (k == u'H')
        radix = 16;
    else if (k == u'O')
        radix = 8;
    else
        return false;
    ++i;
    double v = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        // Val passes true, so blanks between digits are skipped. ToNumber passes false, so a blank
        // ends the digits and the text then fails its end check.
        if (skipBlanks && isValBlank(c))
            continue;
        int d = -1;
        if (isDigit(c))
            d = c.unicode() - u'0';
        else if (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
            d = c.toUpper().unicode() - u'A' + 10;
        if (d < 0 || d >= radix)
            break;
        v = v * radix + d;
        ++digits;
    }
    end = i;
    out = clampFinite(v);
    return digits > 0;
}

} // namespace

// ---- Val / IsNumeric -------------------------------------------------------

namespace {

template <typename Ch> bool blankCh(Ch c) {
    return c == Ch(' ') || c == Ch('\t') || c == Ch('\n') || c == Ch('\r');
}

template <typename Ch> bool digitCh(Ch c) {
    return c >= Ch('0') && c <= Ch('9');
}

// Shared by the UTF-16 and byte versions. Leading blanks are skipped, blanks between digits are
// ignored, and reading stops at the first other character, so ' 1 2.5x' gives 12.5 and 'abc' gives
// 0. Commas are not accepted: '1,234' gives 1.
template <typename Ch> double valImpl(const Ch* t, qsizetype n) {
    qsizetype i = 0;
    while (i < n && blankCh(t[i]))
        ++i;
    // The radix text is copied into a QString for parseRadix. Anything after its digits is
    // ignored, and a failed form gives 0.
    if (i < n && t[i] == Ch('&')) {
        QString s;
        for (qsizetype k = i; k < n; ++k)
            s += QChar(static_cast<char16_t>(t[k]));
        double v = 0;
        qsizetype end = 0;
        if (parseRadix(s, 0, true, v, end))
            return v;
        return 0.0;
    }
    char buf[64];
    std::string big;
    size_t len = 0;
    bool useBig = false;
    // The first 63 characters stay in the stack buffer. The first character beyond that moves
    // everything into the std::string, and all later characters go there.
    auto push = [&](char c) {
        if (!useBig && len < sizeof buf - 1) {
            buf[len++] = c;
            return;
        }
        if (!useBig) {
            big.assign(buf, len);
            useBig = true;
        }
        big.push_back(c);
    };
    if (i < n && (t[i] == Ch('-') || t[i] == Ch('+'))) {
        push(t[i] == Ch('-') ? '-' : '+');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const Ch c = t[i];
        if (blankCh(c))
            continue;
        if (digitCh(c)) {
            push(static_cast<char>(c));
            digits = true;
        } else if (c == Ch('.') && !point) {
            push('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // D is accepted as an exponent letter, like E. Blanks may follow the letter and sit between
    // exponent digits. A letter without digits is dropped, so '5e' gives 5. The exponent text is
    // capped at the size of ex.
    if (i < n && (t[i] == Ch('E') || t[i] == Ch('e') || t[i] == Ch('D') || t[i] == Ch('d'))) {
        qsizetype j = i + 1;
        char ex[24];
        size_t el = 0;
        ex[el++] = 'e';
        while (j < n && blankCh(t[j]))
            ++j;
        if (j < n && (t[j] == Ch('-') || t[j] == Ch('+'))) {
            ex[el++] = static_cast<char>(t[j]);
            ++j;
        }
        bool expDigits = false;
        for (; j < n; ++j) {
            if (blankCh(t[j]))
                continue;
            if (!digitCh(t[j]))
                break;
            if (el < sizeof ex - 1)
                ex[el++] = static_cast<char>(t[j]);
            expDigits = true;
        }
        if (expDigits)
            for (size_t k = 0; k < el; ++k)
                push(ex[k]);
    }
    if (useBig)
        return parseAscii(big);
    // Fast path: plain digits parse without building a std::string.
    const char* b = buf;
    const char* e = buf + len;
    if (*b == '+')
        ++b;
    double v = 0;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    // A range error or any other error falls through to parseAscii, which decides overflow and
    // underflow by the exponent's sign.
    if (res.ec == std::errc())
        return clampFinite(v);
    return parseAscii(std::string(buf, len));
}

} // namespace

double Val(QStringView t) {
    // The QString's UTF-16 units are read as char16_t, so the template works on them without
    // copying.
    return valImpl(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
}

double valAscii(const char* text, qsizetype length) {
    // Applies the same rules to a byte text of the given length, without converting it to a
    // QString.
    return valImpl(text, length);
}

namespace {

// Scientific form with fourteen digits after the point gives fifteen significant digits, and
// reading that text back gives the rounded double.
double round15Slow(double v) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double r = v;
    std::from_chars(buf, res.ptr, r, std::chars_format::scientific);
    return r;
}

// Powers of ten from 10^0 to 10^22, indexed by round15's k.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

double round15(double v) {
    if (!std::isfinite(v) || v == 0.0)
        return v;
    // The nearest fifteen-digit decimal N x 10^-k, found with an exact
    // product (fma gives the rounding error of a x 10^k); only values that
    // lie next to a half-way point take the text route.
    const double a = std::fabs(v);
    // The factor turns ilogb's binary exponent into an estimate of the decimal one. k is chosen so
    // that a x 10^k lands in [1e14, 1e15), and the loop corrects a wrong estimate by one either
    // way. For example, with 0.1+0.2, k starts at 15, the product is about 3.00000000000000044e14,
    // and 0.3 comes back.
    int k = 14 - static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120));
    for (int tries = 0; tries < 3; ++tries) {
        // Magnitudes too small or too large for the table take the text route.
        if (k < 0 || k > 22)
            return round15Slow(v);
        const double scale = kPow10[k];
        const double p = a * scale;
        if (p < 1e14) {
            ++k;
            continue;
        }
        if (p >= 1e15) {
            --k;
            continue;
        }
        const double err = std::fma(a, scale, -p);
        const double fl = std::floor(p);
        const double rem = (p - fl) + err;
        // A remainder within 1e-6 of one half, or one pushed outside [0, 1) by the error term, is
        // left to the text route.
        if (std::fabs(rem - 0.5) < 1e-6 || rem < 0.0 || rem >= 1.0)
            return round15Slow(v);
        const double n = rem > 0.5 ? fl + 1.0 : fl;
        const double r = n / scale;
        return v < 0 ? -r : r;
    }
    // Still outside the range after three corrections, so the text route decides.
    return round15Slow(v);
}

// Stricter than Val: the whole trimmed text must be one number. A comma is skipped only after a
// digit and before the point, so '-1,234.5' gives -1234.5, while ',5', '1.2.3', '1e' and '12abc'
// give no value. A radix form must also reach the end of the text.
std::optional<double> ToNumber(QStringView text) {
    QStringView t = text.trimmed();
    const qsizetype n = t.size();
    if (n == 0)
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == u'&') {
        double v = 0;
        qsizetype end = 0;
        if (parseRadix(t, 0, false, v, end) && end == n)
            return v;
        return std::nullopt;
    }
    std::string s;
    if (t[i] == u'-' || t[i] == u'+') {
        s.push_back(t[i] == u'-' ? '-' : '+');
        ++i;
        skipSpaces(t, i);
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            s.push_back(static_cast<char>(c.unicode()));
            digits = true;
        } else if (c == u',' && digits && !point) {
            // thousands separator
        } else if (c == u'.' && !point) {
            point = true;
            s.push_back('.');
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    // E or D starts an exponent, which must have digits: '1.5D2' gives 150.
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        ++i;
        s.push_back('e');
        if (i < n && (t[i] == u'-' || t[i] == u'+')) {
            s.push_back(static_cast<char>(t[i].unicode()));
            ++i;
        }
        bool expDigits = false;
        while (i < n && isDigit(t[i])) {
            s.push_back(static_cast<char>(t[i].unicode()));
            ++i;
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double v = 0;
    const char* b = s.data();
    if (*b == '+')
        ++b;
    auto res = std::from_chars(b, s.data() + s.size(), v, std::chars_format::general);
    // So '1e-400' gives 0, while '1e400' gives no value.
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is not a number the runtime could hold.
        const auto epos = s.find('e');
        if (epos != std::string::npos && epos + 1 < s.size() && s[epos + 1] == '-')
            return 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool IsNumeric(QStringView text) {
    return ToNumber(text).has_value();
}

std::optional<double> ToNumber(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    // Numeric types convert directly. A Bool counts as a number, true as -1 and false as 0.
    // Strings and UTF-8 byte arrays go through the text rules, and every other type, such as a
    // date, gives no value.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toDouble();
    case QMetaType::QString:
        return ToNumber(QStringView(v.toString()));
    case QMetaType::QByteArray:
        return ToNumber(QStringView(QString::fromUtf8(v.toByteArray())));
    default:
        return std::nullopt;
    }
}

bool IsNumeric(const QVariant& v) {
    return ToNumber(v).has_value();
}

// ---- whole numbers ---------------------------------------------------------

namespace {

// Only U+0020 is removed; tabs and other whitespace stay, unlike QStringView::trimmed in ToNumber.
// A leading tab therefore stops the left trim.
QStringView trimBlanks(QStringView s, bool left, bool right) {
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] == u' ')
            --e;
    return s.sliced(b, e - b);
}

} // namespace

QString Trim(const QString& text) {
    return trimBlanks(text, true, true).toString();
}

QString LTrim(const QString& text) {
    return trimBlanks(text, true, false).toString();
}

QString RTrim(const QString& text) {
    return trimBlanks(text, false, true).toString();
}

// Returns a view into the caller's text, valid only while that text lives.
QStringView Trim(QStringView text) {
    return trimBlanks(text, true, true);
}

double RoundHalfEven(double v) {
    if (!std::isfinite(v))
        return v;
    return std::nearbyint(v); // default rounding mode: to nearest, ties to even
}

// Rounds half to even, then saturates: 2.5 gives 2, 3.5 gives 4, 3e9 gives the largest int32, and
// NaN gives 0.
std::int32_t CInt(double v) {
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// The same rule over 64 bits: values at or beyond the int64 limits, compared as doubles, saturate.
std::int64_t CLng(double v) {
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Int rounds toward minus infinity and Fix toward zero, so -2.5 gives -3 and -2 respectively.
double Int(double v) {
    return std::floor(v);
}

double Fix(double v) {
    return std::trunc(v);
}

} // namespace common
