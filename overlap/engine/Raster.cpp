// Grids: the frame, the rings in it and their exact 15-second cell codes.
#include "overlap/engine/Engine.h"
#include "overlap/engine/Exact.h"
#include "overlap/engine/RingIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace overlap {

using exact::ceilDiv;
using exact::floorDiv;
using exact::i128;
using exact::i64;
using exact::kCell;
using exact::ticksX;
using exact::ticksY;

namespace {

int clampInt(i64 v, i64 lo, i64 hi) {
    return int(std::min(std::max(v, lo), hi));
}

} // namespace

Engine::Engine() = default;
Engine::~Engine() = default;

std::int64_t Engine::Ring_Area(const Overlap_Ring_Rec& ring) {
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
    const bool isB = &g == &Overlap_Grid_B;
    if (!isB)
        m_gridAFramed = false;
    if (isB && !g.Cells.empty() && g.boxC1 >= g.boxC0 && g.boxR1 >= g.boxR0) {
        for (int r = g.boxR0; r <= g.boxR1; ++r)
            std::fill_n(g.Cells.begin() + std::size_t(r) * g.Cols + g.boxC0, g.boxC1 - g.boxC0 + 1,
                        std::uint8_t(0));
    } else if (!isB) {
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
    g.boxC0 = 0;
    g.boxC1 = -1;
    g.boxR0 = 0;
    g.boxR1 = -1;
    g.flat = false;
}

void Engine::releaseGridB() {
    Clear_Overlap_Grid(Overlap_Grid_B);
}

void Engine::notifyUnreasonable() {
    if (m_eventSink)
        m_eventSink->unreasonableArea();
    if (m_onUnreasonable)
        m_onUnreasonable();
}

const RingIndex& Engine::ringIndex(int side, int ringNo, bool full) {
    Overlap_Grid_Rec& g = grid(side);
    if (g.index.size() != std::size_t(g.Ring_Count) + 1)
        g.index.resize(std::size_t(g.Ring_Count) + 1);
    RingIndex& ix = g.index[std::size_t(ringNo)];
    if (!ix.built || (full && !ix.full)) {
        const auto& pts = ringNo == 0 ? g.Points : g.Rings[std::size_t(ringNo - 1)].Points;
        buildIndex(ix, pts, side != Side_A, Overlap_Grid_A.Rows - 1, Overlap_Grid_A.Cols - 1, full);
    }
    return ix;
}

void Engine::buildGrid(Overlap_Grid_Rec& g, std::vector<Overlap_Ring_Rec>&& rings) {
    // Main ring: the first ring of strictly largest area.
    std::size_t main = 0;
    i128 best = -1;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        i128 a = exact::twiceSignedArea(rings[i].Points);
        if (a < 0)
            a = -a;
        if (a > best) {
            best = a;
            main = i;
        }
    }
    g.Points = std::move(rings[main].Points);
    // All points of the main ring on one line: no ground at all.
    g.flat = true;
    const Overlap_Point_Rec* p1 = nullptr;
    for (const auto& p : g.Points) {
        if (!p1) {
            if (!exact::samePoint(p, g.Points[0]))
                p1 = &p;
            continue;
        }
        const auto& p0 = g.Points[0];
        if (exact::cross(ticksX(*p1) - ticksX(p0), ticksY(*p1) - ticksY(p0), ticksX(p) - ticksX(p0),
                         ticksY(p) - ticksY(p0)) != 0) {
            g.flat = false;
            break;
        }
    }
    g.Point_Count = int(g.Points.size());
    g.Rings.clear();
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (i != main)
            g.Rings.push_back(std::move(rings[i]));
    g.Ring_Count = int(g.Rings.size());
    g.index.assign(std::size_t(g.Ring_Count) + 1, RingIndex());
}

bool Engine::Area_To_Grid(std::string_view text, int side) {
    if (side == Side_A) {
        Clear_Overlap_Grid(Overlap_Grid_A);
        m_refusal = GridRefusal::Unreadable;
        std::vector<Overlap_Ring_Rec> rings;
        if (!parseRings(text, rings))
            return false;
        return gridAFromRings(std::move(rings));
    }
    if (!prepareCandidate(text))
        return false;
    rasterise(Overlap_Grid_B, side);
    Scan_Directions = 2;
    Scan_Density = 2;
    return true;
}

