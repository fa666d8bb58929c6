// The engine's raster against a plain, unoptimised reading of what the cells
// mean (every edge against every cell, the centre of every other cell): the
// cells must be the same, for the checked area and for candidates, whatever
// the scan flags say; and the sub-grids follow their scan-line rules.
#include "overlap/Overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using i64 = std::int64_t;
constexpr i64 kTick = 10000, kCell = 150000;

struct RefRing {
    std::vector<i64> x, y;
};

RefRing ticks(const std::vector<overlap::Overlap_Point_Rec>& pts) {
    RefRing r;
    for (const auto& p : pts) {
        r.x.push_back(i64(p.X) * kTick + p.X_Frac);
        r.y.push_back(i64(p.Y) * kTick + p.Y_Frac);
    }
    const std::size_t n = r.x.size();
    if (n > 1 && r.x[0] == r.x[n - 1] && r.y[0] == r.y[n - 1]) {
        r.x.pop_back();
        r.y.pop_back();
    }
    return r;
}

// Where a scan line (a row line when rowsDir, else a column line) meets the
// ring's edges, sorted; an edge that touches the line at an end counts.
std::vector<double> crossings(const RefRing& ring, bool rowsDir, double line) {
    std::vector<double> cr;
    const std::size_t n = ring.x.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double a1 = double(rowsDir ? ring.y[i] : ring.x[i]);
        const double a2 = double(rowsDir ? ring.y[j] : ring.x[j]);
        const double b1 = double(rowsDir ? ring.x[i] : ring.y[i]);
        const double b2 = double(rowsDir ? ring.x[j] : ring.y[j]);
        if (std::min(a1, a2) <= line && line <= std::max(a1, a2))
            cr.push_back(b1 == b2 ? b1 : (b2 - b1) / (a2 - a1) * (line - a1) + b1);
    }
    std::sort(cr.begin(), cr.end());
    return cr;
}

// Does the segment enter the open square? Separated only by an axis or by
// the segment's own line (all corners on one closed side of it).
bool entersOpenSquare(i64 x1, i64 y1, i64 x2, i64 y2, i64 sx0, i64 sy0, i64 sx1, i64 sy1) {
    if (std::max(x1, x2) <= sx0 || std::min(x1, x2) >= sx1 || std::max(y1, y2) <= sy0 ||
        std::min(y1, y2) >= sy1)
        return false;
    int pos = 0, neg = 0;
    for (int c = 0; c < 4; ++c) {
        const i64 cx = c & 1 ? sx1 : sx0, cy = c & 2 ? sy1 : sy0;
        const __int128 v = __int128(x2 - x1) * (cy - y1) - __int128(y2 - y1) * (cx - x1);
        pos += v > 0;
        neg += v < 0;
    }
    return pos > 0 && neg > 0;
}

// Parity of a ring's crossings to the left of a point given in half ticks
// (a point on no edge).
bool insideHalfTicks(const RefRing& r, i64 px2, i64 py2) {
    bool in = false;
    const std::size_t n = r.x.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const i64 ay = 2 * r.y[i], by = 2 * r.y[j], ax = 2 * r.x[i], bx = 2 * r.x[j];
        if ((ay <= py2) == (by <= py2))
            continue;
        // Crossing left of the point: ax + (bx - ax)(py2 - ay)/(by - ay) < px2.
        const __int128 lhs = __int128(ax - px2) * (by - ay) + __int128(bx - ax) * (py2 - ay);
        if ((by > ay) ? lhs < 0 : lhs > 0)
            in = !in;
    }
    return in;
}

// The exact cells: a cell that an edge of any ring enters is a boundary
// cell; any other lies wholly inside the main ring and outside every other
// ring (1) or not (0), told at its centre.
struct RefGrid {
    int cols, rows;
    std::vector<std::uint8_t> cells;
    std::uint8_t& at(int c, int r) { return cells[std::size_t(r) * cols + c]; }

    void raster(const std::vector<RefRing>& rings) {
        cells.assign(std::size_t(cols) * rows, 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const i64 x0 = c * kCell, y0 = r * kCell;
                bool edge = false;
                for (const RefRing& ring : rings)
                    for (std::size_t i = 0; i < ring.x.size() && !edge; ++i) {
                        const std::size_t j = (i + 1) % ring.x.size();
                        edge = entersOpenSquare(ring.x[i], ring.y[i], ring.x[j], ring.y[j], x0, y0,
                                                x0 + kCell, y0 + kCell);
                    }
                if (edge) {
                    at(c, r) = 2;
                    continue;
                }
                const i64 px2 = 2 * x0 + kCell + 1, py2 = 2 * y0 + kCell + 1;
                bool in = insideHalfTicks(rings[0], px2, py2);
                for (std::size_t k = 1; k < rings.size() && in; ++k)
                    in = !insideHalfTicks(rings[k], px2, py2);
                at(c, r) = in ? 1 : 0;
            }
    }
};

