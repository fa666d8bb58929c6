// The engine's raster against a plain, unoptimised reading of the scan-line
// rules (every strip of the whole grid, a coverage table per strip): the
// cells must be the same, for the checked area and for candidates.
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

struct RefGrid {
    int cols, rows;
    i64 width, height; // frame in ticks
    std::vector<std::uint8_t> cells;
    int density = 2;
    std::uint8_t& at(int c, int r) { return cells[std::size_t(r) * cols + c]; }

    void strip(bool rowsDir, int s, const RefRing& ring, int role) {
        static const double coarse[3] = {0.5, 74999.5, 149999.5};
        double fine[15];
        for (int k = 0; k < 15; ++k)
            fine[k] = k * 10000.0 + 4999.95;
        const int lines = density == 1 ? 15 : 3;
        const double* off = density == 1 ? fine : coarse;
        const int along = rowsDir ? cols : rows;
        const double extent = double(rowsDir ? width : height);
        std::vector<std::vector<std::uint8_t>> cover(
            std::size_t(lines), std::vector<std::uint8_t>(std::size_t(along), role == 1 ? 0 : 1));
        auto cell = [&](int c) -> std::uint8_t& { return rowsDir ? at(c, s) : at(s, c); };
        bool marked = false;
        for (int k = 0; k < lines; ++k) {
            const double line = double(i64(s) * kCell) + off[k];
            const std::vector<double> cr = crossings(ring, rowsDir, line);
            if (cr.size() % 2)
                continue;
            for (std::size_t p = 0; p + 1 < cr.size(); p += 2) {
                const double lo = cr[p], hi = cr[p + 1];
                if (lo >= extent || hi <= 0)
                    continue;
                i64 c1 = i64(std::floor((lo + 0.01) / double(kCell)));
                i64 c2 = i64(std::floor((hi - 0.01) / double(kCell)));
                bool lowIn = true, highIn = true;
                if (c1 < 0) {
                    c1 = 0;
                    lowIn = false;
                }
                if (c2 > along - 1) {
                    c2 = along - 1;
                    highIn = false;
                }
                if (lowIn && lo != double(c1 * kCell) && c1 < along && cell(int(c1)) < 2)
                    cell(int(c1)) = 2;
                if (highIn && hi != double(c2 * kCell) && hi != double((c2 + 1) * kCell) &&
                    c2 >= 0 && cell(int(c2)) < 2)
                    cell(int(c2)) = 2;
                for (i64 c = c1; c <= c2; ++c)
                    if (cell(int(c)) < 2) {
                        cover[std::size_t(k)][std::size_t(c)] = std::uint8_t(role);
                        marked = true;
                    }
            }
        }
        if (!marked)
            return;
        for (int c = 0; c < along; ++c) {
            if (cell(c) >= 2)
                continue;
            bool has = false;
            for (int k = 0; k < lines; ++k)
                has = has || cover[std::size_t(k)][std::size_t(c)] == role;
            if (!has)
                continue;
            cell(c) = cover[0][std::size_t(c)];
            for (int k = 1; k < lines; ++k)
                if (cover[std::size_t(k)][std::size_t(c)] != cover[0][std::size_t(c)])
                    cell(c) = 2;
        }
    }

    // The first pass scans as the mode flags stand; the second, if any, both
    // directions with fine lines.
    void raster(const std::vector<RefRing>& rings, int firstDirections = 2, int firstDensity = 2) {
        cells.assign(std::size_t(cols) * rows, 0);
        for (int pass = 0; pass < 2; ++pass) {
            density = pass == 0 ? firstDensity : 1;
            const bool columns = pass == 1 || firstDirections == 2;
            for (std::size_t k = 0; k < rings.size(); ++k) {
                for (int j = 0; j < rows; ++j)
                    strip(true, j, rings[k], k == 0 ? 1 : 0);
                for (int i = 0; columns && i < cols; ++i)
                    strip(false, i, rings[k], k == 0 ? 1 : 0);
            }
            if (std::any_of(cells.begin(), cells.end(), [](std::uint8_t v) { return v != 0; }))
                return;
        }
    }
};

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

TEST(OverlapRaster, SameCellsAsThePlainScanLineRules) {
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
        RefGrid ref{ga.Cols, ga.Rows, i64(e.Grid_Width) * kTick, i64(e.Grid_Height) * kTick, {}};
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
            RefGrid rb{ga.Cols, ga.Rows, ref.width, ref.height, {}};
            rb.raster(ringsOf(gb), dirs, density);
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
            e.Scan_Directions = dirs;
            e.Scan_Density = density;
            const int got = e.Grid_Overlap_Test(b);
            if (cellYes) {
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
