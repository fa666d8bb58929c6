// The one-second refinement of a cell and the clipped boundary of one
// sub-cell, kept as the grid records describe them, and the segment tests.
#include "overlap/engine/Engine.h"
#include "overlap/engine/Exact.h"
#include "overlap/engine/RingIndex.h"

#include <algorithm>
#include <cmath>

namespace overlap {

using exact::i128;
using exact::i64;
using exact::kCell;
using exact::kTick;

namespace {
constexpr double kEps = 0.01; // 1e-6 second in ticks
} // namespace

// Looks up the sub-grid of cell (col, row) under the same key New_Sub_Grid uses, and returns -1
// when none was made.
int Engine::Find_Sub_Grid(const Overlap_Grid_Rec& g, int col, int row) const {
    const auto it = g.subGridOf.find(i64(row) * std::max(g.Cols, 1) + col);
    return it == g.subGridOf.end() ? -1 : it->second;
}

// Appends a sub-grid for the cell with index Sub_Grid_Count and then bumps the count, keeping it
// equal to Sub_Grids.size(); a second call for the same cell appends another record, but the
// lookup keeps the first index because emplace does not replace.
void Engine::New_Sub_Grid(int col, int row, int side) {
    Overlap_Grid_Rec& g = grid(side);
    Overlap_Sub_Grid_Rec s;
    s.Col = col;
    s.Row = row;
    g.Sub_Grids.push_back(s);
    g.subGridOf.emplace(i64(row) * std::max(g.Cols, 1) + col, g.Sub_Grid_Count);
    ++g.Sub_Grid_Count;
}

// Fills the 15 by 15 Sub array of the most recently appended sub-grid, so it belongs right after
// New_Sub_Grid for the same (col, row); a sub-cell the boundary passes through gets 2, one lying
// between a pair of crossings gets kind, and 2 is never overwritten.
void Engine::Mark_Sub_Grid(int col, int row, int ringNo, int kind, int side) {
    Overlap_Grid_Rec& g = grid(side);
    if (g.Sub_Grids.empty() || ringNo < 0 || ringNo > g.Ring_Count)
        return;
    auto& sub = g.Sub_Grids.back().Sub;
    const RingIndex& ix = ringIndex(side, ringNo, true);
    if (ix.x1.empty())
        return;
    for (int dir = 0; dir < 2; ++dir) {
        const bool rows = dir == 0;                                // horizontal lines first
        const i64 o = rows ? i64(col) * kCell : i64(row) * kCell;  // along the line
        const i64 b0 = rows ? i64(row) * kCell : i64(col) * kCell; // across
        const i64 strip = rows ? row : col;
        // Uses two scan lines per sub-row or sub-column k, at 0.5 and 9999.5 ticks into it, just
        // inside its lower and upper lines, so neither can pass through a vertex at a whole tick.
        for (int t = 0; t < 30; ++t) {
            const int k = t / 2;
            const double at = double(b0 + i64(k) * kTick) + (t % 2 == 0 ? 0.5 : 9999.5);
            collectCrossings(ix, rows, strip, at, m_cross);
            // An odd count cannot be paired into inside stretches, so this line marks nothing.
            if (m_cross.size() % 2 != 0)
                continue;
            std::sort(m_cross.begin(), m_cross.end());
            // at2 maps (j along the line, k across) onto Sub[col][row]: horizontal lines fill
            // Sub[j][k] and vertical lines fill Sub[k][j].
            auto at2 = [&](int j) -> std::uint8_t& { return rows ? sub[j][k] : sub[k][j]; };
            // After sorting, crossings 0-1, 2-3 and so on bound the stretches of the line inside
            // the ring; l and r are measured from the cell's start o.
            for (std::size_t p = 0; p + 1 < m_cross.size(); p += 2) {
                const double l = m_cross[p] - double(o), r = m_cross[p + 1] - double(o);
                // Stretches that miss the open cell (0, kCell), allowing kEps, are skipped.
                if (!(r > 0 && l + kEps < double(kCell)))
                    continue;
                int a = 0, b = 14;
                bool leftIn = false, rightIn = false;
                // An end inside the cell picks the sub-cell holding it, while an end outside
                // leaves a at 0 or b at 14. With kTick 10000, l = 25000 gives a = floor(25000.01 /
                // 10000) = 2, and since 25000 is off the line at 20000, sub-cell 2 is marked 2; l
                // = 20000 also gives a = 2 but lies on that line, so it gets kind.
                if (!(l < 0)) {
                    a = int(std::floor((l + kEps) / double(kTick)));
                    leftIn = true;
                }
                if (!(r + kEps >= double(kCell))) {
                    b = int(std::floor((r - kEps) / double(kTick)));
                    rightIn = true;
                }
                if (leftIn && l != double(a) * kTick && a >= 0 && a <= 14 && at2(a) != 2)
                    at2(a) = 2;
                // An r on either line of sub-cell b does not make it a boundary cell: with kTick
                // 10000, r = 30000 gives b = floor(29999.99 / 10000) = 2, and r equals (b + 1) *
                // kTick.
                if (rightIn && r != double(b) * kTick && r != double(b + 1) * kTick && b >= 0 &&
                    b <= 14 && at2(b) != 2)
                    at2(b) = 2;
                for (int j = std::max(a, 0); j <= std::min(b, 14); ++j)
                    if (at2(j) != 2)
                        at2(j) = std::uint8_t(kind);
            }
        }
    }
}

// Edge cells are keyed per sub-cell as subGrid * 225 + subCol * 15 + subRow, where 225 is the 15
// by 15 sub-cells of one sub-grid.
std::int64_t Engine::Find_Edge_Cell(const Overlap_Grid_Rec& g, int subGrid, int subCol,
                                    int subRow) const {
    const auto it = g.edgeCellOf.find(i64(subGrid) * 225 + subCol * 15 + subRow);
    return it == g.edgeCellOf.end() ? -1 : it->second;
}

// Adds to the edge cell of one sub-cell every ring edge that meets the closed sub-cell, creating
// the record on first use; coordinates are stored relative to the sub-cell's lower-left corner,
// and calls for further rings append to the same record.
void Engine::Clip_Ring_To_Sub_Cell(int subGrid, int subCol, int subRow, int ringNo, int side) {
    Overlap_Grid_Rec& g = grid(side);
    if (subGrid < 0 || subGrid >= g.Sub_Grid_Count || ringNo < 0 || ringNo > g.Ring_Count)
        return;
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
    const RingIndex& ix = ringIndex(side, ringNo, true);
    auto& rec = g.Edge_Cells[std::size_t(idx)];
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
        // A bounding-box rejection comes before the exact corner test, so most far edges cost no
        // 128-bit products.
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
        rec.Segments.push_back({ex1 - x0, ey1 - y0, ex2 - x0, ey2 - y0});
    }
    rec.Segment_Count = int(rec.Segments.size());
}

