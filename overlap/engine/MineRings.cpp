/*
 * Turns mining-layout coordinate text into area-layout ring texts, and rewrites plane points
 * inside area-layout text as packed degrees. readNumber reads every value, and mineZoneWidth picks
 * the projection zone from Y. All other conversions come from the MineRingOptions callbacks, and a
 * missing callback makes a plane point fail. Mine_To_Area_Rings works in two passes: it first
 * collects the points plus one marker entry per ring, then writes one text per marker.
 */
#include "overlap/engine/MineRings.h"

#include "overlap/engine/RingValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace overlap {

namespace {

// Only spaces, CR and LF are stripped; tabs and other blanks stay and make the value non-plain.
std::string_view trim(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\r' || v.front() == '\n'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\n'))
        v.remove_suffix(1);
    return v;
}

// A plain decimal number ("-12.5", "39512345.120") is read directly; any
// other form goes to the shared reader.
double readNumber(std::string_view raw, const MineRingOptions& o) {
    const std::string_view v = trim(raw);
    bool plain = !v.empty();
    bool digit = false, point = false;
    for (std::size_t i = 0; i < v.size() && plain; ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else if (c == '-' && i == 0)
            ;
        else
            plain = false;
    }
    // from_chars gets the text after any minus sign and the sign is put back afterwards; if it
    // stops early, the value goes to o.val, or becomes 0.0 when there is no val.
    if (plain && digit && v.size() < 64) {
        double d = 0;
        const char* b = v.data();
        if (*b == '-')
            ++b;
        const auto r = std::from_chars(b, v.data() + v.size(), d);
        if (r.ec == std::errc() && r.ptr == v.data() + v.size())
            return v.front() == '-' ? -d : d;
    }
    return o.val ? o.val(v) : 0.0;
}

} // namespace

// common::zoneWidthOfY(y, ZoneBound::Exclusive24), which this engine may
// not use (it stands on nothing else): a Y of 24,000,000 lies in no zone.
double mineZoneWidth(double y) {
    // Every bound is exclusive, so a Y of exactly 48,000,000, 24,000,000 or 11,000,000, or any Y
    // up to 11,000,000, gives 0; for example 30,000,000 gives 3.
    if (y > 48000000)
        return 1.5;
    if (y > 24000000 && y < 48000000)
        return 3;
    if (y > 11000000 && y < 24000000)
        return 6;
    return 0;
}

int Mine_To_Area_Rings(std::string_view text, std::vector<std::string>& rings,
                       const MineRingOptions& o) {
    RingValues values(text);
    if (!values.valid())
        return -1;
    struct Entry {
        double x, y;
    };
    std::vector<Entry> pts;
    std::string_view v;
    while (values.next(v)) {
        // The count is rounded to the nearest integer, so 2.6 becomes 3 and passes with minPoints
        // 3; a NaN fails the negated comparison and is refused.
        const double nv = std::nearbyint(readNumber(v, o));
        if (!(nv >= o.minPoints) || nv > double(std::numeric_limits<int>::max()))
            return -1;
        const int n = int(nv);
        const std::size_t first = pts.size();
        for (int i = 0; i < n; ++i) {
            std::string_view no, x, y;
            if (!values.next(no) || !values.next(x) || !values.next(y))
                return -1;
            pts.push_back({readNumber(x, o), readNumber(y, o)});
        }
        // Closes the ring by repeating its first point unless the last point already equals it.
        if (n > 0 && (pts.back().x != pts[first].x || pts.back().y != pts[first].y))
            pts.push_back(pts[first]);
        std::string_view t1, t2, t3, kind;
        if (!values.next(t1) || !values.next(t2) || !values.next(t3) || !values.next(kind))
            return -1;
        // Marker entry carrying the trailer's fourth value in x; the second pass ends a ring at
        // any entry whose x is 1, 0 or -1.
        pts.push_back({readNumber(kind, o), 0.0});
    }

    rings.clear();
    std::string body;
    long count = 0;
    for (const Entry& e : pts) {
        // Ring text is "1,", the point count, the coordinate pairs, then "0,0,0,"; for four points
        // read without closure the count is 5, the repeat included.
        if (e.x == 1 || e.x == 0 || e.x == -1) {
            rings.push_back("1," + std::to_string(count) + "," + body + "0,0,0,");
            body.clear();
            count = 0;
            continue;
        }
        ++count;
        // A point counts as plane when either coordinate is 1000 or more; after a -1 return, rings
        // may already hold the earlier rings' texts.
        if (e.x >= 1000 || e.y >= 1000) {
            const double width = mineZoneWidth(e.y);
            double lon = 0, lat = 0;
            if (width == 0 || !o.planeToDegree || !o.degreeToDms ||
                !o.planeToDegree(width, e.x, e.y, lon, lat))
                return -1;
            if (o.round6) {
                lon = o.round6(lon);
                lat = o.round6(lat);
            }
            body += o.degreeToDms(lon);
            body += ',';
            body += o.degreeToDms(lat);
            body += ',';
        } else {
            if (!o.generalNumber)
                return -1;
            body += o.generalNumber(e.x);
            body += ',';
            body += o.generalNumber(e.y);
            body += ',';
        }
    }
    return int(rings.size());
}

std::string Plane_Area_To_Degree(std::string_view text, const MineRingOptions& o) {
    // Fields up to the next comma; the last one may end the text without it.
    std::size_t pos = 0;
    // A field is read only up to a comma, so a last field without one stays in the tail copied at
    // the end.
    auto next = [&](std::string_view& f) {
        const std::size_t c = text.find(',', pos);
        if (c == std::string_view::npos)
            return false;
        f = text.substr(pos, c - pos);
        pos = c + 1;
        return true;
    };
    std::string out;
    bool converted = false;
    std::size_t copied = 0; // text before this offset is in out already
    std::string_view f;
    // The first field, the ring header, is skipped; text with no comma comes back unchanged.
    if (!next(f))
        return std::string(text);
    while (next(f)) {
        const double n = std::nearbyint(readNumber(f, o));
        // A count below 1 or above the text length ends the scan, and the rest is copied as
        // written.
        if (!(n >= 1) || n > double(text.size()))
            break;
        for (long long i = 0; i < (long long)n; ++i) {
            // at marks the start of the X field, so the converted pair replaces exactly "X,Y,".
            const std::size_t at = pos;
            std::string_view xs, ys;
            if (!next(xs) || !next(ys))
                break;
            const double x = readNumber(xs, o), y = readNumber(ys, o);
            if (x < 1000 && y < 1000)
                continue;
            const double w = mineZoneWidth(y);
            double lon = 0, lat = 0;
            // A point with only one coordinate at 1000 or more reaches here and makes the result
            // "".
            if (w == 0 || x < 1000 || y < 1000 || !o.planeToDegree || !o.degreeToDms ||
                !o.planeToDegree(w, x, y, lon, lat))
                return {};
            if (o.round6) {
                lon = o.round6(lon);
                lat = o.round6(lat);
            }
            out.append(text.substr(copied, at - copied));
            out += o.degreeToDms(lon);
            out += ',';
            out += o.degreeToDms(lat);
            out += ',';
            copied = pos;
            converted = true;
        }
        // Skips the ring's three trailer fields.
        for (int k = 0; k < 3; ++k)
            if (!next(f))
                break;
    }
    if (!converted)
        return std::string(text);
    out.append(text.substr(copied));
    return out;
}

} // namespace overlap
