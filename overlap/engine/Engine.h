// The raster overlap engine: rings of an area in whole arc-seconds plus
// 1/10000 second and a raster of 15-second cells over one common frame.
// Cell codes are exact (a boundary cell is one that a ring's edge enters), and
// where both boundaries enter a cell the answer is decided on the edges and
// vertices themselves, so an overlap is reported exactly when the interiors
// meet. Plain C++ without Qt so that the main program and the check tool can
// each own one, and so that it can be fuzzed on its own; the conversions of
// the shared services come in through NumberHooks and what the engine has to
// tell its user through EngineEvents (see overlap/Overlap.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace overlap {

// Cell and sub-cell codes.
inline constexpr std::uint8_t Cell_Outside = 0;
inline constexpr std::uint8_t Cell_Inside = 1;
inline constexpr std::uint8_t Cell_Boundary = 2;

// Side values of Area_To_Grid and the scan-line marking.
inline constexpr int Side_A = -1;
inline constexpr int Side_B = 0;

// Largest raster the engine builds (cells of one grid). About 24 x 24 degrees
// of 15-second cells; anything larger is refused like an unreadable text.
inline constexpr std::int64_t kMaxCells = std::int64_t(1) << 25;

// One ring point: whole arc-seconds plus the sub-second part in 1/10000 s.
// After parsing, X and Y are relative to the frame origin.
struct Overlap_Point_Rec {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t X_Frac = 0;
    std::int32_t Y_Frac = 0;
};

struct Overlap_Ring_Rec {
    int Point_Count = 0;
    std::vector<Overlap_Point_Rec> Points;
};

// One refined 15-second cell: 15 x 15 one-second sub-cells, Sub[col][row].
struct Overlap_Sub_Grid_Rec {
    int Col = 0;
    int Row = 0;
    std::array<std::array<std::uint8_t, 15>, 15> Sub{};
};

// A boundary edge near one sub-cell, in 1/10000 s relative to the sub-cell's
// lower-left corner (ends may lie outside the sub-cell: edges are kept whole
// so that the crossing test is exact).
struct Overlap_Segment_Rec {
    std::int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct Overlap_Edge_Cell_Rec {
    int Sub_Grid = 0;
    int Sub_Col = 0;
    int Sub_Row = 0;
    std::vector<Overlap_Segment_Rec> Segments;
    int Segment_Count = 0;
};

// Edges of one ring bucketed by 15-second strip (rows and columns), so that a
// scan line or a cell looks only at the edges that can reach it.
struct RingIndex {
    // Edge ends in 1/10000 s relative to the frame origin.
    std::vector<std::int64_t> x1, y1, x2, y2;
    std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Strip j covers [15 j, 15 j + 15] seconds; CSR lists of edge numbers.
    std::int64_t rowFirst = 0, colFirst = 0;
    std::vector<std::int32_t> rowStart, rowEdges, colStart, colEdges;
    // Per entry of rowEdges/colEdges: the edge's span across the lines and
    // its crossing as b1 + slope * (line - a1), ready for the scan lines.
    struct ScanEdge {
        double lo, hi, a1, b1, slope;
    };
    std::vector<ScanEdge> rowScan, colScan;
    // Per row strip, made when a dense cell first asks: the ends of the
    // strip's edges from the east by their west end, with each end's rank
    // of doubled height (the sweep of the ray questions).
    struct SweepEnds {
        bool made = false;
        std::vector<std::int64_t> minX, heights;
        std::vector<std::uint32_t> at;
    };
    mutable std::vector<SweepEnds> sweep;
    // Per row strip, made when a dense cell first asks: its edges bucketed
    // by 15-second column (CSR, columns from `first`).
    struct StripColumns {
        bool made = false;
        bool whole = false; // edges over too many columns: the whole strip serves
        std::int64_t first = 0;
        std::vector<std::int32_t> start, edges;
    };
    mutable std::vector<StripColumns> columns;
    bool built = false;
    bool full = false; // column strips and scan-line data built too
};

struct Overlap_Grid_Rec {
    int Point_Count = 0;
    std::vector<Overlap_Point_Rec> Points;
    std::vector<Overlap_Ring_Rec> Rings;
    int Ring_Count = 0;
    // Cells[row * Cols + col].
    std::vector<std::uint8_t> Cells;
    int Cols = 0;
    int Rows = 0;
    std::vector<Overlap_Sub_Grid_Rec> Sub_Grids;
    int Sub_Grid_Count = 0;
    std::vector<Overlap_Edge_Cell_Rec> Edge_Cells;
    std::int64_t Edge_Cell_Count = 0;