bool Engine::Area_To_Grid(const Parsed_Area& area, int side) {
    if (side == Side_A) {
        Clear_Overlap_Grid(Overlap_Grid_A);
        m_refusal = GridRefusal::Unreadable;
        if (!area.readable)
            return false;
        return gridAFromRings(std::vector<Overlap_Ring_Rec>(area.Rings));
    }
    if (!prepareCandidate(area))
        return false;
    rasterise(Overlap_Grid_B, side);
    Scan_Directions = 2;
    Scan_Density = 2;
    return true;
}

Parsed_Area Engine::Read_Area(std::string_view text) const {
    Parsed_Area a;
    a.readable = parseRings(text, a.Rings);
    if (!a.readable)
        a.Rings.clear();
    return a;
}

bool Engine::Frame_Grid_A(const Parsed_Area& area) {
    Clear_Overlap_Grid(Overlap_Grid_A);
    m_refusal = GridRefusal::Unreadable;
    if (!area.readable)
        return false;
    return frameGridA(std::vector<Overlap_Ring_Rec>(area.Rings));
}

void Engine::Fill_Grid_A() {
    if (!m_gridAFramed)
        return;
    m_gridAFramed = false;
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    a.Cells.assign(std::size_t(a.Cols) * a.Rows, 0);
    a.index.assign(std::size_t(a.Ring_Count) + 1, RingIndex());
    rasterise(a, Side_A);
    Scan_Directions = 2;
    Scan_Density = 2;
}

// Grid A from the rings of the checked area (absolute seconds).
bool Engine::gridAFromRings(std::vector<Overlap_Ring_Rec>&& rings) {
    if (!frameGridA(std::move(rings)))
        return false;
    Fill_Grid_A();
    return true;
}

// Grid A's frame and rings, every refusal decided; no cells yet.
bool Engine::frameGridA(std::vector<Overlap_Ring_Rec>&& rings) {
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
    const i64 x0 = minX - minX % 15, y0 = minY - minY % 15;
    const i64 x1 = maxX + (15 - maxX % 15) % 15, y1 = maxY + (15 - maxY % 15) % 15;
    Grid_Min_X = std::int32_t(x0);
    Grid_Min_Y = std::int32_t(y0);
    Grid_Width = std::int32_t(x1 - x0);
    Grid_Height = std::int32_t(y1 - y0);
    i64 reachX = 0, reachY = 0; // farthest point in ticks from the origin
    for (auto& r : rings)
        for (auto& p : r.Points) {
            p.X -= Grid_Min_X;
            p.Y -= Grid_Min_Y;
            reachX = std::max(reachX, ticksX(p));
            reachY = std::max(reachY, ticksY(p));
        }
    buildGrid(Overlap_Grid_A, std::move(rings));
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    a.Cols = int(std::nearbyint((Grid_Max_X_Frac * 0.0001 + Grid_Width + 7.4999) / 15.0));
    a.Rows = int(std::nearbyint((Grid_Max_Y_Frac * 0.0001 + Grid_Height + 7.4999) / 15.0));
    // The raster must reach the area's last fraction of a second, which
    // the count above can leave out: a point 0.0001 s past a cell line,
    // or a right narrower than a second on a cell line whose first point
    // of largest X has no fraction (the count would be 0 and the right
    // tested against nothing).
    a.Cols = int(std::max<i64>(a.Cols, i64(ceilDiv(i128(reachX), kCell))));
    a.Rows = int(std::max<i64>(a.Rows, i64(ceilDiv(i128(reachY), kCell))));
    if (a.Cols == 0 || a.Rows == 0) {
        m_refusal = GridRefusal::NoArea;
        return false;
    }
    if (double(a.Rows) / a.Cols > 150 || double(a.Cols) / a.Rows > 150) {
        m_refusal = GridRefusal::Unreasonable;
        notifyUnreasonable();
        return false;
    }
    if (i64(a.Cols) * a.Rows > m_cellLimit) {
        m_refusal = GridRefusal::TooLarge;
        return false;
    }
    m_refusal = GridRefusal::None;
    m_gridAFramed = true;
    return true;
}

bool Engine::gridAReady() const {
    const Overlap_Grid_Rec& a = Overlap_Grid_A;
    return a.Point_Count != 0 && !a.Cells.empty();
}

