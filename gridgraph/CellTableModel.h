// A CellTable seen by a Qt table view: view row r is table row r + 1 (row 0
// holds the column captions, shown as the header); view column c is table
// column c + firstColumn, so a grid whose column 0 holds the row numbers can
// show them as the vertical header (firstColumn 1) or as a column of its own
// (firstColumn 0). The view never copies the cells.
#pragma once

#include "gridgraph/CellTable.h"

#include <QAbstractTableModel>

#include <functional>

namespace gridgraph {

class CellTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CellTableModel(const CellTable& table, int firstColumn, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Alignment of a table column's cells (centred when not set).
    std::function<Qt::Alignment(int tableColumn)> alignment;
    // Background of a table column's cells (none when not set or invalid).
    std::function<QVariant(int tableColumn)> background;

    // The table changed: a reset when its size changed, else one change of
    // every cell.
    void update();

private:
    const CellTable& m_t;
    int m_first;
    int m_rows = -1, m_cols = -1;
};

} // namespace gridgraph
