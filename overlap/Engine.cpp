/*
 * Turns area texts of rings, read in degrees.minutes-seconds form, into grids of 15-second cells
 * and tests whether a candidate area overlaps a stored reference area. Area_To_Grid with Side_A
 * parses the reference, fixes the grid frame and rasterises grid A into outside (0), inside (1)
 * and boundary (2) cells. A candidate is shifted into the same frame, rasterised as grid B only
 * over both areas' common box, and compared cell by cell. Cells that are boundary in both grids
 * are refined into 15×15 one-second sub-grids, and sub-cells that are boundary in both are settled
 * by exact segment crossing tests in 128-bit integers. Per-ring edge indexes, bucketed by strip
 * and built lazily, serve the rasteriser, the point-in-ring test and the clipper; grid A and its
 * refinements persist between candidates while grid B is released after every test.
 */
#include "overlap/Engine.h"

#include "overlap/RingValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace overlap {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr i64 kTick = 10000;      // 1/10000 second per second
constexpr i64 kCell = 15 * kTick; // one 15-second cell in ticks
constexpr double kEps = 0.01;     // 1e-6 second in ticks

// Scan-line offsets inside a strip, in ticks. None is a whole tick, so no
// line ever passes through a vertex.
constexpr double kCoarse[3] = {0.5, 74999.5, 149999.5};
// Fine lines sit near the middle of each one-second band of the strip (k·10000 + 4999.95), while
// the coarse lines sit half a tick inside each border and one near the middle; every offset keeps
// its line off whole ticks.
constexpr double kFine[15] = {4999.95,   14999.95,  24999.95,  34999.95,  44999.95,
                              54999.95,  64999.95,  74999.95,  84999.95,  94999.95,
                              104999.95, 114999.95, 124999.95, 134999.95, 144999.95};

// Rounds the quotient toward minus infinity, unlike C++ division, so a negative tick value falls
// in the strip below: floorDiv(-1, 150000) is -1, not 0. b must be nonzero.
i64 floorDiv(i64 a, i64 b) {
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Largest whole number not above v, as an integer (v well inside the i64 range).
i64 floorToInt(double v) {
    const i64 t = i64(v);
    // Truncation rounds negatives up, so step back once: -0.5 truncates to 0, which is above -0.5,
    // giving -1.
    return double(t) > v ? t - 1 : t;
}

// Clamps in 64 bits first, so the narrowing to int only ever sees a value inside [lo, hi].
int clampInt(i64 v, i64 lo, i64 hi) {
    return int(std::min(std::max(v, lo), hi));
}

// Whole seconds and the 1/10000-second fraction combined into one tick count, e.g. X 12 with
// X_Frac 3456 gives 123456.
i64 ticksX(const Overlap_Point_Rec& p) {
    return i64(p.X) * kTick + p.X_Frac;
}
i64 ticksY(const Overlap_Point_Rec& p) {
    return i64(p.Y) * kTick + p.Y_Frac;
}

// Compares all four fields; used to spot a ring whose last point repeats its first.
bool samePoint(const Overlap_Point_Rec& a, const Overlap_Point_Rec& b) {
    return a.X == b.X && a.Y == b.Y && a.X_Frac == b.X_Frac && a.Y_Frac == b.Y_Frac;
}

// Twice the exact signed area of a ring, in square ticks.
i128 twiceAreaTicks(const std::vector<Overlap_Point_Rec>& pts) {
    // Shoelace sum in 128 bits, since products of tick coordinates (up to about 3.6e10 each)
    // exceed the 64-bit range; the absolute value makes the winding direction irrelevant.
    i128 s = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        s += i128(ticksX(a)) * ticksY(b) - i128(ticksX(b)) * ticksY(a);
    }
    return s < 0 ? -s : s;
}

int sign128(i128 v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Text helpers: values are cut at commas; CR and LF count for nothing.
bool isBlank(char c) {
    // Only the space character counts as a blank; a tab is not trimmed, so a token holding one
    // fails the plain form.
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
    // Returns the input untouched when there is nothing to drop; otherwise the result views buf
    // and stays valid only while buf lives unchanged.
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
    // At most six integer digits keep deg far inside the i64 range; a seventh digit rejects the
    // token.
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
        if (++intDigits > 6)
            return false;
        deg = deg * 10 + (v[i] - '0');
        ++i;
    }
    // Missing decimals count as zero, so "12.3" reads as 12 degrees 30 minutes, i.e. 45000
    // seconds.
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
        // A lone "." has neither part and fails, while "12." and ".5" are accepted.
        if (k == 0 && intDigits == 0)
            return false;
    } else if (intDigits == 0) {
        return false;
    }
    // Any character left over, such as a sign or an exponent, makes the token fall through to the
    // hooks.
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
    // unsigned(*p - '0') < 10 tests for a digit in one comparison, since characters below '0' wrap
    // to large values.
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
    // Unlike readPlainDms this also rejects 1000 degrees or more, and it does not drop CR or LF,
    // so such tokens are left to readValue.
    if (p != e || (n == 0 && k == 0) || deg >= 1000)
        return false;
    // Decimals are split as mm ss ffff: "12.30451234" gives 12·3600 + 30·60 + 45 = 45045 seconds
    // and fraction 1234.
    sec = std::int32_t(deg * 3600 + (d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3]);
    frac = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
    return true;
}

} // namespace

Engine::Engine() = default;
Engine::~Engine() = default;

// ---------------------------------------------------------------------------
// Reading values

bool Engine::readValue(std::string_view token, std::int32_t& sec, std::int32_t& frac) const {
    // buf backs the view when the token held CR or LF, so it must outlive v.
    std::string buf;
    std::string_view v = trimBlanks(stripLineBreaks(token, buf));
    i64 deg = 0;
    int d[8];
    // The exact plain form is tried first; the hooks are consulted only when it fails, and both
    // must be set.
    if (!readPlainDms(v, deg, d)) {
        if (!m_hooks.val || !m_hooks.fixed8)
            return false;
        // The hook's number is accepted only when finite and within [0, 1000), the same degree
        // range the plain form allows.
        const double x = m_hooks.val(v);
        if (!std::isfinite(x) || x < 0 || x >= 1000)
            return false;
        // fixed8 renders the number as text, which is re-read in the plain form so it gets the
        // same digit-by-digit split as a plain token.
        const std::string f = m_hooks.fixed8(x);
        const auto p = f.find('.');
        // With no point in that text, x is converted as decimal degrees: x = 2.5 would give 9000
        // seconds.
        if (p == std::string::npos) {
            sec = std::int32_t(std::nearbyint(x * 3600));
            frac = 0;
            return true;
        }
        // Only the first eight digits after the point are kept; longer text is cut, not rounded.
        if (!readPlainDms(std::string_view(f).substr(0, std::min(f.size(), p + 9)), deg, d))
            return false;
    }
    if (deg >= 1000)
        return false;
    sec = std::int32_t(deg * 3600 + (d[0] * 10 + d[1]) * 60 + d[2] * 10 + d[3]);
    frac = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
    return true;
}

