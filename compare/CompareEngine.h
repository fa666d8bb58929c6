// The comparison of two submission databases: six tables read by the layout
// table, rows matched by key, shown fields compared as display text. The
// outcome is plain data (grids of texts with marks and colours, thirty
// summary values) that the window, the coordinate panel and the report show.
#pragma once

#include "compare/CompareSetup.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace compare {

// The legend's colours as RGB values.
inline constexpr std::uint32_t kAddedColour = 0xFFC0FF;   // 增加项目: background of added rows
inline constexpr std::uint32_t kRemovedColour = 0x80FF80; // 减少项目: background of removed rows
inline constexpr std::uint32_t kChangedColour = 0xFF0000; // 变化信息: text of changed cells

inline constexpr int kHeaderRowTwips = 375;
inline constexpr int kDataRowTwips = 570;

enum class RowKind { Same, Changed, Removed, Added };

struct CompRow {
    QStringList cells;         // shown columns 0 to c and the hidden coordinate column c + 1
    std::vector<bool> changed; // per column: text in the change colour
    RowKind kind = RowKind::Same;
    bool shown = true; // the row options hide rows (height 0)
};

struct CompGrid {
    int shownColumns = 0;      // c
    QStringList headers;       // c + 2 texts
    std::vector<int> widths;   // twips
    std::vector<int> aligns;   // grid alignment codes
    std::vector<CompRow> rows; // data rows in order
    int columnCount() const { return shownColumns + 2; }
    int coordColumn() const { return shownColumns + 1; }
};

// The key of a compared row and the display texts of its fields.
struct Comp_Row {
    QString key;
    QStringList values; // values 1 to n as indexes 0 to n - 1
};

// The four fields that hold mineral code lists (names exactly as written).
bool isMineralField(const QString& fieldName);
// Display text of one field value: mineral code lists become names.
QString Mine_Field_Text(const QString& value, const QString& fieldName, const CompareSetup& setup);

// One item from the front of a list whose items are each followed by ","
// (the rest stays in list).
QString takeItem(QString& list);

// Progress of a comparison: table (0 to 5), rows read so far and in all of
// that table's two reads. Returning false stops the comparison.
using CompareProgress = std::function<bool(int table, long long done, long long total)>;

class CompareEngine {
public:
    explicit CompareEngine(const CompareSetup& setup) : m_setup(setup) {}

    // The zoning's name in the latest database; false when it has no such row.
    bool Init_Unit_Para_Me();
    // The header rows of the six grids from the layout table; false when a
    // layout row breaks the rules the tool relies on.
    bool Init_Comp_Grid();
    // Compares the six tables; false when a read failed or was stopped
    // (lastError says which, empty when stopped).
    bool Comp_Plan_Data(const CompareProgress& progress = {});
    // Applies the two row options.
    void Show_Comp_Rows(bool addedRemoved, bool changed);

    QString Comp_Area_Name;
    std::array<CompGrid, kCompTables> grids;
    std::array<QString, kCompTables * 5> labels; // 5k + j
    QString lastError;

private:
    // Reads the compared rows of table k from database side (0 latest, 1 earlier).
    std::vector<Comp_Row> readRows(int k, int side, const QStringList& fields,
                                   const CompareProgress& progress, long long& done,
                                   long long total, bool& stopped);
    void compareTable(int k, const std::vector<Comp_Row>& earlier,
                      const std::vector<Comp_Row>& latest);

    const CompareSetup& m_setup;
};

} // namespace compare