    // Engine bookkeeping (not part of the record's meaning).
    std::vector<RingIndex> index; // 0 the main ring, then Rings
    std::unordered_map<std::int64_t, int> subGridOf;
    std::unordered_map<std::int64_t, std::int64_t> edgeCellOf;
    // Box of marked cells (inclusive); empty when cellHi < cellLo.
    int boxC0 = 0, boxC1 = -1, boxR0 = 0, boxR1 = -1;
    // The main ring encloses no area (all its points on one line).
    bool flat = false;

    std::uint8_t cell(int c, int r) const { return Cells[std::size_t(r) * Cols + c]; }
};

// Why the last grid A was not built. A right refused for any of these has
// been tested against nothing: callers report it as not tested, never as
// clear of overlaps.
enum class GridRefusal {
    None,         // grid A was built (or none was asked for yet)
    Unreadable,   // the text holds no ring the engine can read
    NoArea,       // every point on one north-south or east-west line
    Unreasonable, // refused by the shape test, with its message
    TooLarge,     // more cells than the limit
};

// Box of a ring or candidate in decimal degrees: west, east, south, north.
using Degree_Box = std::array<double, 4>;

// An area-layout text read once (Engine::Read_Area), for callers that test
// the same texts many times: the engine's forms that take it answer exactly
// as those that take the text.
struct Parsed_Area {
    bool readable = false;
    std::vector<Overlap_Ring_Rec> Rings; // absolute seconds
};

// Conversions of the shared services that the engine uses for texts that are
// not plain decimal numbers. Unset hooks make such texts unreadable.
struct NumberHooks {
    // Leading number of a text (blanks skipped); 0 when there is none.
    std::function<double(std::string_view)> val;
    // The number written with exactly eight decimals.
    std::function<std::string(double)> fixed8;
};

// What the engine has to tell its user. The programs show these as message
// boxes; tests record them.
class EngineEvents {
public:
    virtual ~EngineEvents() = default;
    // A checked area refused for its shape ("区域坐标数据不合理..." under "提示").
    virtual void unreasonableArea() = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setNumberHooks(NumberHooks hooks) { m_hooks = std::move(hooks); }
    // Largest grid built (cells); larger areas are refused like unreadable texts.
    void setCellLimit(std::int64_t cells) { m_cellLimit = cells; }
    // Receiver of the engine's events; not owned, may be null.
    void setEvents(EngineEvents* events) { m_eventSink = events; }
    EngineEvents* events() const { return m_eventSink; }
    // The same for the refusal alone, as a plain function (called after the
    // events receiver, if both are set).
    void setUnreasonableAreaHandler(std::function<void()> f) { m_onUnreasonable = std::move(f); }

    // Rasterise a text as grid A (side -1) or as grid B in grid A's frame.
    // For grid A a false answer leaves its reason in gridARefusal().
    bool Area_To_Grid(std::string_view text, int side);
    // The same with a flag: true for the checked side (grid A), as callers
    // that think of the side as a Boolean pass it.
    bool Area_To_Grid(std::string_view text, bool checkedSide) {
        return Area_To_Grid(text, checkedSide ? Side_A : Side_B);
    }
    // Why the last Area_To_Grid for grid A returned false (None after a success).
    GridRefusal gridARefusal() const { return m_refusal; }
    // 1 overlap, 0 none, -1 not tested: no grid A, or the candidate's text
    // could not be read.
    int Grid_Overlap_Test(std::string_view text);
    // 1 the candidate certainly overlaps, 0 undecided.
    int Overlap_Pre_Check(const Degree_Box& box, const Degree_Box& candBox, std::string_view text);

    // The text read as the three calls above read it, and those calls on it.
    Parsed_Area Read_Area(std::string_view text) const;
    // Area_To_Grid of the checked side in two steps, for a caller that may
    // find nothing to test against it: the frame, with every refusal of
    // Area_To_Grid and its message (false exactly when Area_To_Grid is),
    // then the cells, which the tests need. Fill_Grid_A does nothing when
    // the cells are there or no frame was made.
    bool Frame_Grid_A(const Parsed_Area& area);
    void Fill_Grid_A();
    bool Area_To_Grid(const Parsed_Area& area, int side);
    int Grid_Overlap_Test(const Parsed_Area& area);
    int Overlap_Pre_Check(const Degree_Box& box, const Degree_Box& candBox,
                          const Parsed_Area& area);

    // Whole seconds of a packed degree text; fraction in 1/10000 s. ok is
    // false for a value the engine refuses (negative, 1000 degrees or more,
    // not a number the hooks can read).
    std::int32_t Degree_To_Second(std::string_view text, std::int32_t& fraction,
                                  bool* ok = nullptr) const;

    static std::int64_t Ring_Area(const Overlap_Ring_Rec& ring);
    void Clear_Overlap_Grid(Overlap_Grid_Rec& grid);

    bool Ring_Points_Inside(const Overlap_Grid_Rec& grid, const Overlap_Ring_Rec& ring) const;
    bool Point_In_Main_Ring(const Overlap_Grid_Rec& grid, std::int32_t x, std::int32_t y,
                            std::int32_t xFrac, std::int32_t yFrac) const;