// On failure both the result and fraction are 0, the same as a valid reading of "0", so callers
// that must tell them apart pass ok.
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
    // RingValues hands out the text's values in order; an invalid text yields no rings.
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
        // A plain whole number gives the count directly; any nonzero decimals send the token
        // through the hook and nearbyint, so "4.5" gives 4 under round-half-even.
        if (readPlainDms(t, deg, d) && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0 &&
            d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 0) {
            n = double(deg);
        } else if (m_hooks.val) {
            n = std::nearbyint(m_hooks.val(t));
        } else {
            return false;
        }
        // !(n >= 3) also rejects a NaN from the hook; a ring needs at least three points.
        if (!(n >= 3))
            return false;
        // Counts beyond int would overflow the cast below.
        if (n > double(std::numeric_limits<int>::max()))
            return false;
        Overlap_Ring_Rec ring;
        const int count = int(n);
        // The reservation is capped by values.remaining() / 4, so a large stated count alone does
        // not drive a large allocation.
        ring.Points.reserve(std::min<std::size_t>(std::size_t(count), values.remaining() / 4));
        // Each value goes through the one-pass reader first and falls back to readValue, which
        // adds CR/LF removal and the hooks.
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
            // X then Y; a missing or unreadable value makes parseRings return false.
            if (!value(p.X, p.X_Frac) || !value(p.Y, p.Y_Frac))
                return false;
            ring.Points.push_back(p);
        }
        // Points.size() equals count here, since the loop read exactly count points.
        ring.Point_Count = count;
        std::string_view skip;
        // Two values after the points must be present and are discarded.
        if (!values.next(skip) || !values.next(skip))
            return false;
        rings.push_back(std::move(ring));
        // One more value is consumed; when next() fails there the text has ended and reading stops
        // with the rings gathered so far.
        if (!values.next(skip))
            break; // last value without its comma ends the text
    }
    // True only when at least one ring was read.
    return !rings.empty();
}

// ---------------------------------------------------------------------------
// Grids

std::int64_t Engine::Ring_Area(const Overlap_Ring_Rec& ring) {
    // Shoelace area in square seconds from whole seconds only, fractions ignored, with the halved
    // sum rounded half to even: a 15-second square from (0,0) gives a sum of 450 and area 225.
    i64 s = 0;
    const std::size_t n = ring.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = ring.Points[i];
        const auto& b = ring.Points[(i + 1) % n];
        s += i64(a.X) * b.Y - i64(b.X) * a.Y;
    }
    if (s < 0)
        s = -s;
    return i64(std::nearbyint(double(s) / 2.0));
}

void Engine::Clear_Overlap_Grid(Overlap_Grid_Rec& g) {
    // The grid is told apart by address, so only the member Overlap_Grid_B gets the partial clear.
    const bool isB = &g == &Overlap_Grid_B;
    // Grid B keeps its cell buffer between candidates and only the box rasterise last wrote is
    // zeroed, so the buffer returns to all zero without a full refill.
    if (isB && !g.Cells.empty() && g.boxC1 >= g.boxC0 && g.boxR1 >= g.boxR0) {
        for (int r = g.boxR0; r <= g.boxR1; ++r)
            std::fill_n(g.Cells.begin() + std::size_t(r) * g.Cols + g.boxC0, g.boxC1 - g.boxC0 + 1,
                        std::uint8_t(0));
    } else if (!isB) {
        // Clearing grid A frees its cells and also drops grid B's buffer and box, since B's buffer
        // is sized from A's grid.
        g.Cells.clear();
        // The candidate buffer follows grid A's frame.
        Overlap_Grid_B.Cells.clear();
        Overlap_Grid_B.boxC1 = -1;
        Overlap_Grid_B.boxR1 = -1;
    }
    g.Point_Count = 0;
    g.Points.clear();
    g.Rings.clear();
    g.Ring_Count = 0;
    g.Sub_Grids.clear();
    g.Sub_Grid_Count = 0;
    g.Edge_Cells.clear();
    g.Edge_Cell_Count = 0;
    g.index.clear();
    g.subGridOf.clear();
    g.edgeCellOf.clear();
    // An empty box has c1 < c0 and r1 < r0, so later partial clears and box intersections touch
    // nothing.
    g.boxC0 = 0;
    g.boxC1 = -1;
    g.boxR0 = 0;
    g.boxR1 = -1;
}

void Engine::releaseGridB() {
    // Called at every exit of Grid_Overlap_Test, so the next candidate starts on zeroed cells.
    Clear_Overlap_Grid(Overlap_Grid_B);
}

