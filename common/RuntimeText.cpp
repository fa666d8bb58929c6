// Texts of numbers and dates: CStr, Str and the Format patterns.
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"

#include <QTime>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace common {

namespace {

// Decimal digits of |v| rounded to 15 significant digits:
// value = 0.d1d2...d15 x 10^(exp10).
struct Decimal15 {
    char digits[16] = {};
    int exp10 = 0; // position of the point relative to the first digit
    bool zero = true;
};

// std::to_chars in scientific form with fourteen places gives fifteen significant digits, rounded
// from the exact binary value. Zero and non-finite values keep zero set. Example: 123.456 becomes
// "1.23456000000000e+02", so digits are "123456000000000" and exp10 is 3.
Decimal15 toDecimal15(double v) {
    Decimal15 d;
    v = std::fabs(v);
    if (v == 0.0 || !std::isfinite(v)) {
        std::fill(d.digits, d.digits + 15, '0');
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    *res.ptr = 0;
    // buf: d.dddddddddddddde[+-]xx
    int k = 0;
    d.digits[k++] = buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e')
        d.digits[k++] = *p++;
    while (k < 15)
        d.digits[k++] = '0';
    int e = 0;
    if (*p == 'e')
        e = std::atoi(p + 1);
    d.exp10 = e + 1;
    d.zero = false;
    return d;
}

// Integer and fraction digit strings of |v| rounded half away from zero to
// `decimals` places on its 15-digit decimal value.
void roundedDigits(double v, int decimals, std::string& intDigits, std::string& fracDigits) {
    // The integer digits come out without leading zeros, and they are empty for a zero integer
    // part. The fraction always has exactly decimals digits, and it is all zeros for a zero or
    // non-finite value.
    intDigits.clear();
    fracDigits.assign(static_cast<size_t>(decimals), '0');
    const Decimal15 d = toDecimal15(v);
    if (d.zero)
        return;
    // Digit vector with the point after `pointPos` digits.
    std::vector<int> dig;
    int pointPos = d.exp10;
    for (int i = 0; i < 15; ++i)
        dig.push_back(d.digits[i] - '0');
    // A value below 0.1 gets zeros put in front so the point sits before the first digit: 0.000123
    // has exp10 -3, so three zeros go in and pointPos becomes 0.
    if (pointPos < 0) {
        dig.insert(dig.begin(), static_cast<size_t>(-pointPos), 0);
        pointPos = 0;
    }
    // Only the first dropped digit decides the rounding. 2.675 reads as 267500000000000, so with
    // two decimals keep is 3, the dropped 5 rounds up and the result is "2" and "68", even though
    // the binary value lies below 2.675.
    const int keep = pointPos + decimals; // digits to keep
    if (keep < static_cast<int>(dig.size())) {
        const bool up = dig[static_cast<size_t>(keep)] >= 5;
        dig.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0) {
                if (++dig[static_cast<size_t>(i)] < 10)
                    break;
                dig[static_cast<size_t>(i)] = 0;
                --i;
            }
            // A carry through every kept digit adds a new leading 1: 9.996 at two places keeps
            // 999, carries to 000, and becomes "10" and "00".
            if (i < 0) {
                dig.insert(dig.begin(), 1);
                ++pointPos;
            }
        }
    } else {
        dig.resize(static_cast<size_t>(keep), 0);
    }
    for (int i = 0; i < pointPos; ++i)
        intDigits.push_back(static_cast<char>('0' + dig[static_cast<size_t>(i)]));
    for (int i = 0; i < decimals; ++i)
        fracDigits[static_cast<size_t>(i)] =
            static_cast<char>('0' + dig[static_cast<size_t>(pointPos + i)]);
    const auto nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

// General text of a number into out (at least 40 bytes); returns its length.
int generalChars(double v, bool leadingZero, char* out) {
    auto put = [&](const char* s) {
        const int n = static_cast<int>(std::strlen(s));
        std::memcpy(out, s, static_cast<size_t>(n));
        return n;
    };
    if (std::isnan(v))
        return put("NaN");
    if (std::isinf(v))
        return put(v > 0 ? "Infinity" : "-Infinity");
    if (v == 0.0)
        return put("0");
    const Decimal15 d = toDecimal15(v);
    int mlen = 15;
    while (mlen > 1 && d.digits[mlen - 1] == '0')
        --mlen;
    const char* mant = d.digits;
    const int e = d.exp10 - 1; // scientific exponent
    int k = 0;
    if (v < 0)
        out[k++] = '-';
    // Exponents below -4 or from 15 up use the exponent form, with at least two exponent digits.
    // So 1e15 gives "1E+15" and 0.00001 gives "1E-05".
    if (e < -4 || e >= 15) {
        out[k++] = mant[0];
        if (mlen > 1) {
            out[k++] = '.';
            for (int i = 1; i < mlen; ++i)
                out[k++] = mant[i];
        }
        k += std::snprintf(out + k, 16, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    } else if (e < 0) {
        // Exponents from -4 to -1 put zeros after the point: 0.05 has e -2 and gives "0.05", or
        // ".05" when leadingZero is false, as Str asks.
        if (leadingZero)
            out[k++] = '0';
        out[k++] = '.';
        for (int i = 0; i < -e - 1; ++i)
            out[k++] = '0';
        for (int i = 0; i < mlen; ++i)
            out[k++] = mant[i];
    } else {
        // ip is the count of integer digits. A shorter mantissa is filled with zeros, so 1200
        // (mantissa "12", ip 4) gives "1200". A longer mantissa puts the point inside it, as in
        // "12.5".
        const int ip = e + 1;
        if (mlen <= ip) {
            for (int i = 0; i < mlen; ++i)
                out[k++] = mant[i];
            for (int i = mlen; i < ip; ++i)
                out[k++] = '0';
        } else {
            for (int i = 0; i < ip; ++i)
                out[k++] = mant[i];
            out[k++] = '.';
            for (int i = ip; i < mlen; ++i)
                out[k++] = mant[i];
        }
    }
    return k;
}

QString generalText(double v, bool leadingZero) {
    char buf[48];
    const int n = generalChars(v, leadingZero, buf);
    return QString::fromLatin1(buf, n);
}

// ---- number patterns ------------------------------------------------------

struct PatToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text;
};

// Semicolons split sections except inside double quotes or right after a backslash. The quotes and
// backslashes stay in the section text, so tokenizeNumber still sees them.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

std::vector<PatToken> tokenizeNumber(const QString& sec) {
    std::vector<PatToken> t;
    auto lit = [&](const QString& s) {
        if (!t.empty() && t.back().kind == PatToken::Literal)
            t.back().text += s;
        else
            t.push_back({PatToken::Literal, s});
    };
    bool seenPoint = false;
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        switch (c.unicode()) {
        case u'0':
            t.push_back({PatToken::Zero, {}});
            break;
        case u'#':
            t.push_back({PatToken::Hash, {}});
            break;
        case u'.':
            // Only the first point is the decimal point; later points print as themselves.
            if (seenPoint) {
                lit(QStringLiteral("."));
            } else {
                seenPoint = true;
                t.push_back({PatToken::Point, {}});
            }
            break;
        case u',':
            t.push_back({PatToken::Comma, {}});
            break;
        case u'%':
            t.push_back({PatToken::Percent, {}});
            break;
        case u'\\':
            if (i + 1 < sec.size())
                lit(QString(sec[++i]));
            break;
        case u'"': {
            const qsizetype end = sec.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end < 0) {
                lit(sec.mid(i + 1));
                i = sec.size();
            } else {
                lit(sec.mid(i + 1, end - i - 1));
                i = end;
            }
            break;
        }
        default:
            lit(QString(c));
        }
    }
    return t;
}