// All points on one line: such an area has no ground to share.
bool flat(const RefRing& r) {
    for (std::size_t i = 1; i < r.x.size(); ++i)
        for (std::size_t j = i + 1; j < r.x.size(); ++j)
            if (__int128(r.x[i] - r.x[0]) * (r.y[j] - r.y[0]) !=
                __int128(r.y[i] - r.y[0]) * (r.x[j] - r.x[0]))
                return false;
    return true;
}

std::vector<RefRing> ringsOf(const overlap::Overlap_Grid_Rec& g) {
    std::vector<RefRing> r{ticks(g.Points)};
    for (const auto& h : g.Rings)
        r.push_back(ticks(h.Points));
    return r;
}

std::string packed(i64 t) {
    char b[48];
    const i64 s = t / kTick;
    std::snprintf(b, sizeof b, "%lld.%02lld%02lld%04lld", (long long)(s / 3600),
                  (long long)(s % 3600 / 60), (long long)(s % 60), (long long)(t % kTick));
    return b;
}

// Random rings (not necessarily simple) near 116°, 39°.
std::string randomArea(std::mt19937_64& rng, i64 ox, i64 oy, i64 span) {
    std::uniform_int_distribution<int> rings(1, 3), pts(3, 12), mode(0, 3);
    std::string s = "1,";
    const int nr = rings(rng);
    for (int r = 0; r < nr; ++r) {
        const int n = pts(rng);
        const int m = mode(rng);
        s += std::to_string(n) + ",";
        const i64 sub = r == 0 ? span : span / 4;
        const i64 cx = ox + (r == 0 ? 0 : span / 3), cy = oy + (r == 0 ? 0 : span / 3);
        std::uniform_int_distribution<i64> d(0, sub);
        for (int k = 0; k < n; ++k) {
            i64 x = cx + d(rng), y = cy + d(rng);
            if (m == 1) { // whole seconds
                x -= x % kTick;
                y -= y % kTick;
            } else if (m == 2) { // cell lines
                x -= x % kCell;
                y -= y % kCell;
            }
            s += packed(x) + "," + packed(y) + ",";
        }
        s += r == 0 ? "0,0,0," : "-1,0,0,";
    }
    return s;
}

// One 15-second cell refined into 1-second sub-cells, every edge of the ring
// looked at for every line.
void refSubGrid(int col, int row, const RefRing& ring, int kind,
                std::array<std::array<std::uint8_t, 15>, 15>& sub) {
    for (int dir = 0; dir < 2; ++dir) {
        const bool rowsDir = dir == 0;
        const i64 o = (rowsDir ? col : row) * kCell, b0 = (rowsDir ? row : col) * kCell;
        for (int t = 0; t < 30; ++t) {
            const int k = t / 2;
            const double line = double(b0 + k * kTick) + (t % 2 ? 9999.5 : 0.5);
            const std::vector<double> cr = crossings(ring, rowsDir, line);
            if (cr.size() % 2)
                continue;
            auto at = [&](int j) -> std::uint8_t& { return rowsDir ? sub[j][k] : sub[k][j]; };
            for (std::size_t p = 0; p + 1 < cr.size(); p += 2) {
                const double l = cr[p] - double(o), r = cr[p + 1] - double(o);
                if (!(r > 0 && l + 0.01 < double(kCell)))
                    continue;
                int a = 0, b = 14;
                const bool leftIn = !(l < 0), rightIn = !(r + 0.01 >= double(kCell));
                if (leftIn)
                    a = int(std::floor((l + 0.01) / double(kTick)));
                if (rightIn)
                    b = int(std::floor((r - 0.01) / double(kTick)));
                if (leftIn && l != double(a) * kTick && a >= 0 && a <= 14)
                    at(a) = 2;
                if (rightIn && r != double(b) * kTick && r != double(b + 1) * kTick && b >= 0 &&
                    b <= 14)
                    at(b) = 2;
                for (int j = std::max(a, 0); j <= std::min(b, 14); ++j)
                    if (at(j) != 2)
                        at(j) = std::uint8_t(kind);
            }
        }
    }
}

} // namespace