namespace {

// Bucket the edges of one ring by strip; strips outside [first, last] are left out.
void buildIndex(RingIndex& ix, const std::vector<Overlap_Point_Rec>& pts, bool clip, i64 rowLast,
                i64 colLast) {
    // Starts from a fresh index; an empty ring is marked built with no edges, which callers test
    // through x1.empty().
    ix = RingIndex();
    std::size_t n = pts.size();
    if (n == 0) {
        ix.built = true;
        return;
    }
    // A closing point equal to the first is dropped so no zero-length edge joins them; the (i + 1)
    // % n wrap closes the ring.
    if (n > 1 && samePoint(pts.front(), pts.back()))
        --n;
    ix.x1.resize(n);
    ix.y1.resize(n);
    ix.x2.resize(n);
    ix.y2.resize(n);
    // Bounds need only the first endpoints, since every vertex is the first endpoint of one edge.
    ix.minX = ix.maxX = ticksX(pts[0]);
    ix.minY = ix.maxY = ticksY(pts[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        ix.x1[i] = ticksX(a);
        ix.y1[i] = ticksY(a);
        ix.x2[i] = ticksX(b);
        ix.y2[i] = ticksY(b);
        ix.minX = std::min(ix.minX, ix.x1[i]);
        ix.maxX = std::max(ix.maxX, ix.x1[i]);
        ix.minY = std::min(ix.minY, ix.y1[i]);
        ix.maxY = std::max(ix.maxY, ix.y1[i]);
    }
    // Buckets edges by 15-second strip in compressed form: start[s]..start[s+1] index the edge
    // numbers of strip first + s. A counting pass fills start, a prefix sum turns counts into
    // offsets, and a second pass writes the edges.
    auto build = [&](bool rows, i64& first, std::vector<std::int32_t>& start,
                     std::vector<std::int32_t>& edges, i64 last) {
        const i64 lo = rows ? ix.minY : ix.minX;
        const i64 hi = rows ? ix.maxY : ix.maxX;
        // The -1 lists an edge in every strip whose closed range it meets, including the strip
        // whose upper border its low end touches: an edge spanning 150000..200000 ticks goes in
        // strips 0 and 1.
        i64 f = floorDiv(lo - 1, kCell);
        i64 l = floorDiv(hi, kCell);
        // With clipping (every side but A) strips stay within 0..last, grid A's own strips.
        if (clip) {
            f = std::max<i64>(f, 0);
            l = std::min<i64>(l, last);
        }
        first = f;
        // No strip left after clipping: start holds a single zero, so every strip lookup sees an
        // empty span.
        if (l < f) {
            start.assign(1, 0);
            return;
        }
        const std::size_t strips = std::size_t(l - f + 1);
        start.assign(strips + 1, 0);
        auto range = [&](std::size_t e, i64& s0, i64& s1) {
            const i64 a = rows ? std::min(ix.y1[e], ix.y2[e]) : std::min(ix.x1[e], ix.x2[e]);
            const i64 b = rows ? std::max(ix.y1[e], ix.y2[e]) : std::max(ix.x1[e], ix.x2[e]);
            s0 = std::max(floorDiv(a - 1, kCell), f);
            s1 = std::min(floorDiv(b, kCell), l);
        };
        for (std::size_t e = 0; e < n; ++e) {
            i64 s0, s1;
            range(e, s0, s1);
            for (i64 s = s0; s <= s1; ++s)
                ++start[std::size_t(s - f) + 1];
        }
        for (std::size_t s = 0; s < strips; ++s)
            start[s + 1] += start[s];
        edges.resize(std::size_t(start[strips]));
        // fill is a write cursor per strip, starting at that strip's offset.
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < n; ++e) {
            i64 s0, s1;
            range(e, s0, s1);
            for (i64 s = s0; s <= s1; ++s)
                edges[std::size_t(fill[std::size_t(s - f)]++)] = std::int32_t(e);
        }
    };
    build(true, ix.rowFirst, ix.rowStart, ix.rowEdges, rowLast);
    build(false, ix.colFirst, ix.colStart, ix.colEdges, colLast);
    // Per bucketed edge, precomputes what a scan line needs: the edge's span across the lines (lo,
    // hi), a start point (a1, b1) and the slope, so a crossing is slope·(at − a1) + b1. Edges
    // parallel to the lines get slope 0, but their lo equals hi on a whole tick and scan lines sit
    // off whole ticks, so they never report a crossing.
    auto scan = [&](bool rows, const std::vector<std::int32_t>& edges,
                    std::vector<RingIndex::ScanEdge>& out) {
        out.resize(edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const std::size_t e = std::size_t(edges[k]);
            const double a1 = double(rows ? ix.y1[e] : ix.x1[e]);
            const double a2 = double(rows ? ix.y2[e] : ix.x2[e]);
            const double b1 = double(rows ? ix.x1[e] : ix.y1[e]);
            const double b2 = double(rows ? ix.x2[e] : ix.y2[e]);
            out[k] = {std::min(a1, a2), std::max(a1, a2), a1, b1,
                      a1 == a2 || b1 == b2 ? 0.0 : (b2 - b1) / (a2 - a1)};
        }
    };
    scan(true, ix.rowEdges, ix.rowScan);
    scan(false, ix.colEdges, ix.colScan);
    ix.built = true;
}

// Edge numbers of strip s of an index (empty outside it).
struct EdgeSpan {
    const std::int32_t* b = nullptr;
    const std::int32_t* e = nullptr;
};

EdgeSpan stripEdges(const RingIndex& ix, bool rows, i64 s) {
    const i64 first = rows ? ix.rowFirst : ix.colFirst;
    const auto& start = rows ? ix.rowStart : ix.colStart;
    const auto& edges = rows ? ix.rowEdges : ix.colEdges;
    // Strips outside the table, and every strip of an index holding a single start entry, give an
    // empty span.
    const i64 k = s - first;
    if (k < 0 || k + 1 >= i64(start.size()))
        return {};
    return {edges.data() + start[std::size_t(k)], edges.data() + start[std::size_t(k) + 1]};
}

// Crossings of the ring with the line "coordinate = at" of one strip: rows
// means a horizontal line (crossings are x), else a vertical line.
void collectCrossings(const RingIndex& ix, bool rows, i64 strip, double at,
                      std::vector<double>& out) {
    out.clear();
    const i64 k = strip - (rows ? ix.rowFirst : ix.colFirst);
    const auto& start = rows ? ix.rowStart : ix.colStart;
    if (k < 0 || k + 1 >= i64(start.size()))
        return;
    const RingIndex::ScanEdge* p = (rows ? ix.rowScan : ix.colScan).data();
    const RingIndex::ScanEdge* e = p + start[std::size_t(k) + 1];
    for (p += start[std::size_t(k)]; p != e; ++p)
        if (p->lo <= at && at <= p->hi)
            out.push_back(p->slope * (at - p->a1) + p->b1);
}

} // namespace

// Builds the edge index of ring ringNo (0 the main ring, k the hole Rings[k − 1]) on first use and
// caches it in g.index; sides other than A are clipped to grid A's rows and columns, so grid A
// must be set up first.
const RingIndex& Engine::ringIndex(int side, int ringNo) {
    Overlap_Grid_Rec& g = grid(side);
    if (g.index.size() != std::size_t(g.Ring_Count) + 1)
        g.index.resize(std::size_t(g.Ring_Count) + 1);
    RingIndex& ix = g.index[std::size_t(ringNo)];
    if (!ix.built) {
        const auto& pts = ringNo == 0 ? g.Points : g.Rings[std::size_t(ringNo - 1)].Points;
        buildIndex(ix, pts, side != Side_A, Overlap_Grid_A.Rows - 1, Overlap_Grid_A.Cols - 1);
    }
    return ix;
}

// The first ring of strictly largest area becomes the main ring (Points) and the rest become
// Rings, scanned as holes; ties keep the earlier ring. rings must be non-empty, which parseRings
// guarantees on success, and index entries are reset so each ring's index is rebuilt lazily.
void Engine::buildGrid(Overlap_Grid_Rec& g, std::vector<Overlap_Ring_Rec>&& rings) {
    // Main ring: the first ring of strictly largest area.
    std::size_t main = 0;
    i128 best = -1;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const i128 a = twiceAreaTicks(rings[i].Points);
        if (a > best) {
            best = a;
            main = i;
        }
    }
    g.Points = std::move(rings[main].Points);
    g.Point_Count = int(g.Points.size());
    g.Rings.clear();
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (i != main)
            g.Rings.push_back(std::move(rings[i]));
    g.Ring_Count = int(g.Rings.size());
    g.index.assign(std::size_t(g.Ring_Count) + 1, RingIndex());
}

bool Engine::Area_To_Grid(std::string_view text, int side) {
    std::vector<Overlap_Ring_Rec> rings;
    // Side_A sets up the reference grid and its frame; every other side is rasterised as a
    // candidate into grid B.
    if (side == Side_A) {
        // Clearing A also resets grid B, since B lives in A's frame.
        Clear_Overlap_Grid(Overlap_Grid_A);
        if (!parseRings(text, rings))
            return false;
        // Whole-second bounds of all rings; the fraction is kept only for the maxima, taken from
        // the first point that reaches the largest whole X or Y.
        i64 minX = std::numeric_limits<i64>::max(), minY = minX;
        i64 maxX = std::numeric_limits<i64>::min(), maxY = maxX;
        for (const auto& r : rings)
            for (const auto& p : r.Points) {
                minX = std::min<i64>(minX, p.X);
                minY = std::min<i64>(minY, p.Y);
                if (p.X > maxX) {
                    maxX = p.X;
                    Grid_Max_X_Frac = p.X_Frac;
                }
                if (p.Y > maxY) {
                    maxY = p.Y;
                    Grid_Max_Y_Frac = p.Y_Frac;
                }
            }
        // The frame snaps outward to multiples of 15 seconds: X from 100 to 200 gives x0 = 90, x1
        // = 210 and width 120. Values read are never negative, so % rounds down here.
        const i64 x0 = minX - minX % 15, y0 = minY - minY % 15;
        const i64 x1 = maxX + (15 - maxX % 15) % 15, y1 = maxY + (15 - maxY % 15) % 15;
        Grid_Min_X = std::int32_t(x0);
        Grid_Min_Y = std::int32_t(y0);
        Grid_Width = std::int32_t(x1 - x0);
        Grid_Height = std::int32_t(y1 - y0);
        // Points move to frame-relative seconds so cell (0, 0) starts at the frame origin.
        for (auto& r : rings)
            for (auto& p : r.Points) {
                p.X -= Grid_Min_X;
                p.Y -= Grid_Min_Y;
            }
        buildGrid(Overlap_Grid_A, std::move(rings));
        {
            // The maximum's fraction in seconds plus 7.4999 decides the rounding: width 120 with
            // fraction 0 gives 127.4999 / 15 ≈ 8.49999 → 8 columns, while fraction 5000 gives
            // 127.9999 / 15 ≈ 8.53 → 9.
            const double cols =
                std::nearbyint((Grid_Max_X_Frac * 0.0001 + Grid_Width + 7.4999) / 15.0);
            const double rows =
                std::nearbyint((Grid_Max_Y_Frac * 0.0001 + Grid_Height + 7.4999) / 15.0);
            Overlap_Grid_A.Cols = int(cols);
            Overlap_Grid_A.Rows = int(rows);
        }
        Overlap_Grid_Rec& a = Overlap_Grid_A;
        // Zero columns or rows fails before any cell is allocated.
        if (a.Cols == 0 || a.Rows == 0)
            return false;
        // A side ratio over 150 is refused and reported through m_onUnreasonable when it is set.
        if (double(a.Rows) / a.Cols > 150 || double(a.Cols) / a.Rows > 150) {
            if (m_onUnreasonable)
                m_onUnreasonable();
            return false;
        }
        // m_cellLimit caps the cell buffer; the product is formed in 64 bits so it cannot overflow
        // int.
        if (i64(a.Cols) * a.Rows > m_cellLimit)
            return false;
        a.Cells.assign(std::size_t(a.Cols) * a.Rows, 0);
        a.index.assign(std::size_t(a.Ring_Count) + 1, RingIndex());
        rasterise(a, Side_A);
        // rasterise may have switched to the fine pass; the settings go back to coarse lines in
        // both directions for the next call.
        Scan_Directions = 2;
        Scan_Density = 2;
        return true;
    }

    // Candidate: needs grid A in place, is moved into A's frame and rasterised only where both
    // boxes meet.
    if (!prepareCandidate(text))
        return false;
    rasterise(Overlap_Grid_B, side);
    Scan_Directions = 2;
    Scan_Density = 2;
    return true;
}