// Grid B's rings in grid A's frame, without its cells yet.
bool Engine::prepareCandidate(std::string_view text) {
    if (!gridAReady())
        return false;
    Clear_Overlap_Grid(Overlap_Grid_B);
    std::vector<Overlap_Ring_Rec> rings;
    if (!m_lastText.empty() && text == m_lastText) {
        rings = m_lastRings;
    } else if (!parseRings(text, rings)) {
        return false;
    }
    return candidateFromRings(std::move(rings));
}

bool Engine::prepareCandidate(const Parsed_Area& area) {
    if (!gridAReady())
        return false;
    Clear_Overlap_Grid(Overlap_Grid_B);
    if (!area.readable)
        return false;
    return candidateFromRings(std::vector<Overlap_Ring_Rec>(area.Rings));
}

bool Engine::candidateFromRings(std::vector<Overlap_Ring_Rec>&& rings) {
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    Overlap_Grid_Rec& b = Overlap_Grid_B;
    for (auto& r : rings)
        for (auto& p : r.Points) {
            p.X -= Grid_Min_X;
            p.Y -= Grid_Min_Y;
        }
    buildGrid(b, std::move(rings));
    b.Cols = a.Cols;
    b.Rows = a.Rows;
    if (b.Cols == 0 || b.Rows == 0)
        return false;
    if (b.Cells.size() != a.Cells.size())
        b.Cells.assign(a.Cells.size(), 0);
    return true;
}

// A vertex of the candidate's main ring inside an inside cell of grid A: the
// candidate has ground next to its vertex, and all of that cell is grid A's.
bool Engine::vertexInInsideCell() const {
    const Overlap_Grid_Rec& a = Overlap_Grid_A;
    const Overlap_Grid_Rec& b = Overlap_Grid_B;
    if (b.flat)
        return false;
    const i64 w = i64(a.Cols) * kCell, h = i64(a.Rows) * kCell;
    for (const auto& v : b.Points) {
        const i64 x = ticksX(v), y = ticksY(v);
        if (x <= 0 || y <= 0 || x >= w || y >= h || x % kCell == 0 || y % kCell == 0)
            continue;
        if (a.cell(int(x / kCell), int(y / kCell)) == Cell_Inside)
            return true;
    }
    return false;
}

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

// The cells of a grid: every ring's row strips in turn, the main ring first.
// A cell's code depends only on its own strip, so grid B is built only where
// it can meet grid A (the two boxes' common cells).
void Engine::rasterise(Overlap_Grid_Rec& g, int side) {
    const Region own = ringBox(side);
    Region reg = own;
    if (side != Side_A) {
        const Overlap_Grid_Rec& a = Overlap_Grid_A;
        reg = {std::max(own.c0, a.boxC0), std::min(own.c1, a.boxC1), std::max(own.r0, a.boxR0),
               std::min(own.r1, a.boxR1)};
    }
    g.boxC0 = reg.c0;
    g.boxC1 = reg.c1;
    g.boxR0 = reg.r0;
    g.boxR1 = reg.r1;
    if (reg.empty())
        return;
    for (int k = 0; k <= g.Ring_Count; ++k) {
        const RingIndex& ix = ringIndex(side, k);
        if (ix.x1.empty())
            continue;
        const int r0 = std::max(reg.r0, clampInt(floorDiv(ix.minY, kCell), 0, g.Rows - 1));
        const int r1 = std::min(reg.r1, clampInt(floorDiv(ix.maxY, kCell), 0, g.Rows - 1));
        for (int j = r0; j <= r1; ++j)
            markStrip(true, j, k, k == 0 ? 1 : 0, side, reg.c0, reg.c1);
    }
}

void Engine::Scan_Row_Strip(int edge, int ringNo, int role, int side) {
    markStrip(true, edge / 15, ringNo, role, side, 0, grid(side).Cols - 1);
}

void Engine::Scan_Column_Strip(int edge, int ringNo, int role, int side) {
    markStrip(false, edge / 15, ringNo, role, side, 0, grid(side).Rows - 1);
}

