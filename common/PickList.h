// What every picker shares, without widgets: the row record, the column
// layout of the list, the word filter and the models the list views show.
// The rows are read once per opening and filtered in memory as the user
// types; the view shows them through a filter proxy, no widget per row.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace common {

// One listed row: 33 texts by index, each picker filling those it needs.
// Index 3 is the row's name (cleaned for a grid cell), index 4 its pinyin
// initials.
using Pick_Row_Rec = std::array<QString, 33>;

inline constexpr int kNameIndex = 3;
inline constexpr int kInitialsIndex = 4;

// Sets index 3 to the cleaned name and index 4 to its initials.
void setPickName(Pick_Row_Rec& row, const QString& name);

enum class CellAlign { Centre, Left, CentreTop };

// One list column; `index` -1 is the running number of the shown rows.
struct PickColumn {
    const char* header;
    int widthTwips; // 0: hidden
    CellAlign align;
    int index;
};

// What one chooser entry searches: the record indices joined, without
// separators, into search text A and into search text B.
struct SearchEntry {
    std::vector<int> a, b;
};
// One entry per chooser position.
using SearchTable = std::vector<SearchEntry>;

// The table of the zoning and reference-area pickers and the import lists:
// position 0 the wide search, then the name, the type, index 8 and index 16,
// each with its partner for B.
const SearchTable& standardSearch();

// The search texts A and B of a row for a chooser entry position (empty for
// a position the table lacks).
QString searchTextA(const Pick_Row_Rec& row, int position,
                    const SearchTable& table = standardSearch());
QString searchTextB(const Pick_Row_Rec& row, int position,
                    const SearchTable& table = standardSearch());

// The words of the word box: none (show all) for an empty box; otherwise the
// trimmed text split at every single blank, so two blanks give an empty word.
QStringList filterWords(const QString& boxText);
// Latin letters upper-cased, every other character kept.
QString upperLatin(const QString& text);
// True when every word (already upper-cased) occurs in a or in b (upper-
// cased); an empty word occurs in every non-empty text.
bool wordsMatch(const QStringList& words, const QString& a, const QString& b);

// What every list of picked rows shows: the text and alignment of a cell
// (`number` is the running number, shown in a column of index -1) and of a
// header. The pickers, import lists and the map's query share them.
QVariant pickCell(const PickColumn& column, const Pick_Row_Rec& row, int number, int role);
QVariant pickHeader(const std::vector<PickColumn>& columns, int section, Qt::Orientation o,
                    int role);

// The loaded rows as a table of the picker's columns.
class PickRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PickRowModel(std::vector<PickColumn> columns, QObject* parent = nullptr);

    void setRows(std::vector<Pick_Row_Rec> rows);
    const std::vector<Pick_Row_Rec>& rows() const { return m_rows; }
    const std::vector<PickColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<PickColumn> m_columns;
    std::vector<Pick_Row_Rec> m_rows;
};

// The rows the words let through, numbered 1, 2, … in the running-number
// column. The search texts are built once per chooser position.
class PickFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PickFilterModel(PickRowModel* source, QObject* parent = nullptr);

    // The chooser's table of search texts (the standard one until set).
    void setSearch(SearchTable table);

    // The chooser's entry position and the word box's text.
    void setPosition(int position);
    void setBoxText(const QString& text);
    int position() const { return m_position; }

    // The record behind a shown row.
    const Pick_Row_Rec& record(int shownRow) const;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void rebuildTexts();

    PickRowModel* m_source;
    SearchTable m_search = standardSearch();
    int m_position = 0;
    bool m_all = true;
    QStringList m_words;
    std::vector<QString> m_a, m_b;
};

} // namespace common