QString formatSection(double v, const QString& sec, bool withSign) {
    const std::vector<PatToken> toks = tokenizeNumber(sec);
    int pointIdx = -1;
    bool percent = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind == PatToken::Point && pointIdx < 0)
            pointIdx = static_cast<int>(i);
        if (toks[i].kind == PatToken::Percent)
            percent = true;
    }
    const int intEnd = pointIdx < 0 ? static_cast<int>(toks.size()) : pointIdx;
    // Integer places, the leftmost '0' among them and grouping.
    int intPlaces = 0, minInt = 0;
    bool grouping = false;
    bool seenPlace = false;
    // A comma turns grouping on only after a digit place before the point. So ",##0" does not
    // group, but "#,##0" does.
    for (int i = 0; i < intEnd; ++i) {
        const auto k = toks[static_cast<size_t>(i)].kind;
        if (k == PatToken::Zero || k == PatToken::Hash) {
            ++intPlaces;
            seenPlace = true;
        } else if (k == PatToken::Comma && seenPlace) {
            grouping = true;
        }
    }
    {
        // minInt is the position, counted from the right, of the leftmost '0' place. In "#,#00"
        // the places run from position 4 to 1 and the first zero is at 2, so at least two integer
        // digits show.
        int pos = intPlaces; // position from the right, 1-based
        for (int i = 0; i < intEnd; ++i) {
            const auto k = toks[static_cast<size_t>(i)].kind;
            if (k == PatToken::Zero || k == PatToken::Hash) {
                if (k == PatToken::Zero && pos > minInt)
                    minInt = pos;
                --pos;
            }
        }
    }
    // fracMin counts the places up to the last '0' after the point, and fracMax counts all of
    // them: ".0#0#" gives 4 and 3.
    int fracMax = 0, fracMin = 0;
    if (pointIdx >= 0) {
        for (size_t i = static_cast<size_t>(pointIdx) + 1; i < toks.size(); ++i) {
            if (toks[i].kind == PatToken::Zero) {
                ++fracMax;
                fracMin = fracMax;
            } else if (toks[i].kind == PatToken::Hash) {
                ++fracMax;
            }
        }
    }
    // With no places and no point, only literal tokens are output, so a lone '%' prints nothing.
    if (intPlaces == 0 && fracMax == 0 && pointIdx < 0) {
        // No digit places at all: the literal text only.
        QString out;
        for (const auto& tk : toks)
            if (tk.kind == PatToken::Literal)
                out += tk.text;
        return out;
    }
    if (percent)
        v *= 100.0;
    std::string intDigits, fracDigits;
    roundedDigits(v, fracMax, intDigits, fracDigits);
    // The digits are rounded to all fracMax places first, then trailing zeros are cut down to
    // fracMin. With "0.0#", 1.5 gives "1.5" and 1.456 gives "1.46".
    while (static_cast<int>(fracDigits.size()) > fracMin && !fracDigits.empty() &&
           fracDigits.back() == '0')
        fracDigits.pop_back();
    // The zero test uses the rounded digits, so -0.001 with "0.00" prints "0.00" with no minus.
    const bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    std::string intStr = intDigits;
    if (static_cast<int>(intStr.size()) < minInt)
        intStr.insert(0, static_cast<size_t>(minInt) - intStr.size(), '0');
    // Grouping works on the digit string alone and puts a comma before each full group of three
    // from the right, so 1234567 gives "1,234,567".
    if (grouping && intStr.size() > 3) {
        std::string g;
        const size_t n = intStr.size();
        for (size_t i = 0; i < n; ++i) {
            g.push_back(intStr[i]);
            const size_t rest = n - 1 - i;
            if (rest > 0 && rest % 3 == 0)
                g.push_back(',');
        }
        intStr = g;
    }
    QString out;
    // The minus goes in front of everything, literal prefix included: -5 with "$0" gives "-$5".
    if (withSign && v < 0 && !isZero)
        out += u'-';
    // The whole integer text goes out at the first integer place, or at the point when there are
    // no integer places. Later integer places print nothing, so a literal between them ends up
    // after the number: 12 with "0-0" gives "12-".
    bool intEmitted = false;
    size_t fracIdx = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        const auto& tk = toks[i];
        const bool inInt = static_cast<int>(i) < intEnd;
        switch (tk.kind) {
        case PatToken::Zero:
        case PatToken::Hash:
            if (inInt) {
                if (!intEmitted) {
                    out +=
                        QString::fromLatin1(intStr.data(), static_cast<qsizetype>(intStr.size()));
                    intEmitted = true;
                }
            } else {
                // Fraction places beyond the trimmed digits print nothing.
                if (fracIdx < fracDigits.size())
                    out += QChar(fracDigits[fracIdx]);
                ++fracIdx;
            }
            break;
        case PatToken::Point:
            if (!intEmitted) {
                out += QString::fromLatin1(intStr.data(), static_cast<qsizetype>(intStr.size()));
                intEmitted = true;
            }
            out += u'.';
            break;
        case PatToken::Comma:
            break;
        case PatToken::Percent:
            out += u'%';
            break;
        case PatToken::Literal:
            out += tk.text;
            break;
        }
    }
    return out;
}

