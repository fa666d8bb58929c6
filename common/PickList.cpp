/*
 * Fills a picker row's name and initials, derives the search texts of a chooser position, splits
 * and matches the typed words, and shows rows through two models. PickRowModel owns the loaded
 * rows. PickFilterModel sits over it and keeps one upper-cased pair of search texts A and B per
 * source row for the current position. It rebuilds that pair whenever the source is reset, the
 * table changes or the position changes. Typing only swaps the word list and resets the proxy, so
 * filterAcceptsRow compares against texts worked out beforehand.
 */
#include "common/PickList.h"

#include "common/Pinyin.h"
#include "common/TextUtil.h"

namespace common {

void setPickName(Pick_Row_Rec& row, const QString& name) {
    row[kNameIndex] = common::Clean_CellText(name);
    // Initials are taken from the cleaned text, so the two indices always agree.
    row[kInitialsIndex] = common::Get_PYCode(row[kNameIndex]);
}

const SearchTable& standardSearch() {
    // Position 0 joins indices 2, 3, 8 and 16 into A and 2, 4, 9 and 17 into B; positions 1 to 4
    // pair one index each, e.g. position 1 searches the name (3) in A and its initials (4) in B.
    static const SearchTable table = {
        {{2, 3, 8, 16}, {2, 4, 9, 17}}, {{3}, {4}}, {{2}, {2}}, {{8}, {9}}, {{16}, {17}}};
    return table;
}

namespace {

QString joined(const Pick_Row_Rec& row, const std::vector<int>& indices) {
    // A single index returns that cell unchanged; an empty index list yields an empty text.
    if (indices.size() == 1)
        return row[size_t(indices.front())];
    QString out;
    for (int i : indices)
        out += row[size_t(i)];
    return out;
}

} // namespace

QString searchTextA(const Pick_Row_Rec& row, int position, const SearchTable& table) {
    if (position < 0 || position >= int(table.size()))
        return {};
    return joined(row, table[size_t(position)].a);
}

QString searchTextB(const Pick_Row_Rec& row, int position, const SearchTable& table) {
    if (position < 0 || position >= int(table.size()))
        return {};
    return joined(row, table[size_t(position)].b);
}

QStringList filterWords(const QString& boxText) {
    if (boxText.isEmpty())
        return {};
    // Only the blank counts as a separator; tabs and other spaces stay in words.
    QString t = boxText;
    qsizetype from = 0, to = t.size();
    while (from < to && t.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && t.at(to - 1) == QLatin1Char(' '))
        --to;
    // Example: "  ab  cd " trims to "ab  cd" and splits into "AB", "" and "CD"; the empty word
    // then only needs A or B to be non-empty.
    return upperLatin(t.mid(from, to - from)).split(QLatin1Char(' '));
}

QString upperLatin(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool wordsMatch(const QStringList& words, const QString& a, const QString& b) {
    for (const QString& w : words) {
        // An empty word, from a double blank, fails the row only when both texts are empty.
        if (w.isEmpty()) {
            if (a.isEmpty() && b.isEmpty())
                return false;
            continue;
        }
        // Each word may match in either text, so words can be split between A and B; an empty word
        // list accepts every row.
        if (!a.contains(w) && !b.contains(w))
            return false;
    }
    return true;
}

PickRowModel::PickRowModel(std::vector<PickColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

void PickRowModel::setRows(std::vector<Pick_Row_Rec> rows) {
    // A full reset; the filter proxy listens for modelReset to rebuild its search texts.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PickRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PickRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant pickCell(const PickColumn& c, const Pick_Row_Rec& row, int number, int role) {
    if (role == Qt::DisplayRole)
        return c.index < 0 ? QVariant(QString::number(number)) : QVariant(row[size_t(c.index)]);
    if (role == Qt::TextAlignmentRole) {
        switch (c.align) {
        case CellAlign::Centre:
            return int(Qt::AlignCenter);
        case CellAlign::Left:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case CellAlign::CentreTop:
            return int(Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    return {};
}

QVariant pickHeader(const std::vector<PickColumn>& columns, int section, Qt::Orientation o,
                    int role) {
    // Vertical headers and out-of-range sections return nothing; header text is read as UTF-8.
    if (o != Qt::Horizontal || section < 0 || section >= int(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[size_t(section)].header);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant PickRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    return pickCell(m_columns[size_t(index.column())], m_rows[size_t(index.row())],
                    index.row() + 1, role);
}

QVariant PickRowModel::headerData(int section, Qt::Orientation o, int role) const {
    return pickHeader(m_columns, section, o, role);
}

PickFilterModel::PickFilterModel(PickRowModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(source);
    // Connected before the first rebuild, so every later setRows refreshes m_a and m_b.
    connect(source, &QAbstractItemModel::modelReset, this, [this]() { rebuildTexts(); });
    rebuildTexts();
}

void PickFilterModel::rebuildTexts() {
    const auto& rows = m_source->rows();
    // Sized to the source's row count so filterAcceptsRow can index by source row; a position the
    // table lacks leaves every text empty.
    m_a.assign(rows.size(), {});
    m_b.assign(rows.size(), {});
    for (size_t i = 0; i < rows.size(); ++i) {
        m_a[i] = upperLatin(searchTextA(rows[i], m_position, m_search));
        m_b[i] = upperLatin(searchTextB(rows[i], m_position, m_search));
    }
    // The reset after filling makes the proxy run filterAcceptsRow again on the new texts.
    beginResetModel();
    endResetModel();
}

void PickFilterModel::setSearch(SearchTable table) {
    m_search = std::move(table);
    rebuildTexts();
}

void PickFilterModel::setPosition(int position) {
    // The texts depend only on position, table and rows, so an unchanged position needs no
    // rebuild.
    if (position == m_position)
        return;
    m_position = position;
    rebuildTexts();
}

void PickFilterModel::setBoxText(const QString& text) {
    // A reset rebuilds the shown rows in one pass; removing the rows that no
    // longer match range by range costs far more on a long list.
    beginResetModel();
    // Only a truly empty box shows all; a box of blanks only gives one empty word, which still
    // hides rows whose texts are both empty.
    m_all = text.isEmpty();
    m_words = filterWords(text);
    endResetModel();
}

const Pick_Row_Rec& PickFilterModel::record(int shownRow) const {
    // shownRow must be a row the proxy currently shows; it is mapped through the proxy to its
    // source row.
    return m_source->rows()[size_t(mapToSource(index(shownRow, 0)).row())];
}

QVariant PickFilterModel::data(const QModelIndex& idx, int role) const {
    // The running number is the shown position, so the filtered list reads 1, 2, 3 without gaps.
    if (role == Qt::DisplayRole && idx.isValid() &&
        m_source->columns()[size_t(idx.column())].index < 0)
        return QString::number(idx.row() + 1);
    return QSortFilterProxyModel::data(idx, role);
}

bool PickFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (m_all)
        return true;
    // The texts are indexed by source row, matching how rebuildTexts filled them.
    return wordsMatch(m_words, m_a[size_t(sourceRow)], m_b[size_t(sourceRow)]);
}

} // namespace common