// One strip of cells for one ring, cells lim0..lim1 along it. A cell that an
// edge enters (its open square) becomes a boundary cell; every other cell is
// wholly on one side of the ring, told by the crossings of the strip's middle
// line (half a tick off the whole ticks, so it meets no vertex).
void Engine::markStrip(bool rows, int strip, int ringNo, int role, int side, int lim0, int lim1) {
    Overlap_Grid_Rec& g = grid(side);
    if (g.Cells.empty() || ringNo < 0 || ringNo > g.Ring_Count)
        return;
    if (strip < 0 || strip >= (rows ? g.Rows : g.Cols))
        return;
    const int along = rows ? g.Cols : g.Rows;
    lim0 = std::max(lim0, 0);
    lim1 = std::min(lim1, along - 1);
    if (lim1 < lim0)
        return;
    const RingIndex& ix = ringIndex(side, ringNo, !rows);
    const EdgeSpan sp = stripEdges(ix, rows, strip);
    if (sp.b == sp.e)
        return;
    std::uint8_t* base =
        rows ? g.Cells.data() + std::size_t(strip) * g.Cols : g.Cells.data() + strip;
    const std::size_t step = rows ? 1 : std::size_t(g.Cols);
    auto cellAt = [&](i64 c) -> std::uint8_t& { return base[std::size_t(c) * step]; };
    auto markRange = [&](i128 from, i128 to) {
        const i64 f = i64(std::max<i128>(from, lim0)), t = i64(std::min<i128>(to, lim1));
        for (i64 c = f; c <= t; ++c)
            cellAt(c) = Cell_Boundary;
    };
    const i64 s0 = i64(strip) * kCell, s1 = s0 + kCell;
    const i64 mid2 = 2 * s0 + kCell - 1; // twice the middle line's coordinate
    m_keys.clear();
    for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
        const std::size_t e = std::size_t(*p);
        // a along the strip, b across it.
        const i64 a1 = rows ? ix.x1[e] : ix.y1[e], a2 = rows ? ix.x2[e] : ix.y2[e];
        const i64 b1 = rows ? ix.y1[e] : ix.x1[e], b2 = rows ? ix.y2[e] : ix.x2[e];
        if (a1 == a2 && b1 == b2)
            continue; // a repeated point is no edge
        if (b1 == b2) {
            if (s0 < b1 && b1 < s1)
                markRange(floorDiv(i128(std::min(a1, a2)), kCell),
                          ceilDiv(i128(std::max(a1, a2)), kCell) - 1);
            continue;
        }
        // Crossing of the middle line: it counts for the cells from its key on.
        if (std::min(2 * b1, 2 * b2) < mid2 && mid2 < std::max(2 * b1, 2 * b2)) {
            i128 num = i128(a1) * (2 * (b2 - b1)) + i128(a2 - a1) * (mid2 - 2 * b1);
            i128 den = i128(2) * (b2 - b1);
            if (den < 0) {
                num = -num;
                den = -den;
            }
            const i128 key = ceilDiv(num, den * kCell);
            if (key <= lim1)
                m_keys.push_back(i64(std::max<i128>(key, lim0)));
        }
        // The part of the edge inside the open strip.
        const i64 lo = std::max(std::min(b1, b2), s0), hi = std::min(std::max(b1, b2), s1);
        if (lo >= hi)
            continue;
        if (a1 == a2) {
            if (a1 % kCell != 0)
                markRange(floorDiv(i128(a1), kCell), floorDiv(i128(a1), kCell));
            continue;
        }
        i128 den = b2 - b1;
        i128 nLo = i128(a1) * den + i128(a2 - a1) * (lo - b1);
        i128 nHi = i128(a1) * den + i128(a2 - a1) * (hi - b1);
        if (den < 0) {
            den = -den;
            nLo = -nLo;
            nHi = -nHi;
        }
        if (nLo > nHi)
            std::swap(nLo, nHi);
        markRange(floorDiv(nLo, den * kCell), ceilDiv(nHi, den * kCell) - 1);
    }
    if (m_keys.empty())
        return;
    std::sort(m_keys.begin(), m_keys.end());
    // Odd parity between keys 2m and 2m + 1; crossings past lim1 were dropped.
    for (std::size_t k = 0; k < m_keys.size(); k += 2) {
        const i64 from = m_keys[k];
        const i64 to = k + 1 < m_keys.size() ? m_keys[k + 1] - 1 : lim1;
        for (i64 c = from; c <= to; ++c) {
            std::uint8_t& cell = cellAt(c);
            if (cell != Cell_Boundary)
                cell = std::uint8_t(role);
        }
    }
}

} // namespace overlap