// Grid B's rings in grid A's frame, without its cells yet.
bool Engine::prepareCandidate(std::string_view text) {
    std::vector<Overlap_Ring_Rec> rings;
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    // Grid A must be built first; otherwise there is no frame to use.
    if (a.Point_Count == 0 || a.Cells.empty())
        return false;
    Overlap_Grid_Rec& b = Overlap_Grid_B;
    Clear_Overlap_Grid(b);
    // Reuses the rings parsed by Overlap_Pre_Check for the same text. The cache holds them before
    // the frame shift, so the shift below runs once either way.
    if (!m_lastText.empty() && text == m_lastText) {
        rings = m_lastRings;
    } else if (!parseRings(text, rings)) {
        return false;
    }
    for (auto& r : rings)
        for (auto& p : r.Points) {
            p.X -= Grid_Min_X;
            p.Y -= Grid_Min_Y;
        }
    buildGrid(b, std::move(rings));
    // B copies A's dimensions, so cell (c, r) names the same square in both grids.
    b.Cols = a.Cols;
    b.Rows = a.Rows;
    if (b.Cols == 0 || b.Rows == 0)
        return false;
    // The buffer is allocated only when its size differs; otherwise the zeroed buffer from the
    // last release is reused.
    if (b.Cells.size() != a.Cells.size())
        b.Cells.assign(a.Cells.size(), 0);
    return true;
}

// A vertex of the candidate's main ring strictly inside an inside cell of
// grid A, with the ring leaving that cell: the ring then crosses one of the
// cell's border scan lines inside the cell, so the cell becomes a boundary
// cell of grid B and the comparison finds the overlap there. Decided here
// without building grid B.
bool Engine::vertexInInsideCell() const {
    // The argument needs the coarse border lines of both directions in pass 1.
    if (Scan_Directions != 2 || Scan_Density == 1)
        return false;
    const Overlap_Grid_Rec& a = Overlap_Grid_A;
    const Overlap_Grid_Rec& b = Overlap_Grid_B;
    const i64 w = i64(Grid_Width) * kTick, h = i64(Grid_Height) * kTick;
    // Only vertices strictly inside the frame, off every cell border line and in a cell wholly
    // within the frame width and height are tried.
    for (const auto& v : b.Points) {
        const i64 x = ticksX(v), y = ticksY(v);
        if (x <= 0 || y <= 0 || x >= w || y >= h)
            continue;
        const i64 c = x / kCell, r = y / kCell;
        if (x == c * kCell || y == r * kCell || c >= a.Cols || r >= a.Rows)
            continue;
        if ((c + 1) * kCell > w || (r + 1) * kCell > h)
            continue;
        if (a.cell(int(c), int(r)) != Cell_Inside)
            continue;
        // The first vertex that lands in an inside cell of grid A decides: true as soon as some
        // vertex of the ring lies outside that closed cell, false when the whole ring stays in it.
        for (const auto& u : b.Points) {
            const i64 ux = ticksX(u), uy = ticksY(u);
            if (ux < c * kCell || ux > (c + 1) * kCell || uy < r * kCell || uy > (r + 1) * kCell)
                return true;
        }
        return false;
    }
    return false;
}

// Union, in clamped cell coordinates, of the bounding boxes of every ring of a side; it starts
// empty (c0 = Cols, c1 = −1) and stays so when no ring has edges.
Engine::Region Engine::ringBox(int side) {
    Overlap_Grid_Rec& g = grid(side);
    Region r{g.Cols, -1, g.Rows, -1};
    for (int k = 0; k <= g.Ring_Count; ++k) {
        const RingIndex& ix = ringIndex(side, k);
        if (ix.x1.empty())
            continue;
        r.c0 = std::min(r.c0, clampInt(floorDiv(ix.minX, kCell), 0, g.Cols - 1));
        r.c1 = std::max(r.c1, clampInt(floorDiv(ix.maxX, kCell), 0, g.Cols - 1));
        r.r0 = std::min(r.r0, clampInt(floorDiv(ix.minY, kCell), 0, g.Rows - 1));
        r.r1 = std::max(r.r1, clampInt(floorDiv(ix.maxY, kCell), 0, g.Rows - 1));
    }
    return r;
}

// Any nonzero code in the region; rasterise uses it to see whether a pass marked anything.
bool Engine::anyMarked(const Overlap_Grid_Rec& g, const Region& reg) const {
    for (int r = reg.r0; r <= reg.r1; ++r) {
        const std::uint8_t* row = g.Cells.data() + std::size_t(r) * g.Cols;
        for (int c = reg.c0; c <= reg.c1; ++c)
            if (row[c] != 0)
                return true;
    }
    return false;
}

void Engine::zeroCells(Overlap_Grid_Rec& g, const Region& reg) {
    for (int r = reg.r0; r <= reg.r1; ++r)
        std::fill_n(g.Cells.begin() + std::size_t(r) * g.Cols + reg.c0, reg.c1 - reg.c0 + 1,
                    std::uint8_t(0));
}

