#include "records/frame/RecordListModel.h"

namespace records::frame {

// The old list put the code-page byte 255 in front; in the Chinese code page
// that byte is no character at all and would show as "ÿ". The entry is found
// by its position, so the dots alone say "new record".
QString newRecordEntryText() {
    return QStringLiteral("...");
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : recordCount() + 1;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() > recordCount())
        return {};
    const int r = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: // names wider than the list can be read in full
        return textAt(r);
    case KeyRole:
        return keyAt(r);
    default:
        return {};
    }
}

QString RecordListModel::keyAt(int pos) const {
    return pos >= 0 && pos < recordCount() ? m_rows[static_cast<size_t>(pos)].key : QString();
}

QString RecordListModel::textAt(int pos) const {
    if (pos == newEntryPosition())
        return newRecordEntryText();
    return pos >= 0 && pos < recordCount() ? m_rows[static_cast<size_t>(pos)].text : QString();
}

QStringList RecordListModel::texts() const {
    QStringList out;
    out.reserve(recordCount() + 1);
    for (const auto& r : m_rows)
        out << r.text;
    out << newRecordEntryText();
    return out;
}

int RecordListModel::positionOf(const QString& key) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void RecordListModel::reset(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RecordListModel::setRow(int pos, Row row) {
    if (pos < 0 || pos >= recordCount())
        return;
    m_rows[static_cast<size_t>(pos)] = std::move(row);
    const QModelIndex i = index(pos);
    emit dataChanged(i, i);
}

void RecordListModel::insertRecord(int pos, Row row) {
    pos = std::clamp(pos, 0, recordCount());
    beginInsertRows({}, pos, pos);
    m_rows.insert(m_rows.begin() + pos, std::move(row));
    endInsertRows();
}

void RecordListModel::removeRecord(int pos) {
    if (pos < 0 || pos >= recordCount())
        return;
    beginRemoveRows({}, pos, pos);
    m_rows.erase(m_rows.begin() + pos);
    endRemoveRows();
}

} // namespace records::frame