    // Marking of one strip for one ring (role 1 main ring, 0 hole): cells that
    // an edge of the ring enters become boundary cells, the others inside the
    // ring take the role value.
    void Scan_Row_Strip(int edge, int ringNo, int role, int side);
    void Scan_Column_Strip(int edge, int ringNo, int role, int side);

    // The one-second refinement of a cell and the clipped boundary of a
    // sub-cell, for callers that draw or inspect them; the grid test itself
    // decides boundary cells exactly and builds none of these.
    int Find_Sub_Grid(const Overlap_Grid_Rec& grid, int col, int row) const;
    void New_Sub_Grid(int col, int row, int side);
    void Mark_Sub_Grid(int col, int row, int ringNo, int kind, int side);
    void Clip_Ring_To_Sub_Cell(int subGrid, int subCol, int subRow, int ringNo, int side);
    std::int64_t Find_Edge_Cell(const Overlap_Grid_Rec& grid, int subGrid, int subCol,
                                int subRow) const;
    bool Edge_Cells_Cross(std::int64_t edgeA, std::int64_t edgeB) const;

    // The two grids, the frame and the scan mode.
    Overlap_Grid_Rec Overlap_Grid_A;
    Overlap_Grid_Rec Overlap_Grid_B;
    std::int32_t Grid_Min_X = 0;
    std::int32_t Grid_Min_Y = 0;
    std::int32_t Grid_Width = 0;
    std::int32_t Grid_Height = 0;
    std::int32_t Grid_Max_X_Frac = 0;
    std::int32_t Grid_Max_Y_Frac = 0;
    // 2 = rows and columns, otherwise rows only; 1 = fine, otherwise coarse.
    // Kept for callers that set them; the cells are exact whatever they say.
    int Scan_Directions = 2;
    int Scan_Density = 2;

private:
    bool parseRings(std::string_view text, std::vector<Overlap_Ring_Rec>& rings) const;
    bool readValue(std::string_view v, std::int32_t& sec, std::int32_t& frac) const;
    bool gridAReady() const;
    bool prepareCandidate(std::string_view text);
    bool prepareCandidate(const Parsed_Area& area);
    bool candidateFromRings(std::vector<Overlap_Ring_Rec>&& rings);
    bool gridAFromRings(std::vector<Overlap_Ring_Rec>&& rings);
    bool frameGridA(std::vector<Overlap_Ring_Rec>&& rings);
    int gridTest();
    int preCheck(std::vector<Overlap_Ring_Rec>&& rings);
    bool candidateInBox(const Degree_Box& box, const Degree_Box& cand) const;
    bool vertexInInsideCell() const;
    void buildGrid(Overlap_Grid_Rec& g, std::vector<Overlap_Ring_Rec>&& rings);
    struct Region {
        int c0, c1, r0, r1;
        bool empty() const { return c1 < c0 || r1 < r0; }
    };
    void rasterise(Overlap_Grid_Rec& g, int side);
    Region ringBox(int side);
    void markStrip(bool rows, int strip, int ringNo, int role, int side, int lim0, int lim1);
    bool cellOverlaps(int col, int row);
    Overlap_Grid_Rec& grid(int side) { return side == Side_A ? Overlap_Grid_A : Overlap_Grid_B; }
    const Overlap_Grid_Rec& grid(int side) const {
        return side == Side_A ? Overlap_Grid_A : Overlap_Grid_B;
    }
    const RingIndex& ringIndex(int side, int ringNo, bool full = false);
    void releaseGridB();
    void notifyUnreasonable();

    NumberHooks m_hooks;
    std::int64_t m_cellLimit = kMaxCells;
    EngineEvents* m_eventSink = nullptr;
    std::function<void()> m_onUnreasonable;
    GridRefusal m_refusal = GridRefusal::None;
    bool m_gridAFramed = false; // grid A framed, its cells not made yet
    // Scratch buffers reused across strips and candidates.
    std::vector<double> m_cross;
    std::vector<std::int64_t> m_keys;
    std::vector<std::int32_t> m_shared;
    // The candidate text last read by the pre-check, for the raster test that follows.
    std::string m_lastText;
    std::vector<Overlap_Ring_Rec> m_lastRings;
};

// Proper crossing of two segments (ends strictly on both sides of the other).
bool Segments_Cross(const Overlap_Segment_Rec& s, const Overlap_Segment_Rec& t);
// Side of the line through R and Q on which P lies: -1, 0 or 1 (exact).
int Orientation_Sign(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy,
                     std::int64_t rx, std::int64_t ry);
// True when (px, py) lies strictly inside the box spanned by the two corners.
bool Point_In_Segment_Box(double x1, double y1, double x2, double y2, double px, double py);

} // namespace overlap
