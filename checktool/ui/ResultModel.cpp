/*
 * Two read-only table models over row-based sources whose row 0 is the header. ResultModel reads a
 * ResultTable held by reference, and TextTableModel owns a vector of QStringLists. Both map model
 * row r to source row r + 1 and serve the header row as the horizontal header text.
 */
#include "checktool/ui/ResultModel.h"

namespace checktool {

int ResultModel::rowCount(const QModelIndex& parent) const {
    // Child indexes have no rows, which keeps the model flat.
    return parent.isValid() ? 0 : m_table.dataRowCount();
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ResultColumnCount;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Tooltips repeat the cell text, so a cut-off value can be read by hovering.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_table.cell(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        // The name column and the two shown columns are left-aligned; all others are centred.
        const bool left = c == ColName || c == ColFieldShown || c == ColSpatialShown;
        return int((left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    }
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return m_table.cell(0, section);
    return {};
}

// The reset around the swap makes attached views re-read counts and headers.
void TextTableModel::setRows(std::vector<QStringList> rows, std::vector<int> alignments) {
    beginResetModel();
    m_rows = std::move(rows);
    m_align = std::move(alignments);
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    // An empty vector gives 0 rows, not -1; with only a header row the view shows no data.
    return parent.isValid() || m_rows.empty() ? 0 : int(m_rows.size()) - 1;
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    // The column count follows the header row; shorter data rows read as empty strings through
    // value().
    return parent.isValid() || m_rows.empty() ? 0 : int(m_rows[0].size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row() + 1].value(index.column());
    // Columns with no entry in m_align keep the view's default alignment.
    if (role == Qt::TextAlignmentRole && index.column() < int(m_align.size()))
        return m_align[index.column()];
    return {};
}

QVariant TextTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || m_rows.empty())
        return {};
    if (o == Qt::Horizontal)
        return m_rows[0].value(section);
    // The vertical header shows 1-based record numbers.
    return section + 1;
}

} // namespace checktool
