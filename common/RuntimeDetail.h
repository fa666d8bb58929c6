// Allocation-free forms of the runtime conversions for the coordinate
// readers, which run them for every point of long texts.
#pragma once

#include <QStringView>
#include <QtGlobal>

namespace common {

// Val over ASCII text.
double valAscii(const char* text, qsizetype length);
// CStr of a number into out (at least 48 bytes); returns the length.
int generalTextAscii(double v, char* out);
// The number rounded to fifteen significant decimal digits (what writing it
// with the runtime's formats and reading it back does).
double round15(double v);

} // namespace common

namespace common {

// Shared by the number and date readers of the runtime conversions.
namespace detail {

inline bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline void skipSpaces(QStringView t, qsizetype& i) {
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
}

} // namespace detail

// A value token as the readers see a packed-degree number: the general
// text of its number (CStr of Val), made straight from the token when it is
// a plain decimal whose digits that text keeps unchanged; false otherwise
// (sign, exponent, more than fifteen significant digits, anything else).
struct PlainNumber {
    char text[48];
    int len = 0;
    int intDigits = 0; // digits before the point, leading zeros dropped
    bool zero = false;
};
bool plainNumber(QStringView token, PlainNumber& out);

// The packed-degree reader over ASCII text (Coordinates.cpp).
double dmsToDegreeAscii(const char* text, int length);
// The same reader's value of a plain number of at most three digits before
// the point, summed from its digits without building a text.
double packedOfPlain(const PlainNumber& number);

} // namespace common
