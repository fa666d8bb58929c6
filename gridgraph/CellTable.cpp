/*
 * Stores the grid as a vector of row vectors of text with one column count, m_cols, for every row.
 * Each call that changes the shape re-clamps the current cell and the selection corner through
 * setSelection, so they never point past the table. Reads and writes check valid() first, so
 * out-of-range access does nothing.
 */
#include "gridgraph/CellTable.h"

#include <algorithm>

namespace gridgraph {

void CellTable::resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // Only new rows need sizing when the columns stay: a row added or
    // removed costs the same whatever the grid holds.
    const size_t keep = cols == m_cols ? std::min(m_cells.size(), size_t(rows)) : 0;
    m_cols = cols;
    m_cells.resize(static_cast<size_t>(rows));
    // Rows below keep are either new or must change width. For example, 5 rows of 6 columns
    // resized to 7 rows of 6 keeps 5 and sizes only rows 5 and 6, while a resize to 3 columns
    // keeps 0 and resizes every row.
    for (size_t r = keep; r < m_cells.size(); ++r)
        m_cells[r].resize(static_cast<size_t>(cols));
    // Shrinking can leave the current cell past the end; on an empty table every corner clamps to
    // 0.
    setSelection(m_row, m_col, m_rowSel, m_colSel);
}

void CellTable::insertRows(int at, int n) {
    if (n <= 0)
        return;
    // An at of rows() appends after the last row.
    at = std::clamp(at, 0, rows());
    m_cells.insert(m_cells.begin() + at, static_cast<size_t>(n),
                   std::vector<QString>(static_cast<size_t>(m_cols)));
    setSelection(m_row, m_col, m_rowSel, m_colSel);
}

void CellTable::removeRows(int first, int n) {
    first = std::clamp(first, 0, rows());
    // n is cut to the rows that exist from first on, so an overlong count removes up to the end
    // and a negative one removes nothing.
    n = std::clamp(n, 0, rows() - first);
    if (n == 0)
        return;
    m_cells.erase(m_cells.begin() + first, m_cells.begin() + first + n);
    setSelection(m_row, m_col, m_rowSel, m_colSel);
}

QString CellTable::text(int r, int c) const {
    if (!valid(r, c))
        return {};
    return m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

void CellTable::setText(int r, int c, const QString& t) {
    if (valid(r, c))
        m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = t;
}

int CellTable::clampRow(int r) const {
    // The max keeps the range valid on an empty table, where every row clamps to 0.
    return std::clamp(r, 0, std::max(rows() - 1, 0));
}
int CellTable::clampCol(int c) const {
    return std::clamp(c, 0, std::max(m_cols - 1, 0));
}

void CellTable::setCurrent(int r, int c) {
    m_row = m_rowSel = clampRow(r);
    m_col = m_colSel = clampCol(c);
}

void CellTable::setSelection(int row, int col, int rowSel, int colSel) {
    m_row = clampRow(row);
    m_col = clampCol(col);
    m_rowSel = clampRow(rowSel);
    m_colSel = clampCol(colSel);
}

void CellTable::copyRow(int from, int to) {
    // Column 0, the row number, stays as the target row had it.
    for (int c = 1; c < m_cols; ++c)
        setText(to, c, text(from, c));
}

void CellTable::clearRow(int r, int firstCol) {
    for (int c = firstCol; c < m_cols; ++c)
        setText(r, c, QString());
}

void CellTable::numberRows() {
    // Rows 0 and rows()-1 are skipped; a table of 5 rows numbers rows 1 to 3.
    for (int r = 1; r <= rows() - 2; ++r)
        setText(r, 0, QString::number(r));
}

} // namespace gridgraph
