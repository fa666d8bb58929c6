// Item models over the check tool's plain tables, for the views of its windows.
#pragma once

#include "checktool/rules/ResultTable.h"

#include <QAbstractTableModel>

#include <vector>

namespace checktool {

// A result table: the header row becomes the view's header, data rows the
// model's rows.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(ResultTable& table, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_table(table) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    ResultTable& m_table;
};

// Rows of texts whose first row is the header.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRows(std::vector<QStringList> rows, std::vector<int> alignments = {});
    const std::vector<QStringList>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<QStringList> m_rows;
    std::vector<int> m_align;
};

} // namespace checktool