// One pass over the strips of a region: the main ring, then every hole.
void Engine::runPass(Overlap_Grid_Rec& g, int side, const Region& reg) {
    for (int k = 0; k <= g.Ring_Count; ++k) {
        // The main ring writes inside code 1 and holes write 0, so holes must run after the main
        // ring to clear the inside cells it marked; boundary cells (2) survive both.
        const int role = k == 0 ? 1 : 0;
        const RingIndex& ix = ringIndex(side, k);
        if (ix.x1.empty())
            continue;
        // Row strips are limited to both the region and the ring's own row span.
        const int r0 = std::max(reg.r0, clampInt(floorDiv(ix.minY, kCell), 0, g.Rows - 1));
        const int r1 = std::min(reg.r1, clampInt(floorDiv(ix.maxY, kCell), 0, g.Rows - 1));
        for (int j = r0; j <= r1; ++j)
            scanStrip(true, j, k, role, side, reg.c0, reg.c1);
        if (Scan_Directions == 2) {
            const int c0 = std::max(reg.c0, clampInt(floorDiv(ix.minX, kCell), 0, g.Cols - 1));
            const int c1 = std::min(reg.c1, clampInt(floorDiv(ix.maxX, kCell), 0, g.Cols - 1));
            for (int i = c0; i <= c1; ++i)
                scanStrip(false, i, k, role, side, reg.r0, reg.r1);
        }
    }
}

// A cell's code depends only on the strips through it, so grid B is built
// only where it can meet grid A (the two boxes' common cells). Whether the
// fine pass runs depends on the whole grid, which is settled below without
// changing the cells of the common box.
void Engine::rasterise(Overlap_Grid_Rec& g, int side) {
    const Region own = ringBox(side);
    Region reg = own;
    // A candidate is rasterised only on the intersection with grid A's box.
    if (side != Side_A) {
        const Overlap_Grid_Rec& a = Overlap_Grid_A;
        reg = {std::max(own.c0, a.boxC0), std::min(own.c1, a.boxC1), std::max(own.r0, a.boxR0),
               std::min(own.r1, a.boxR1)};
    }
    // The stored box tells Clear_Overlap_Grid and Grid_Overlap_Test which cells this call wrote.
    g.boxC0 = reg.c0;
    g.boxC1 = reg.c1;
    g.boxR0 = reg.r0;
    g.boxR1 = reg.r1;
    if (reg.empty())
        return;
    // The first pass's settings are kept for the retry below.
    const int firstDirections = Scan_Directions, firstDensity = Scan_Density;
    runPass(g, side, reg);
    // Anything marked by the first pass ends here; only an empty result triggers the fine pass of
    // 15 lines in both directions.
    if (anyMarked(g, reg))
        return;
    Scan_Directions = 2;
    Scan_Density = 1;
    runPass(g, side, reg);
    // For grid A, or when the fine pass also finds nothing, the result stands.
    if (side == Side_A || !anyMarked(g, reg))
        return;
    // The fine pass found something here; it runs only when the coarse pass
    // marked nothing anywhere, so look at the whole candidate once.
    zeroCells(g, reg);
    // Coarse pass again over the candidate's whole own box, to learn whether the coarse pass is
    // empty everywhere.
    Scan_Directions = firstDirections;
    Scan_Density = firstDensity;
    g.boxC0 = own.c0;
    g.boxC1 = own.c1;
    g.boxR0 = own.r0;
    g.boxR1 = own.r1;
    runPass(g, side, own);
    if (anyMarked(g, own)) {
        zeroCells(g, own); // the first pass stands: nothing in the common box
        return;
    }
    Scan_Directions = 2;
    Scan_Density = 1;
    runPass(g, side, reg);
}

// edge is a coordinate in whole seconds; /15 gives its strip, e.g. 44 → strip 2. The whole width
// is scanned.
void Engine::Scan_Row_Strip(int edge, int ringNo, int role, int side) {
    scanStrip(true, edge / 15, ringNo, role, side, 0, grid(side).Cols - 1);
}

void Engine::Scan_Column_Strip(int edge, int ringNo, int role, int side) {
    scanStrip(false, edge / 15, ringNo, role, side, 0, grid(side).Rows - 1);
}

void Engine::scanStrip(bool rows, int strip, int ringNo, int role, int side, int lim0, int lim1) {
    Overlap_Grid_Rec& g = grid(side);
    // Nothing is written unless the grid has cells and the ring number is in 0..Ring_Count.
    if (g.Cells.empty() || ringNo < 0 || ringNo > g.Ring_Count)
        return;
    if (strip < 0 || strip >= (rows ? g.Rows : g.Cols))
        return;
    const RingIndex& ix = ringIndex(side, ringNo);
    if (ix.x1.empty())
        return;
    // Cells along the strip: columns for a row strip, rows for a column strip.
    const int along = rows ? g.Cols : g.Rows;
    // extent is the frame's length along the strip in ticks; stretches wholly beyond it are
    // skipped.
    const i64 extent = i64(rows ? Grid_Width : Grid_Height) * kTick;
    const i64 lo = rows ? ix.minX : ix.minY;
    const i64 hi = rows ? ix.maxX : ix.maxY;
    // Only cells within the ring's own span and within [lim0, lim1] are written.
    const int a0 = std::max(lim0, clampInt(floorDiv(lo, kCell), 0, along - 1));
    const int a1 = std::min(lim1, clampInt(floorDiv(hi, kCell), 0, along - 1));
    if (a1 < a0)
        return;
    const bool fine = Scan_Density == 1;
    const int lines = fine ? 15 : 3;
    const double* off = fine ? kFine : kCoarse;
    // base addresses the strip's first cell; a column strip walks with stride Cols.
    std::uint8_t* base =
        rows ? g.Cells.data() + std::size_t(strip) * g.Cols : g.Cells.data() + strip;
    const std::size_t step = rows ? 1 : std::size_t(g.Cols);
    auto cellAt = [&](i64 c) -> std::uint8_t& { return base[std::size_t(c) * step]; };

    // Each line's inside stretches become cell intervals; a cell is then
    // inside when every line covers it and a boundary cell when only some do.
    m_events.clear();
    const double from = double(i64(strip) * kCell);
    for (int k = 0; k < lines; ++k) {
        collectCrossings(ix, rows, strip, from + off[k], m_cross);
        // An odd crossing count cannot be paired into inside stretches, so the line is dropped;
        // cells it would have covered then never reach count == lines and become boundary at most.
        if (m_cross.size() % 2 != 0)
            continue;
        std::sort(m_cross.begin(), m_cross.end());
        // openEnd = −2 below openStart = 0 means no interval is open yet.
        i64 openStart = 0, openEnd = -2;
        for (std::size_t p = 0; p + 1 < m_cross.size(); p += 2) {
            const double l = m_cross[p], h = m_cross[p + 1];
            // Stretches wholly outside [0, extent] are dropped.
            if (l >= double(extent) || h <= 0)
                continue;
            // kEps gives a crossing exactly on a cell border to the cell beyond it: l = 150000
            // gives c1 = 1, and h = 300000 gives c2 = 1.
            i64 c1 = floorToInt((l + kEps) / double(kCell));
            i64 c2 = floorToInt((h - kEps) / double(kCell));
            bool lowIn = true, highIn = true;
            // A stretch cut at the strip's ends is clamped; the cut end is no real crossing, so it
            // marks no boundary.
            if (c1 < 0) {
                c1 = 0;
                lowIn = false;
            }
            if (c2 > along - 1) {
                c2 = along - 1;
                highIn = false;
            }
            // The cell holding a crossing is boundary unless the crossing lies exactly on its
            // border: l = 160000 marks cell 1, l = 150000 does not.
            if (lowIn && l != double(c1 * kCell) && c1 >= a0 && c1 <= a1)
                cellAt(c1) = 2;
            if (highIn && h != double(c2 * kCell) && h != double((c2 + 1) * kCell) && c2 >= a0 &&
                c2 <= a1)
                cellAt(c2) = 2;
            const i64 f = std::max<i64>(c1, a0), t = std::min<i64>(c2, a1);
            if (f > t)
                continue;
            // Intervals of one line that touch or overlap merge, so each line adds at most one to
            // any cell's count.
            if (f <= openEnd + 1 && openEnd >= openStart) {
                openEnd = std::max(openEnd, t);
                continue;
            }
            if (openEnd >= openStart) {
                m_events.push_back({std::int32_t(openStart), 1});
                m_events.push_back({std::int32_t(openEnd + 1), -1});
            }
            openStart = f;
            openEnd = t;
        }
        if (openEnd >= openStart) {
            m_events.push_back({std::int32_t(openStart), 1});
            m_events.push_back({std::int32_t(openEnd + 1), -1});
        }
    }
    if (m_events.empty())
        return;
    // After sorting, the sweep visits positions in order; each stretch [at, until) has one count.
    std::sort(m_events.begin(), m_events.end());
    int count = 0;
    std::size_t e = 0;
    while (e < m_events.size()) {
        const std::int32_t at = m_events[e].first;
        while (e < m_events.size() && m_events[e].first == at)
            count += m_events[e++].second;
        // Count 0 is outside; the last event closes everything.
        if (count == 0 || e == m_events.size())
            continue;
        const std::int32_t until = m_events[e].first;
        // Covered by every line: inside for the main ring, cleared for a hole, with an existing
        // boundary code kept. Covered by only some lines: the ring's border passes through, so the
        // cells become boundary.
        if (count == lines) {
            for (std::int32_t c = at; c < until; ++c) {
                std::uint8_t& cell = cellAt(c);
                if (cell < 2)
                    cell = std::uint8_t(role);
            }
        } else {
            for (std::int32_t c = at; c < until; ++c)
                cellAt(c) = 2;
        }
    }
}

