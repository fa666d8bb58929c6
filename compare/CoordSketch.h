// The coordinate panel's conversions: a stored coordinate text as display
// lines, as point rows, the point tables of both sides (plane points turned
// into packed degrees), the sketch arrays and the scaled lines of the
// two-colour sketch. Plain data only; the window paints the lines.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace compare {

// 0: Area_Coord_String, 1: Mine_Coord_String.
QString Coord_Show_Text(const QString& text, int layout);
QString Get_Coord_Rows(const QString& text, int layout);

// A point table: row 0 the header, rows 1 to n the points and separators,
// one empty row after them; columns 序号, 经度坐标, 纬度坐标.
struct PointTable {
    std::vector<std::array<QString, 3>> rows;
    int rowCount() const { return int(rows.size()); }
};

// A table reset to its header and one empty row, then filled from the rows text.
PointTable Init_Point_Table(const QString& sketchText);
void Fill_Point_Table(PointTable& table, const QString& sketchText);

struct SketchPoints {
    std::vector<std::int32_t> X, Y; // 1/10000 degree; 0 or -1 mark a ring's end
    std::vector<std::int16_t> Mark; // 1 latest side, 2 earlier side
};

// From both tables (0 latest, 1 earlier); true when at least one ring was
// stored and no row failed.
bool Build_Sketch_Points(const std::array<PointTable, 2>& tables, SketchPoints& out);

struct SketchLine {
    int x1, y1, x2, y2;
    bool latest; // red; otherwise blue
};

// The lines of the sketch inside a view of width × height (any unit), both
// sides at one scale, north up; a side is left out when its box is unticked.
std::vector<SketchLine> Draw_Sketch_Rings(const SketchPoints& pts, int width, int height,
                                          bool showLatest, bool showEarlier);

} // namespace compare
