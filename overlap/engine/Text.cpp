// Reading the area-layout texts: packed degree values and rings.
#include "overlap/engine/Engine.h"
#include "overlap/engine/Exact.h"
#include "overlap/engine/RingValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace overlap {

using exact::i64;

namespace {

// Text helpers: values are cut at commas; CR and LF count for nothing.
bool isBlank(char c) {
    return c == ' ';
}

std::string_view trimBlanks(std::string_view v) {
    while (!v.empty() && isBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

// The token without CR/LF, into a small buffer when it has any.
std::string_view stripLineBreaks(std::string_view v, std::string& buf) {
    if (v.find_first_of("\r\n") == std::string_view::npos)
        return v;
    buf.clear();
    for (char c : v)
        if (c != '\r' && c != '\n')
            buf.push_back(c);
    return buf;
}

// Reads "ddd.mmssffff" with up to eight decimals exactly; false when the
// token has any other form (the hooks then read it).
bool readPlainDms(std::string_view v, i64& deg, int digits[8]) {
    std::size_t i = 0;
    deg = 0;
    int intDigits = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
        if (++intDigits > 6)
            return false;
        deg = deg * 10 + (v[i] - '0');
        ++i;
    }
    for (int k = 0; k < 8; ++k)
        digits[k] = 0;
    if (i < v.size() && v[i] == '.') {
        ++i;
        int k = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
            if (k >= 8)
                return false;
            digits[k++] = v[i] - '0';
            ++i;
        }
        if (k == 0 && intDigits == 0)
            return false;
    } else if (intDigits == 0) {
        return false;
    }
    return i == v.size();
}

// The common form of a point value in one pass: blanks, up to six digits,
// a point and up to eight digits, blanks. False for anything else.
inline bool fastValue(const char* p, const char* e, std::int32_t& sec, std::int32_t& frac) {
    while (p != e && *p == ' ')
        ++p;
    while (e != p && e[-1] == ' ')
        --e;
    i64 deg = 0;
    int n = 0;
    while (p != e && unsigned(*p - '0') < 10) {
        deg = deg * 10 + (*p++ - '0');
        if (++n > 6)
            return false;
    }
    int d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int k = 0;
    if (p != e && *p == '.') {
        ++p;
        while (p != e && unsigned(*p - '0') < 10) {
            if (k == 8)
                return false;
            d[k++] = *p++ - '0';
        }
    }
    if (p != e || (n == 0 && k == 0) || deg >= 1000)
        return false;
    sec = std::int32_t(deg * 3600 + (d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3]);
    frac = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
    return true;
}

} // namespace

bool Engine::readValue(std::string_view token, std::int32_t& sec, std::int32_t& frac) const {
    std::string buf;
    std::string_view v = trimBlanks(stripLineBreaks(token, buf));
    i64 deg = 0;
    int d[8];
    if (!readPlainDms(v, deg, d)) {
        if (!m_hooks.val || !m_hooks.fixed8)
            return false;
        const double x = m_hooks.val(v);
        if (!std::isfinite(x) || x < 0 || x >= 1000)
            return false;
        const std::string f = m_hooks.fixed8(x);
        const auto p = f.find('.');
        if (p == std::string::npos) {
            sec = std::int32_t(std::nearbyint(x * 3600));
            frac = 0;
            return true;
        }
        if (!readPlainDms(std::string_view(f).substr(0, std::min(f.size(), p + 9)), deg, d))
            return false;
    }
    if (deg >= 1000)
        return false;
    sec = std::int32_t(deg * 3600 + (d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3]);
    frac = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
    return true;
}

std::int32_t Engine::Degree_To_Second(std::string_view text, std::int32_t& fraction,
                                      bool* ok) const {
    std::int32_t s = 0, f = 0;
    const bool good = readValue(text, s, f);
    if (ok)
        *ok = good;
    fraction = good ? f : 0;
    return good ? s : 0;
}

// Rings of an area-layout text, in absolute seconds. The stored ring count is
// skipped; rings are read until the text ends.
bool Engine::parseRings(std::string_view text, std::vector<Overlap_Ring_Rec>& rings) const {
    rings.clear();
    RingValues values(text);
    if (!values.valid())
        return false;
    std::string buf;
    while (true) {
        std::string_view v;
        if (!values.next(v))
            break;
        // Point count: leading number, halves to even.
        std::string_view t = trimBlanks(stripLineBreaks(v, buf));
        double n = 0;
        i64 deg = 0;
        int d[8];
        if (readPlainDms(t, deg, d) && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0 &&
            d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 0) {
            n = double(deg);
        } else if (m_hooks.val) {
            n = std::nearbyint(m_hooks.val(t));
        } else {
            return false;
        }
        if (!(n >= 3))
            return false;
        if (n > double(std::numeric_limits<int>::max()))
            return false;
        Overlap_Ring_Rec ring;
        const int count = int(n);
        ring.Points.reserve(std::min<std::size_t>(std::size_t(count), values.remaining() / 4));
        auto value = [&](std::int32_t& sec, std::int32_t& frac) {
            const char* b = nullptr;
            const char* ce = nullptr;
            if (!values.next(b, ce))
                return false;
            return fastValue(b, ce, sec, frac) ||
                   readValue(std::string_view(b, std::size_t(ce - b)), sec, frac);
        };
        for (int i = 0; i < count; ++i) {
            Overlap_Point_Rec p;
            if (!value(p.X, p.X_Frac) || !value(p.Y, p.Y_Frac))
                return false;
            ring.Points.push_back(p);
        }
        ring.Point_Count = count;
        std::string_view skip;
        if (!values.next(skip) || !values.next(skip))
            return false;
        rings.push_back(std::move(ring));
        if (!values.next(skip))
            break; // last value without its comma ends the text
    }
    return !rings.empty();
}

} // namespace overlap