// ---------------------------------------------------------------------------
// Pre-check

bool Engine::Point_In_Main_Ring(const Overlap_Grid_Rec& g, std::int32_t x, std::int32_t y,
                                std::int32_t xFrac, std::int32_t yFrac) const {
    // Needs the main ring's index already built, as Overlap_Pre_Check does; otherwise the answer
    // is false.
    if (g.index.empty() || !g.index[0].built)
        return false;
    const RingIndex& ix = g.index[0];
    const i64 px = i64(x) * kTick + xFrac;
    const i64 py = i64(y) * kTick + yFrac;
    // Rays at py + 1/2 and py - 1/2 tick, in doubled units to stay exact.
    for (int pass = 0; pass < 2; ++pass) {
        // h2 is odd while every doubled vertex y is even, so the ray never passes a vertex and
        // horizontal edges never pass the span test below.
        const i64 h2 = 2 * py + (pass == 0 ? 1 : -1);
        // floorDiv(h2, 2·kCell) is the ray's strip, taken in doubled units.
        const EdgeSpan sp = stripEdges(ix, true, floorDiv(h2, 2 * kCell));
        int left = 0, total = 0;
        bool onPoint = false;
        for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
            const std::size_t e = std::size_t(*p);
            const i64 x1 = ix.x1[e], y1 = ix.y1[e], x2 = ix.x2[e], y2 = ix.y2[e];
            if (x1 == x2 && y1 == y2)
                continue;
            if (!(2 * std::min(y1, y2) <= h2 && h2 <= 2 * std::max(y1, y2)))
                continue;
            ++total;
            // Sign of (crossing - px).
            const i128 num = i128(2) * (x1 - px) * (y2 - y1) + i128(x2 - x1) * (h2 - 2 * y1);
            const int s = sign128(num) * (y2 > y1 ? 1 : -1);
            if (s < 0)
                ++left;
            else if (s == 0)
                onPoint = true;
        }
        // An odd total cannot be paired, so that ray gives no answer; the other ray may still
        // decide.
        if (total % 2 != 0)
            continue;
        // An odd number of crossings left of the point means inside, unless a crossing sat exactly
        // on px; either ray saying inside is enough.
        if (!onPoint && left % 2 == 1)
            return true;
    }
    return false;
}

// True when every vertex lies inside the main ring, and for a ring with no points.
bool Engine::Ring_Points_Inside(const Overlap_Grid_Rec& g, const Overlap_Ring_Rec& ring) const {
    for (const auto& p : ring.Points)
        if (!Point_In_Main_Ring(g, p.X, p.Y, p.X_Frac, p.Y_Frac))
            return false;
    return true;
}

int Engine::Overlap_Pre_Check(const Degree_Box& box, const Degree_Box& cand,
                              std::string_view text) {
    const Overlap_Grid_Rec& a = Overlap_Grid_A;
    // Returns 1 only when every vertex of the candidate's main ring lies inside grid A's main
    // ring; 0 covers every other case, including those it does not examine.
    if (a.Point_Count == 0 || a.Cells.empty())
        return 0;
    // Only a reference without holes qualifies, since the test looks at the main ring alone.
    if (a.Ring_Count != 0)
        return 0;
    // box[0], box[1] bound x and box[2], box[3] bound y in either order; the candidate's corners
    // (cand[1], cand[3]) and (cand[0], cand[2]) must both lie inside.
    auto inRect = [&](double px, double py) {
        return std::min(box[0], box[1]) <= px && px <= std::max(box[0], box[1]) &&
               std::min(box[2], box[3]) <= py && py <= std::max(box[2], box[3]);
    };
    if (!inRect(cand[1], cand[3]) || !inRect(cand[0], cand[2]))
        return 0;
    std::vector<Overlap_Ring_Rec> rings;
    // The cache is emptied before parsing so a failed parse leaves no stale text; on success it
    // keeps the rings as read, before the frame shift, for prepareCandidate.
    m_lastText.clear();
    if (!parseRings(text, rings))
        return 0;
    m_lastText.assign(text);
    m_lastRings = rings;
    // The main ring is chosen as in buildGrid: the first ring of strictly largest area.
    std::size_t best = 0;
    i128 bestArea = -1;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        for (auto& p : rings[i].Points) {
            p.X -= Grid_Min_X;
            p.Y -= Grid_Min_Y;
        }
        const i128 ar = twiceAreaTicks(rings[i].Points);
        if (ar > bestArea) {
            bestArea = ar;
            best = i;
        }
    }
    // Point_In_Main_Ring only reads the index, so it is built here first.
    ringIndex(Side_A, 0);
    return Ring_Points_Inside(a, rings[best]) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Refinement

int Engine::Find_Sub_Grid(const Overlap_Grid_Rec& g, int col, int row) const {
    // Sub-grids are keyed by row·Cols + col, with Cols taken as at least 1; −1 when the cell has
    // none yet.
    const auto it = g.subGridOf.find(i64(row) * std::max(g.Cols, 1) + col);
    return it == g.subGridOf.end() ? -1 : it->second;
}

// Appends a sub-grid and registers its index; Mark_Sub_Grid writes to the last sub-grid appended,
// so marking must follow creation before another New_Sub_Grid.
void Engine::New_Sub_Grid(int col, int row, int side) {
    Overlap_Grid_Rec& g = grid(side);
    Overlap_Sub_Grid_Rec s;
    s.Col = col;
    s.Row = row;
    g.Sub_Grids.push_back(s);
    g.subGridOf.emplace(i64(row) * std::max(g.Cols, 1) + col, g.Sub_Grid_Count);
    ++g.Sub_Grid_Count;
}

