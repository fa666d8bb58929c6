// The answers: the candidate pre-check and the grid test.
#include "overlap/engine/Engine.h"
#include "overlap/engine/Exact.h"
#include "overlap/engine/RingIndex.h"

#include <algorithm>

namespace overlap {

using exact::floorDiv;
using exact::i128;
using exact::i64;
using exact::kCell;
using exact::kTick;

// Strictly inside: a point on the ring (a vertex, or anywhere on an edge)
// is not inside.
bool Engine::Point_In_Main_Ring(const Overlap_Grid_Rec& g, std::int32_t x, std::int32_t y,
                                std::int32_t xFrac, std::int32_t yFrac) const {
    if (g.index.empty() || !g.index[0].built)
        return false;
    const RingIndex& ix = g.index[0];
    const i64 px = i64(x) * kTick + xFrac;
    const i64 py = i64(y) * kTick + yFrac;
    const EdgeSpan sp = stripEdges(ix, true, floorDiv(py, kCell));
    for (const std::int32_t* p = sp.b; p != sp.e; ++p) {
        const std::size_t e = std::size_t(*p);
        if (exact::onSegment(px, py, ix.x1[e], ix.y1[e], ix.x2[e], ix.y2[e]))
            return false;
    }
    return exact::insideRingNear(ix, px, py, 0, 0);
}

bool Engine::Ring_Points_Inside(const Overlap_Grid_Rec& g, const Overlap_Ring_Rec& ring) const {
    if (g.index.empty() || !g.index[0].built)
        return ring.Points.empty();
    return exact::allStrictlyInside(g.index[0], ring.Points);
}

// The candidate's box inside the tested ring's box, corners included.
bool Engine::candidateInBox(const Degree_Box& box, const Degree_Box& cand) const {
    const Overlap_Grid_Rec& a = Overlap_Grid_A;
    if (a.Point_Count == 0 || a.Cells.empty())
        return false;
    if (a.Ring_Count != 0)
        return false;
    auto inRect = [&](double px, double py) {
        return std::min(box[0], box[1]) <= px && px <= std::max(box[0], box[1]) &&
               std::min(box[2], box[3]) <= py && py <= std::max(box[2], box[3]);
    };
    return inRect(cand[1], cand[3]) && inRect(cand[0], cand[2]);
}

int Engine::Overlap_Pre_Check(const Degree_Box& box, const Degree_Box& cand,
                              std::string_view text) {
    if (!candidateInBox(box, cand))
        return 0;
    std::vector<Overlap_Ring_Rec> rings;
    m_lastText.clear();
    if (!parseRings(text, rings))
        return 0;
    m_lastText.assign(text);
    m_lastRings = rings;
    return preCheck(std::move(rings));
}

int Engine::Overlap_Pre_Check(const Degree_Box& box, const Degree_Box& cand,
                              const Parsed_Area& area) {
    if (!candidateInBox(box, cand))
        return 0;
    m_lastText.clear();
    if (!area.readable)
        return 0;
    return preCheck(std::vector<Overlap_Ring_Rec>(area.Rings));
}

// Every point of the candidate's largest ring strictly inside grid A's ring.
int Engine::preCheck(std::vector<Overlap_Ring_Rec>&& rings) {
    std::size_t best = 0;
    i128 bestArea = -1;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        for (auto& p : rings[i].Points) {
            p.X -= Grid_Min_X;
            p.Y -= Grid_Min_Y;
        }
        i128 ar = exact::twiceSignedArea(rings[i].Points);
        if (ar < 0)
            ar = -ar;
        if (ar > bestArea) {
            bestArea = ar;
            best = i;
        }
    }
    // A ring without area has no ground to share.
    if (bestArea == 0)
        return 0;
    ringIndex(Side_A, 0);
    return Ring_Points_Inside(Overlap_Grid_A, rings[best]) ? 1 : 0;
}

bool Engine::cellOverlaps(int col, int row) {
    return exact::interiorsMeetInCell(Overlap_Grid_A, Overlap_Grid_B, col, row);
}

// The cells decide where one grid's cell is wholly inside and the other's
// holds some of its area; where both boundaries enter a cell, the edges and
// vertices in it decide exactly.
int Engine::Grid_Overlap_Test(std::string_view text) {
    if (!prepareCandidate(text)) {
        releaseGridB();
        return -1;
    }
    return gridTest();
}

int Engine::Grid_Overlap_Test(const Parsed_Area& area) {
    if (!prepareCandidate(area)) {
        releaseGridB();
        return -1;
    }
    return gridTest();
}

// Grid B prepared from the candidate: the cells and, where both boundaries
// enter a cell, the edges decide.
int Engine::gridTest() {
    // As a built grid B leaves them, whatever decides below.
    Scan_Directions = 2;
    Scan_Density = 2;
    if (Overlap_Grid_A.flat || Overlap_Grid_B.flat) {
        releaseGridB();
        return 0;
    }
    if (vertexInInsideCell()) {
        releaseGridB();
        return 1;
    }
    rasterise(Overlap_Grid_B, Side_B);
    Overlap_Grid_Rec& a = Overlap_Grid_A;
    Overlap_Grid_Rec& b = Overlap_Grid_B;
    const int c0 = std::max(a.boxC0, b.boxC0), c1 = std::min(a.boxC1, b.boxC1);
    const int r0 = std::max(a.boxR0, b.boxR0), r1 = std::min(a.boxR1, b.boxR1);
    m_shared.clear();
    int result = 0;
    for (int r = r0; r <= r1 && result == 0; ++r) {
        const std::uint8_t* ra = a.Cells.data() + std::size_t(r) * a.Cols;
        const std::uint8_t* rb = b.Cells.data() + std::size_t(r) * b.Cols;
        for (int c = c0; c <= c1; ++c) {
            const std::uint8_t ca = ra[c], cb = rb[c];
            if ((ca == Cell_Inside && cb != Cell_Outside) ||
                (ca == Cell_Boundary && cb == Cell_Inside)) {
                result = 1;
                break;
            }
            if (ca == Cell_Boundary && cb == Cell_Boundary)
                m_shared.push_back(r * a.Cols + c);
        }
    }
    for (std::size_t n = 0; result == 0 && n < m_shared.size(); ++n)
        if (cellOverlaps(m_shared[n] % a.Cols, m_shared[n] / a.Cols))
            result = 1;
    releaseGridB();
    return result;
}

} // namespace overlap