TEST(OverlapRaster, SameCellsAsThePlainReading) {
    std::mt19937_64 rng(99);
    overlap::Engine e;
    overlap::attachProgramServices(e);
    const i64 base_x = 116 * 3600 * kTick, base_y = 39 * 3600 * kTick;
    int grids = 0, candidates = 0, subGrids = 0, cellDecided = 0;
    for (int round = 0; round < 300; ++round) {
        std::uniform_int_distribution<i64> sp(2000, 300 * kTick);
        const i64 span = sp(rng);
        const std::string a = randomArea(rng, base_x, base_y, span);
        if (!e.Area_To_Grid(a, overlap::Side_A))
            continue;
        const auto& ga = e.Overlap_Grid_A;
        RefGrid ref{ga.Cols, ga.Rows, {}};
        ref.raster(ringsOf(ga));
        ASSERT_EQ(ref.cells, ga.Cells) << a;
        ++grids;
        // Sub-cells of a few boundary cells.
        const auto rings = ringsOf(ga);
        int refined = 0;
        for (int r = 0; r < ga.Rows && refined < 4; ++r)
            for (int c = 0; c < ga.Cols && refined < 4; ++c) {
                if (ga.cell(c, r) != overlap::Cell_Boundary || e.Find_Sub_Grid(ga, c, r) >= 0)
                    continue;
                e.New_Sub_Grid(c, r, overlap::Side_A);
                std::array<std::array<std::uint8_t, 15>, 15> want{};
                for (std::size_t k = 0; k < rings.size(); ++k) {
                    e.Mark_Sub_Grid(c, r, int(k), k == 0 ? 1 : 0, overlap::Side_A);
                    refSubGrid(c, r, rings[k], k == 0 ? 1 : 0, want);
                }
                ASSERT_EQ(want, ga.Sub_Grids.back().Sub) << c << "," << r << " " << a;
                ++refined;
                ++subGrids;
            }
        for (int k = 0; k < 8; ++k) {
            std::uniform_int_distribution<i64> off(-span, span);
            const std::string b =
                randomArea(rng, base_x + off(rng), base_y + off(rng), sp(rng) / (k % 2 ? 50 : 1));
            // Every third candidate with the mode flags a caller may leave.
            const int dirs = k % 3 == 1 ? 0 : 2, density = k % 3 == 2 ? 1 : 2;
            e.Scan_Directions = dirs;
            e.Scan_Density = density;
            if (!e.Area_To_Grid(b, overlap::Side_B))
                continue;
            const auto& gb = e.Overlap_Grid_B;
            RefGrid rb{ga.Cols, ga.Rows, {}};
            rb.raster(ringsOf(gb));
            // Only the cells that grid A can meet take part in the comparison.
            for (int r = ga.boxR0; r <= ga.boxR1; ++r)
                for (int c = ga.boxC0; c <= ga.boxC1; ++c)
                    ASSERT_EQ(int(rb.at(c, r)), int(gb.cell(c, r)))
                        << c << "," << r << "\nA: " << a << "\nB: " << b;
            // The decision on the plain cells: an inside cell meeting the
            // other area is an overlap; without one and without a shared
            // boundary cell there is none, whatever shortcut is taken.
            bool cellYes = false, shared = false;
            for (std::size_t i = 0; i < ref.cells.size(); ++i) {
                const int p = ref.cells[i], q = rb.cells[i];
                cellYes = cellYes || (p == 1 && q != 0) || (p == 2 && q == 1);
                shared = shared || (p == 2 && q == 2);
            }
            const bool noGround = flat(ringsOf(gb)[0]) || flat(rings[0]);
            e.Scan_Directions = dirs;
            e.Scan_Density = density;
            const int got = e.Grid_Overlap_Test(b);
            if (noGround) {
                EXPECT_EQ(got, 0);
            } else if (cellYes) {
                ASSERT_EQ(got, 1) << "\nA: " << a << "\nB: " << b;
            } else if (!shared) {
                ASSERT_EQ(got, 0) << "\nA: " << a << "\nB: " << b;
            }
            cellDecided += cellYes || !shared;
            ++candidates;
        }
    }
    EXPECT_GT(grids, 200);
    EXPECT_GT(candidates, 1000);
    EXPECT_GT(cellDecided, 500);
    EXPECT_GT(subGrids, 300);
}