void Engine::Mark_Sub_Grid(int col, int row, int ringNo, int kind, int side) {
    Overlap_Grid_Rec& g = grid(side);
    if (g.Sub_Grids.empty() || ringNo < 0 || ringNo > g.Ring_Count)
        return;
    // Writes go to Sub_Grids.back(), not to the sub-grid registered for (col, row); col and row
    // only place the lines.
    auto& sub = g.Sub_Grids.back().Sub;
    const RingIndex& ix = ringIndex(side, ringNo);
    if (ix.x1.empty())
        return;
    for (int dir = 0; dir < 2; ++dir) {
        const bool rows = dir == 0;                                // horizontal lines first
        const i64 o = rows ? i64(col) * kCell : i64(row) * kCell;  // along the line
        const i64 b0 = rows ? i64(row) * kCell : i64(col) * kCell; // across
        const i64 strip = rows ? row : col;
        // Each one-second band k gets two lines, half a tick inside its lower and upper borders
        // (offsets 0.5 and 9999.5); t runs over the 30 lines of the 15 bands.
        for (int t = 0; t < 30; ++t) {
            const int k = t / 2;
            const double at = double(b0 + i64(k) * kTick) + (t % 2 == 0 ? 0.5 : 9999.5);
            collectCrossings(ix, rows, strip, at, m_cross);
            if (m_cross.size() % 2 != 0)
                continue;
            std::sort(m_cross.begin(), m_cross.end());
            // Sub is indexed [sub-column][sub-row]: j runs along the line, so it is the column on
            // horizontal lines and the row on vertical ones.
            auto at2 = [&](int j) -> std::uint8_t& { return rows ? sub[j][k] : sub[k][j]; };
            for (std::size_t p = 0; p + 1 < m_cross.size(); p += 2) {
                // Crossings are made relative to the cell's start; stretches not meeting (0,
                // kCell) are skipped.
                const double l = m_cross[p] - double(o), r = m_cross[p + 1] - double(o);
                if (!(r > 0 && l + kEps < double(kCell)))
                    continue;
                // An end beyond the cell clamps to 0 or 14 and marks no boundary; an inner end
                // maps to its one-second sub-cell by the kEps rule of scanStrip, e.g. l = 25000
                // gives a = 2.
                int a = 0, b = 14;
                bool leftIn = false, rightIn = false;
                if (!(l < 0)) {
                    a = int(std::floor((l + kEps) / double(kTick)));
                    leftIn = true;
                }
                if (!(r + kEps >= double(kCell))) {
                    b = int(std::floor((r - kEps) / double(kTick)));
                    rightIn = true;
                }
                // A sub-cell holding a crossing not on its border becomes boundary (2).
                if (leftIn && l != double(a) * kTick && a >= 0 && a <= 14 && at2(a) != 2)
                    at2(a) = 2;
                if (rightIn && r != double(b) * kTick && r != double(b + 1) * kTick && b >= 0 &&
                    b <= 14 && at2(b) != 2)
                    at2(b) = 2;
                // Sub-cells covered by any one line take kind unless already boundary, unlike
                // scanStrip's every-line rule; with the main ring marked 1 first and holes 0
                // after, holes clear the inside sub-cells they cover.
                for (int j = std::max(a, 0); j <= std::min(b, 14); ++j)
                    if (at2(j) != 2)
                        at2(j) = std::uint8_t(kind);
            }
        }
    }
}

// Key subGrid·225 + subCol·15 + subRow is unique for sub-cell indices 0..14; −1 when no record
// exists.
std::int64_t Engine::Find_Edge_Cell(const Overlap_Grid_Rec& g, int subGrid, int subCol,
                                    int subRow) const {
    const auto it = g.edgeCellOf.find(i64(subGrid) * 225 + subCol * 15 + subRow);
    return it == g.edgeCellOf.end() ? -1 : it->second;
}

void Engine::Clip_Ring_To_Sub_Cell(int subGrid, int subCol, int subRow, int ringNo, int side) {
    Overlap_Grid_Rec& g = grid(side);
    if (subGrid < 0 || subGrid >= g.Sub_Grid_Count || ringNo < 0 || ringNo > g.Ring_Count)
        return;
    // One record per sub-cell collects the segments of every ring of the side; calls for later
    // rings append to it.
    std::int64_t idx = Find_Edge_Cell(g, subGrid, subCol, subRow);
    if (idx < 0) {
        Overlap_Edge_Cell_Rec rec;
        rec.Sub_Grid = subGrid;
        rec.Sub_Col = subCol;
        rec.Sub_Row = subRow;
        g.Edge_Cells.push_back(std::move(rec));
        idx = g.Edge_Cell_Count++;
        g.edgeCellOf.emplace(i64(subGrid) * 225 + subCol * 15 + subRow, idx);
    }
    const auto& sg = g.Sub_Grids[std::size_t(subGrid)];
    const RingIndex& ix = ringIndex(side, ringNo);
    auto& rec = g.Edge_Cells[std::size_t(idx)];
    // x0, y0 is the sub-cell's lower corner in ticks; the square spans kTick, one second, each
    // way.
    const i64 x0 = i64(sg.Col) * kCell + i64(subCol) * kTick;
    const i64 y0 = i64(sg.Row) * kCell + i64(subRow) * kTick;
    // Whole edges that meet the closed sub-cell: the crossing test then
    // decides on the true boundary, not on rounded clip points.
    const EdgeSpan sp = stripEdges(ix, true, sg.Row);
    for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
        const std::size_t e = std::size_t(*p);
        const i64 ex1 = ix.x1[e], ey1 = ix.y1[e], ex2 = ix.x2[e], ey2 = ix.y2[e];
        if (ex1 == ex2 && ey1 == ey2)
            continue;
        // Bounding-box rejection before the exact test.
        if (std::max(ey1, ey2) < y0 || std::min(ey1, ey2) > y0 + kTick)
            continue;
        if (std::max(ex1, ex2) < x0 || std::min(ex1, ex2) > x0 + kTick)
            continue;
        // Exact test that the segment meets the square: the square's corners
        // must not all lie strictly on one side of the segment's line.
        int pos = 0, neg = 0;
        for (int c = 0; c < 4; ++c) {
            const i64 cx = x0 + (c & 1 ? kTick : 0), cy = y0 + (c & 2 ? kTick : 0);
            const int s = Orientation_Sign(cx, cy, ex2, ey2, ex1, ey1);
            pos += s > 0;
            neg += s < 0;
        }
        if (pos == 4 || neg == 4)
            continue;
        // Stored relative to the sub-cell corner, so crossInSquare sees the square as [0, 10000]²;
        // the whole edge is kept, not clipped.
        rec.Segments.push_back({ex1 - x0, ey1 - y0, ex2 - x0, ey2 - y0});
    }
    rec.Segment_Count = int(rec.Segments.size());
}

namespace {

// Proper crossing of S and T whose crossing point lies in the closed
// one-second square [0, 10000]^2.
bool crossInSquare(const Overlap_Segment_Rec& s, const Overlap_Segment_Rec& t) {
    if (!Segments_Cross(s, t))
        return false;
    // The crossing point is S1 + dS·num/den; scaling by den keeps it in integers, so the test
    // checks px/den and py/den within [0, kTick].
    const i128 dsx = s.X2 - s.X1, dsy = s.Y2 - s.Y1;
    const i128 dtx = t.X2 - t.X1, dty = t.Y2 - t.Y1;
    i128 den = dsx * dty - dsy * dtx;
    i128 num = i128(t.X1 - s.X1) * dty - i128(t.Y1 - s.Y1) * dtx;
    // den is made positive so the inequalities keep their direction; a proper crossing means it is
    // nonzero.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    const i128 px = i128(s.X1) * den + dsx * num;
    const i128 py = i128(s.Y1) * den + dsy * num;
    const i128 lim = i128(kTick) * den;
    return px >= 0 && px <= lim && py >= 0 && py <= lim;
}

} // namespace

