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

// The packed-degree reader over ASCII text (Coordinates.cpp).
double dmsToDegreeAscii(const char* text, int length);

} // namespace common
