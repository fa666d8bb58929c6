// A grid of text cells with a caption row, a row-number column and an empty
// entry row at the bottom, plus the current cell and the selection corner.
// The coordinate grids keep their rows here; the widgets only mirror it.
#pragma once

#include <QString>

#include <vector>

namespace gridgraph {

class CellTable {
public:
    CellTable() = default;
    CellTable(int rows, int cols) { resize(rows, cols); }

    int rows() const { return static_cast<int>(m_cells.size()); }
    int cols() const { return m_cols; }

    // Keeps the existing cells; new rows and columns are empty.
    void resize(int rows, int cols);
    void setRows(int rows) { resize(rows, m_cols); }
    void setCols(int cols) { resize(rows(), cols); }

    // Out-of-range reads give an empty text, writes are ignored.
    QString text(int r, int c) const;
    void setText(int r, int c, const QString& t);
    bool valid(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < m_cols; }

    // Current cell (Row, Col) and the opposite corner of the selection.
    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    // Making a cell current also collapses the selection onto it.
    void setCurrent(int r, int c);
    void setRow(int r) { setCurrent(r, m_col); }
    void setCol(int c) { setCurrent(m_row, c); }
    void setSelection(int row, int col, int rowSel, int colSel);

    int top() const { return std::min(m_row, m_rowSel); }
    int bottom() const { return std::max(m_row, m_rowSel); }
    int left() const { return std::min(m_col, m_colSel); }
    int right() const { return std::max(m_col, m_colSel); }
    bool singleCell() const { return m_row == m_rowSel && m_col == m_colSel; }

    // Row / column helpers of the grid convention: row 0 captions, rows
    // 1..rows()-2 data, rows()-1 the entry row.
    int entryRow() const { return rows() - 1; }
    int lastDataRow() const { return rows() - 2; }

    // n empty rows before row `at`, the rows from there on moving down;
    // n rows from `first` removed, the rows below moving up. Each in one
    // pass, whatever n is. The current cell and selection are clamped only.
    void insertRows(int at, int n);
    void removeRows(int first, int n);

    // Copies columns 1..cols()-1 of one row onto another.
    void copyRow(int from, int to);
    void clearRow(int r, int firstCol = 1);
    void numberRows(); // column 0 = 1..rows()-2, entry row unnumbered

private:
    int clampRow(int r) const;
    int clampCol(int c) const;

    std::vector<std::vector<QString>> m_cells;
    int m_cols = 0;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
};

} // namespace gridgraph
