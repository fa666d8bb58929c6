// Integer helpers and exact predicates of the engine (internal). Coordinates
// are ticks of 1/10000 second relative to the frame origin; products are
// taken in 128 bits so that no rounding ever decides an answer.
#pragma once

#include "overlap/engine/Engine.h"

#include <cstdint>
#include <vector>

namespace overlap::exact {

using i64 = std::int64_t;
using i128 = __int128;

inline constexpr i64 kTick = 10000;      // ticks per second
inline constexpr i64 kCell = 15 * kTick; // one 15-second cell in ticks

inline i64 floorDiv(i64 a, i64 b) {
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
inline bool fitsI64(i128 v) {
    return v >= i128(INT64_MIN) && v <= i128(INT64_MAX);
}
inline i128 floorDiv(i128 a, i128 b) {
    // Most quotients of the engine fit 64 bits, where division is cheap.
    if (fitsI64(a) && fitsI64(b) && !(a == i128(INT64_MIN) && b == -1))
        return floorDiv(i64(a), i64(b));
    i128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
inline i128 ceilDiv(i128 a, i128 b) {
    return -floorDiv(-a, b);
}
inline i128 floorDiv(i128 a, i64 b) {
    return floorDiv(a, i128(b));
}
inline i128 ceilDiv(i128 a, i64 b) {
    return ceilDiv(a, i128(b));
}
inline int sign(i128 v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

inline i64 ticksX(const Overlap_Point_Rec& p) {
    return i64(p.X) * kTick + p.X_Frac;
}
inline i64 ticksY(const Overlap_Point_Rec& p) {
    return i64(p.Y) * kTick + p.Y_Frac;
}
inline bool samePoint(const Overlap_Point_Rec& a, const Overlap_Point_Rec& b) {
    return a.X == b.X && a.Y == b.Y && a.X_Frac == b.X_Frac && a.Y_Frac == b.Y_Frac;
}

// Twice the signed area of a ring in square ticks.
i128 twiceSignedArea(const std::vector<Overlap_Point_Rec>& pts);

inline i128 cross(i64 ax, i64 ay, i64 bx, i64 by) {
    return i128(ax) * by - i128(ay) * bx;
}

// (px, py) on the closed segment.
bool onSegment(i64 px, i64 py, i64 x1, i64 y1, i64 x2, i64 y2);

// Whether the point v + eps * (dx, dy), eps -> 0+, lies inside the ring (by
// the parity of its crossings); (dx, dy) = (0, 0) asks about v itself, which
// must then not lie on the ring. The direction must not run along an edge
// through v.
bool insideRingNear(const RingIndex& ix, i64 vx, i64 vy, i64 dx, i64 dy);

// Does every point lie strictly inside the ring (by the parity of its
// crossings, and on none of its edges)? Many points near many edges are
// answered together in O(n log n).
bool allStrictlyInside(const RingIndex& ix, const std::vector<Overlap_Point_Rec>& pts);

// Do the interiors of the two areas meet in the closed cell (col, row)? Both
// boundaries enter the cell; decided on the edges that meet it.
bool interiorsMeetInCell(const Overlap_Grid_Rec& a, const Overlap_Grid_Rec& b, int col, int row);

// Edges in a cell (both areas) from which it is decided on its edges sorted
// into boxes rather than pair by pair; the answers are the same either way.
// 0 sends every cell that way (tests compare the two). Returns the former value.
int setIndexedCellThreshold(int edges);

} // namespace overlap::exact