namespace {

// Proper crossing of S and T whose crossing point lies in the closed
// one-second square [0, 10000]^2.
bool crossInSquare(const Overlap_Segment_Rec& s, const Overlap_Segment_Rec& t) {
    // A proper crossing means the segments are not parallel, so den below is never zero.
    if (!Segments_Cross(s, t))
        return false;
    const i128 dsx = s.X2 - s.X1, dsy = s.Y2 - s.Y1;
    const i128 dtx = t.X2 - t.X1, dty = t.Y2 - t.Y1;
    // The crossing point is S1 + dS * num / den; negating both so den is positive lets the check
    // multiply through by den and stay in exact integers, requiring px / den and py / den to lie
    // in [0, kTick].
    i128 den = dsx * dty - dsy * dtx;
    i128 num = i128(t.X1 - s.X1) * dty - i128(t.Y1 - s.Y1) * dtx;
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

// Returns true when any segment of A's edge cell properly crosses any segment of B's inside the
// sub-cell; an out-of-range index on either side gives false.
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

int Orientation_Sign(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy,
                     std::int64_t rx, std::int64_t ry) {
    // Takes the sign of the cross product (p - r) x (q - r); the 128-bit products keep differences
    // of 64-bit ticks from overflowing.
    const i128 v = i128(px - rx) * (qy - ry) - i128(py - ry) * (qx - rx);
    return exact::sign(v);
}

bool Segments_Cross(const Overlap_Segment_Rec& s, const Overlap_Segment_Rec& t) {
    // Boxes are rejected first; then each segment's ends must lie strictly on opposite sides of
    // the other's line, so touching, an end lying on the other segment, and collinear overlap all
    // count as no crossing.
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

// The bounds are strict: a point on the box border is outside, and so is every point when the box
// has zero width or height.
bool Point_In_Segment_Box(double x1, double y1, double x2, double y2, double px, double py) {
    return std::min(x1, x2) < px && px < std::max(x1, x2) && std::min(y1, y2) < py &&
           py < std::max(y1, y2);
}

} // namespace overlap
