// Readers of the stored coordinate texts (area layout: two values per point
// and a three-value ring trailer; mining layout: point number, X, Y and a
// four-value trailer) and of the inline longitude/latitude grids: bounding
// box, sketch point arrays and the one-line-per-point display text.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace common {

// The bounding box in decimal degrees, order west, east, south, north.
using ZB_Box = std::array<double, 4>;

// Bounding box of a coordinate text. The box is set to (-1,-1,-1,-1) at once.
// True when the text was read to its end AND at least one point gave a
// position; a text with no convertible point is a failure, so callers never
// store (-1,-1,-1,-1) as a box. Plane points take their zone width from Y;
// a plane point whose Y lies in no zone is left out (no message).
bool Get_ZB_Range(QStringView text, bool miningLayout, ZB_Box& box);
inline bool Get_ZB_Range(const QString& text, bool miningLayout, ZB_Box& box) {
    return Get_ZB_Range(QStringView(text), miningLayout, box);
}
// Convenience form for callers with four separate values.
inline bool Get_ZB_Range(const QString& text, bool miningLayout, double& west, double& east,
                         double& south, double& north) {
    ZB_Box b{};
    const bool ok = Get_ZB_Range(QStringView(text), miningLayout, b);
    west = b[0];
    east = b[1];
    south = b[2];
    north = b[3];
    return ok;
}

// The points of a sketch: longitude and latitude as whole numbers of
// 1/1,000,000 degree (from a text) or 1/10,000 degree (from a grid), the
// point's mark (",R" appended for a selected grid row). Separators follow
// each ring. A sketch reads them into its own arrays at each drawing.
struct SketchArrays {
    std::vector<std::int32_t> X;
    std::vector<std::int32_t> Y;
    QStringList Mark;
    void clear() {
        X.clear();
        Y.clear();
        Mark.clear();
    }
};

// The box a sketch is drawn into: left, top, right, bottom.
using SketchBox = std::array<std::int32_t, 4>;

// Reads box from a picture's tag text "(left,top),(right,bottom)"; false
// (box untouched) when the text holds no two pairs.
bool setSketchBoxFromTag(const QString& tag, SketchBox& box);

// Sketch points from a mining coordinate text. Separators are (-1,-1,"").
// False when the text cannot be read; the arrays are then left as they were.
bool Get_StrXY(QStringView text, std::vector<std::int32_t>& xs, std::vector<std::int32_t>& ys,
               QStringList& marks);
inline bool Get_StrXY(const QString& text, std::vector<std::int32_t>& xs,
                      std::vector<std::int32_t>& ys, QStringList& marks) {
    return Get_StrXY(QStringView(text), xs, ys, marks);
}
inline bool Get_StrXY(const QString& text, SketchArrays& points) {
    return Get_StrXY(QStringView(text), points.X, points.Y, points.Mark);
}

// What Get_GridXY needs of a longitude/latitude grid (columns 序号, 经度坐标,
// 纬度坐标): row 0 is the header, the last row the empty entry row; the
// selection as the active cell (row, col) and the other end (rowSel, colSel).
class CoordGridView {
public:
    virtual ~CoordGridView() = default;
    virtual int rows() const = 0;
    virtual QString text(int row, int col) const = 0;
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual int rowSel() const = 0;
    virtual int colSel() const = 0;
};

// A plain table of cell texts for callers and tests without a grid widget.
class CoordGridTexts : public CoordGridView {
public:
    std::vector<QStringList> cells; // cells[row][col]
    int activeRow = 0, activeCol = 0, selRow = 0, selCol = 0;
    int rows() const override { return static_cast<int>(cells.size()); }
    QString text(int r, int c) const override;
    int row() const override { return activeRow; }
    int col() const override { return activeCol; }
    int rowSel() const override { return selRow; }
    int colSel() const override { return selCol; }
};

// Sketch points (1/10,000 degree) from a longitude/latitude grid. False when
// the grid cannot be read; the arrays are then left as they were.
bool Get_GridXY(const CoordGridView& grid, std::vector<std::int32_t>& xs,
                std::vector<std::int32_t>& ys, QStringList& marks);
inline bool Get_GridXY(const CoordGridView& grid, SketchArrays& points) {
    return Get_GridXY(grid, points.X, points.Y, points.Mark);
}

// The coordinate text as one line per point plus one line per ring trailer
// (CR LF ended); layout 1 mining, 0 area. "" when the text cannot be read.
QString Trans_ZBText(QStringView text, int layout);
inline QString Trans_ZBText(const QString& text, int layout) {
    return Trans_ZBText(QStringView(text), layout);
}

} // namespace common
