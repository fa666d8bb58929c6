// The record list of a record window as a list model: one row per stored
// record (its key and list text, in display order) and, last, the
// new-record entry. Saves, moves and deletes change single rows, so the list
// costs nothing that grows with the table once it is loaded.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace records::frame {

// The last entry of every record list. Code never compares against it: the
// entry is known by its position.
QString newRecordEntryText();

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    struct Row {
        QString key;
        QString text;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Stored records, without the new-record entry.
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    int newEntryPosition() const { return recordCount(); }
    QString keyAt(int pos) const;
    QString textAt(int pos) const;
    // Every entry's text, the new-record entry included.
    QStringList texts() const;
    // Position of a stored record, -1 when it is not listed.
    int positionOf(const QString& key) const;

    void reset(std::vector<Row> rows);
    void setRow(int pos, Row row);
    void insertRecord(int pos, Row row);
    void removeRecord(int pos);

private:
    std::vector<Row> m_rows;
};

} // namespace records::frame
