// Grid output: a grid's cells, sizes and font into a workbook made from the
// template tkres.sys, or, as the manual way, into a tab-separated text file
// beside a copy of that template. Also the range addresses and cell writers
// that the other workbook exports share.
#pragma once

#include "platform/workbook/Workbook.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>

class QAbstractItemModel;
class QProgressBar;
class QTableView;

namespace common {

// What the exports read of a grid: every cell (row 0 is the header row),
// column widths and row heights in twips (0 = hidden) and the grid's font.
struct GridSnapshot {
    QVector<QStringList> cells; // cells[row][col]
    QVector<int> colWidths;     // twips per column; missing ones 1200
    QVector<int> rowHeights;    // twips per row; missing ones 285
    QString fontName = QStringLiteral("宋体");
    bool fontBold = false;

    int rowCount() const { return cells.size(); }
    int colCount() const {
        qsizetype n = colWidths.size();
        for (const QStringList& r : cells)
            n = std::max(n, r.size());
        return int(n);
    }
    QString text(int row, int col) const { return cells.value(row).value(col); }
    int colWidth(int col) const { return colWidths.value(col, 1200); }
    int rowHeight(int row) const { return rowHeights.value(row, 285); }
};

// The grid as a view shows it: a visible horizontal header becomes row 0;
// with the header hidden, the model's first row is the header row (grids
// that keep their fixed row inside the table). Sizes at 15 twips a pixel.
GridSnapshot gridFromView(const QTableView& view);
// A model without a view: header labels as row 0 when withHeader, default sizes.
GridSnapshot gridFromModel(const QAbstractItemModel& model, bool withHeader = true,
                           int colWidthTwips = 1200, int rowHeightTwips = 285);

// The grid template of the program folder.
QString gridTemplatePath();

// Writes the whole grid into the first sheet of a copy of tkres.sys, names
// that sheet, saves the workbook as fileName and reports "Excel表输出完成...".
// False on any failure, without a message.
bool Grid_To_Excel(const QString& fileName, const GridSnapshot& grid, const QString& sheetName,
                   QProgressBar* progress, bool useProgress);
bool Grid_To_Excel(const QString& fileName, const QTableView& grid, const QString& sheetName,
                   QProgressBar* progress, bool useProgress);

// Copies tkres.sys to fileName and writes the grid as tab-separated quoted
// text into baseName + ".txt" in the same folder (GBK, CR LF). False on any
// failure, without a message; `why` (when given) then says what failed and
// where.
bool Grid_To_Txt(const QString& fileName, const GridSnapshot& grid, const QString& baseName,
                 QString* why = nullptr);
bool Grid_To_Txt(const QString& fileName, const QTableView& grid, const QString& baseName,
                 QString* why = nullptr);

// Formats the block (row1, column1)-(row2, column2) and writes text into its
// top-left cell. A non-empty font name sets font bold, size and name; align
// 0-8 picks horizontal left/centre/right (0-2, 3-5, 6-8) and vertical
// top/centre/bottom (code mod 3); a block of several cells is merged; border
// draws thin lines round every cell. A text with carriage returns but no
// LF CR pair gets a line feed before each carriage return (text is changed).
void Set_ExcelRange(platform::workbook::Worksheet& sheet, int row1, int row2, int column1,
                    int column2, const QString& fontName, float fontSize, bool bold, int align,
                    QString& text, bool border);
// Writes text into cell (row, column), 1-based; an empty text empties it.
void Set_ExcelCell(platform::workbook::Worksheet& sheet, int row, int column, const QString& text);
// "a3:o12" for (3, 1, 12, 15); column2 = 0 gives the single cell "b7".
QString Get_ExcelRange(int row1, int column1, int row2, int column2);

} // namespace common
