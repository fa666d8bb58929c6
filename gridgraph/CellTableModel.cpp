/*
 * Answers the view's queries straight from the shared CellTable, hiding its caption row and its
 * first m_first columns. The model keeps only the sizes it last reported, so update() must be
 * called after every change of the table for the view to see it.
 */
#include "gridgraph/CellTableModel.h"

#include <algorithm>

namespace gridgraph {

CellTableModel::CellTableModel(const CellTable& table, int firstColumn, QObject* parent)
    : QAbstractTableModel(parent), m_t(table), m_first(firstColumn) {}

int CellTableModel::rowCount(const QModelIndex& parent) const {
    // The entry row is shown as well: a table of 4 rows gives 3 view rows, table rows 1 to 3.
    return parent.isValid() ? 0 : std::max(m_t.rows() - 1, 0);
}

int CellTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_t.cols() - m_first, 0);
}

QVariant CellTableModel::data(const QModelIndex& i, int role) const {
    if (!i.isValid())
        return {};
    const int c = i.column() + m_first;
    switch (role) {
    case Qt::DisplayRole:
        return m_t.text(i.row() + 1, c);
    case Qt::TextAlignmentRole:
        // alignment and background receive the table column, not the view column.
        return QVariant::fromValue(alignment ? alignment(c) : Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        return background ? background(c) : QVariant();
    default:
        return {};
    }
}

QVariant CellTableModel::headerData(int s, Qt::Orientation o, int role) const {
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return m_t.text(0, s + m_first);
    // The vertical header shows column 0 of the matching table row, its number.
    return m_t.text(s + 1, 0);
}

void CellTableModel::update() {
    // m_rows and m_cols start at -1, so the first call always resets. A size change needs a reset
    // because the model cannot say which rows moved.
    if (rowCount() != m_rows || columnCount() != m_cols) {
        beginResetModel();
        m_rows = rowCount();
        m_cols = columnCount();
        endResetModel();
    } else if (m_rows > 0 && m_cols > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

} // namespace gridgraph
