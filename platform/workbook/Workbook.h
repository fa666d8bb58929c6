// A small .xlsx layer: open a workbook (whatever its file name), pick, add
// and rename sheets, write and read cells, format blocks (fonts, borders,
// alignment, merges, number formats), size columns and rows, save. It stands
// in for driving a spreadsheet application: the programs fill templates that
// ship in the program folder and save the result under a new name.
//
// Rows and columns are 1-based everywhere, as spreadsheets count them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::workbook {

// "A" for 1, "Z" for 26, "AA" for 27 ...; empty for column < 1.
QString columnLetters(int column);
// "a"/"A" → 1, "aa" → 27; 0 when the text is not a column name.
int columnNumber(const QString& letters);

// A block of cells from (row1, col1) to (row2, col2), corners normalised.
struct CellRange {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;

    CellRange() = default;
    CellRange(int r1, int c1, int r2, int c2);
    static CellRange cell(int row, int col) { return CellRange(row, col, row, col); }
    // "a3:o12", "B7", "$A$1:$C$4" (letter case ignored); nothing when malformed.
    static std::optional<CellRange> parse(const QString& a1);
    // "A3:O12", or "B7" for a single cell.
    QString toA1() const;
    bool isSingleCell() const { return row1 == row2 && col1 == col2; }
    bool contains(int row, int col) const {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
    bool intersects(const CellRange& o) const {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool operator==(const CellRange&) const = default;
};

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top }; // Bottom is the spreadsheet default
enum class BorderLine { None, Thin, Medium, Thick, Double, Dashed, Dotted };
enum class CellType { Empty, Number, Text, Boolean, Error };

struct CellValue {
    CellType type = CellType::Empty;
    QString text;      // the text; for numbers their shortest decimal form
    double number = 0; // numbers (and booleans as 0/1)
    QString formula;   // kept from the file, never evaluated
};

// What a cell looks like, for reading formats back.
struct CellStyle {
    QString fontName;
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    BorderLine left = BorderLine::None, right = BorderLine::None;
    BorderLine top = BorderLine::None, bottom = BorderLine::None;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat = QStringLiteral("General");
};

// A change of font; fields left empty keep what the cell has.
struct FontChange {
    std::optional<QString> name;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
};

class Workbook;
struct WorkbookData;
struct SheetData;

class Worksheet {
public:
    QString name() const;
    // Spreadsheet rules: 1 to 31 characters, none of : \ / ? * [ ], no
    // leading or trailing apostrophe, unique within the workbook (letter case
    // ignored). False (and nothing changed) otherwise.
    bool setName(const QString& name);
    // Position within the workbook, from 0.
    int index() const;

    // Values. A text is stored as text whatever it looks like ("007" stays).
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value); // not finite: the error #NUM!
    void clearValue(int row, int col);
    CellValue value(int row, int col) const;
    QString text(int row, int col) const { return value(row, col).text; }
    // Last row / column holding a cell (0 for an empty sheet).
    int lastRow() const;
    int lastColumn() const;

    // Formats of a block; every cell of the block is touched (and created).
    void setFont(const CellRange& range, const FontChange& font);
    // Every edge of every cell of the block (outline and inside lines).
    void setBorders(const CellRange& range, BorderLine line = BorderLine::Thin);
    void setAlignment(const CellRange& range, std::optional<HAlign> h, std::optional<VAlign> v);
    void setWrap(const CellRange& range, bool wrap);
    void setNumberFormat(const CellRange& range, const QString& format);
    CellStyle style(int row, int col) const;

    // Merged blocks. A merge that overlaps existing ones replaces them.
    void merge(const CellRange& range);
    void unmerge(const CellRange& range);
    QList<CellRange> mergedRanges() const;

    // Whole columns and rows. Column widths are in the file's character
    // units, row heights in points; 0 hides the column or row.
    void setColumnWidth(int col, double width);
    std::optional<double> columnWidth(int col) const; // nothing when default
    bool isColumnHidden(int col) const;
    // Format of the whole column: its existing cells and those created later.
    void setColumnNumberFormat(int col, const QString& format);
    void setRowHeight(int row, double points);
    std::optional<double> rowHeight(int row) const; // nothing when default

    // Printing on A4: landscape or portrait, the columns fitted to the
    // page's width (as many pages down as the rows need).
    void setPrintFitToWidth(bool landscape);
    bool isRowHidden(int row) const;

private:
    friend class Workbook;
    Worksheet(Workbook* book, SheetData* data) : m_book(book), m_data(data) {}
    Workbook* m_book;
    SheetData* m_data;
};

class Workbook {
public:
    // A new workbook with one empty sheet "Sheet1".
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Reads an .xlsx package whatever the file is called. On failure the
    // workbook is left as it was and errorString() says why; on success the
    // Worksheet pointers handed out before are no longer valid.
    bool open(const QString& path);
    // Writes the package; an existing file is replaced only when the new one
    // has been written completely.
    bool save(const QString& path);
    QString errorString() const;

    int sheetCount() const;
    Worksheet* sheet(int index); // from 0; nullptr when out of range
    const Worksheet* sheet(int index) const;
    Worksheet* sheet(const QString& name); // letter case ignored
    QStringList sheetNames() const;
    // Appends a sheet; nullptr when the name is not allowed (see setName).
    Worksheet* addSheet(const QString& name);

    // Font of cells that have no format of their own (style 0).
    void setDefaultFont(const QString& name, double size);

private:
    friend class Worksheet;
    std::unique_ptr<WorkbookData> d;
};

} // namespace platform::workbook