// A '0' or '#' outside quotes and escapes makes it a number pattern at once. Otherwise any date or
// time letter makes it a date pattern, so "General Number" counts as one through its 'n'.
bool isDatePattern(const QString& p) {
    bool quoted = false;
    bool dateLetter = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#')
            return false;
        const QChar l = c.toLower();
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's')
            dateLetter = true;
    }
    return dateLetter;
}

// rightJustified only pads and never cuts, so a five-digit year keeps all its digits.
QString pad(int v, int width) {
    return QString::number(v).rightJustified(width, u'0');
}

} // namespace

int generalTextAscii(double v, char* out) {
    return generalChars(v, true, out);
}

// ---- texts of numbers ------------------------------------------------------

QString CStr(double v) {
    return generalText(v, true);
}

QString CStr(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    // Integer types go through QString::number on the 64-bit value, so they keep all their digits,
    // not fifteen.
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return QString::number(v.toULongLong());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date and time at exactly midnight prints as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QString Str(double v) {
    QString s = generalText(v, false);
    // The test v >= 0 also holds for -0.0, which therefore gives " 0". NaN gets the blank too.
    if (v >= 0 || std::isnan(v))
        s.prepend(u' ');
    return s;
}

QString Format(double v, const QString& pattern) {
    // An empty pattern, "@", or "General Number" in any letter case gives the general text.
    if (pattern.isEmpty() || pattern == QLatin1String("@") ||
        pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return CStr(v);
    if (!std::isfinite(v))
        return CStr(v);
    const QStringList secs = splitSections(pattern);
    // A negative number uses the second section on its absolute value, with no minus, so -1.5 with
    // "0.00;(0.00)" gives "(1.50)". An empty second section falls back to the first section with
    // the minus.
    if (secs.size() >= 2 && v < 0) {
        const QString& s = secs[1];
        if (!s.isEmpty())
            return formatSection(-v, s, false);
        return formatSection(v, secs[0], true);
    }
    // The zero section is chosen by the unrounded value, so 0.001 with "0;;nil" uses the first
    // section and gives "0". -0.0 does pick the zero section.
    if (secs.size() >= 3 && v == 0 && !secs[2].isEmpty())
        return formatSection(v, secs[2], false);
    return formatSection(v, secs[0], true);
}

QString Format(const QDateTime& dt, const QString& pattern) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        // run counts repeats of the same letter, ignoring case, so "Yyyy" is one four-letter run.
        // Characters that are not pattern letters are copied run by run.
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == l)
            ++run;
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            out += end < 0 ? pattern.mid(i + 1) : pattern.mid(i + 1, end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        // One y gives the day of the year, two give the last two digits of the year, and three or
        // more give the four-digit year.
        if (l == u'y') {
            if (run >= 3)
                out += pad(d.year(), 4);
            else if (run == 2)
                out += pad(d.year() % 100, 2);
            else
                out += QString::number(d.dayOfYear());
            lastWasHour = false;
        } else if (l == u'm') {
            // m or mm right after an h run means minutes. Literal, quoted or escaped text in
            // between keeps that reading, as in "hh:mm", and any other pattern letter ends it. mmm
            // or longer always gives the two-digit month.
            if (lastWasHour && run <= 2)
                out += run == 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            else
                out += run >= 2 ? pad(d.month(), 2) : QString::number(d.month());
            lastWasHour = false;
        } else if (l == u'd') {
            out += run >= 2 ? pad(d.day(), 2) : QString::number(d.day());
            lastWasHour = false;
        } else if (l == u'h') {
            out += run >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            lastWasHour = true;
        } else if (l == u'n') {
            out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            lastWasHour = false;
        } else if (l == u's') {
            out += run >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            lastWasHour = false;
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString Format(const QDate& v, const QString& pattern) {
    return Format(QDateTime(v, QTime(0, 0)), pattern);
}

QString Format(const QVariant& v, const QString& pattern) {
    if (!v.isValid() || v.isNull())
        return QString();
    const int type = v.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        if (isDatePattern(pattern))
            return Format(*CDate(v), pattern);
        return CStr(v);
    }
    if (type == QMetaType::QString) {
        const QString s = v.toString();
        if (s.isEmpty())
            return s;
        // With a date pattern, a text is formatted only if CDate can read it. Otherwise it comes
        // back unchanged, even when it is numeric.
        if (isDatePattern(pattern)) {
            if (auto dt = CDate(QStringView(s)))
                return Format(*dt, pattern);
            return s;
        }
        if (auto num = ToNumber(QStringView(s)))
            return Format(*num, pattern);
        return s;
    }
    // Numbers and bools reach here, and a date pattern gives their CStr text instead.
    if (auto num = ToNumber(v)) {
        if (isDatePattern(pattern))
            return CStr(v);
        return Format(*num, pattern);
    }
    return v.toString();
}

} // namespace common