// True when some segment of A's record properly crosses some segment of B's record inside the
// sub-cell; touching or collinear segments do not count, and out-of-range indices give false.
bool Engine::Edge_Cells_Cross(std::int64_t edgeA, std::int64_t edgeB) const {
    const auto& ea = Overlap_Grid_A.Edge_Cells;
    const auto& eb = Overlap_Grid_B.Edge_Cells;
    if (edgeA < 0 || edgeB < 0 || edgeA >= i64(ea.size()) || edgeB >= i64(eb.size()))
        return false;
    for (const auto& s : ea[std::size_t(edgeA)].Segments)
        for (const auto& t : eb[std::size_t(edgeB)].Segments)
            if (crossInSquare(s, t))
                return true;
    return false;
}

int Engine::Grid_Overlap_Test(std::string_view text) {
    // Returns −1 when the candidate cannot be placed in grid A's frame, 1 when an overlap is found
    // and 0 otherwise; grid B is released at every exit.
    if (!prepareCandidate(text)) {
        releaseGridB();
        return -1;
    }
    // Quick exit before grid B is rasterised.
    if (vertexInInsideCell()) {
        releaseGridB();
        return 1;
    }
    rasterise(Overlap_Grid_B, Side_B);
    // rasterise may leave the fine setting; coarse is restored for the next candidate.
    Scan_Directions = 2;
    Scan_Density = 2;
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    Overlap_Grid_Rec& b = Overlap_Grid_B;
    // Only the intersection of both boxes can hold cells marked in both grids.
    const int c0 = std::max(a.boxC0, b.boxC0), c1 = std::min(a.boxC1, b.boxC1);
    const int r0 = std::max(a.boxR0, b.boxR0), r1 = std::min(a.boxR1, b.boxR1);
    m_shared.clear();
    int result = 0;
    for (int r = r0; r <= r1 && result == 0; ++r) {
        const std::uint8_t* ra = a.Cells.data() + std::size_t(r) * a.Cols;
        const std::uint8_t* rb = b.Cells.data() + std::size_t(r) * b.Cols;
        for (int c = c0; c <= c1; ++c) {
            const std::uint8_t ca = ra[c], cb = rb[c];
            // A inside with B marked, or A boundary with B inside, counts as overlap; both
            // boundary cannot be decided at this level and is queued.
            if ((ca == 1 && cb != 0) || (ca == 2 && cb == 1)) {
                result = 1;
                break;
            }
            if (ca == 2 && cb == 2)
                m_shared.push_back(r * a.Cols + c);
        }
    }
    // Each queued cell is refined at one-second resolution on both sides until an overlap is
    // found.
    for (std::size_t n = 0; result == 0 && n < m_shared.size(); ++n) {
        const int r = m_shared[n] / a.Cols, c = m_shared[n] % a.Cols;
        // Sub-grids are built on first need: create, mark the main ring with kind 1, then the
        // holes with kind 0, an order Mark_Sub_Grid's use of the latest sub-grid requires. Grid
        // A's sub-grids stay cached across candidates, since only grid B is released.
        auto subOf = [&](int side) {
            Overlap_Grid_Rec& g = grid(side);
            int s = Find_Sub_Grid(g, c, r);
            if (s < 0) {
                New_Sub_Grid(c, r, side);
                Mark_Sub_Grid(c, r, 0, 1, side);
                for (int k = 1; k <= g.Ring_Count; ++k)
                    Mark_Sub_Grid(c, r, k, 0, side);
                s = Find_Sub_Grid(g, c, r);
            }
            return s;
        };
        const int sa = subOf(Side_A), sb = subOf(Side_B);
        if (sa < 0 || sb < 0)
            continue;
        for (int i = 0; i < 15 && result == 0; ++i) {
            for (int j = 0; j < 15; ++j) {
                // The cell rule again, on sub-cell [j][i], column j and row i.
                const std::uint8_t p = a.Sub_Grids[std::size_t(sa)].Sub[j][i];
                const std::uint8_t q = b.Sub_Grids[std::size_t(sb)].Sub[j][i];
                if ((p == 1 && q != 0) || (p == 2 && q == 1)) {
                    result = 1;
                    break;
                }
                if (p == 2 && q == 2) {
                    // Segment records are likewise clipped on first need, for every ring of the
                    // side.
                    auto edgeOf = [&](int side, int s) {
                        Overlap_Grid_Rec& g = grid(side);
                        std::int64_t e = Find_Edge_Cell(g, s, j, i);
                        if (e < 0) {
                            for (int k = 0; k <= g.Ring_Count; ++k)
                                Clip_Ring_To_Sub_Cell(s, j, i, k, side);
                            e = Find_Edge_Cell(g, s, j, i);
                        }
                        return e;
                    };
                    const std::int64_t ea = edgeOf(Side_A, sa), eb = edgeOf(Side_B, sb);
                    if (ea >= 0 && eb >= 0 && Edge_Cells_Cross(ea, eb)) {
                        result = 1;
                        break;
                    }
                }
            }
        }
    }
    releaseGridB();
    return result;
}

// ---------------------------------------------------------------------------

int Orientation_Sign(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy,
                     std::int64_t rx, std::int64_t ry) {
    // Sign of (p − r) × (q − r) in 128 bits: 0 when the three points are collinear, opposite signs
    // for points on opposite sides of the line through r and q.
    const i128 v = i128(px - rx) * (qy - ry) - i128(py - ry) * (qx - rx);
    return sign128(v);
}

// A box overlap test first, then each segment's ends must lie strictly on opposite sides of the
// other's line; touching at an end or collinear overlap gives false.
bool Segments_Cross(const Overlap_Segment_Rec& s, const Overlap_Segment_Rec& t) {
    if (!(std::max(s.X1, s.X2) >= std::min(t.X1, t.X2) &&
          std::max(t.X1, t.X2) >= std::min(s.X1, s.X2) &&
          std::max(s.Y1, s.Y2) >= std::min(t.Y1, t.Y2) &&
          std::max(t.Y1, t.Y2) >= std::min(s.Y1, s.Y2)))
        return false;
    const int d1 = Orientation_Sign(t.X1, t.Y1, s.X2, s.Y2, s.X1, s.Y1);
    const int d2 = Orientation_Sign(t.X2, t.Y2, s.X2, s.Y2, s.X1, s.Y1);
    const int d3 = Orientation_Sign(s.X1, s.Y1, t.X2, t.Y2, t.X1, t.Y1);
    const int d4 = Orientation_Sign(s.X2, s.Y2, t.X2, t.Y2, t.X1, t.Y1);
    return d1 * d2 < 0 && d3 * d4 < 0;
}

// Strictly inside the segment's bounding box; a horizontal or vertical segment's box has no
// interior, so it always gives false.
bool Point_In_Segment_Box(double x1, double y1, double x2, double y2, double px, double py) {
    return std::min(x1, x2) < px && px < std::max(x1, x2) && std::min(y1, y2) < py &&
           py < std::max(y1, y2);
}

} // namespace overlap
