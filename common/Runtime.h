// Conversions between text, numbers and dates as the programs have always
// done them. This is the only place these rules live: every window, report
// and tool goes through these functions instead of QString::toDouble and
// friends, so that stored texts keep their exact form.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace common {

// Leading number of a text. Blanks, tabs and line feeds are skipped
// wherever they stand; reading stops at the first other character that
// cannot continue the number. Accepts a sign, digits, one point, an
// exponent (E or D) and the &H / &O forms. A text without a number gives 0.
double Val(QStringView text);
inline double Val(const QString& text) {
    return Val(QStringView(text));
}

// Numeric test: the whole text, blanks around it ignored, is one number
// (sign, digits with optional thousands commas, point, exponent, &H/&O).
bool IsNumeric(QStringView text);
inline bool IsNumeric(const QString& text) {
    return IsNumeric(QStringView(text));
}
// A number is numeric, Null is not, a text by the rule above, a bool is.
bool IsNumeric(const QVariant& v);

// The value of a text that passes IsNumeric; nullopt otherwise.
std::optional<double> ToNumber(QStringView text);
inline std::optional<double> ToNumber(const QString& text) {
    return ToNumber(QStringView(text));
}
// Number value of a variant (numbers, numeric texts, bools); nullopt else.
std::optional<double> ToNumber(const QVariant& v);

// Date test. Accepted: Y-M-D, Y/M/D, Y.M.D and "Y年M月D日" with a four-digit
// year, each optionally followed by a time H:M or H:M:S; and a bare time.
bool IsDate(QStringView text);
inline bool IsDate(const QString& text) {
    return IsDate(QStringView(text));
}
bool IsDate(const QVariant& v);
// The date/time a text denotes (a bare time is on 1899-12-30, as always).
std::optional<QDateTime> CDate(QStringView text);
std::optional<QDateTime> CDate(const QVariant& v);

// Trim, LTrim, RTrim: blanks (U+0020) only are cut off; tabs, line breaks
// and full-width blanks stay, as the stored texts were always trimmed so.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// Trim on a view, without a copy.
QStringView Trim(QStringView text);

// Rounding to a whole number with halves to the even neighbour.
double RoundHalfEven(double v);
// Whole-number conversions with halves to even. The result saturates at the
// type's range instead of overflowing; NaN gives 0.
std::int32_t CInt(double v);
std::int64_t CLng(double v);
// Largest whole number not above v (the old Int) and the part towards zero (Fix).
double Int(double v);
double Fix(double v);

// The 15-digit general text of a number (CStr of a Double): up to fifteen
// significant digits, no trailing zeros, "E+15"/"E-05" style exponents.
QString CStr(double v);
// Text of a variant: Null gives "", numbers their general text, dates
// 'YYYY-MM-DD' (plus ' HH:MM:SS' when a time is held), bools "True"/"False".
QString CStr(const QVariant& v);

// Str: the general text with a blank in front of a non-negative number and
// no zero before the point (" 5", "-5", " .5").
QString Str(double v);

// Format a number with a pattern of '0' and '#' digit places, '.', ','
// (thousands), '%', literal text (° ′ ″, quoted text, backslash escapes) and
// up to three ';'-separated sections (positive;negative;zero). Rounds half
// away from zero on the 15-digit decimal value, as the old runtime did.
QString Format(double v, const QString& pattern);
// Format a date/time with the pattern letters yyyy yy m mm d dd h hh n nn s ss
// (letter case ignored; m after h means minutes) and literal text.
QString Format(const QDateTime& v, const QString& pattern);
QString Format(const QDate& v, const QString& pattern);
// Format a variant: Null or empty text gives ""; dates by the date pattern;
// numbers and numeric texts by the number pattern; any other text unchanged.
QString Format(const QVariant& v, const QString& pattern);

} // namespace common
